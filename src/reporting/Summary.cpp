/*
 * Turns a committee's ledger into the figures of both summary pages. ComputeSummary reads the sums
 * per debit and credit account pair once, runs the receipt and disbursement tables over them, adds
 * the debt line from a second query and only then derives the cover's running equity from the
 * finished lines. A table line may draw on lines above it in its own table, never below.
 * SummaryRecord runs no query; it flattens the finished figures into named fields in a fixed
 * order.
 */
#include "reporting/Summary.h"

#include "datastore/Database.h"
#include "datastore/MoneySum.h"
#include "ledger/Accounts.h"

#include <QSqlQuery>
#include <algorithm>

namespace {

using namespace Acct;

// The date ranges the lines are summed over; each is half-open, [first, last + 1 day).
enum Range { P, C, Pre, Gap, All, kRanges };

// The earliest day any "from the beginning" range starts on.
const QDate kEarliest(1900, 1, 1);

struct Bounds {
    QDate from;
    QDate before; // the day after the range's last day
};

// P and C feed the A and B columns; Pre, Gap and All serve the opening equity and the debts. For a
// cycle from 1 January and a period of 1 April to 30 June, P stops before 1 July, Pre stops before
// 1 January and Gap covers January to March, so Gap and P together make up C. When the period
// opens the cycle, Gap is empty and sums to zero.
std::array<Bounds, kRanges> RangeBounds(const RunParameters& p) {
    const QDate afterEnd = p.EndDate.addDays(1);
    std::array<Bounds, kRanges> b;
    b[P] = {p.BeginDate, afterEnd};
    b[C] = {p.CycleStart, afterEnd};
    b[Pre] = {kEarliest, p.CycleStart};
    b[Gap] = {p.CycleStart, p.BeginDate};
    b[All] = {kEarliest, afterEnd};
    return b;
}

// The committee's sums per account pair and range, read in one grouped query; any sum of
// the lines is then a walk over a few dozen pairs.
class PairSums {
public:
    // Selects one CASE sum per range, in enum order, so result column 2 + r belongs to range r.
    // Pairs are appended, so a second call on the same object would count them twice. A committee
    // with no transactions gives no pairs, and S then finds nothing to add.
    void Read(Database& db, const QString& filerId, const RunParameters& params) {
        const auto bounds = RangeBounds(params);
        const QString u = MoneySum::Units(QStringLiteral("AMOUNT"));
        QString sql = QStringLiteral("SELECT DEBITACCOUNTID, CREDITACCOUNTID");
        QVariantList values;
        QDate last = kEarliest;
        for (const Bounds& b : bounds) {
            sql += QStringLiteral(", CAST(SUM(CASE WHEN TRANSDATE >= ? AND TRANSDATE < ? THEN %1 "
                                  "ELSE 0 END) AS BIGINT)")
                       .arg(u);
            // Values are bound by position: two dates per range here, then the filer and the outer
            // limits after the loop. A new placeholder needs its value at the same place in this
            // order.
            values << db.DateValue(b.from) << db.DateValue(b.before);
            // The WHERE clause has to reach the end of the latest range, or the CASE sums would
            // miss rows.
            last = std::max(last, b.before);
        }
        sql += QStringLiteral(" FROM TRANSACT WHERE FILERID = ? AND TRANSDATE >= ? AND "
                              "TRANSDATE < ? GROUP BY DEBITACCOUNTID, CREDITACCOUNTID");
        values << filerId << db.DateValue(kEarliest) << db.DateValue(last);
        QSqlQuery q = db.ExecStream(sql, values);
        while (q.next()) {
            Pair pair{q.value(0).toInt(), q.value(1).toInt(), {}};
            for (int r = 0; r < kRanges; ++r)
                pair.sums[static_cast<size_t>(r)] = MoneySum::Read(q.value(2 + r));
            m_pairs.push_back(pair);
        }
    }

    // S(debit -> credit, range); Any on a side matches every account there.
    Currency S(int debit, int credit, Range range) const {
        // A Bank to Bank row would match both (Any, Bank) and (Bank, Any), so it cancels out when
        // the two are subtracted for a balance.
        Currency total;
        for (const Pair& p : m_pairs)
            if ((debit == Any || p.debit == debit) && (credit == Any || p.credit == credit))
                total += p.sums[static_cast<size_t>(range)];
        return total;
    }

private:
    struct Pair {
        int debit;
        int credit;
        std::array<Currency, kRanges> sums;
    };
    std::vector<Pair> m_pairs;
};

// What vendor credits and payments dated up to the end of the period took off the bills
// incurred in the period (A) and of all bills (B), by the bills' own dates.
std::pair<Currency, Currency> BillReductions(Database& db, const QString& filerId,
                                             const RunParameters& params) {
    // Each payment or credit T is joined to its bill M through MASTERTRANSID, and the bill's date
    // decides the column. If 200 is paid within the period on a bill from before it, the second
    // sum gets 200 and the first nothing.
    const QString u = MoneySum::Units(QStringLiteral("T.AMOUNT"));
    const QVariant afterEnd = db.DateValue(params.EndDate.addDays(1));
    // T is cut off at the period's end as well, so a payment dated later does not lower the debt
    // reported for this period.
    QSqlQuery q = db.Exec(
        QStringLiteral("SELECT CAST(SUM(CASE WHEN M.TRANSDATE >= ? THEN %1 ELSE 0 END) AS "
                       "BIGINT), CAST(SUM(%1) AS BIGINT) FROM TRANSACT T JOIN TRANSACT M ON "
                       "M.FILERID = T.FILERID AND M.TRANSID = T.MASTERTRANSID "
                       "WHERE T.FILERID = ? AND T.CREDITACCOUNTID = ? AND (T.DEBITACCOUNTID = ? "
                       "OR T.DEBITACCOUNTID = ?) AND T.TRANSDATE < ? AND M.DEBITACCOUNTID = ? "
                       "AND M.CREDITACCOUNTID = ? AND M.TRANSDATE >= ? AND M.TRANSDATE < ?")
            .arg(u),
        {db.DateValue(params.BeginDate), filerId, BillsPayable, Bank, Expenses, afterEnd,
         BillsPayable, Expenses, db.DateValue(kEarliest), afterEnd});
    if (!q.next())
        return {};
    return {MoneySum::Read(q.value(0)), MoneySum::Read(q.value(1))};
}

// A line is a signed sum of account-pair sums and of earlier lines of its own page.
struct Term {
    // Money moves from the debit account to the credit account: {Individual, Bank} is a
    // contribution and {Bank, Individual} its refund.
    int debit;
    int credit;
    int sign = 1;
};
struct LineRef {
    int line; // 1-based, as printed in the record's field names
    int sign = 1;
};
struct LineDef {
    const char* label;
    std::vector<Term> sums;
    std::vector<LineRef> lines;
};

// Contributions of every kind arrive from these accounts and are refunded back to them.
const int kContributionAccounts[] = {
    Individual,     CandidateFamily,  Pac, CandidateCommittee, Party, Partnership,
    CorporationLlc, LaborOrganization};

std::vector<Term> FromContributors() {
    std::vector<Term> t;
    for (int k : kContributionAccounts)
        t.push_back({k, Bank});
    return t;
}

std::vector<Term> ToContributors() {
    std::vector<Term> t;
    for (int k : kContributionAccounts)
        t.push_back({Bank, k});
    return t;
}

// Labels are printed as they stand.
const std::vector<LineDef>& ReceiptLines() {
    static const std::vector<LineDef> lines = {
        {"1. Contributions - (A1-A8))", FromContributors(), {}},
        {"2. Aggregate $50 or less (Total from Schedule A9)", {{SmallContributions, Bank}}, {}},
        {"3. Subtotal Contributions [add 1 and 2]", {}, {{1}, {2}}},
        {"4. Refund of contributions including (Total from Schedule F-4)", ToContributors(), {}},
        {"5. Total Contributions Other than Loans and In-Kind [subtract 4 from 3]",
         {},
         {{3}, {4, -1}}},
        {"6. Incoming Loans (From C-1 and C-2)",
         {{NonCampaignLoans, Any}, {CampaignLoans, Any}},
         {}},
        {"7. In-Kind contributions (Total from Schedule E)", {{InKindReceived, Any}}, {}},
        {"8. Non-Contribution Income (from F-1)", {{OtherReceipts, Bank}}, {}},
        {"9. Dividends and Interest (from F-2)", {{LoansMade, Bank}, {InterestReceived, Bank}}, {}},
        {"10. Transfers from other committees for shared expenses", {{TransfersIn, Bank}}, {}},
        {"11. Total New Equity [add 4,5,6,7,8,9,10]", {}, {{5}, {6}, {7}, {8}, {9}, {10}}},
    };
    return lines;
}

// Line 14 (outstanding debts) is not a pair sum and is computed apart.
const std::vector<LineDef>& DisbursementLines() {
    // References count positions in this table, not printed numbers. Labels 7.5 and 7.6 are
    // positions 8 and 9, so the subtotal labelled 8 is position 10, the rebates are 11 and the
    // total labelled 10 is 12, computed as {10} less {11}. Adding or removing a line shifts these
    // references, the record's field numbers and the fixed indexes in ComputeSummary.
    static const std::vector<LineDef> lines = {
        {"1. Cash Operating Expenses (Total from Schedule D-1)",
         {{Bank, Expenses}, {Bank, BillsPayable}},
         {}},
        {"2. Independent and Recall Election Expenditures (Total from Schedule D-3)",
         {{Bank, RecallExpenditures}, {Bank, IndependentExpenditures}},
         {}},
        {"3. Ballot Measure Expenditures (Total from Schedule D-3A)",
         {{Bank, BallotMeasureExpenditures}},
         {}},
        {"4. Loans made by reporting committee (Total from Schedule D-4)", {{Bank, LoansMade}}, {}},
        {"5. Repayment of loans (Total from Schedule D-5)",
         {{Bank, NonCampaignLoans}, {Bank, CampaignLoans}},
         {}},
        {"6. Transfers to other committees for Shared Expenses", {{Bank, TransfersOut}}, {}},
        {"7. Contriubtions to Committees (Total from Schedule D-8(a,b,c))",
         {{Bank, ToCandidateCommittees}, {Bank, ToParties}, {Bank, ToPacs}},
         {}},
        {"7.5. Aggregate Small Expenditures (D-2))", {{Bank, SmallExpenditures}}, {}},
        {"7.6. Any other Disbursements (D-7))",
         {{Bank, TransferredDebts}, {Bank, OtherDisbursements}},
         {}},
        // Loans the committee made (line 4) are printed but are not spent money.
        {"8. Subtotal Disbursements (Add 1,2,3,5,6,7,7.5,7.6)",
         {},
         {{1}, {2}, {3}, {5}, {6}, {7}, {8}, {9}}},
        {"9. Rebates, refunds and other offsets to expenses (From Schedule D-3B)",
         {{ExpenseRebates, Bank}},
         {}},
        {"10. Total disbursements [subtract line 9 from line 8]", {}, {{10}, {11, -1}}},
        {"11. Value of In-Kind expenditures (Total from Schedule E)", {{Any, InKindExpended}}, {}},
    };
    return lines;
}

const char* const kOutstandingDebtsLabel =
    "12. Total Outstanding Debts owed by Committee (Schedule F-3)";

// Works from top to bottom in one pass, so a line's figures are complete before a later line
// refers to them. `out` needs at least as many entries as `defs`; entries beyond that are left
// untouched.
template <size_t N>
void ComputeLines(const std::vector<LineDef>& defs, const PairSums& sums,
                  std::array<SummaryLine, N>& out) {
    for (size_t i = 0; i < defs.size(); ++i) {
        const LineDef& def = defs[i];
        SummaryLine& line = out[i];
        line.Label = QString::fromLatin1(def.label);
        line.A = line.B = Currency();
        for (const Term& t : def.sums) {
            const Currency a = sums.S(t.debit, t.credit, P);
            const Currency b = sums.S(t.debit, t.credit, C);
            line.A += t.sign > 0 ? a : -a;
            line.B += t.sign > 0 ? b : -b;
        }
        for (const LineRef& r : def.lines) {
            const SummaryLine& earlier = out[static_cast<size_t>(r.line - 1)];
            line.A += r.sign > 0 ? earlier.A : -earlier.A;
            line.B += r.sign > 0 ? earlier.B : -earlier.B;
        }
    }
}

QString FieldName(const char* pattern, int line) {
    return QString::fromLatin1(pattern).arg(line);
}

} // namespace

const std::array<QString, 7>& CoverLineTexts() {
    static const std::array<QString, 7> texts = {
        QStringLiteral("5a. Surplus from previous Campaign"),
        QStringLiteral("5b. Equity at Beginning of this Reporting Period"),
        QStringLiteral("5c. Total Receipts"),
        QStringLiteral("5d. Subtotal"),
        QStringLiteral("6a. Total Debts and Obligations from Previous Committee"),
        QStringLiteral("6b. Total Disbursements"),
        QStringLiteral("7. Equity at Close of Report Period"),
    };
    return texts;
}

SummaryData ComputeSummary(Database& db, const QString& filerId, const RunParameters& params) {
    PairSums sums;
    sums.Read(db, filerId, params);
    SummaryData s;

    // Debts taken over in the cycle less what the bank paid on them in the cycle: 800 taken over
    // and 300 paid leaves 500. The cover shows it as 6a but adds it to no total.
    s.PreviousCommitteeDebt =
        sums.S(TransferredDebts, PreviousDebtOffset, C) - sums.S(Bank, TransferredDebts, C);

    ComputeLines(ReceiptLines(), sums, s.Receipts);
    ComputeLines(DisbursementLines(), sums, s.Disbursements);

    // Line 14: what is still owed at the end of the period on the bills of the period (A)
    // and on every bill (B).
    const auto [reducedInPeriod, reducedAll] = BillReductions(db, filerId, params);
    // The table holds thirteen lines, so ComputeLines leaves this fourteenth entry free. B reaches
    // back to kEarliest instead of the cycle's start, because an older bill may still be unpaid:
    // 500 billed before the period with 200 paid shows 0 in A and 300 in B.
    SummaryLine& debts = s.Disbursements[13];
    debts.Label = QString::fromLatin1(kOutstandingDebtsLabel);
    debts.A = sums.S(BillsPayable, Expenses, P) - reducedInPeriod;
    debts.B = sums.S(BillsPayable, Expenses, All) - reducedAll;

    // The bank balance when the cycle began (with interest accrued before it) and any surplus
    // carried over from a previous campaign within the cycle; then what the bank moved between
    // the cycle's start and the period's, less the carried surplus already counted above.
    const Currency surplus = sums.S(Any, Bank, Pre) - sums.S(Bank, Any, Pre) +
                             sums.S(Any, AccruedInterest, Pre) + sums.S(PreviousSurplus, Bank, C);
    // Say the bank held 1,000 at the cycle's start, then took in 500 before the period, 200 of it
    // carried surplus, and paid out 100. Surplus is 1,200 and carry is 500 - 100 - 200 = 200, so
    // 5b shows 1,400. Without the last term the 200 would count twice.
    const Currency carry = sums.S(Any, Bank, Gap) - sums.S(Bank, Any, Gap) +
                           sums.S(Any, AccruedInterest, Gap) - sums.S(PreviousSurplus, Bank, Gap);

    // 5a and 6a are given only a B figure and 5b only an A figure; their other column keeps
    // whatever SummaryData starts with.
    auto& cover = s.Cover;
    for (size_t i = 0; i < cover.size(); ++i)
        cover[i].Label = CoverLineTexts()[i];
    cover[0].B = surplus;
    cover[1].A = surplus + carry;
    cover[2].A = s.Receipts[10].A;
    cover[2].B = s.Receipts[10].B;
    cover[3].A = cover[1].A + cover[2].A;
    cover[3].B = cover[0].B + cover[2].B;
    cover[4].B = s.PreviousCommitteeDebt;
    cover[5].A = s.Disbursements[11].A + s.Disbursements[12].A;
    cover[5].B = s.Disbursements[11].B + s.Disbursements[12].B;
    cover[6].A = cover[3].A - cover[5].A;
    cover[6].B = cover[3].B - cover[5].B;
    return s;
}

void FillSummaryData(Database& db, ReportRun& run) {
    run.Summary = ComputeSummary(db, run.Filer.FilerId, run.Parameters);
}

// Gives 96 fields: 14 for the cover, 5 parameters, 24 receipt values, 28 disbursement values and
// 25 labels. Within a block, the A values come before the B values.
std::vector<SummaryField> SummaryRecord(const SummaryData& summary, const RunParameters& params) {
    using K = SummaryField::Kind;
    std::vector<SummaryField> f;
    const auto money = [&f](const QString& name, std::optional<Currency> value) {
        f.push_back({name, K::Money, value, {}, {}});
    };
    const auto text = [&f](const QString& name, const QString& value) {
        f.push_back({name, K::Text, std::nullopt, value, {}});
    };
    const auto date = [&f](const QString& name, const QDate& value) {
        f.push_back({name, K::Date, std::nullopt, {}, value});
    };
    for (int i = 1; i <= 7; ++i)
        money(FieldName("SummaryData%1A", i), summary.Cover[static_cast<size_t>(i - 1)].A);
    for (int i = 1; i <= 7; ++i)
        money(FieldName("SummaryData%1B", i), summary.Cover[static_cast<size_t>(i - 1)].B);
    text(QStringLiteral("ReportName"), params.ReportName);
    date(QStringLiteral("BeginDate"), params.BeginDate);
    date(QStringLiteral("EndDate"), params.EndDate);
    text(QStringLiteral("FilingPeriod"), params.FilingPeriod);
    text(QStringLiteral("ReportingPeriod"), params.ReportingPeriod);
    // Receipt line 12 has its fields but no line sets them.
    const auto receipt = [&summary](int i, bool a) -> std::optional<Currency> {
        // Returns before the lookup, so index 11 of the receipts is not read, while the field
        // itself still goes out without a value.
        if (i == 12)
            return std::nullopt;
        const SummaryLine& l = summary.Receipts[static_cast<size_t>(i - 1)];
        return a ? l.A : l.B;
    };
    for (int i = 1; i <= 12; ++i)
        money(FieldName("SummaryP2_R%1A", i), receipt(i, true));
    for (int i = 1; i <= 12; ++i)
        money(FieldName("SummaryP2_R%1B", i), receipt(i, false));
    for (int i = 1; i <= 14; ++i)
        money(FieldName("SummaryP2_D%1A", i), summary.Disbursements[static_cast<size_t>(i - 1)].A);
    for (int i = 1; i <= 14; ++i)
        money(FieldName("SummaryP2_D%1B", i), summary.Disbursements[static_cast<size_t>(i - 1)].B);
    for (int i = 1; i <= 11; ++i)
        text(FieldName("SummaryP2_R%1T", i), summary.Receipts[static_cast<size_t>(i - 1)].Label);
    for (int i = 1; i <= 14; ++i)
        text(FieldName("SummaryP2_D%1T", i),
             summary.Disbursements[static_cast<size_t>(i - 1)].Label);
    return f;
}
