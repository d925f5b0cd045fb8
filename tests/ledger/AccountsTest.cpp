/*
 * Checks the account rules the ledger's screens and reports rely on: the sign of a balance, the
 * register's captions, lookup and listing of the chart, and the money sums. The first two tests
 * need no database and call the rule functions directly. The others use the LedgerTest fixture,
 * where Add writes a debit and credit pair for the committee in ctx.filerId and the sums are then
 * read back through several functions that must agree.
 */
#include "ledger/Accounts.h"
#include "LedgerFixture.h"
#include "ledger/BulkPoster.h"

#include <set>

// For bank and expense accounts the balance is credits minus debits, 250 - 100 = 150; for the
// other types in the table the same two sums give -150.
TEST(AccountRules, BalanceGrowsOnCreditOnlyForBankAndExpense) {
    const Currency credits = Money(250), debits = Money(100);
    struct Case {
        int type;
        double expected;
    } cases[] = {{AcctType::Bank, 150},
                 {AcctType::Equity, -150},
                 {AcctType::Liability, -150},
                 {AcctType::Income, -150},
                 {AcctType::Expense, 150},
                 {AcctType::AccountsPayable, -150},
                 {AcctType::AccountsReceivable, -150}};
    for (const Case& c : cases) {
        EXPECT_EQ(AccountBalance(c.type, credits, debits), Money(c.expected)) << c.type;
        // Two empty sums must give plain zero for each type, including those whose sign is turned
        // round.
        EXPECT_EQ(AccountBalance(c.type, {}, {}), Currency()) << c.type;
    }
}

// The match is on single numbers, not on ranges: 210 reads "Contribution" and "Refund", while its
// neighbour 211 falls back to "Increase" and "Decrease".
TEST(AccountRules, RegisterCaptionsFollowTheAccountNumberNotItsType) {
    struct Case {
        int account;
        const char* raising;
        const char* lowering;
    } cases[] = {
        {100, "Deposit", "Payment"},     {300, "Loan Amt", "Payment"},
        {310, "Loan Amt", "Payment"},    {400, "Billed", "Paid"},
        {200, "Contribution", "Refund"}, {210, "Contribution", "Refund"},
        {220, "Contribution", "Refund"}, {211, "Increase", "Decrease"},
        {221, "Increase", "Decrease"},   {225, "Increase", "Decrease"},
        {320, "Increase", "Decrease"},   {700, "Increase", "Decrease"},
    };
    for (const Case& c : cases) {
        const RegisterCaptionPair p = RegisterCaptions(c.account);
        EXPECT_EQ(p.raising, QLatin1String(c.raising)) << c.account;
        EXPECT_EQ(p.lowering, QLatin1String(c.lowering)) << c.account;
    }
}

using AccountsTest = LedgerTest;

TEST_F(AccountsTest, LookupAndListCoverTheChart) {
    const auto account = FindAccount(db, Acct::ToPacs);
    ASSERT_TRUE(account.has_value());
    EXPECT_EQ(account->name, QStringLiteral("Contributions to PAC"));
    EXPECT_EQ(account->typeId, AcctType::Expense);
    // An unknown number comes back as an empty optional, which callers have to test before they
    // use it.
    EXPECT_FALSE(FindAccount(db, 999).has_value());

    const std::vector<AccountInfo> byId = ListAccounts(db, AccountOrder::ById);
    std::set<int> ids;
    for (size_t i = 0; i < byId.size(); ++i) {
        ids.insert(byId[i].id);
        EXPECT_FALSE(byId[i].typeName.isEmpty()) << byId[i].id;
        if (i > 0) {
            // Strictly less, so this one check proves both the order and that no number is listed
            // twice.
            EXPECT_LT(byId[i - 1].id, byId[i].id);
        }
    }
    // These numbers must be present; the loop does not object to further accounts in the chart.
    for (int id :
         {1,   100, 200, 210, 211, 220, 221, 222, 223, 224, 225, 230, 240, 300, 310, 320, 400,
          410, 420, 440, 450, 460, 461, 500, 510, 600, 610, 620, 630, 700, 710, 810, 811, 812})
        EXPECT_EQ(ids.count(id), 1u) << id;

    const std::vector<AccountInfo> byName = ListAccounts(db, AccountOrder::ByName);
    // Equal sizes first, so that sorting by name cannot drop or repeat accounts unnoticed. Equal
    // names may then stand side by side, hence the LE below.
    ASSERT_EQ(byName.size(), byId.size());
    for (size_t i = 1; i < byName.size(); ++i)
        EXPECT_LE(byName[i - 1].name, byName[i].name);
}

TEST_F(AccountsTest, BalancesOfOneCommittee) {
    // The account 400 rule below holds only while its type is neither bank nor expense.
    ASSERT_FALSE(RaisesOnCredit(FindAccount(db, Acct::BillsPayable)->typeId));
    // Add takes the debit account first, then the credit account. Bank ends with credits of 750.25
    // and debits of 100 + 200, so 450.25; Individual has debits of 750.25 less the 100 refunded,
    // so 650.25.
    Add(Acct::Individual, Acct::Bank, 500);
    Add(Acct::Individual, Acct::Bank, 250.25);
    Add(Acct::Bank, Acct::Individual, 100); // refund: lowers 210, shown as "Refund"
    const int bill = Add(Acct::BillsPayable, Acct::Expenses, 500);
    // The last argument links the payment to its bill. Account 400 then has 500 debited and 200
    // credited and shows 300 still owed.
    Add(Acct::Bank, Acct::BillsPayable, 200, bill);
    ctx.filerId = QStringLiteral("200-0002"); // another committee's rows do not count
    // If the filer were left out of the query, the bank balance would come out as 1450.25.
    Add(Acct::Individual, Acct::Bank, 1000);
    ctx.filerId = QStringLiteral("100-0001");

    const QString me = QStringLiteral("100-0001");
    EXPECT_EQ(AccountBalanceOf(db, me, Acct::Individual), Money(650.25));
    EXPECT_EQ(AccountBalanceOf(db, me, Acct::Bank), Money(450.25));
    EXPECT_EQ(AccountBalanceOf(db, me, Acct::BillsPayable), Money(300));
    EXPECT_EQ(AccountBalanceOf(db, me, Acct::Expenses), Money(500));
    // An account without rows and a number missing from the chart both give zero, not an error.
    EXPECT_EQ(AccountBalanceOf(db, me, Acct::LoansMade), Currency());
    EXPECT_EQ(AccountBalanceOf(db, me, 999), Currency());

    // The list's balances come from the grouped totals and must agree with the per-account
    // sums; only balance-sheet types show one.
    for (const AccountBalanceLine& line : AccountBalances(db, me)) {
        EXPECT_EQ(line.balance.has_value(), line.account.balanceSheet) << line.account.id;
        if (line.balance) {
            EXPECT_EQ(*line.balance, AccountBalanceOf(db, me, line.account.id)) << line.account.id;
        }
    }
}

// Summed as doubles, one large contribution and two thousand dimes and twenty-cent pieces
// come out a cent off; every money sum the program shows must give the exact total.
TEST_F(AccountsTest, MoneySumsAreExactOverManyRows) {
    const Currency large = Currency::Parse(QStringLiteral("999999999.99"));
    {
        BulkPoster poster(db, ctx.filerId, ctx.now);
        TransactionRow row;
        row.debitAccountId = Acct::Individual;
        row.creditAccountId = Acct::Bank;
        row.transDate = QDate(2018, 2, 1);
        row.amount = large;
        // The row names no master, so it can be posted again and again as it stands; only the
        // amount changes between calls.
        poster.Post(row);
        // A thousand rounds of 0.10 + 0.20 add 300.00 in 2,000 small rows.
        for (int i = 0; i < 1000; ++i)
            for (const char* cents : {"0.10", "0.20"}) {
                row.amount = Currency::Parse(QLatin1String(cents));
                poster.Post(row);
            }
        // Without the commit the poster's rows would be dropped at the end of the block and the
        // sums below would find nothing.
        poster.Commit();
    }
    const Currency exact = large + Currency::Parse(QStringLiteral("300.00"));
    // PostgreSQL adds doubles as doubles, and its own sum is a cent off here. (SQLite adds
    // them in extended precision; there the error shows only over far more rows.)
    if (db.dialect().IsServer()) {
        const QVariant floating = db.Scalar(
            QStringLiteral("SELECT SUM(AMOUNT) FROM TRANSACT WHERE FILERID = ?"), {ctx.filerId});
        // Proves that the data still provokes the rounding error. Without it the exact checks
        // below could pass on the server even if the sums went back to adding doubles.
        EXPECT_NE(Currency::FromVariant(floating), exact)
            << "the fixture no longer shows the fault";
    }

    // Every row debits Individual and credits Bank, so the balance, both grouped totals and the
    // sum by pair and period must all reach the same figure.
    EXPECT_EQ(AccountBalanceOf(db, ctx.filerId, Acct::Bank), exact);
    EXPECT_EQ(ReadAccountTotals(db, ctx.filerId).credits.value(Acct::Bank), exact);
    EXPECT_EQ(ReadAccountTotals(db, ctx.filerId).debits.value(Acct::Individual), exact);
    EXPECT_EQ(SumTransactions(db, ctx.filerId, Acct::Individual, Acct::Bank, QDate(2018, 1, 1),
                              QDate(2018, 3, 31)),
              exact);
    // All rows are dated 1 February. A period starting in March matches none of them, and the
    // empty sum must read as zero.
    EXPECT_EQ(SumTransactions(db, ctx.filerId, Acct::Individual, Acct::Bank, QDate(2018, 3, 1),
                              QDate(2018, 3, 31)),
              Currency());
}
