#pragma once

#include "reporting/ReportRun.h"
#include "reporting/ReportSelection.h"
#include "reporting/RunParameters.h"

#include <QDate>
#include <QString>
#include <optional>

class Database;
class Prompter;

// The run of the filing report, written once for the window chain (Reports › "&Report for
// Filing") and for civctl's report and file commands: the committee, the chosen period or
// range and its checks, the scan rule, the run's parameters and its figures. The callers keep
// only how they ask and how they show.
class FilingRun {
public:
    FilingRun(Database& db, const QString& filerId, int currentCycle, const QDate& today);

    const QString& FilerId() const { return m_filerId; }
    const ReportCommittee& Committee() const { return m_request.Committee; }
    // An independent-expenditure committee files one report and chooses no period.
    bool ChoosesPeriod() const;

    // The listed period CYCLE:PERIODID; nullopt when there is none.
    std::optional<PeriodRecord> FindPeriod(int cycle, int periodId) const;
    // The first problem of the choice, as the Report Selection window finds it (a custom range
    // must have a filing period description and run forward from the cycle's start); nullopt
    // when the run may go on. Every choice is checked before parameters are derived from it.
    std::optional<ReportSelection::Problem> Check(const ReportChoice& choice) const;
    // Filing electronically first scans for contributions over the limits: a listed period
    // that is not a special report, and every independent-expenditure report.
    bool ScansBeforeFiling(const ReportChoice& choice) const;

    // The parameters of the chosen period or range; nullopt when the run is abandoned (see
    // DeriveRunParameters). Raises CivError for a choice that fails Check.
    std::optional<RunParameters> Parameters(Prompter& prompter, const AskYearTerm& ask,
                                            const ReportChoice& choice) const;
    // The year the Year and Term window opens on: the period's cycle, else the current one.
    int InitialElectionYear(const ReportChoice& choice) const;

    // The report's figures with the standard texts of `jurisdictionName`.
    ReportRun Data(const RunParameters& params, const QString& jurisdictionName) const;

private:
    Database& m_db;
    QString m_filerId;
    RunRequest m_request;
};
