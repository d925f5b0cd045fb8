#pragma once

#include "datastore/Dialect.h"
#include "reporting/ReportRun.h"

#include <QString>
#include <vector>

class Database;

// The rows each schedule prints: the committee's non-zero transactions of the reporting
// period under the schedule's account pairs, each with its description and, on the
// contribution, transfer and loan schedules, the name's aggregate to date; and the debts
// outstanding at the end of the period (F-3). All of it read, nothing written.

// The schedule whose rows are the debts outstanding rather than transactions of a pair.
inline const QString kOutstandingDebtsSchedule = QStringLiteral("F-3");

// The longest row description a page prints; the rest is cut off.
inline constexpr int kRowDescriptionLength = 240;

// "PHOENIX, AZ  85001", or with ZIP+4 "PHOENIX, AZ  85001-1234". Names keep their ZIP+4 with
// its dash ("85001-1234") and committees without one ("850011234"); both print the same.
// Built even when all three are empty: ",   ".
QString ScheduleCityLine(const QString& city, const QString& state, const QString& zip);

// The name and transaction data one row description is made of.
struct RowDescriptionSource {
    QString Name;
    QString Address1;
    QString Address2;
    QString City;
    QString State;
    QString Zip;
    QString Occupation;
    QString Employer;
    int NameTypeId = 0; // 0: the transaction has no name row
    QString TransMemo;
    QString Benefit; // "B": the candidate is benefitted; anything else: opposed
    // The candidate the expenditure is for or against; empty when there is no such name.
    QString CandidateName;
    QString CandidateOffice;
    QString CandidateYear;
    int CreditAccount = 0;
};

// The row description (`AddressML`): the lines of the schedule's fields in their fixed order
// (name, address, occupation, employer, memo, candidate block), empty lines left out, then on
// schedule E whether the row is a contribution or an expenditure. Cut at 240 characters as
// the record held it, each line break counting two; lines are separated by "\n".
QString RowDescription(const ReportSetupItem& schedule, const RowDescriptionSource& row);

// The description of an outstanding debt: name, the two address lines and the city line.
QString DebtDescription(const QString& name, const QString& address1, const QString& address2,
                        const QString& cityLine);

// Fills the rows and footer totals of `schedules` (any schedules but F-3, whose `Schedule`
// rows say which) for the committee and run. Schedules whose account pairs cannot catch the
// same transaction are read together in one query: rows, descriptions and aggregates to date
// come out of one pass over the ledger, however many rows print.
void AssembleSchedules(Database& db, const QString& filerId, const RunParameters& params,
                       const ReportSetup& setup, const std::vector<ScheduleData*>& schedules);

// The debts of F-3: every bill dated up to `EndDate` that the vendor credits and payments
// dated up to then have not settled in full, by name, date and TRANSID.
std::vector<F3Row> OutstandingDebts(Database& db, const QString& filerId,
                                    const RunParameters& params);

// The query of `defs` (schedules with pairs, none of which can catch a transaction of
// another): every printing row of them, tagged with its schedule, with the name's aggregate
// to date, its name row and its candidate's, in printed order.
SqlExpression BuildScheduleQuery(Database& db, const QString& filerId, const RunParameters& params,
                                 const ReportSetup& setup, const std::vector<int>& defs);
// The query of the debts outstanding, with what was paid and credited on each.
SqlExpression BuildOutstandingDebtQuery(Database& db, const QString& filerId,
                                        const RunParameters& params);

// One schedule of the list, rows and footer total filled (F-3 included).
ScheduleData AssembleSchedule(Database& db, const QString& filerId, const RunParameters& params,
                              const ReportSetup& setup, const ScheduleListRow& schedule);
