#pragma once

#include <QDate>
#include <QString>
#include <span>
#include <vector>

class Database;

// The rows of the shared tables that every committee reads: name, account and committee
// types, the chart of accounts, states, counties, offices, filing periods and limits.
namespace ReferenceData {

// A calendar day written yyyymmdd, so the tables below read like the published calendars;
// 0 is no date.
using Ymd = int;
QDate ToDate(Ymd day);

struct PeriodRow {
    int cycle;
    int periodId;
    const char* name;
    Ymd begin, end, beginFiling, endFiling;
    const char* special; // "Y"/"N"
};

struct LimitRow {
    int cycle;
    int contributionType;
    const char* description;
    Ymd revised;
    double local, statewide;
    const char* statutes;
    double leg, ccecLeg, ccecStatewide;
};

struct AccountRow {
    int id;
    const char* name;
    int typeId;
};

struct AccountTypeRow {
    int id;
    const char* name;
    const char* balanceSheet; // "Y": the accounts list shows a balance
};

struct CodeRow {
    int id;
    const char* text;
};

struct CountyRow {
    int id;
    const char* state;
    const char* name;
};

struct StateRow {
    const char* id;
    const char* name;
};

// OFFCODE in column order: the year of the district plan, the office, its term in years,
// the district number and seats (0 where not applicable), a sort key and the county
// (0 for offices that belong to no county).
struct OfficeRow {
    int planYear;
    int officeId;
    QString name;
    int term;
    int districtNo;
    int seats;
    int sortOrder;
    int countyId;
};

std::span<const CodeRow> NameTypes();
std::span<const AccountTypeRow> AccountTypes();
std::span<const AccountRow> Accounts();
std::span<const CodeRow> CommitteeTypes();
std::span<const CountyRow> Counties();
std::span<const StateRow> States();
// Offices below 5000; the county offices from 5000 up are those of OfficeCodes.
std::vector<OfficeRow> Offices();
// PERIODS and LIMITS as they stand at the current revision.
std::span<const PeriodRow> Periods();
std::span<const LimitRow> Limits();

// The current row of a period, or nullptr.
const PeriodRow* FindPeriod(int cycle, int periodId);

void InsertPeriods(Database& db, std::span<const PeriodRow> rows);
void InsertLimits(Database& db, std::span<const LimitRow> rows);
void InsertAccounts(Database& db, std::span<const AccountRow> rows);
void InsertOffices(Database& db, const std::vector<OfficeRow>& rows);

// The tables that no revision step changes: name, account and committee types, states,
// counties and the offices below 5000.
void SeedFixedTables(Database& db);
// Every reference row of a new database, in the open transaction.
void SeedAll(Database& db);

} // namespace ReferenceData
