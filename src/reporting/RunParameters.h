#pragma once

#include "datastore/PeriodCalendar.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <variant>

class Database;
class Prompter;

// What a run of the filing report covers, as the selection leaves it: the report's name,
// the texts of its cover page and the days its figures are taken from.
struct RunParameters {
    QString ReportName;
    QString FilingPeriod;    // cover page: the filing window
    QString ReportingPeriod; // cover page: the days the report covers
    QDate CycleStart;        // "to date" figures accumulate from this day
    QDate BeginDate;         // first day of the report
    QDate EndDate;           // last day of the report, included
    int Cycle = 0;           // the chosen PERIODS row; 0 for a custom or independent report
    int Period = 0;
    bool Custom = false; // the custom page was chosen
};

// The five fields of the custom page.
struct CustomReportRange {
    QDate CycleStart;
    QDate FromDate;
    QDate ToDate;
    QString ReportName;
    QString FilingPeriodDescription;
};

// What the selection window returned: a listed period or a custom range.
using ReportChoice = std::variant<PeriodRecord, CustomReportRange>;

// The committee facts the run parameters depend on. An office or year stored as 0 counts as
// not set, like a missing one: neither names a real office or election.
struct ReportCommittee {
    int CommitteeTypeId = 0;
    std::optional<int> CandOfficeId;
    std::optional<int> CandYear;
};
ReportCommittee ReadReportCommittee(Database& db, const QString& filerId);

// Independent-expenditure committees file one report from the current cycle's start to
// today; they choose no period.
inline constexpr int kIndependentExpenditureCommittee = 14;

// The candidate's election year and office term as entered for one run (the Year and Term
// window); nullopt when the user cancelled.
struct YearTerm {
    double ElectionYear = 0;
    double Term = 0;
};
using AskYearTerm = std::function<std::optional<YearTerm>()>;

// "January 5,2020": full month, day without a leading zero, comma, no blank, four-digit year.
// English month names whatever the user's locale: they are printed on a filed form.
QString ReportDateText(const QDate& date);

struct RunRequest {
    ReportCommittee Committee;
    ReportChoice Choice;  // not consulted for an independent-expenditure committee
    int CurrentCycle = 0; // the "CurrentCycle" setting
    QDate Today;
};

// The run parameters for the chosen period or range. A candidate committee's figures
// accumulate from the start of the candidate's term: its election year and office term come
// from the committee record, else from `ask`. nullopt when the run is abandoned: the user
// cancelled `ask` (silently), or the office has no positive term ("Invalid office code set."
// through `prompter`).
std::optional<RunParameters> DeriveRunParameters(Database& db, Prompter& prompter,
                                                 const AskYearTerm& ask, const RunRequest& request);
