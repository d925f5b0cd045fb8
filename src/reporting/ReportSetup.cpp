/*
 * Keeps the schedule catalogue as one static table and copies it row by row into a ReportSetup,
 * where a row's position becomes its `Def`. Building appends, so positions agree with the table as
 * long as the setup starts out empty. FillScheduleList then turns a filled setup into list rows
 * sorted by code, with `Def` carried along as the way back to the full definition. Matches and Has
 * answer questions about a single definition by searching its short lists.
 */
#include "reporting/ReportSetup.h"

#include <algorithm>

namespace {

using F = ScheduleField;
using P = ReportSetupTransItem;

// Description-column captions and field sets that several schedules share.
const char* const CA1 = "Name, Address, Occupation and Employer of Contributor";
const char* const CB = "Name and Address from whom received";
const char* const CD = "Name and Address to whom expenditure was made";
const char* const CR = "Name and Address to whom repayment was made";
const char* const CX = "Name and Address to whom disbursement was made";
const char* const CN = "Name and Address";

// Table() copies these vectors into its rows on its first call. The catalogue must therefore not
// be built while another source file's globals are being initialised, because these two could
// still be empty then.
const std::vector<F> F5 = {F::Name, F::Address, F::Occupation, F::Employer, F::TransMemo};
const std::vector<F> F3 = {F::Name, F::Address, F::TransMemo};

// The literal form of a ReportSetupItem, converted by BuildCatalogue. Table entries fill it by
// position, so the members must stay in this order: swapping `title` and `columnADesc`, both plain
// strings, would still compile and print each text in the other's place.
struct Row {
    const char* name;
    const char* title;
    const char* columnADesc;
    int numColumns;
    bool totalLine;
    std::vector<F> fields;
    std::vector<P> pairs;
};

// In `Def` order. Titles and captions are the printed texts, spelling included.
const std::vector<Row>& Table() {
    using namespace Acct;
    // Built once, on the first call, and shared afterwards. A row's index is its `Def`: A-1 is 0,
    // B is 9, E is 24, F-4 is 27 and F-3 is 28, so a row inserted in the middle moves the `Def` of
    // those after it. The side of a pair matters: {Individual, Bank} puts a transaction on A-2,
    // while the reverse, {Bank, Individual}, puts it on F-4. Keep the pairs of different schedules
    // disjoint, since overlapping ones cost the row assembly an extra query.
    static const std::vector<Row> rows = {
        {"A-1", "Contributions from Family Members", CA1, 4, true, F5, {{CandidateFamily, Bank}}},
        {"A-2", "Contributions from Individuals", CA1, 4, true, F5, {{Individual, Bank}}},
        {"A-3",
         "Contributions from Candidate Committees",
         CA1,
         4,
         true,
         F5,
         {{CandidateCommittee, Bank}}},
        {"A-4", "Contributions from PACs", CA1, 4, true, F5, {{Pac, Bank}}},
        {"A-5", "Contributions from Parties", CA1, 4, true, F5, {{Party, Bank}}},
        {"A-6",
         "Contributions from Partnerships",
         CA1,
         4,
         true,
         {F::Name, F::Address, F::Occupation, F::TransMemo},
         {{Partnership, Bank}}},
        {"A-7", "Contributions from Corps/LLC", CA1, 4, true, F5, {{CorporationLlc, Bank}}},
        {"A-8", "Contributions from Labor Unions", CA1, 4, true, F5, {{LaborOrganization, Bank}}},
        {"A-9", "Small Contributions", CA1, 4, false, F5, {{SmallContributions, Bank}}},
        {"B", "Transfers from other Committees", CB, 4, true, F3, {{TransfersIn, Any}}},
        {"C-1", "Loans for Campaign Expenses", CB, 4, true, F3, {{CampaignLoans, Any}}},
        {"C-2", "Loans for Non Campaign Expenses", CB, 4, true, F3, {{NonCampaignLoans, Any}}},
        {"D-1",
         "Cash Operating Expenses",
         CD,
         3,
         false,
         F3,
         {{Bank, BillsPayable}, {Bank, Expenses}}},
        {"D-2", "Agregate Small Expenditures", CD, 3, false, F3, {{Bank, SmallExpenditures}}},
        {"D-3",
         "Independent and Recall Election Expenditures",
         "Recipient of Expenditure and Candidate who is benefitted or opposed",
         3,
         false,
         {F::Name, F::Address, F::TransMemo, F::Benefit, F::Candidate},
         {{Bank, IndependentExpenditures}, {Bank, RecallExpenditures}}},
        {"D-3A",
         "Ballot Measure Expenditures",
         "Recipient of Expenditure and Ballot Measure which is benefitted or opposed",
         3,
         false,
         {F::Name, F::Address, F::TransMemo, F::Benefit, F::EntityId},
         {{Bank, BallotMeasureExpenditures}}},
        {"D-3B",
         "Rebates, refunds and other offsets to expenses",
         CR,
         3,
         false,
         F3,
         {{ExpenseRebates, Bank}}},
        {"D-4",
         "Loans Made by Reporting Committee",
         "Name and Address to whom loan was made",
         3,
         false,
         F3,
         {{Bank, LoansMade}}},
        {"D-5",
         "Repayment of Loans",
         CR,
         3,
         false,
         {F::Name, F::Address},
         {{Bank, CampaignLoans}, {Bank, NonCampaignLoans}}},
        {"D-6",
         "Transfers to Other Political Committees",
         "Name and Address to whom transfer was made",
         3,
         false,
         F3,
         {{Bank, TransfersOut}}},
        {"D-7",
         "Any Other Disbursement",
         CX,
         3,
         false,
         F3,
         {{Bank, OtherDisbursements}, {Bank, TransferredDebts}}},
        {"D-8a", "Contributions to PACs", CX, 3, false, F3, {{Bank, ToPacs}}},
        {"D-8b", "Contributions to Parties", CX, 3, false, F3, {{Bank, ToParties}}},
        {"D-8c",
         "Contributions to Candidate Committees",
         CX,
         3,
         false,
         F3,
         {{Bank, ToCandidateCommittees}}},
        {"E",
         "In-Kind Contributions and Expenditures",
         "Name and Address from whom received or whom given",
         3,
         false,
         {F::Name, F::Address, F::TransMemo, F::Occupation, F::Employer},
         {{InKindReceived, Bank}, {Bank, InKindExpended}}},
        {"F-1", "Non_Contribution Income", CN, 3, false, F3, {{OtherReceipts, Bank}}},
        {"F-2",
         "Dividends and Interest",
         CN,
         3,
         false,
         F3,
         {{InterestReceived, Bank}, {LoansMade, Bank}}},
        {"F-4",
         "Refunds and Offsets to Contributions Received",
         CN,
         3,
         false,
         F3,
         {{Bank, Individual},
          {Bank, Pac},
          {Bank, CandidateFamily},
          {Bank, CandidateCommittee},
          {Bank, Party},
          {Bank, CorporationLlc},
          {Bank, Partnership},
          {Bank, LaborOrganization}}},
        // Its rows are the debts outstanding, not transactions of an account pair.
        {"F-3", "Outstanding Debts", CN, 5, false, F3, {}},
    };
    return rows;
}

} // namespace

QString ScheduleFieldToken(ScheduleField field) {
    // There is no default label, so a compiler that checks enum switches can report a field added
    // without a token. The return after the switch covers a value outside the enumerators and
    // gives an empty string.
    switch (field) {
    case F::Name:
        return QStringLiteral("NAME");
    case F::Address:
        return QStringLiteral("ADDRESS");
    case F::Occupation:
        return QStringLiteral("OCCUPATION");
    case F::Employer:
        return QStringLiteral("EMPLOYER");
    case F::TransMemo:
        return QStringLiteral("TRANSMEMO");
    case F::Benefit:
        return QStringLiteral("BENEFIT");
    case F::Candidate:
        return QStringLiteral("CANDIDATE");
    case F::EntityId:
        return QStringLiteral("ENTITYID");
    }
    return QString();
}

bool ReportSetupItem::Matches(int debit, int credit) const {
    // One matching pair is enough: for D-1, debit Bank with credit Expenses fails the first pair
    // and passes the second. With no pairs the result is false, so F-3 matches no transaction
    // here.
    return std::any_of(Trans.begin(), Trans.end(),
                       [&](const P& pair) { return pair.Matches(debit, credit); });
}

bool ReportSetupItem::Has(ScheduleField field) const {
    // Tells only whether the field is listed; its place in the list has no effect.
    return std::find(Fields.begin(), Fields.end(), field) != Fields.end();
}

// The comparison is exact and case-sensitive: "D-8a" gives 21, "D-8A" gives -1. Were two
// definitions to share a name, the lower position would win.
int ReportSetup::DefOf(const QString& name) const {
    for (int def = 0; def < Count(); ++def)
        if (m_items[static_cast<size_t>(def)].Name == name)
            return def;
    return -1;
}

// Does not clear `setup` first. A second call on the same object would add the definitions again
// at positions 29 to 57, and DefOf would go on finding the first set.
void BuildCatalogue(ReportSetup& setup) {
    for (const Row& row : Table()) {
        ReportSetupItem item;
        item.Name = QString::fromLatin1(row.name);
        item.Title = QString::fromLatin1(row.title);
        item.ColumnADesc = QString::fromLatin1(row.columnADesc);
        item.NumColumns = row.numColumns;
        item.TotalLine = row.totalLine;
        item.Fields = row.fields;
        item.Trans = row.pairs;
        // `item` owns its own copies of the row's vectors, so moving it leaves the shared table
        // intact.
        setup.Append(std::move(item));
    }
}

// Starts from an empty setup, which is what makes `Def` equal to the table index.
ReportSetup BuildCatalogue() {
    ReportSetup setup;
    BuildCatalogue(setup);
    return setup;
}

// The sort compares codes as text, so a code precedes its own extensions: D-3, D-3A, D-3B, D-4. It
// works because the numbers have one digit; a code "A-10" would land before "A-2".
void FillScheduleList(const ReportSetup& setup, std::vector<ScheduleListRow>& list) {
    list.clear();
    list.reserve(setup.Items().size());
    for (int def = 0; def < setup.Count(); ++def) {
        const ReportSetupItem& item = setup.At(def);
        // `Def` is stored before the sort, because afterwards the index in `list` no longer equals
        // it: F-3 (28) moves ahead of F-4 (27).
        list.push_back(
            {item.Name, item.Title, def, item.NumColumns, item.ColumnADesc, item.TotalLine});
    }
    // The printed order is the order of the codes; stable, so equal codes would keep their
    // catalogue order.
    std::stable_sort(
        list.begin(), list.end(),
        [](const ScheduleListRow& a, const ScheduleListRow& b) { return a.Name < b.Name; });
}
