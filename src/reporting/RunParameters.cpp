/*
 * Works out the dates and cover texts of one report run from the committee, the user's choice and
 * today's date. DeriveRunParameters tests the committee type first, then for a custom range, and
 * treats what is left as a listed period; each route fills its own RunParameters. The routes
 * differ mainly in where "to date" figures start: the current cycle, the day typed in, or a cycle
 * that may lie before the chosen period's. An empty result means the run must stop.
 */
#include "reporting/RunParameters.h"

#include "committees/Committee.h"
#include "datastore/Database.h"
#include "datastore/Helpers.h"
#include "datastore/Periods.h"
#include "shell/Prompter.h"

#include <QLocale>
#include <QSqlQuery>
#include <QtMath>

namespace {

// Text that is not a number also converts to 0 and so counts as not set.
std::optional<int> SetValue(const QVariant& v) {
    if (v.isNull() || v.toInt() == 0)
        return std::nullopt;
    return v.toInt();
}

// A cycle without periods has no first day, and "to date" figures summed from a made-up one
// would be wrong on a sworn report: the run stops and says which cycle needs its periods.
std::optional<QDate> CycleStartOf(Database& db, Prompter& prompter, int cycle) {
    const CycleStart start = FirstDayOfCycle(db, cycle);
    if (!start.Known()) {
        prompter.Error(start.Message());
        return std::nullopt;
    }
    return start.firstDay;
}

// Copies the dates unchecked, so the range should have passed ReportSelection::Validate. Cycle and
// Period keep their 0, and no cycle is looked up: the start day is the one entered.
RunParameters Custom(const CustomReportRange& range) {
    RunParameters p;
    p.ReportName = range.ReportName;
    p.CycleStart = range.CycleStart;
    p.BeginDate = range.FromDate;
    p.EndDate = range.ToDate;
    p.FilingPeriod = QStringLiteral("n/a");
    p.ReportingPeriod = range.FilingPeriodDescription;
    p.Custom = true;
    return p;
}

std::optional<RunParameters> IndependentExpenditure(Database& db, Prompter& prompter,
                                                    int currentCycle, const QDate& today) {
    const std::optional<QDate> start = CycleStartOf(db, prompter, currentCycle);
    if (!start)
        return std::nullopt;
    RunParameters p;
    // Both dates are the cycle's first day, so the report's own days and its "to date" days
    // coincide.
    p.CycleStart = p.BeginDate = *start;
    p.EndDate = today;
    p.ReportName = QStringLiteral("Independent Expenditure Report");
    p.FilingPeriod = ReportDateText(today);
    p.ReportingPeriod =
        ReportDateText(p.BeginDate) + QStringLiteral(" to ") + ReportDateText(p.EndDate);
    return p;
}

// The cycle a candidate's figures accumulate from; nullopt when the run is abandoned.
std::optional<int> CandidateStartCycle(Database& db, Prompter& prompter, const AskYearTerm& ask,
                                       const ReportCommittee& committee, int periodCycle) {
    int year = 0;
    int term = 0;
    // Both values must be on record. If one is missing, the other is ignored and the pair is asked
    // for together.
    if (committee.CandOfficeId && committee.CandYear) {
        year = *committee.CandYear;
        term = OfficeTerm(db, prompter, *committee.CandOfficeId);
    } else {
        // Calling an empty std::function throws, so a missing `ask` is treated like a cancelled
        // one.
        const std::optional<YearTerm> entered = ask ? ask() : std::nullopt;
        if (!entered)
            return std::nullopt;
        // The entered values are doubles and go to the nearest whole number: 2019.6 becomes 2020.
        year = qRound(entered->ElectionYear);
        term = qRound(entered->Term);
    }
    // A term of 0 or less would never step back below the period's cycle.
    if (term <= 0) {
        prompter.Error(QStringLiteral("Invalid office code set."));
        return std::nullopt;
    }
    return CampaignStartCycle(year, term, periodCycle);
}

} // namespace

QString ReportDateText(const QDate& date) {
    return QLocale::c().toString(date, QStringLiteral("MMMM d,yyyy"));
}

ReportCommittee ReadReportCommittee(Database& db, const QString& filerId) {
    QSqlQuery q = db.Exec(QStringLiteral("SELECT COMMITTEETYPEID, CANDOFFICEID, CANDYEAR FROM ORGS "
                                         "WHERE FILERID = ?"),
                          {filerId});
    // An unknown filer leaves the defaults, type 0 with no office or year, and raises no error
    // here.
    ReportCommittee c;
    if (q.next()) {
        c.CommitteeTypeId = q.value(0).toInt();
        c.CandOfficeId = SetValue(q.value(1));
        c.CandYear = SetValue(q.value(2));
    }
    return c;
}

std::optional<RunParameters> DeriveRunParameters(Database& db, Prompter& prompter,
                                                 const AskYearTerm& ask,
                                                 const RunRequest& request) {
    // Must come before any look at Choice, which such a request need not fill in meaningfully.
    if (request.Committee.CommitteeTypeId == kIndependentExpenditureCommittee)
        return IndependentExpenditure(db, prompter, request.CurrentCycle, request.Today);
    if (const auto* range = std::get_if<CustomReportRange>(&request.Choice))
        return Custom(*range);

    // The custom range has already returned, so the variant holds a PeriodRecord here.
    const PeriodRecord& period = std::get<PeriodRecord>(request.Choice);
    int startCycle = period.cycle;
    if (HasCampaignSpan(request.Committee.CommitteeTypeId)) {
        const std::optional<int> start =
            CandidateStartCycle(db, prompter, ask, request.Committee, period.cycle);
        if (!start)
            return std::nullopt;
        // Moves only the start of the "to date" figures. Cycle and Period below still name the
        // chosen row, so a period of cycle 2020 may accumulate from cycle 2018.
        startCycle = *start;
    }

    const std::optional<QDate> cycleStart = CycleStartOf(db, prompter, startCycle);
    if (!cycleStart)
        return std::nullopt;
    RunParameters p;
    p.CycleStart = *cycleStart;
    p.ReportName = period.name;
    p.BeginDate = period.begin;
    p.EndDate = period.end;
    p.Cycle = period.cycle;
    p.Period = period.periodId;
    // The stored end of filing is one day past the window: January 16 prints as "through January
    // 15". The period's own end is an included day and prints unchanged.
    p.FilingPeriod = ReportDateText(period.beginFiling) + QStringLiteral(" through ") +
                     ReportDateText(period.endFiling.addDays(-1));
    p.ReportingPeriod =
        ReportDateText(period.begin) + QStringLiteral(" through ") + ReportDateText(period.end);
    return p;
}
