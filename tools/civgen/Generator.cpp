/*
 * Fills a database with made-up committees, their names and ledgers, drawn from random generators
 * that all go back to one seed. Run reads the cycles and offices, adds absent limits and shares
 * out transactions and names over the committees. Then, committee by committee, it writes the ORGS
 * and NAMELIST rows, has CommitteeLedger plan the ledger in memory, and posts it. Planned rows
 * point to their master by index, because ids exist only once BulkPoster has posted a row. Run
 * therefore posts in date order with masters first, and swaps indexes for ids on the way.
 */
#include "Generator.h"

#include "Rng.h"
#include "Words.h"
#include "datastore/Database.h"
#include "ledger/Accounts.h"
#include "ledger/BulkPoster.h"
#include "shell/Errors.h"

#include <QSet>
#include <algorithm>
#include <array>
#include <numeric>

namespace {

// Both ends belong to the span: the next one begins the day after `end`, and date draws count
// daysTo + 1 days.
struct CycleSpan {
    int cycle = 0;
    QDate begin, end;
};

// One committee's share of the whole job. Run fills it before any ledger is planned, and
// CommitteeLedger reads it by reference.
struct CommitteePlan {
    QString filerId;
    int type = 1;
    qint64 rows = 0;
    // The name ids run from 1 to this number; id 0 stands for a row without a name.
    int names = 0;
    // Both indexes are inclusive and equal for a committee that lives in a single cycle.
    int firstSpan = 0, lastSpan = 0; // indexes into the cycle spans
    // Contributors who each give once in the last span (name, account), before the rest.
    std::vector<std::pair<int, int>> drive;
};

// Name types of the NAMETYPE table.
enum NameType {
    // The values serve three ends at once: they are stored in NAMETYPEID, they index the lists of
    // names by type, and the weights in Run yield them less one. Slot 0 of those lists holds all
    // names, so no type may take the value 0.
    Individual = 1,
    PacName = 2,
    BankName = 3,
    Vendor = 4,
    Family = 5,
    OtherName = 6,
    CandidateCommitteeName = 7,
    PartyName = 8,
    PartnershipName = 9,
    CorporationName = 10,
    LaborName = 11
};

// A Currency unit is a hundredth of a cent, so 500 cents become 50000 units. Code that goes back
// from an amount to cents divides Units() by 100.
Currency Cents(qint64 cents) {
    return Currency::FromUnits(cents * 100);
}
// Whole dollars in the same units: 5 dollars become 50000 units, the same as Cents(500).
Currency Dollars(qint64 dollars) {
    return Currency::FromUnits(dollars * 10000);
}

// What a committee books, as one story of one or more rows.
enum Event {
    // The values index the vector of EventWeights, and EvCount gives its size. A new event goes
    // before EvCount and needs both a weight there and a case in Story.
    EvIndividual,
    EvSmall,
    EvFamily,
    EvPac,
    EvCandComm,
    EvParty,
    EvPartnership,
    EvCorporation,
    EvLabor,
    EvInterest,
    EvOtherReceipt,
    EvRefund,
    EvCashExpense,
    EvBill,
    EvSmallExpense,
    EvIndependent,
    EvOtherDisbursement,
    EvBallot,
    EvRecall,
    EvCampaignLoan,
    EvOtherLoan,
    EvLoanMade,
    EvInKind,
    EvTransferOut,
    EvTransferIn,
    EvRebate,
    EvContributionOut,
    EvCount
};

// The weights are relative and need not add up to anything. For type 1 they sum to 91.1, so an
// individual contribution comes up in about 44 of 100 draws (40 / 91.1) and a cash expense in
// about 22. The switch then overrides a few of them by kind of committee.
std::vector<double> EventWeights(int committeeType) {
    std::vector<double> w(EvCount, 0.0);
    w[EvIndividual] = 40;
    w[EvSmall] = 4;
    w[EvFamily] = 2;
    w[EvPac] = 4;
    w[EvCandComm] = 1;
    w[EvParty] = 1;
    w[EvPartnership] = 0.5;
    w[EvCorporation] = 1.5;
    w[EvLabor] = 0.7;
    w[EvInterest] = 1;
    w[EvOtherReceipt] = 0.5;
    w[EvRefund] = 1;
    w[EvCashExpense] = 20;
    w[EvBill] = 5;
    w[EvSmallExpense] = 2;
    w[EvIndependent] = 0.5;
    w[EvOtherDisbursement] = 1;
    w[EvBallot] = 0.3;
    w[EvRecall] = 0.1;
    w[EvCampaignLoan] = 0.6;
    w[EvOtherLoan] = 0.2;
    w[EvLoanMade] = 0.2;
    w[EvInKind] = 2;
    w[EvTransferOut] = 0.3;
    w[EvTransferIn] = 0.3;
    w[EvRebate] = 0.4;
    w[EvContributionOut] = 1;
    switch (committeeType) {
    case 2:  // PAC
    case 10: // mega PAC
        // Family names belong to a candidate, so the kinds of committee without one get no family
        // contributions. Types 1, 9 and 11 keep the base weight.
        w[EvFamily] = 0;
        w[EvContributionOut] = 8;
        w[EvIndependent] = 2;
        break;
    case 3: // party
        w[EvFamily] = 0;
        w[EvIndividual] = 45;
        w[EvContributionOut] = 6;
        break;
    case 4: // ballot measure
        w[EvFamily] = 0;
        w[EvBallot] = 6;
        w[EvContributionOut] = 0.3;
        break;
    case 5: // independent expenditures
        w[EvFamily] = 0;
        w[EvIndependent] = 10;
        break;
    case 11: // recall candidate
        w[EvRecall] = 5;
        break;
    default:
        break;
    }
    return w;
}

// A ledger row before posting. It refers to its master by position in the plan, since the
// transaction id is not known until the row is posted.
struct PlannedRow {
    TransactionRow row;
    int master = -1; // index of the master row in the plan; -1: its own master
};

// What a later refund has to know about a contribution: who gave, how much in cents, and the
// earliest day it can be paid back.
struct Contribution {
    int nameId;
    qint64 cents;
    QDate date;
};

// Plans and writes the ledger of one committee.
class CommitteeLedger {
public:
    // The plan, spans and names are held by reference and must outlive the object. Run uses it as
    // a temporary within one expression, which meets that.
    CommitteeLedger(Rng& rng, const CommitteePlan& plan, const std::vector<CycleSpan>& spans,
                    const std::vector<std::vector<int>>& namesByType)
        : m_rng(rng), m_plan(plan), m_spans(spans), m_names(namesByType),
          m_weights(EventWeights(plan.type)) {
        m_begin = spans[plan.firstSpan].begin;
        m_end = spans[plan.lastSpan].end;
        // Check numbers start at a random point, so that committees do not all begin with the same
        // one; Check() counts up from there.
        m_check = static_cast<int>(m_rng.Range(1001, 4000));
    }

    // Fixed parts come first, the opening balances and the planned contributors, and random
    // stories fill up what is left of the row count. The rows are moved out at the end, so an
    // object can plan just once.
    std::vector<PlannedRow> Plan() {
        // The opening balances take at most ten rows: one surplus, and three debts with up to two
        // payments each. Very small ledgers go without them.
        if (m_plan.rows >= 20)
            StartingBalances();
        Drive();
        while (static_cast<qint64>(m_rows.size()) < m_plan.rows) {
            // Remembers where the story begins, so that all its rows can be dropped together; a
            // payment kept without its bill would point to a master that is gone.
            const size_t mark = m_rows.size();
            Story(static_cast<Event>(m_rng.Weighted(m_weights)));
            if (static_cast<qint64>(m_rows.size()) > m_plan.rows) {
                // The story did not fit: end with single rows so the count comes out exact.
                m_rows.resize(mark);
                // Both events add exactly one row, and the loop runs only while a row is still
                // wanted, so this fits. Dropping the rows is enough to undo the story: only
                // stories of several rows can overflow, and none of those records anything in
                // m_given. Check numbers already used are not given back, which leaves gaps in the
                // sequence.
                Story(m_rng.Chance(0.6) ? EvIndividual : EvCashExpense);
            }
        }
        return std::move(m_rows);
    }

private:
    // A date in the committee's cycles, busier towards each election.
    QDate Date() {
        // The cycles of the committee are equally likely; the crowding towards the end happens
        // within the chosen one.
        const int span = static_cast<int>(m_rng.Range(m_plan.firstSpan, m_plan.lastSpan));
        return DateIn(m_spans[static_cast<size_t>(span)]);
    }
    QDate DateIn(const CycleSpan& s) {
        const qint64 days = s.begin.daysTo(s.end);
        // The square root pushes dates towards the end of the span. With 730 days, a draw of 0.25
        // gives 0.5 * 730 = day 365, so only a quarter of the dates fall into the first half. The
        // + 1 lets the last day come up despite the truncation, and the draw has to stay below 1
        // for the date to remain inside the span.
        return s.begin.addDays(static_cast<qint64>(std::sqrt(m_rng.Unit()) * (days + 1)));
    }
    // The result is never before `from` and never after the committee's last cycle. Rows that
    // depend on a master take their dates from here, and posting masters first relies on that.
    QDate Later(const QDate& from, int maxDays) {
        const QDate d = from.addDays(m_rng.Range(0, maxDays));
        return d > m_end ? m_end : d;
    }
    // Falls back from the wanted type to individuals and then to all names, so a caller gets a
    // usable id as long as the committee has any name. With none at all the result is 0, the id of
    // rows without a name.
    int Name(int type) {
        const std::vector<int>* list = &m_names[type];
        if (list->empty())
            list = &m_names[Individual];
        if (list->empty())
            list = &m_names[0]; // every name of the committee
        if (list->empty())
            return 0;
        // Popular favours some positions of the list, so certain names turn up again and again as
        // regular givers and payees.
        return (*list)[static_cast<size_t>(m_rng.Popular(static_cast<qint64>(list->size())))];
    }
    QString Check() { return QString::number(m_check++); }

    Currency ContributionAmount() {
        // The two lists run in parallel and must keep the same length, because the index drawn
        // from the weights picks the amount. The weights sum to 98, so 50 and 100 dollars together
        // make up about a third of these round amounts.
        static const std::vector<qint64> common = {10,  20,  25,  50,   100,  150,
                                                   200, 250, 500, 1000, 2500, 5000};
        static const std::vector<double> weights = {8, 10, 14, 16, 16, 5, 6, 8, 7, 5, 2, 1};
        // One contribution in ten is an odd amount between 5 and 300 dollars, to the cent.
        if (m_rng.Chance(0.1))
            return Cents(m_rng.Range(500, 30000));
        return Dollars(common[static_cast<size_t>(m_rng.Weighted(weights))]);
    }
    Currency ExpenseAmount() {
        // A base of 250 dollars times a random factor, held between 5 and 20,000 dollars. The
        // lower bound matters to Settle too: with at least 500 cents, a percentage of a bill never
        // rounds down to nothing.
        qint64 cents = static_cast<qint64>(25000 * m_rng.LogNormal(1.0));
        return Cents(std::clamp<qint64>(cents, 500, 2000000));
    }

    // Appends one row and returns its index, which serves as `master` for the rows that depend on
    // it. It returns no reference because a later Add may move the storage. Throughout, money
    // received debits the receipt account and credits Bank, and money paid out debits Bank and
    // credits the account.
    int Add(int debit, int credit, const QDate& date, Currency amount, int nameId,
            const QString& memo = {}, const QString& refNo = {}, int master = -1) {
        PlannedRow p;
        p.row.debitAccountId = debit;
        p.row.creditAccountId = credit;
        p.row.transDate = date;
        p.row.amount = amount;
        p.row.nameId = nameId;
        p.row.transMemo = memo;
        p.row.refNo = refNo;
        // The time of entry lies up to three days after the transaction date and within daytime
        // hours.
        p.row.transTs =
            QDateTime(date.addDays(m_rng.Range(0, 3)), QTime(static_cast<int>(m_rng.Range(8, 19)),
                                                             static_cast<int>(m_rng.Range(0, 59)),
                                                             static_cast<int>(m_rng.Range(0, 59))));
        p.master = master;
        m_rows.push_back(std::move(p));
        return static_cast<int>(m_rows.size()) - 1;
    }

    // Books one receipt and remembers it under its account, so that a refund can later name a real
    // giver, amount and date.
    void Contribute(int account, int nameType) {
        const QDate date = Date();
        const int name = Name(nameType);
        const Currency amount = ContributionAmount();
        Add(account, Acct::Bank, date, amount, name,
            m_rng.Chance(0.15) ? QStringLiteral("Fundraiser") : QString());
        // Units go back to cents here: 25 dollars are 250000 units and are kept as 2500.
        m_given[account].push_back({name, amount.Units() / 100, date});
    }

    // The planned contributors of a crowded last cycle, each once, in the plan's order. They
    // come in evenly over the cycle, not crowded towards its election like the rest, so that
    // no single quarter holds most of them.
    void Drive() {
        const CycleSpan& last = m_spans[static_cast<size_t>(m_plan.lastSpan)];
        const qint64 days = last.begin.daysTo(last.end);
        for (const auto& [name, account] : m_plan.drive) {
            // Below excludes its bound, so days + 1 is what makes the last day of the cycle
            // possible.
            const QDate date = last.begin.addDays(m_rng.Below(days + 1));
            const Currency amount = ContributionAmount();
            Add(account, Acct::Bank, date, amount, name,
                m_rng.Chance(0.15) ? QStringLiteral("Fundraiser") : QString());
            // These givers are open to refunds like all the others.
            m_given[account].push_back({name, amount.Units() / 100, date});
        }
    }

    // One payment by check, with no master and nothing left open.
    void Pay(int account, int nameType, Currency amount) {
        Add(Acct::Bank, account, Date(), amount, Name(nameType), m_rng.Pick(Words::Purposes()),
            Check());
    }

    // Settles an outstanding item by payments (and, for bills, vendor credits first) and
    // sets its flag as the store would: "T" once a payment settles it, "F" after a payment
    // that leaves something open, empty while nothing was paid.
    void Settle(int item, int account, bool withCredits) {
        // Copies: adding rows moves the plan's storage.
        const TransactionRow master = m_rows[static_cast<size_t>(item)].row;
        const qint64 total = master.amount.Units() / 100;
        const QDate start = master.transDate;
        const int name = master.nameId;
        const QString memo = master.transMemo;
        // `open` is what remains to be paid, in cents. Both lambdas lower it, and the flag at the
        // end is read off it.
        qint64 open = total;
        QDate date = start;
        // The weights sum to 100, so they read as percentages of the cases below.
        const int scenario = static_cast<int>(m_rng.Weighted({35, 25, 15, 10, 10, 5}));
        // `date` moves on with each step, so a second payment is never dated before the first. The
        // row carries the item's name and memo and points to the item as its master.
        auto pay = [&](qint64 cents) {
            date = Later(date, 45);
            const int id = Add(Acct::Bank, account, date, Cents(cents), name, memo, Check(), item);
            m_rows[static_cast<size_t>(id)].row.deleted.clear();
            open -= cents;
        };
        // A bill debits the account and credits Expenses. The vendor credit books the reverse, and
        // so lowers the debt without any money leaving the bank.
        auto credit = [&](qint64 cents) {
            date = Later(date, 30);
            Add(Acct::Expenses, account, date, Cents(cents), name, QStringLiteral("Vendor credit"),
                {}, item);
            open -= cents;
        };
        // Stays false when no payment was made, credits included, and the flag of the item is then
        // left as it was.
        bool paid = false;
        switch (scenario) {
        case 0: // paid in full
            pay(open);
            paid = true;
            break;
        case 1: { // two payments
            // For a bill of 25000 cents and a draw of 40, the first payment is 10000 and `open`
            // falls to 15000, which the second payment brings to 0. The flag becomes "T".
            const qint64 first = std::max<qint64>(1, open * m_rng.Range(20, 80) / 100);
            pay(first);
            pay(open);
            paid = true;
            break;
        }
        case 2: // one partial payment, still open
            // At most 90 percent is paid, so something stays open and the flag becomes "F".
            pay(std::max<qint64>(1, open * m_rng.Range(10, 90) / 100));
            paid = true;
            break;
        case 3: // a credit, then the rest paid
            // Without credits this case is simply a payment in full. With them the credit takes at
            // most 30 percent, so there is always a rest to pay.
            if (withCredits && open > 1)
                credit(std::max<qint64>(1, open * m_rng.Range(5, 30) / 100));
            pay(open);
            paid = true;
            break;
        case 4: // nothing yet
            break;
        default: // only a credit
            // Without credits nothing happens here and the item stays unpaid, as in the case
            // before.
            if (withCredits && open > 1)
                credit(std::max<qint64>(1, open * m_rng.Range(5, 50) / 100));
            break;
        }
        // Runs after all rows are added and goes through the index again, because a reference
        // taken earlier could have been left behind when the vector grew.
        if (paid)
            m_rows[static_cast<size_t>(item)].row.paid =
                open == 0 ? QStringLiteral("T") : QStringLiteral("F");
    }

    // Plans a loan received, then its repayments and its accrued interest, all with the loan as
    // master and the lender's name.
    void Loan(int account) {
        const bool family = m_plan.type == 1 && account == Acct::CampaignLoans && m_rng.Chance(0.7);
        // Multiples of 100 dollars, from 500 to 10,000. The method counts in whole dollars, unlike
        // Settle, which counts in cents.
        const qint64 dollars = m_rng.Range(5, 100) * 100;
        const QDate start = Date();
        const int loan = Add(account, Acct::Bank, start, Dollars(dollars),
                             Name(family ? Family : BankName), QStringLiteral("Loan"));
        qint64 open = dollars;
        QDate date = start;
        for (int i = static_cast<int>(m_rng.Range(0, 3)); i > 0 && open > 0; --i) {
            // The counter runs down to 1, so i == 1 is the last repayment, and half the time it
            // clears the loan. With 1,000 dollars and two repayments, a first one of 40 percent
            // pays 400, and the last pays either 600 or a share of it.
            const qint64 part = i == 1 && m_rng.Chance(0.5)
                                    ? open
                                    : std::max<qint64>(1, open * m_rng.Range(20, 60) / 100);
            date = Later(date, 120);
            Add(Acct::Bank, account, date, Dollars(part), m_rows[loan].row.nameId,
                QStringLiteral("Loan repayment"), Check(), loan);
            open -= part;
        }
        // Dollars times 1 to 6, taken as cents, is 1 to 6 percent of the loan: 1000 * 3 = 3000
        // cents, or 30 dollars. The interest is booked against AccruedInterest instead of Bank,
        // and `open` is not touched.
        for (int i = static_cast<int>(m_rng.Range(0, 2)); i > 0; --i)
            Add(account, Acct::AccruedInterest, Later(start, 365),
                Cents(dollars * m_rng.Range(1, 6)), m_rows[loan].row.nameId,
                QStringLiteral("Accrued interest"), {}, loan);
    }

    // Everything carried over is dated on the first day of the committee's first cycle. The debts
    // are offset against PreviousDebtOffset, so taking them over moves no money; only their
    // payments do.
    void StartingBalances() {
        if (m_rng.Chance(0.4))
            Add(Acct::PreviousSurplus, Acct::Bank, m_begin, Dollars(m_rng.Range(100, 20000)), 0,
                QStringLiteral("Previous surplus"));
        if (m_rng.Chance(0.3)) {
            for (int i = static_cast<int>(m_rng.Range(1, 3)); i > 0; --i) {
                const int debt =
                    Add(Acct::TransferredDebts, Acct::PreviousDebtOffset, m_begin, ExpenseAmount(),
                        Name(Vendor), QStringLiteral("Debt of previous committee"));
                // No vendor credits for these, because a credit would be booked to Expenses, while
                // the debt was never entered there.
                Settle(debt, Acct::TransferredDebts, false);
            }
        }
    }

    // Turns one event into rows. Each event adds at least one, which keeps the loop in Plan moving
    // forward.
    void Story(Event e) {
        switch (e) {
        case EvIndividual:
            return Contribute(Acct::Individual, Individual);
        case EvSmall:
            Add(Acct::SmallContributions, Acct::Bank, Date(), Cents(m_rng.Range(5000, 200000)), 0,
                QStringLiteral("Contributions of $100 or less"));
            return;
        case EvFamily:
            return Contribute(Acct::CandidateFamily, Family);
        case EvPac:
            return Contribute(Acct::Pac, PacName);
        case EvCandComm:
            return Contribute(Acct::CandidateCommittee, CandidateCommitteeName);
        case EvParty:
            return Contribute(Acct::Party, PartyName);
        case EvPartnership:
            return Contribute(Acct::Partnership, PartnershipName);
        case EvCorporation:
            return Contribute(Acct::CorporationLlc, CorporationName);
        case EvLabor:
            return Contribute(Acct::LaborOrganization, LaborName);
        case EvInterest:
            Add(Acct::InterestReceived, Acct::Bank, Date(), Cents(m_rng.Range(1, 5000)),
                Name(BankName), QStringLiteral("Interest"));
            return;
        case EvOtherReceipt:
            Add(Acct::OtherReceipts, Acct::Bank, Date(), ExpenseAmount(), Name(OtherName),
                QStringLiteral("Other receipt"));
            return;
        case EvRefund: {
            // Individual is listed three times, so three refunds in ten concern individuals and
            // one in ten each of the other accounts.
            static const std::array<int, 10> accounts = {
                Acct::Individual, Acct::Individual,        Acct::Individual,
                Acct::Pac,        Acct::CandidateFamily,   Acct::CorporationLlc,
                Acct::Party,      Acct::LaborOrganization, Acct::CandidateCommittee,
                Acct::Partnership};
            const int account = accounts[static_cast<size_t>(m_rng.Below(accounts.size()))];
            auto& given = m_given[account];
            // With nothing yet received on the account there is nothing to refund, and a
            // contribution is booked in its place. The event still adds one row.
            if (given.empty())
                return Contribute(account == Acct::CandidateFamily ? Acct::Individual : account,
                                  Individual);
            // The reference stays valid through the Add below, which grows m_rows and not m_given.
            const Contribution& c = m_rng.Pick(given);
            // Seven refunds in ten return the full amount, the others 10 to 90 percent but at
            // least one cent.
            const qint64 cents = m_rng.Chance(0.7)
                                     ? c.cents
                                     : std::max<qint64>(1, c.cents * m_rng.Range(10, 90) / 100);
            Add(Acct::Bank, account, Later(c.date, 90), Cents(cents), c.nameId,
                QStringLiteral("Refund"), Check());
            return;
        }
        case EvCashExpense:
            return Pay(Acct::Expenses, Vendor, ExpenseAmount());
        case EvBill: {
            // The bill is booked without touching Bank; the money moves when Settle adds its
            // payments. The reference is the invoice number here, while the payments carry check
            // numbers.
            const int bill = Add(Acct::BillsPayable, Acct::Expenses, Date(), ExpenseAmount(),
                                 Name(Vendor), m_rng.Pick(Words::Purposes()),
                                 QStringLiteral("INV") + QString::number(m_rng.Range(1000, 99999)));
            Settle(bill, Acct::BillsPayable, true);
            return;
        }
        case EvSmallExpense:
            Add(Acct::Bank, Acct::SmallExpenditures, Date(), Cents(m_rng.Range(1000, 50000)), 0,
                QStringLiteral("Expenditures of $250 or less"));
            return;
        case EvIndependent:
            return Pay(Acct::IndependentExpenditures, Vendor, ExpenseAmount());
        case EvOtherDisbursement:
            return Pay(Acct::OtherDisbursements, OtherName, ExpenseAmount());
        case EvBallot:
            return Pay(Acct::BallotMeasureExpenditures, Vendor, ExpenseAmount());
        case EvRecall:
            return Pay(Acct::RecallExpenditures, Vendor, ExpenseAmount());
        case EvCampaignLoan:
            return Loan(Acct::CampaignLoans);
        case EvOtherLoan:
            return Loan(Acct::NonCampaignLoans);
        case EvLoanMade: {
            const QDate start = Date();
            const int loan =
                Add(Acct::Bank, Acct::LoansMade, start, Dollars(m_rng.Range(2, 50) * 100),
                    Name(CandidateCommitteeName), QStringLiteral("Loan"), Check());
            qint64 open = m_rows[loan].row.amount.Units() / 100;
            QDate date = start;
            for (int i = static_cast<int>(m_rng.Range(0, 2)); i > 0 && open > 0; --i) {
                // The last repayment takes all that is open and an earlier one takes half, so a
                // loan with any repayment ends fully repaid. With 100000 cents and two repayments,
                // both are 50000.
                const qint64 part = i == 1 ? open : open / 2;
                date = Later(date, 180);
                Add(Acct::LoansMade, Acct::Bank, date, Cents(part), m_rows[loan].row.nameId,
                    QStringLiteral("Loan repayment received"), {}, loan);
                open -= part;
            }
            return;
        }
        case EvInKind: {
            const QString what = m_rng.Pick(Words::Purposes());
            const int gift = Add(Acct::InKindReceived, Acct::Bank, Date(), ExpenseAmount(),
                                 Name(m_rng.Chance(0.7) ? Individual : CorporationName),
                                 QStringLiteral("In-kind: ") + what);
            if (m_rng.Chance(0.8)) {
                // The reference is read in full while the arguments of Add are made up, before the
                // new row can move the storage. It must not be used after that call.
                const PlannedRow& g = m_rows[static_cast<size_t>(gift)];
                Add(Acct::Bank, Acct::InKindExpended, Later(g.row.transDate, 14), g.row.amount,
                    g.row.nameId, what, {}, gift);
            }
            return;
        }
        case EvTransferOut:
            return Pay(Acct::TransfersOut, m_rng.Chance(0.5) ? CandidateCommitteeName : PacName,
                       Dollars(m_rng.Range(1, 100) * 50));
        case EvTransferIn:
            Add(Acct::TransfersIn, Acct::Bank, Date(), Dollars(m_rng.Range(1, 100) * 50),
                Name(m_rng.Chance(0.5) ? CandidateCommitteeName : PacName),
                QStringLiteral("Transfer"));
            return;
        case EvRebate:
            Add(Acct::ExpenseRebates, Acct::Bank, Date(), Cents(m_rng.Range(500, 50000)),
                Name(Vendor), QStringLiteral("Rebate"));
            return;
        case EvContributionOut: {
            static const std::array<int, 3> accounts = {Acct::ToCandidateCommittees, Acct::ToPacs,
                                                        Acct::ToParties};
            static const std::array<int, 3> types = {CandidateCommitteeName, PacName, PartyName};
            // The index picks the account and the matching type of name together, so both arrays
            // must stay in the same order. Half go to candidate committees, three in ten to PACs,
            // two in ten to parties.
            const int k = m_rng.Weighted({5, 3, 2});
            const QDate date = Date();
            const int name = Name(types[static_cast<size_t>(k)]);
            const Currency amount = ContributionAmount();
            Add(Acct::Bank, accounts[static_cast<size_t>(k)], date, amount, name, {}, Check());
            // A few come back in full: the same two accounts the other way round, with the same
            // name and amount.
            if (m_rng.Chance(0.08))
                Add(accounts[static_cast<size_t>(k)], Acct::Bank, Later(date, 60), amount, name,
                    QStringLiteral("Refund received"));
            return;
        }
        // Only the size of the enum, never drawn from the weights; it is listed so that the switch
        // names every enumerator.
        case EvCount:
            break;
        }
    }

    Rng& m_rng;
    const CommitteePlan& m_plan;
    const std::vector<CycleSpan>& m_spans;
    const std::vector<std::vector<int>>& m_names;
    std::vector<double> m_weights;
    QDate m_begin, m_end;
    int m_check = 1001;
    // Rows refer to each other by their position here, so nothing may be inserted or removed in
    // the middle.
    std::vector<PlannedRow> m_rows;
    // Contributions by account, filled by Contribute and Drive and read by refunds.
    QHash<int, std::vector<Contribution>> m_given;
};

// Splits `total` over `weights`, each share at least `minimum` while the total allows.
// The office of the n-th candidate committee: the four limit levels in turn; a level
// without offices leaves the office empty, which is held to the local limit.
QVariant CandidateOffice(Rng& rng, const std::array<std::vector<int>, 4>& byLevel, int n) {
    // n counts candidate committees alone, so 0, 1, 2, 3 go through the levels and 4 starts again
    // at the first.
    const std::vector<int>& offices = byLevel[static_cast<size_t>(n % 4)];
    if (offices.empty())
        return QVariant(QMetaType(QMetaType::Int));
    return offices[static_cast<size_t>(rng.Below(static_cast<qint64>(offices.size())))];
}

// Each share gets the minimum plus its part of the rest, rounded down, and what rounding left over
// is handed out one by one from the front, so the shares add up to the total. For 10 over three
// equal weights with minimum 1, each gets 1 + 2 = 3 and the first takes the remaining 1: 4, 3, 3.
// The weights must sum to more than zero.
std::vector<qint64> Split(qint64 total, const std::vector<double>& weights, qint64 minimum) {
    const size_t n = weights.size();
    std::vector<qint64> out(n, 0);
    if (n == 0)
        return out;
    // When the total cannot cover the minimum for all, the minimum is dropped altogether: 2 over
    // three equal weights with minimum 1 gives 1, 1, 0.
    const qint64 floor = total >= minimum * static_cast<qint64>(n) ? minimum : 0;
    const qint64 rest = total - floor * static_cast<qint64>(n);
    const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
    qint64 given = 0;
    for (size_t i = 0; i < n; ++i) {
        out[i] = floor + static_cast<qint64>(rest * (weights[i] / sum));
        given += out[i];
    }
    for (size_t i = 0; given < total; i = (i + 1) % n, ++given)
        ++out[i];
    return out;
}

} // namespace

Generator::Generator(Database& db, const GenOptions& options) : m_db(db), m_options(options) {}

// The order of the steps matters: limits before ledgers, all plans before the first committee, and
// for each committee its names before its rows, which use their ids. Unusable periods or options
// end in a CivError. `progress` may be empty.
GenTotals Generator::Run(const std::function<void(const QString&)>& progress) {
    Rng rng(m_options.seed);

    // Contiguous spans of the cycles: each cycle runs from the day after the previous one
    // ended, so every date of a span lies in one of that cycle's periods.
    std::vector<CycleSpan> spans;
    {
        QSqlQuery q = m_db.Exec(QStringLiteral("SELECT CYCLE, MIN(BEGINDATE), MAX(ENDDATE) FROM "
                                               "PERIODS WHERE CYCLE BETWEEN 2018 AND 2024 "
                                               "GROUP BY CYCLE ORDER BY CYCLE"));
        while (q.next()) {
            CycleSpan s{q.value(0).toInt(), m_db.ReadDateTime(q.value(1)).date(),
                        m_db.ReadDateTime(q.value(2)).date()};
            if (!spans.empty())
                s.begin = spans.back().end.addDays(1);
            // A cycle that ends no later than the one before it has no day left and is dropped.
            // The spans kept have at least one day, in rising order without overlap.
            if (s.begin <= s.end)
                spans.push_back(s);
        }
    }
    // The plans below index the last span, so at least one is needed.
    if (spans.empty())
        throw CivError(QStringLiteral("The database has no periods for the cycles 2018 to 2024."));
    std::vector<int> offices;
    {
        QSqlQuery q = m_db.Exec(
            QStringLiteral("SELECT OFFICEID FROM OFFCODE WHERE OFFICEID < 5000 ORDER BY OFFICEID"));
        while (q.next())
            offices.push_back(q.value(0).toInt());
    }

    // The offices by the level of the statutory limit they are held to (1000s local,
    // 2000s statewide, 3000s legislative, anything else the local limit too), so that the
    // candidate committees take turns over the four levels.
    std::array<std::vector<int>, 4> officesByLevel;
    for (int office : offices) {
        // Office 2010 goes to level 1, 3001 to level 2, 1005 to level 0, and 4100 to level 3,
        // which takes all the rest.
        const int level = office >= 2000 && office <= 2999   ? 1
                          : office >= 3000 && office <= 3999 ? 2
                          : office >= 1000 && office <= 1999 ? 0
                                                             : 3;
        officesByLevel[static_cast<size_t>(level)].push_back(office);
    }
    // Counts over the whole run, not per committee, so that successive candidates get different
    // levels.
    int candidates = 0;

    // Every cycle written has its three limits (individual, PAC, super PAC); a missing one
    // takes the values of the latest earlier cycle that has it.
    for (const CycleSpan& s : spans)
        for (int type = 1; type <= 3; ++type) {
            if (m_db.Scalar(QStringLiteral("SELECT COUNT(*) FROM LIMITS WHERE CYCLE = ? AND "
                                           "CONTRIBUTIONTYPE = ?"),
                            {s.cycle, type})
                    .toInt() > 0)
                continue;
            // If no earlier cycle has the type, the inner MAX is NULL, the SELECT finds no row and
            // nothing is inserted. The cycles come in rising order, so a limit copied into one
            // cycle can serve as the source for the next.
            m_db.Execute(
                QStringLiteral("INSERT INTO LIMITS (CYCLE, CONTRIBUTIONTYPE, DESCRIPTION, "
                               "REVISEDDATE, LOCALLIMIT, STATEWIDELIMIT, STATUTES, LEGLIMIT, "
                               "CCECLEGLIMIT, CCECSTATEWIDELIMIT) SELECT ?, CONTRIBUTIONTYPE, "
                               "DESCRIPTION, REVISEDDATE, LOCALLIMIT, STATEWIDELIMIT, STATUTES, "
                               "LEGLIMIT, CCECLEGLIMIT, CCECSTATEWIDELIMIT FROM LIMITS WHERE "
                               "CONTRIBUTIONTYPE = ? AND CYCLE = (SELECT MAX(CYCLE) FROM LIMITS "
                               "WHERE CONTRIBUTIONTYPE = ? AND CYCLE < ?)"),
                {s.cycle, type, type, s.cycle});
        }

    // Committees: mostly candidates, some of every other kind, of very different sizes.
    const int n = std::max(1, m_options.committees);
    // n is at least 1 whatever the options say, so there is always a largest committee to index
    // below.
    std::vector<CommitteePlan> plans(static_cast<size_t>(n));
    std::vector<double> weights;
    QSet<QString> ids;
    for (CommitteePlan& p : plans) {
        // Draws again until the id is new, since FILERID ties the names and the ledger to their
        // committee.
        do {
            p.filerId = QStringLiteral("%1-%2")
                            .arg(rng.Range(100, 999), 3, 10, QLatin1Char('0'))
                            .arg(rng.Range(0, 9999), 4, 10, QLatin1Char('0'));
        } while (ids.contains(p.filerId));
        ids.insert(p.filerId);
        static const std::vector<int> types = {1, 2, 3, 4, 5, 11, 9, 10};
        // The weights sum to 100 and follow the order of `types`. Types 1, 9 and 11, those with a
        // candidate, come to 60 of them.
        p.type = types[static_cast<size_t>(rng.Weighted({55, 18, 8, 7, 5, 2, 3, 2}))];
        const int last = static_cast<int>(spans.size()) - 1;
        const int length = static_cast<int>(
            p.type == 1 || p.type == 9 || p.type == 11 ? rng.Range(1, 2) : rng.Range(2, 4));
        // With four spans and a length of 2, the first is one of 0 to 2 and the last is the one
        // after it. When there are fewer spans than the length asks for, the committee starts at 0
        // and ends at the last span.
        p.firstSpan = static_cast<int>(rng.Range(0, std::max(0, last - length + 1)));
        p.lastSpan = std::min(last, p.firstSpan + length - 1);
        // A committee that lives through more cycles gets more rows in proportion, so its single
        // cycles are not thinner for it.
        weights.push_back(rng.LogNormal(0.6) * (p.lastSpan - p.firstSpan + 1));
    }
    // While the total allows, no committee is left without a transaction.
    const std::vector<qint64> rows = Split(m_options.transactions, weights, 1);
    std::vector<size_t> bySize(rows.size());
    std::iota(bySize.begin(), bySize.end(), size_t{0});
    // Sorts indexes, not the counts themselves, so that the positions still lead to the plans.
    // Equal counts keep their order.
    std::stable_sort(bySize.begin(), bySize.end(),
                     [&](size_t a, size_t b) { return rows[a] > rows[b]; });
    const size_t largest = bySize[0];
    // The second largest, so that the crowded committee and the largest are different ones; with a
    // single committee they coincide.
    const size_t crowded = bySize.size() > 1 ? bySize[1] : bySize[0];
    // Each planned contributor gives once and so takes one row of that committee.
    if (m_options.crowdedContributors > rows[crowded])
        throw CivError(QStringLiteral("The crowded committee cannot have more contributors than "
                                      "transactions."));
    // The names the options fix for one committee; the others share what is left by weight.
    std::vector<qint64> fixed(plans.size(), 0);
    if (m_options.namesOfLargest > 0)
        fixed[largest] = m_options.namesOfLargest;
    if (m_options.crowdedContributors > 0) {
        // About seven names in ten are individuals outside the family or PACs.
        const qint64 wanted = qint64{m_options.crowdedContributors} * 3 / 2;
        // Takes the larger number because both options apply to the same committee when there is
        // just one. For 1000 contributors, 1500 names are asked for.
        fixed[crowded] = std::max(fixed[crowded], wanted);
    }
    const qint64 fixedTotal = std::accumulate(fixed.begin(), fixed.end(), qint64{0});
    if (fixedTotal > m_options.names)
        throw CivError(QStringLiteral("The largest and the crowded committee cannot hold more "
                                      "names than there are."));
    // Holds the weights of the committees without a fixed number, in plan order. A fixed value of
    // 0 means not fixed.
    std::vector<double> others;
    for (size_t i = 0; i < plans.size(); ++i)
        if (fixed[i] == 0)
            others.push_back(weights[i]);
    // The minimum of 11 leaves room for one name of each type, which the first eleven ids take.
    const std::vector<qint64> shares = Split(m_options.names - fixedTotal, others, 11);
    std::vector<qint64> names(plans.size(), 0);
    // k moves on only at committees that are not fixed, in step with `others`. Fixed numbers 0,
    // 300, 0 with shares 40 and 60 give 40, 300, 60. If all are fixed, `shares` is empty and is
    // never read.
    for (size_t i = 0, k = 0; i < plans.size(); ++i)
        names[i] = fixed[i] > 0 ? fixed[i] : shares[k++];
    for (size_t i = 0; i < plans.size(); ++i) {
        plans[i].rows = rows[i];
        plans[i].names = static_cast<int>(names[i]);
    }

    GenTotals totals;
    for (size_t c = 0; c < plans.size(); ++c) {
        CommitteePlan& plan = plans[c];
        // Each committee has its own generator, and the main one gives up a single number for it.
        // How much one committee draws therefore does not shift the seeds of those after it.
        Rng crng(rng.Next());
        const QDate begin = spans[static_cast<size_t>(plan.firstSpan)].begin;
        // Registered some weeks before its first cycle begins, so the ledger starts after the
        // committee exists.
        const QDateTime created(begin.addDays(-crng.Range(10, 60)), QTime(10, 0));
        const Words::Place& home = crng.Pick(Words::Places());
        const QString last = crng.Pick(Words::LastNames());
        const QString first = crng.Pick(Words::FirstNames());
        QString name;
        switch (plan.type) {
        case 1:
        case 9:
        case 11:
            name = first + QLatin1Char(' ') + last + QStringLiteral(" FOR ") +
                   crng.Pick(Words::Offices());
            break;
        case 3:
            name = QStringLiteral("PIMA COUNTY ") + crng.Pick(Words::Parties()) +
                   QStringLiteral(" PARTY");
            break;
        case 4:
            name = QStringLiteral("YES ON PROPOSITION ") + QString::number(crng.Range(100, 499));
            break;
        case 5:
            name = crng.Pick(Words::Causes()) + QStringLiteral(" ACTION FUND");
            break;
        default:
            name = QStringLiteral("ARIZONANS FOR ") + crng.Pick(Words::Causes());
            break;
        }
        // Has to name the same types as the first cases above: the candidate's name in CANDNAME is
        // the one used in the committee's name.
        const bool candidate = plan.type == 1 || plan.type == 9 || plan.type == 11;
        // Turns an empty text into a typed null, so the column gets NULL and not an empty string.
        auto text = [](const QString& s) {
            return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s);
        };
        // The values are bound by position, while STATE, the flags, the user and DELETED are
        // literals in the SQL. A new column has to be put into the list, the VALUES and the bound
        // values at the same place. A committee without a candidate gets NULL in the candidate
        // columns, and CANDYEAR is the last cycle it is active in.
        m_db.Execute(
            QStringLiteral(
                "INSERT INTO ORGS (FILERID, COMMITTEETYPEID, NAME, ADDRESS1, CITY, STATE, "
                "ZIP, PHONE, CHNAME, TRNAME, CANDNAME, CANDOFFICEID, CANDCOUNTYID, "
                "CANDPARTY, CANDYEAR, REG_DATE, OUTOFSTATE, GENREPORTFLAG, "
                "MODIFIED_DATE, MODIFIED_USER, DELETED) "
                "VALUES (?, ?, ?, ?, ?, 'AZ', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', 'N', "
                "?, 'USER', 'F')"),
            {plan.filerId, plan.type, name.left(90),
             QString::number(crng.Range(100, 9999)) + QLatin1Char(' ') +
                 crng.Pick(Words::Streets()),
             home.city, home.zip,
             QStringLiteral("(%1)%2-%3")
                 .arg(home.area)
                 .arg(crng.Range(200, 999))
                 .arg(crng.Range(1000, 9999)),
             crng.Pick(Words::LastNames()) + QStringLiteral(", ") + crng.Pick(Words::FirstNames()),
             crng.Pick(Words::LastNames()) + QStringLiteral(", ") + crng.Pick(Words::FirstNames()),
             text(candidate ? last + QStringLiteral(", ") + first : QString()),
             candidate ? CandidateOffice(crng, officesByLevel, candidates++)
                       : QVariant(QMetaType(QMetaType::Int)),
             candidate ? QVariant(11) : QVariant(QMetaType(QMetaType::Int)),
             text(candidate ? crng.Pick(Words::Parties()) : QString()),
             candidate ? QVariant(spans[static_cast<size_t>(plan.lastSpan)].cycle)
                       : QVariant(QMetaType(QMetaType::Int)),
             m_db.DateTimeValue(created), m_db.DateTimeValue(created)});

        // Names: one of every type first, so every kind of event finds a counterpart.
        std::vector<std::vector<int>> byType(12);
        // Used for the crowded committee only. The entries are unique, since each name id is added
        // at most once.
        std::vector<std::pair<int, int>> contributors; // (name, account) the limits count
        for (int id = 1; id <= plan.names; ++id) {
            // Ids 1 to 11 take the type of the same number. After that the weights, which sum to
            // 100, decide: index 0 becomes type 1 in 70 of 100 cases, index 3 a vendor in 12.
            const int type = id <= 11 ? id : 1 + crng.Weighted({70, 4, 1, 12, 1, 2, 3, 1, 1, 4, 1});
            byType[static_cast<size_t>(type)].push_back(id);
            // Slot 0 collects all ids, the last resort of CommitteeLedger::Name.
            byType[0].push_back(id);
            const Words::Place& place = crng.Pick(Words::Places());
            const QString ln = crng.Pick(Words::LastNames());
            const QString fn = crng.Pick(Words::FirstNames());
            const QString mi = QString(QChar(static_cast<char16_t>(u'A' + crng.Below(26))));
            QString nm, occupation, employer, pacId, user4;
            switch (type) {
            case Individual:
            case Family:
                nm = ln + QStringLiteral(", ") + fn + QLatin1Char(' ') + mi;
                occupation = crng.Pick(Words::Occupations());
                employer = crng.Pick(Words::Employers());
                // The candidate's family is marked, sometimes also among the individuals,
                // so that the limit checks meet names they must pass over.
                user4 = (type == Family && crng.Chance(0.5)) ||
                                (type == Individual && crng.Chance(0.02))
                            ? QStringLiteral("FAM")
                            : QString();
                break;
            case PacName:
                nm = QStringLiteral("COMMITTEE FOR ") + crng.Pick(Words::Causes());
                pacId =
                    QStringLiteral("%1-%2").arg(crng.Range(100, 999)).arg(crng.Range(1000, 9999));
                // One PAC in ten is marked this way. It still counts among the contributors below,
                // unlike individuals marked as family.
                user4 = crng.Chance(0.1) ? QStringLiteral("SPAC") : QString();
                break;
            case BankName:
                nm = crng.Pick(Words::Adjectives()) + QStringLiteral(" NATIONAL BANK");
                break;
            case Vendor:
                nm = crng.Pick(Words::Adjectives()) + QLatin1Char(' ') +
                     crng.Pick(Words::Trades()) +
                     (crng.Chance(0.5) ? QStringLiteral(" LLC") : QStringLiteral(" INC"));
                break;
            case CandidateCommitteeName:
                nm = ln + QStringLiteral(" FOR ") + crng.Pick(Words::Offices());
                pacId =
                    QStringLiteral("%1-%2").arg(crng.Range(100, 999)).arg(crng.Range(1000, 9999));
                break;
            case PartyName:
                nm = crng.Pick(Words::Adjectives()) + QStringLiteral(" ") +
                     crng.Pick(Words::Parties()) + QStringLiteral(" CLUB");
                break;
            case PartnershipName:
                nm = ln + QStringLiteral(" & ") + crng.Pick(Words::LastNames()) +
                     QStringLiteral(" LLP");
                break;
            case CorporationName:
                nm = crng.Pick(Words::Adjectives()) + QLatin1Char(' ') +
                     crng.Pick(Words::Trades()) + QStringLiteral(" CORP");
                pacId = QString::number(crng.Range(1000000, 9999999));
                break;
            case LaborName:
                nm = crng.Pick(Words::Trades()) + QStringLiteral(" WORKERS LOCAL ") +
                     QString::number(crng.Range(10, 999));
                break;
            default:
                nm = crng.Pick(Words::Causes()) + QStringLiteral(" ASSOCIATION");
                break;
            }
            // Pairs each name with the account its contribution is booked to. Family names and
            // individuals marked FAM are left out.
            if (type == Individual && user4.isEmpty())
                contributors.emplace_back(id, Acct::Individual);
            else if (type == PacName)
                contributors.emplace_back(id, Acct::Pac);
            const QDateTime stamp = created.addDays(crng.Range(0, 30));
            m_db.Execute(
                QStringLiteral(
                    "INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, NAME, "
                    "ADDRESS1, CITY, STATE, ZIP, PHONE, OCCUPATION, EMPLOYER, PACID, "
                    "USER4, MODIFIED_DATE, MODIFIED_USER, DELETED) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, 'AZ', ?, ?, ?, ?, ?, ?, ?, 'USER', 'F')"),
                {plan.filerId, id, m_db.DateTimeValue(stamp), type, nm.left(50),
                 QString::number(crng.Range(100, 9999)) + QLatin1Char(' ') +
                     crng.Pick(Words::Streets()),
                 place.city, place.zip,
                 QStringLiteral("(%1)%2-%3")
                     .arg(place.area)
                     .arg(crng.Range(200, 999))
                     .arg(crng.Range(1000, 9999)),
                 text(occupation), text(employer), text(pacId), text(user4),
                 m_db.DateTimeValue(stamp)});
        }

        if (c == crowded && m_options.crowdedContributors > 0) {
            // Some 73 of 100 names qualify, so 1500 names give about 1090 for 1000 contributors.
            // That is a likelihood and not a guarantee, mostly for small numbers, so the count is
            // checked once the names are drawn.
            const size_t wanted = static_cast<size_t>(m_options.crowdedContributors);
            if (contributors.size() < wanted)
                throw CivError(QStringLiteral("The crowded committee has %1 individuals and PACs, "
                                              "too few for %2 contributors.")
                                   .arg(contributors.size())
                                   .arg(wanted));
            // Distinct names drawn evenly, not the regulars the other contributions favour.
            for (size_t i = 0; i < wanted; ++i)
                std::swap(contributors[i],
                          contributors[i + static_cast<size_t>(crng.Below(
                                               static_cast<qint64>(contributors.size() - i)))]);
            // The swaps above are the first steps of a shuffle: place i gets a random entry from i
            // onwards, so no entry is taken twice. With five contributors and two wanted, the
            // first is drawn from five and the second from the four left. The check before ensures
            // the range is never empty.
            contributors.resize(wanted);
            // Must be set before the ledger is planned, because CommitteeLedger reads the plan by
            // reference.
            plan.drive = std::move(contributors);
        }

        // The ledger, in date order as a treasurer enters it; masters always come first.
        std::vector<PlannedRow> planned = CommitteeLedger(crng, plan, spans, byType).Plan();
        std::vector<int> order(planned.size());
        std::iota(order.begin(), order.end(), 0);
        // A dependent row is planned after its master and never dated before it. The stable sort
        // keeps that order on equal dates, so a bill and its payment on the same day are still
        // posted bill first. An unstable sort could reverse them.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return planned[static_cast<size_t>(a)].row.transDate <
                   planned[static_cast<size_t>(b)].row.transDate;
        });
        // Indexed by position in the plan and not by posting order, since that is what `master`
        // refers to.
        std::vector<int> transIds(planned.size(), 0);
        BulkPoster bulk(m_db, plan.filerId, created);
        for (int i : order) {
            PlannedRow& p = planned[static_cast<size_t>(i)];
            // The master has been posted by now, so its slot holds a real id; read too early it
            // would still be 0. A row with master -1 leaves masterTransId alone.
            if (p.master >= 0)
                p.row.masterTransId = transIds[static_cast<size_t>(p.master)];
            transIds[static_cast<size_t>(i)] = bulk.Post(p.row);
        }
        // Once per committee, after its last row and before the next committee starts.
        bulk.Commit();

        ++totals.committees;
        totals.names += plan.names;
        // Counts the rows actually planned and posted, not the number the split assigned.
        totals.transactions += static_cast<qint64>(planned.size());
        if (progress)
            progress(QStringLiteral("%1 %2: %3 names, %4 transactions")
                         .arg(c + 1)
                         .arg(plan.filerId)
                         .arg(plan.names)
                         .arg(planned.size()));
    }
    return totals;
}
