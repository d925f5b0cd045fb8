#include "reporting/ReportSelection.h"

#include "datastore/Database.h"
#include "datastore/Periods.h"

#include <QSqlQuery>
#include <algorithm>

void ReportSelection::Load(Database& db) {
    m_periods.clear();
    QSqlQuery q = db.Exec(QStringLiteral(
        "SELECT CYCLE, PERIODID, PERIODNAME, BEGINDATE, ENDDATE, BEGINFILINGDATE, ENDFILINGDATE, "
        "SPECIALREPORT FROM PERIODS ORDER BY BEGINFILINGDATE, BEGINDATE, CYCLE, PERIODID"));
    while (q.next()) {
        ReportPeriod p;
        p.Cycle = q.value(0).toInt();
        p.PeriodId = q.value(1).toInt();
        p.PeriodName = q.value(2).toString();
        p.BeginDate = db.ReadDateTime(q.value(3)).date();
        p.EndDate = db.ReadDateTime(q.value(4)).date();
        p.BeginFilingDate = db.ReadDateTime(q.value(5)).date();
        p.EndFilingDate = db.ReadDateTime(q.value(6)).date();
        p.SpecialReport = q.value(7).toString();
        m_periods.push_back(p);
    }
}

int ReportSelection::InitialRow(Database& db, const QDate& today) const {
    if (m_periods.empty())
        return -1;
    const CyclePeriod current = FindPeriodOfDate(db, today);
    const auto it = std::find_if(m_periods.begin(), m_periods.end(), [&](const ReportPeriod& p) {
        return p.Cycle == current.cycle && p.PeriodId == current.period;
    });
    if (current.cycle == 0 || it == m_periods.end()) {
        // Today lies in no period: the one that ended last before today is the report due,
        // whatever the order of the list (never simply its last row, a period years away).
        int best = -1;
        for (int i = 0; i < static_cast<int>(m_periods.size()); ++i) {
            const ReportPeriod& p = m_periods[size_t(i)];
            // ENDDATE is the period's last day.
            if (p.EndDate.isValid() && p.EndDate < today &&
                (best < 0 || p.EndDate >= m_periods[size_t(best)].EndDate))
                best = i;
        }
        // Nothing has ended yet: the first period, the nearest one.
        return best < 0 ? 0 : best;
    }
    // The first row has none before it and stays current.
    return std::max(0, static_cast<int>(it - m_periods.begin()) - 1);
}

CustomReportRange ReportSelection::CustomFromPeriod(Database& db, const ReportPeriod& period) {
    CustomReportRange r;
    r.CycleStart = CycleBeginDate(db, period.Cycle);
    r.FromDate = period.BeginDate;
    r.ToDate = period.EndDate.addDays(-1);
    return r;
}

std::optional<ReportSelection::Problem> ReportSelection::Validate(const CustomReportRange& range) {
    if (range.FilingPeriodDescription.trimmed().isEmpty())
        return Problem{QStringLiteral("Filing Period Description is required."),
                       Field::FilingPeriodDescription};
    if (range.FromDate < range.CycleStart)
        return Problem{QStringLiteral("Cycle Start Date must be less than Period Start Date."),
                       Field::FromDate};
    if (range.ToDate <= range.FromDate)
        return Problem{QStringLiteral("Period Start Date must be less than Period End Date."),
                       Field::FromDate};
    return std::nullopt;
}

QString IndependentExpenditureSelectionText() {
    return QStringLiteral("Corporation organizations only file complete reports.  No report "
                          "select is availble for this type of commitee");
}

QString DefaultCustomReportName() {
    return QStringLiteral("Custom Report");
}
