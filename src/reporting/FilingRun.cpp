/*
 * Carries one filing report from the user's choice to its figures. The constructor reads the
 * committee and fills a base request; Parameters checks a choice and derives the run parameters
 * from it, and Data turns those parameters into a printable run. The committee type decides
 * whether a period matters at all.
 */
#include "reporting/FilingRun.h"

#include "reporting/ReportData.h"
#include "reporting/ReportTexts.h"
#include "shell/Errors.h"

FilingRun::FilingRun(Database& db, const QString& filerId, int currentCycle, const QDate& today)
    : m_db(db), m_filerId(filerId) {
    m_request.Committee = ReadReportCommittee(db, filerId);
    m_request.CurrentCycle = currentCycle;
    m_request.Today = today;
}

bool FilingRun::ChoosesPeriod() const {
    return m_request.Committee.CommitteeTypeId != kIndependentExpenditureCommittee;
}

// Reads the period list anew on each call and returns a copy, since the list is local.
std::optional<PeriodRecord> FilingRun::FindPeriod(int cycle, int periodId) const {
    ReportSelection selection;
    selection.Load(m_db);
    for (const PeriodRecord& p : selection.Periods())
        if (p.cycle == cycle && p.periodId == periodId)
            return p;
    return std::nullopt;
}

std::optional<ReportSelection::Problem> FilingRun::Check(const ReportChoice& choice) const {
    if (!ChoosesPeriod())
        return std::nullopt;
    if (const auto* range = std::get_if<CustomReportRange>(&choice))
        return ReportSelection::Validate(*range);
    return std::nullopt;
}

// The committee type is tested first, so the choice is ignored when no period applies. A custom
// range gives false.
bool FilingRun::ScansBeforeFiling(const ReportChoice& choice) const {
    if (!ChoosesPeriod())
        return true;
    const auto* period = std::get_if<PeriodRecord>(&choice);
    return period && !period->special;
}

std::optional<RunParameters> FilingRun::Parameters(Prompter& prompter, const AskYearTerm& ask,
                                                   const ReportChoice& choice) const {
    if (const auto problem = Check(choice))
        throw CivError(problem->Message);
    // The choice goes into a copy, so one FilingRun can derive parameters for several choices in
    // turn.
    RunRequest request = m_request;
    request.Choice = choice;
    return DeriveRunParameters(m_db, prompter, ask, request);
}

int FilingRun::InitialElectionYear(const ReportChoice& choice) const {
    const auto* period = std::get_if<PeriodRecord>(&choice);
    return period && period->cycle > 0 ? period->cycle : m_request.CurrentCycle;
}

ReportRun FilingRun::Data(const RunParameters& params, const QString& jurisdictionName) const {
    ReportRun run = BuildReportRun(m_db, m_filerId, params);
    run.Texts = StandardReportTexts(jurisdictionName);
    return run;
}
