/*
 * Checks the register of one account and the list of accounts against rows written through the
 * store. The fixture adds names and transactions, opens a register, and can work out a balance
 * straight from its definition in SQL, so the running balances are compared with an independent
 * result. The tests cover row order, the name filter, the current row through a refresh, rounding
 * to cents and the orders of the accounts list. A register shows what its last Refresh read, so
 * rows added later need another one.
 */
#include "LedgerFixture.h"

#include "datastore/MoneySum.h"
#include "ledger/AccountRegister.h"
#include "ledger/AccountsList.h"

#include <algorithm>

namespace {

class AccountRegisterTest : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        // The tests pick dates freely; with the check off a row is not refused for its reporting
        // period.
        ctx.disablePeriodCheck = true;
        AddName(7, QStringLiteral("SMITH, ANN"));
        // Quotes, an apostrophe and brackets are characters that could upset a filter built as an
        // expression.
        AddName(8, QStringLiteral("O'HARA [AZ] \"JR\""));
        AddName(9, QStringLiteral("SMITHSON PRINTING"));
    }

    // Writes straight to NAMELIST so that the test fixes the NAMEID, which the rows then refer to.
    void AddName(int id, const QString& name) {
        db.Execute(
            QStringLiteral("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, NAME, "
                           "ADDRESS1, CITY, STATE, ZIP, MODIFIED_DATE, MODIFIED_USER) VALUES "
                           "('100-0001', ?, ?, 1, ?, '2 ELM ST', 'TUCSON', 'AZ', '85701', ?, "
                           "'USER')"),
            {id, Stamp(), name, Stamp()});
    }
    QVariant Stamp() { return db.DateTimeValue(QDateTime(QDate(2018, 1, 1), QTime(0, 0))); }

    // The debit account comes before the credit account here, the reverse of the fields below. In
    // these tests a deposit credits the bank: AddRow(7, Individual, Bank, 100, day) raises the
    // Bank balance by 100. The new TRANSID is returned.
    int AddRow(int nameId, int debit, int credit, double amount, const QDate& date) {
        int id = 0;
        EXPECT_EQ(store.AddTransaction({.transDate = date,
                                        .amount = Money(amount),
                                        .nameId = nameId,
                                        .creditAccountId = credit,
                                        .debitAccountId = debit},
                                       &id),
                  AddResult::Added);
        return id;
    }

    // Refreshes once, so the caller gets a register with its rows loaded.
    AccountRegister Open(int account, bool balances = true) {
        AccountRegister r(db, QStringLiteral("100-0001"), account, balances);
        r.Refresh();
        return r;
    }

    // The balance after a row by its definition: C - D (or D - C) over the committee's rows
    // dated before the row, or on its date with a TRANSID not above it.
    Currency DefinedBalance(int account, bool onCredit, const RegisterRow& row) {
        // A column name cannot be bound as a parameter, so side is joined into the SQL text; it
        // must be one of the two literals passed below.
        auto sum = [&](const char* side) {
            return MoneySum::Read(db.Scalar(
                QStringLiteral("SELECT ") + MoneySum::Of(QStringLiteral("AMOUNT")) +
                    QStringLiteral(" FROM TRANSACT WHERE FILERID = '100-0001' AND ") +
                    QString::fromLatin1(side) +
                    QStringLiteral(" = ? AND (TRANSDATE < ? OR (TRANSDATE = ? AND TRANSID <= ?))"),
                {account, db.DateValue(row.date), db.DateValue(row.date), row.transId}));
        };
        const Currency c = sum("CREDITACCOUNTID");
        const Currency d = sum("DEBITACCOUNTID");
        // onCredit says which side raises the account. For Bank with 100 credited and then 30
        // debited on the same day, the second row has C = 100 and D = 30, giving 70.
        return onCredit ? c - d : d - c;
    }
};

// Both rows have the same date, so only the TRANSID decides their order. The other way round, the
// payment would show -30 and the deposit 70.
TEST_F(AccountRegisterTest, SameDateRowsAreBalancedInTransIdOrder) {
    const QDate day(2018, 2, 1);
    const int deposit = AddRow(7, Acct::Individual, Acct::Bank, 100, day);
    const int payment = AddRow(9, Acct::Bank, Acct::Expenses, 30, day);
    const AccountRegister reg = Open(Acct::Bank);
    ASSERT_EQ(reg.Rows().size(), 2u);
    EXPECT_EQ(reg.Rows()[0].transId, deposit);
    EXPECT_EQ(reg.Rows()[0].balance, Money(100));
    EXPECT_TRUE(reg.Rows()[0].raises); // under "Deposit"
    EXPECT_EQ(reg.Rows()[1].transId, payment);
    EXPECT_EQ(reg.Rows()[1].balance, Money(70));
    EXPECT_FALSE(reg.Rows()[1].raises); // under "Payment"
    EXPECT_EQ(reg.EndingBalance().Display(), QStringLiteral("$70.00"));
    EXPECT_EQ(reg.Captions().raising, QStringLiteral("Deposit"));
}

// Dates out of TRANSID order, several rows a day, both sides of the account, other
// accounts and another committee: every balance equals the definition, and the rows come
// in date and TRANSID order.
TEST_F(AccountRegisterTest, RunningBalanceMatchesItsDefinitionOnEveryRow) {
    // Bank by date, then TRANSID: 0.0049, -399.9951, 600.0049, 525.0049, 775.2549, 749.7549. The
    // row of 75 between BillsPayable and Expenses does not touch it.
    struct R {
        int debit, credit;
        double amount;
        QDate date;
    } rows[] = {
        {Acct::Individual, Acct::Bank, 250.25, {2018, 3, 5}},
        {Acct::Bank, Acct::Expenses, 400, {2018, 2, 1}},
        {Acct::Pac, Acct::Bank, 1000, {2018, 2, 1}},
        {Acct::Bank, Acct::Individual, 25.5, {2018, 3, 5}},
        {Acct::BillsPayable, Acct::Expenses, 75, {2018, 2, 1}},
        {Acct::Bank, Acct::BillsPayable, 75, {2018, 2, 10}},
        {Acct::Individual, Acct::Bank, 0.0049, {2018, 1, 15}},
    };
    for (const R& r : rows)
        AddRow(7, r.debit, r.credit, r.amount, r.date);
    // The next row goes to another committee with the same account and a date in use, so a query
    // that forgot FILERID would be off by 999. The first committee is then put back.
    ctx.filerId = QStringLiteral("200-0002");
    AddRow(0, Acct::Individual, Acct::Bank, 999, QDate(2018, 2, 1));
    ctx.filerId = QStringLiteral("100-0001");

    for (int account : {Acct::Bank, Acct::Individual, Acct::Expenses, Acct::BillsPayable}) {
        const AccountRegister reg = Open(account);
        const std::optional<AccountInfo> info = FindAccount(db, account);
        ASSERT_TRUE(info);
        // The raising side follows from the account's type and is looked up, not assumed, for each
        // account in the loop.
        const bool onCredit = RaisesOnCredit(info->typeId);
        SCOPED_TRACE(account);
        for (size_t i = 0; i < reg.Rows().size(); ++i) {
            const RegisterRow& row = reg.Rows()[i];
            // Row balances keep their fractions of a cent; only the ending balance below is
            // rounded.
            EXPECT_EQ(row.balance, DefinedBalance(account, onCredit, row)) << row.transId;
            if (i > 0) {
                const RegisterRow& prev = reg.Rows()[i - 1];
                EXPECT_TRUE(prev.date < row.date ||
                            (prev.date == row.date && prev.transId < row.transId));
            }
        }
        EXPECT_EQ(reg.EndingBalance(),
                  RoundToCents(AccountBalanceOf(db, QStringLiteral("100-0001"), account)));
    }
    EXPECT_EQ(Open(Acct::Bank).Rows().back().balance,
              Money(250.25 - 400 + 1000 - 25.5 - 75 + 0.0049));
}

// The full balances are 100, -50 and -30. The filter removes the middle row, and the last must
// still show -30, not the 120 that the two visible rows add up to.
TEST_F(AccountRegisterTest, TheNameFilterHidesRowsButNotTheirBalances) {
    AddRow(7, Acct::Individual, Acct::Bank, 100, QDate(2018, 2, 1));
    AddRow(9, Acct::Bank, Acct::Expenses, 150, QDate(2018, 2, 2));
    const int last = AddRow(7, Acct::Individual, Acct::Bank, 20, QDate(2018, 2, 3));
    AccountRegister reg = Open(Acct::Bank);
    reg.SetFilter(QStringLiteral("SMITH, ANN"));
    ASSERT_EQ(reg.Rows().size(), 2u);
    EXPECT_EQ(reg.Rows()[1].transId, last);
    EXPECT_EQ(reg.Rows()[1].balance, Money(-30)); // the hidden payment still counts
    EXPECT_EQ(reg.EndingBalance().Display(), QStringLiteral("-$30.00"));
    EXPECT_EQ(reg.FilterLabel(), QStringLiteral("Name='SMITH, ANN'"));
    // The filter and the current row survive a refresh; clearing shows every row again.
    reg.Refresh();
    EXPECT_EQ(reg.Rows().size(), 2u);
    EXPECT_EQ(reg.Current()->transId, last);
    reg.ClearFilter();
    EXPECT_EQ(reg.Rows().size(), 3u);
    EXPECT_EQ(reg.FilterLabel(), QString());
    // The current row is kept by its transaction, so it is still the same one when the hidden row
    // comes back before it.
    EXPECT_EQ(reg.Current()->transId, last);
}

// The text is matched as it stands: only a trailing "*" is special.
TEST(RegisterNameFilter, MatchesTheTextDirectly) {
    // A trailing star makes the rest a prefix, so "*" alone has an empty prefix and matches every
    // name. A star elsewhere, "%" and quotes are plain characters. Without a star the whole name
    // must be equal, ignoring case, so an empty filter matches only an empty name.
    struct Case {
        const char* filter;
        const char* name;
        bool matches;
    } cases[] = {
        {"SMITH, ANN", "SMITH, ANN", true},
        {"SMITH, ANN", "Smith, Ann", true},
        {"SMITH", "SMITH, ANN", false},
        {"SMITH*", "SMITH, ANN", true},
        {"SMITH*", "SMITHSON PRINTING", true},
        {"SMITH*", "JONES, SMITH", false},
        {"O'HARA*", "O'HARA [AZ] \"JR\"", true},
        {"O'HARA [AZ] \"JR\"", "O'HARA [AZ] \"JR\"", true},
        {"[AZ]*", "A CO", false},
        {"' OR ''='", "SMITH, ANN", false},
        {"%", "SMITH, ANN", false},
        {"S*H", "SMITH", false},
        {"S*H", "S*H", true},
        {"*", "ANYONE", true},
        {"", "", true},
        {"", "SMITH, ANN", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegisterNameMatches(QString::fromUtf8(c.filter), QString::fromUtf8(c.name)),
                  c.matches)
            << c.filter << " / " << c.name;
}

// The Individual account rises on the debit side, the opposite of Bank: the gift adds 100 and the
// refund takes 40, leaving 60. The account column names the other side of the transaction, which
// is Bank here.
TEST_F(AccountRegisterTest, CounterAccountAndColumnsFollowTheAccountsType) {
    const int gift = AddRow(7, Acct::Individual, Acct::Bank, 100, QDate(2018, 2, 1));
    const int refund = AddRow(7, Acct::Bank, Acct::Individual, 40, QDate(2018, 2, 2));
    const AccountRegister reg = Open(Acct::Individual);
    ASSERT_EQ(reg.Rows().size(), 2u);
    // Read from the database, so the test does not depend on how the account is worded.
    const QString bank = FindAccount(db, Acct::Bank)->name;
    EXPECT_EQ(reg.Rows()[0].transId, gift);
    EXPECT_EQ(reg.Rows()[0].account, bank);
    EXPECT_TRUE(reg.Rows()[0].raises); // "Contribution"
    EXPECT_EQ(reg.Rows()[1].transId, refund);
    EXPECT_FALSE(reg.Rows()[1].raises); // "Refund"
    EXPECT_EQ(reg.Rows()[1].balance, Money(60));
    EXPECT_EQ(reg.Rows()[0].name, QStringLiteral("SMITH, ANN"));
    EXPECT_EQ(reg.Captions().lowering, QStringLiteral("Refund"));
}

TEST_F(AccountRegisterTest, EmptyRegisterAndHiddenBalances) {
    const AccountRegister empty = Open(Acct::Bank);
    EXPECT_TRUE(empty.Rows().empty());
    EXPECT_EQ(empty.Current(), nullptr);
    EXPECT_EQ(empty.EndingBalance().Display(), QStringLiteral("$0.00"));

    AddRow(7, Acct::Individual, Acct::Bank, 12.345, QDate(2018, 2, 1));
    // With balances hidden the rows carry no value at all, yet the ending balance is still worked
    // out.
    AccountRegister hidden = Open(Acct::Bank, false);
    EXPECT_FALSE(hidden.Rows()[0].balance.has_value());
    EXPECT_EQ(hidden.EndingBalance(), Money(12.35)); // cents, half away from zero
    // Balances appear at once, with no Refresh by the caller, and unrounded: 12.345 in the row
    // against 12.35 at the end.
    hidden.SetShowBalances(true);
    EXPECT_EQ(hidden.Rows()[0].balance, Money(12.345));
}

TEST_F(AccountRegisterTest, RefreshKeepsTheCurrentRowOrFallsToTheLast) {
    const int a = AddRow(7, Acct::Individual, Acct::Bank, 10, QDate(2018, 2, 1));
    const int b = AddRow(7, Acct::Individual, Acct::Bank, 20, QDate(2018, 2, 2));
    const int c = AddRow(7, Acct::Individual, Acct::Bank, 30, QDate(2018, 2, 3));
    AccountRegister reg = Open(Acct::Bank);
    EXPECT_EQ(reg.Current()->transId, c); // opens on the last row
    ASSERT_TRUE(reg.GoToTransId(b));
    // Dated before the others, this row moves them all down by one. A current row remembered by
    // position would now be a, not b.
    AddRow(7, Acct::Individual, Acct::Bank, 5, QDate(2018, 1, 20));
    reg.Refresh();
    EXPECT_EQ(reg.Current()->transId, b);
    ASSERT_TRUE(store.DeleteTransaction(b));
    reg.Refresh();
    // The deleted row cannot be found again, so the register falls to its last row.
    EXPECT_EQ(reg.Current()->transId, c);
    // The January row now comes first, and its balance is its own amount.
    EXPECT_EQ(reg.Rows().front().balance, Money(5));
    EXPECT_NE(reg.Rows().front().transId, a);
}

// A cent is 100 units, so 12349 goes down to 12300 and 12350 up to 12400. Negative halves move
// away from zero as well: -50 becomes -100.
TEST(RoundToCents, HalvesAwayFromZero) {
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {50, 100}, {49, 0}, {-50, -100}, {-49, 0}, {12349, 12300}, {12350, 12400}, {0, 0}};
    for (const auto& [units, rounded] : cases)
        EXPECT_EQ(RoundToCents(Currency::FromUnits(units)).Units(), rounded) << units;
}

TEST_F(AccountRegisterTest, AccountsListOrdersAndBalances) {
    AddRow(7, Acct::Individual, Acct::Bank, 100, QDate(2018, 2, 1));
    AccountsList list(db, QStringLiteral("100-0001"), true);
    list.Refresh();
    // Without lines the loops below would pass while checking nothing.
    ASSERT_FALSE(list.Lines().empty());
    EXPECT_EQ(list.OrderName(), QStringLiteral("AccountID_ASC"));
    for (const AccountsList::Line& l : list.Lines()) {
        // Accounts off the balance sheet have an empty text, not a zero amount.
        if (!l.account.balanceSheet) {
            EXPECT_EQ(l.balance, QString()) << l.account.id;
        }
        if (l.account.id == Acct::Bank) {
            EXPECT_EQ(l.balance, QStringLiteral("$100.00"));
        }
    }
    // Reads the lines afresh at each call, so it must be called again after each change of order.
    auto ids = [&] {
        std::vector<int> out;
        for (const auto& l : list.Lines())
            out.push_back(l.account.id);
        return out;
    };
    const std::vector<int> ascending = ids();
    EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end()));

    // The current account stays current through a change of order.
    for (int i = 0; i < int(list.Lines().size()); ++i)
        if (list.Lines()[size_t(i)].account.id == Acct::Bank)
            list.SetCurrentIndex(i);
    list.SetOrder(AccountsList::Column::Id, false);
    EXPECT_EQ(list.OrderName(), QStringLiteral("AccountID_DSC"));
    std::vector<int> descending = ids();
    // Turned round, the descending list must equal the ascending one, which also shows that no
    // account was lost or repeated.
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(descending, ascending);
    EXPECT_EQ(list.CurrentAccountId(), Acct::Bank);

    list.SetOrder(AccountsList::Column::Type, true);
    EXPECT_EQ(list.OrderName(), QStringLiteral("AccountType_ASC"));
    // Comparing each neighbouring pair is enough to prove the whole order: by type name, then by
    // account name within a type, both ignoring case.
    for (size_t i = 1; i < list.Lines().size(); ++i) {
        const AccountInfo& a = list.Lines()[i - 1].account;
        const AccountInfo& b = list.Lines()[i].account;
        const int byType = a.typeName.compare(b.typeName, Qt::CaseInsensitive);
        EXPECT_TRUE(byType < 0 || (byType == 0 && a.name.compare(b.name, Qt::CaseInsensitive) <= 0))
            << a.id << " " << b.id;
    }

    // Hiding balances blanks the text on balance sheet accounts too.
    list.SetShowBalances(false);
    for (const AccountsList::Line& l : list.Lines())
        EXPECT_EQ(l.balance, QString());
}

} // namespace
