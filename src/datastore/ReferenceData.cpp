/*
 * Holds the rows of the shared lookup tables as constant arrays and writes them into a database.
 * The accessors hand out views of the arrays, the Insert functions bind each row to one INSERT,
 * and SeedFixedTables and SeedAll run them in the order a new database needs. Periods, limits and
 * offices take the same path, but their rows are obtained from Periods(), Limits(), Offices() and
 * CountyOffices(). Nothing here opens or commits a transaction: that is left to the caller.
 */
#include "datastore/ReferenceData.h"

#include "datastore/Database.h"
#include "datastore/OfficeCodes.h"

namespace ReferenceData {

namespace {

// The ids are stored as written, not generated by the database. No revision step changes this
// table, so an edited row reaches only databases seeded afterwards, and a renumbered one would
// make old and new databases disagree.
const CodeRow kNameTypes[] = {
    {1, "Individual"},
    {2, "PAC"},
    {3, "Bank"},
    {4, "Vendor"},
    {5, "Candidate/Family Member"},
    {6, "Other"},
    {7, "Candidate Committee"},
    {8, "Party"},
    {9, "Partnership"},
    {10, "Corporation/LLC"},
    {11, "Labor Organization"},
};

// Income and expense accounts show activity, not a standing balance.
const AccountTypeRow kAccountTypes[] = {
    {1, "Bank", "Y"},
    {2, "Equity", "Y"},
    {3, "Liability", "Y"},
    {4, "Income", "N"},
    {5, "Expense", "N"},
    {6, "Accounts Payable", "Y"},
    {7, "Accounts Receivable", "Y"},
};

// The last number is an id from kAccountTypes, and through it the account gets its balance flag:
// 100 "Bank Account" has type 1, which is "Y", while 700 "Operating Expenses" has type 5, which is
// "N".
const AccountRow kAccounts[] = {
    {1, "Debts Assumed (Offset)", 2},
    {100, "Bank Account", 1},
    {200, "Aggregate Small Contributions", 4},
    {210, "Individual Contributions", 4},
    {211, "Candidate and Family Contributions", 4},
    {220, "PAC Contributions", 4},
    {221, "Candidate Committee Contributions", 4},
    {222, "Party Contributions", 4},
    {223, "Partnership Contributions", 4},
    {224, "Corporation/LLC Contributions", 4},
    {225, "Labor Organization Contributions", 4},
    {230, "Dividends and Interest", 4},
    {240, "Other Receipts", 4},
    {300, "Loans Received - Campaign Expenses", 3},
    {310, "Loans Received - Non-Campaign Expenses", 3},
    {320, "Loans Made", 7},
    {400, "Bills Payable", 6},
    {410, "Independent Expenditures", 5},
    {420, "Accrued Interest on Loans", 5},
    {440, "Other Disbursements", 5},
    {450, "Aggregate Small Expenditures", 5},
    {460, "Ballot Measure Expenditures", 5},
    {461, "Recall Election Expenditures", 5},
    {500, "In-Kind Contributions Received", 4},
    {510, "In-Kind Expenditures", 5},
    {600, "Transfers to Other Committees", 5},
    {610, "Transfers from Other Committees", 4},
    {620, "Surplus from Previous Campaign", 2},
    {630, "Debts Assumed from Previous Committee", 3},
    {700, "Operating Expenses", 5},
    {710, "Rebates and Refunds Received", 4},
    {810, "Contributions to Candidate Committee", 5},
    {811, "Contributions to PAC", 5},
    {812, "Contributions to Party", 5},
};

// Candidate committees (1) and the two kinds tied to a candidate's election (9, 11) have a
// campaign span; 14 files only independent-expenditure reports.
const CodeRow kCommitteeTypes[] = {
    {1, "Candidate Committee"},
    {2, "Political Action Committee"},
    {3, "Political Party"},
    {4, "Ballot Measure Committee"},
    {5, "Independent Expenditure Committee"},
    {6, "Segregated Fund"},
    {7, "Recall Committee"},
    {8, "Political Organization"},
    {9, "Exploratory Committee"},
    {10, "Mega PAC"},
    {11, "Candidate Committee - Recall Election"},
    {12, "Standing Committee"},
    {13, "Out-of-State Committee"},
    {14, "Corporation, Limited Liability Company or Labor Organization (Independent Expenditures)"},
};

// Numbered alphabetically, which puts Pima at 11.
const CountyRow kCounties[] = {
    {1, "AZ", "Apache"},      {2, "AZ", "Cochise"},  {3, "AZ", "Coconino"}, {4, "AZ", "Gila"},
    {5, "AZ", "Graham"},      {6, "AZ", "Greenlee"}, {7, "AZ", "La Paz"},   {8, "AZ", "Maricopa"},
    {9, "AZ", "Mohave"},      {10, "AZ", "Navajo"},  {11, "AZ", "Pima"},    {12, "AZ", "Pinal"},
    {13, "AZ", "Santa Cruz"}, {14, "AZ", "Yavapai"}, {15, "AZ", "Yuma"},
};

// Keyed by the two-letter code itself and sorted by it, not by name: AK Alaska stands before AL
// Alabama. Besides the states the list has the District of Columbia and the territories AS, GU,
// MP, PR and VI.
const StateRow kStates[] = {
    {"AK", "Alaska"},
    {"AL", "Alabama"},
    {"AR", "Arkansas"},
    {"AS", "American Samoa"},
    {"AZ", "Arizona"},
    {"CA", "California"},
    {"CO", "Colorado"},
    {"CT", "Connecticut"},
    {"DC", "District of Columbia"},
    {"DE", "Delaware"},
    {"FL", "Florida"},
    {"GA", "Georgia"},
    {"GU", "Guam"},
    {"HI", "Hawaii"},
    {"IA", "Iowa"},
    {"ID", "Idaho"},
    {"IL", "Illinois"},
    {"IN", "Indiana"},
    {"KS", "Kansas"},
    {"KY", "Kentucky"},
    {"LA", "Louisiana"},
    {"MA", "Massachusetts"},
    {"MD", "Maryland"},
    {"ME", "Maine"},
    {"MI", "Michigan"},
    {"MN", "Minnesota"},
    {"MO", "Missouri"},
    {"MP", "Northern Mariana Is"},
    {"MS", "Mississippi"},
    {"MT", "Montana"},
    {"NC", "North Carolina"},
    {"ND", "North Dakota"},
    {"NE", "Nebraska"},
    {"NH", "New Hampshire"},
    {"NJ", "New Jersey"},
    {"NM", "New Mexico"},
    {"NV", "Nevada"},
    {"NY", "New York"},
    {"OH", "Ohio"},
    {"OK", "Oklahoma"},
    {"OR", "Oregon"},
    {"PA", "Pennsylvania"},
    {"PR", "Puerto Rico"},
    {"RI", "Rhode Island"},
    {"SC", "South Carolina"},
    {"SD", "South Dakota"},
    {"TN", "Tennessee"},
    {"TX", "Texas"},
    {"UT", "Utah"},
    {"VA", "Virginia"},
    {"VI", "Virgin Islands"},
    {"VT", "Vermont"},
    {"WA", "Washington"},
    {"WI", "Wisconsin"},
    {"WV", "West Virginia"},
    {"WY", "Wyoming"},
};

// The row literals are read as UTF-8 whatever the local encoding of the workstation, and the text
// is copied into the QString.
QString Str(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

// Splits the number by its decimal digits: 20230331 / 10000 gives 2023, 20230331 / 100 % 100 gives
// 3 and 20230331 % 100 gives 31. A number that is no calendar day, such as 20230230, gives an
// invalid QDate just as 0 does, so a mistyped row raises no error here.
QDate ToDate(Ymd day) {
    if (day == 0)
        return {};
    return QDate(day / 10000, day / 100 % 100, day % 100);
}

// This view and the five after it point straight at the static arrays, so they stay valid for the
// whole run and nobody has to free them. The length comes from the array type: a row added to a
// table is seeded without a count to adjust.
std::span<const CodeRow> NameTypes() {
    return kNameTypes;
}
std::span<const AccountTypeRow> AccountTypes() {
    return kAccountTypes;
}
std::span<const AccountRow> Accounts() {
    return kAccounts;
}
std::span<const CodeRow> CommitteeTypes() {
    return kCommitteeTypes;
}
std::span<const CountyRow> Counties() {
    return kCounties;
}
std::span<const StateRow> States() {
    return kStates;
}

// Both numbers have to match, since a period id is looked up within its cycle. The search is
// linear and the first match wins. The result points at the row behind the Periods() view, not at
// a copy, so the caller must not delete it.
const PeriodRow* FindPeriod(int cycle, int periodId) {
    for (const PeriodRow& p : Periods())
        if (p.cycle == cycle && p.periodId == periodId)
            return &p;
    return nullptr;
}

// Plain INSERTs, which neither skip nor update a period already stored: a caller that replaces
// rows has to remove the old ones first. Passing a part of the calendar inserts just those rows,
// and an empty span does nothing.
void InsertPeriods(Database& db, std::span<const PeriodRow> rows) {
    const QString sql = QStringLiteral(
        "INSERT INTO PERIODS (CYCLE, PERIODID, PERIODNAME, BEGINDATE, ENDDATE, BEGINFILINGDATE, "
        "ENDFILINGDATE, SPECIALREPORT) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // Values are bound by position, so their order must follow the column list above. A day of 0
    // reaches DateValue as an invalid QDate.
    for (const PeriodRow& p : rows)
        db.Execute(sql, {p.cycle, p.periodId, Str(p.name), db.DateValue(ToDate(p.begin)),
                         db.DateValue(ToDate(p.end)), db.DateValue(ToDate(p.beginFiling)),
                         db.DateValue(ToDate(p.endFiling)), Str(p.special)});
}

// Works like InsertPeriods, with the same need to clear rows that are being replaced.
void InsertLimits(Database& db, std::span<const LimitRow> rows) {
    const QString sql = QStringLiteral(
        "INSERT INTO LIMITS (CYCLE, CONTRIBUTIONTYPE, DESCRIPTION, REVISEDDATE, LOCALLIMIT, "
        "STATEWIDELIMIT, STATUTES, LEGLIMIT, CCECLEGLIMIT, CCECSTATEWIDELIMIT) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Five of the values are plain doubles, so two of them swapped, say local and statewide, would
    // be stored without an error; keep them in step with the column list.
    for (const LimitRow& l : rows)
        db.Execute(sql, {l.cycle, l.contributionType, Str(l.description),
                         db.DateValue(ToDate(l.revised)), l.local, l.statewide, Str(l.statutes),
                         l.leg, l.ccecLeg, l.ccecStatewide});
}

// The type id is written as it stands and is not checked here against AccountTypes(); the rows it
// refers to are those SeedFixedTables puts into ACCTTYPE.
void InsertAccounts(Database& db, std::span<const AccountRow> rows) {
    const QString sql = QStringLiteral(
        "INSERT INTO ACCOUNTS (ACCOUNTID, ACCOUNTNAME, ACCOUNTTYPEID) VALUES (?, ?, ?)");
    for (const AccountRow& a : rows)
        db.Execute(sql, {a.id, Str(a.name), a.typeId});
}

// Serves both office lists, those below 5000 and the county offices, which share OFFCODE. The name
// is already a QString in OfficeRow and so needs no Str().
void InsertOffices(Database& db, const std::vector<OfficeRow>& rows) {
    const QString sql = QStringLiteral(
        "INSERT INTO OFFCODE (PLANYEAR, OFFICEID, OFFICENAME, OFFICETERM, DISTRICTNO, SEATS, "
        "SORTORDER, COUNTYID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (const OfficeRow& o : rows)
        db.Execute(sql, {o.planYear, o.officeId, o.name, o.term, o.districtNo, o.seats, o.sortOrder,
                         o.countyId});
}

// Meant for empty tables, as a second run would insert the same rows again. Used alone it leaves
// out accounts, periods, limits and the county offices, which the caller then has to insert
// itself.
void SeedFixedTables(Database& db) {
    for (const CodeRow& r : NameTypes())
        db.Execute(QStringLiteral("INSERT INTO NAMETYPE (NAMETYPEID, NAMETYPE) VALUES (?, ?)"),
                   {r.id, Str(r.text)});
    for (const AccountTypeRow& r : AccountTypes())
        db.Execute(QStringLiteral("INSERT INTO ACCTTYPE (ACCOUNTTYPEID, ACCOUNTTYPE, BALANCESHEET) "
                                  "VALUES (?, ?, ?)"),
                   {r.id, Str(r.name), Str(r.balanceSheet)});
    for (const CodeRow& r : CommitteeTypes())
        db.Execute(QStringLiteral("INSERT INTO COMTYPE (COMMITTEETYPEID, COMMITTEETYPEDESCRIPTION) "
                                  "VALUES (?, ?)"),
                   {r.id, Str(r.text)});
    for (const CountyRow& r : Counties())
        db.Execute(
            QStringLiteral("INSERT INTO COUNTIES (COUNTYID, STATE, COUNTYNAME) VALUES (?, ?, ?)"),
            {r.id, Str(r.state), Str(r.name)});
    for (const StateRow& r : States())
        db.Execute(QStringLiteral("INSERT INTO STATES (STATEID, STATENAME) VALUES (?, ?)"),
                   {Str(r.id), Str(r.name)});
    // Only the offices below 5000; SeedAll adds the county offices to the same table in a later
    // step.
    InsertOffices(db, Offices());
}

// The fixed tables come first so that what later rows refer to is already there: account types
// before accounts, counties before the county offices. If a step throws, the rows of the earlier
// steps are still pending in the caller's transaction, which has to be rolled back to leave the
// database empty.
void SeedAll(Database& db) {
    SeedFixedTables(db);
    InsertAccounts(db, Accounts());
    InsertPeriods(db, Periods());
    InsertLimits(db, Limits());
    InsertOffices(db, CountyOffices());
}

} // namespace ReferenceData
