#include "reporting/ReportSelection.h"

#include "datastore/Database.h"
#include "datastore/PeriodCalendar.h"
#include "datastore/Periods.h"

#include <algorithm>

void ReportSelection::Load(Database& db) {
    m_periods = PeriodCalendar::ReadAll(db, PeriodCalendar::Order::ByFilingDate);
}

int ReportSelection::InitialRow(Database& db, const QDate& today) const {
    if (m_periods.empty())
        return -1;
    const CyclePeriod current = FindPeriodOfDate(db, today);
    const auto it = std::find_if(m_periods.begin(), m_periods.end(), [&](const PeriodRecord& p) {
        return p.cycle == current.cycle && p.periodId == current.period;
    });
    if (current.cycle == 0 || it == m_periods.end()) {
        // Today lies in no period: the one that ended last before today is the report due,
        // whatever the order of the list (never simply its last row, a period years away).
        int best = -1;
        for (int i = 0; i < static_cast<int>(m_periods.size()); ++i) {
            const PeriodRecord& p = m_periods[size_t(i)];
            // ENDDATE is the period's last day.
            if (p.end.isValid() && p.end < today &&
                (best < 0 || p.end >= m_periods[size_t(best)].end))
                best = i;
        }
        // Nothing has ended yet: the first period, the nearest one.
        return best < 0 ? 0 : best;
    }
    // The first row has none before it and stays current.
    return std::max(0, static_cast<int>(it - m_periods.begin()) - 1);
}

CustomReportRange ReportSelection::CustomFromPeriod(Database& db, const PeriodRecord& period) {
    CustomReportRange r;
    r.CycleStart = CycleBeginDate(db, period.cycle);
    r.FromDate = period.begin;
    r.ToDate = period.end.addDays(-1);
    return r;
}

std::optional<ReportSelection::Problem> ReportSelection::Validate(const CustomReportRange& range) {
    if (range.FilingPeriodDescription.trimmed().isEmpty())
        return Problem{QStringLiteral("Filing Period Description is required."),
                       Field::FilingPeriodDescription};
    // An empty or half-typed date box is named before the dates are compared.
    const std::pair<QDate, Field> dates[] = {{range.CycleStart, Field::CycleStart},
                                             {range.FromDate, Field::FromDate},
                                             {range.ToDate, Field::ToDate}};
    for (const auto& [date, field] : dates)
        if (!date.isValid())
            return Problem{QStringLiteral("Date must be entered"), field};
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
