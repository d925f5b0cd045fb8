/*
 * Runs civctl's limits and register commands against a small committee and compares exit codes,
 * messages, text and JSON with figures worked out by hand. The fixture writes the committee, its
 * names and four contributions straight into the database, and each test then starts the program
 * on that data. Some tests first change or add rows over a connection of their own, and the
 * expected totals build on the fixture's amounts, so changing an amount there shifts results in
 * several tests. JSON output is used for exact values, text output for wording and layout.
 */
#include "CtlRunner.h"

#include "datastore/Database.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {
// A candidate committee for a legislative office in cycle 2018 (individual limit 5,000, super
// PAC limit 10,000) with one contributor over the limit, one of the candidate's family, a
// super PAC and a vendor.
class LimitsCommandsTest : public CtlRunnerTest {
protected:
    void SetUp() override {
        CtlRunnerTest::SetUp();
        ASSERT_EQ(Ctl({"periods", "set", "2018", "8"}).code, 0);
        Database conn(QStringLiteral("ctl-limits-test"));
        conn.Open(db);
        const QVariant stamp = conn.DateTimeValue(QDateTime(QDate(2018, 1, 1), QTime(0, 0)));
        conn.Execute("INSERT INTO ORGS (FILERID, COMMITTEETYPEID, CANDOFFICEID, NAME, ADDRESS1, "
                     "CITY, STATE, ZIP, CHNAME, TRNAME, MODIFIED_DATE, MODIFIED_USER) VALUES "
                     "('300-0001', 1, 3005, 'DOE FOR HOUSE', '1 MAIN ST', 'TUCSON', 'AZ', "
                     "'85701', 'DOE, JOHN', 'ROE, JANE', ?, 'USER')",
                     {stamp});
        // Names 1 and 2 have the same type and differ in USER4 alone, so that code must be what
        // frees the second from the individual limit. Name 3 is a PAC by type, and its code puts
        // it under the Super PAC limit.
        const struct {
            int id, type;
            const char* name;
            const char* user4;
        } names[] = {{1, 1, "SMITH, ANN", ""},
                     {2, 1, "DOE, MARY", "FAM"},
                     {3, 2, "BIG MONEY PAC", "SPAC"},
                     {4, 4, "PRINT SHOP", ""}};
        for (const auto& n : names)
            conn.Execute("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, NAME, "
                         "ADDRESS1, CITY, STATE, ZIP, USER4, MODIFIED_DATE, MODIFIED_USER) VALUES "
                         "('300-0001', ?, ?, ?, ?, '2 ELM ST', 'TUCSON', 'AZ', '85701', ?, ?, "
                         "'USER')",
                         {n.id, stamp, n.type, n.name, n.user4, stamp});
        // The totals per name are 4,000 + 1,500 = 5,500 for name 1, 6,000 for name 2 and 9,000 for
        // name 3; name 4 has no rows. Only name 1 is over a limit that holds it.
        const struct {
            int nameId, debit;
            double amount;
        } rows[] = {{1, 210, 4000}, {1, 210, 1500}, {2, 210, 6000}, {3, 220, 9000}};
        int id = 0;
        for (const auto& r : rows) {
            // The number serves as both TRANSID and MASTERTRANSID, so each row is its own master.
            // The fixture uses 1 to 4, which leaves 5 free for the row the register test adds.
            ++id;
            conn.Execute("INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, MASTERTRANSID, "
                         "TRANSDATE, AMOUNT, NAMEID, CREDITACCOUNTID, DEBITACCOUNTID, "
                         "MODIFIED_DATE, MODIFIED_USER) VALUES ('300-0001', ?, ?, ?, ?, ?, ?, "
                         "100, ?, ?, 'USER')",
                         {id, stamp, id, conn.DateValue(QDate(2018, 2, 1)), r.amount, r.nameId,
                          r.debit, stamp});
        }
    }

    // The check's object; over the limit the command exits with 1.
    QJsonObject Check(QStringList args, bool ok) {
        const CtlResult r =
            Ctl(QStringList{"--committee", "300-0001", "--json", "limits", "check"} + args);
        // EXPECT is used because ASSERT can't return from a function that has a result. On a wrong
        // exit code the object is still handed back, and the caller's own checks run too.
        EXPECT_EQ(r.code, ok ? 0 : 1) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out.toUtf8()).object();
    }
};
} // namespace

TEST_F(LimitsCommandsTest, CheckReportsTheLimitThatHoldsTheName) {
    // The amount given with --amount is added to the stored total before the comparison. For name
    // 3 that is 9,000 + 1,000.01 = 10,000.01, one cent over 10,000, while name 1 with 5,500 - 500
    // = 5,000 stands exactly at the limit and passes. The figures of the nullptr cases are
    // placeholders and aren't compared.
    struct Case {
        QStringList args;
        const char* check; // nullptr: no limit holds the name
        double total, limit, excess;
        bool ok;
    } cases[] = {
        {{"1"}, "Individual", 5500, 5000, 500, false},
        // An edit lowering a contribution by 500 brings the total to the limit.
        {{"1", "--amount", "-500"}, "Individual", 5000, 5000, 0, true},
        {{"3", "--amount", "1000.01"}, "Super PAC", 10000.01, 10000, 0.01, false},
        {{"2", "--amount", "9000"}, nullptr, 0, 0, 0, true},
        {{"4"}, nullptr, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const QJsonObject o = Check(c.args, c.ok);
        EXPECT_EQ(o["NAMEID"].toInt(), c.args[0].toInt());
        EXPECT_EQ(o["OK"].toBool(), c.ok);
        // The flag is true in all five cases, also for names no limit holds, so it says nothing
        // about the name itself.
        EXPECT_TRUE(o["WARNING_APPLIES"].toBool());
        if (!c.check) {
            EXPECT_TRUE(o["CHECK"].isNull());
            EXPECT_FALSE(o.contains("TOTAL"));
            continue;
        }
        EXPECT_EQ(o["CHECK"].toString(), c.check);
        EXPECT_DOUBLE_EQ(o["TOTAL"].toDouble(), c.total);
        EXPECT_DOUBLE_EQ(o["LIMIT"].toDouble(), c.limit);
        EXPECT_DOUBLE_EQ(o["EXCESS"].toDouble(), c.excess);
    }

    const CtlResult text = Ctl({"--committee", "300-0001", "limits", "check", "1"});
    EXPECT_EQ(text.code, 1) << text.err.toStdString();
    // The line breaks on both sides make the pattern match a whole row, so the label can't be
    // found inside another line and nothing may follow the amount.
    EXPECT_TRUE(text.out.contains(QRegularExpression("\nEXCESS +\\$500\\.00\n")))
        << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(QRegularExpression("\nTOTAL +\\$5,500\\.00\n")))
        << text.out.toStdString();
}

TEST_F(LimitsCommandsTest, CheckRefusesWhatItCannotCheck) {
    // An unknown name and a missing committee end with 1, an argument that can't be parsed as an
    // amount with 2. Scripts can tell a malformed call from a refusal by that.
    CtlResult r = Ctl({"--committee", "300-0001", "limits", "check", "99"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "No such name: 99\n");
    r = Ctl({"--committee", "300-0001", "limits", "check", "1", "--amount", "lots"});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("not an amount: lots")) << r.err.toStdString();
    r = Ctl({"limits", "check", "1"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("No committee is open")) << r.err.toStdString();
}

TEST_F(LimitsCommandsTest, ScanPrintsTheWindowsLinesAndListsTheViolations) {
    const CtlResult text = Ctl({"--committee", "300-0001", "limits", "scan"});
    ASSERT_EQ(text.code, 0) << text.err.toStdString();
    const QStringList lines = text.out.split('\n');
    // The text ends with a line break, so split() leaves an empty string at the end: five printed
    // lines give six elements. The ASSERT also keeps the indexes below within the list.
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[0], "Checking for limit violations");
    EXPECT_EQ(lines[1], "Checking individual contribution limits");
    // The excess is 5,500 - 5,000. No such line stands between the PAC and the Super PAC heading,
    // and name 3 with 9,000 stays below its 10,000.
    EXPECT_EQ(lines[2], "Individual Contribution Limit Violation: SMITH, ANN $500.00");
    EXPECT_EQ(lines[3], "Checking PAC contribution limits");
    EXPECT_EQ(lines[4], "Checking Super PAC contribution limits");
    // The candidate's family (6,000) is never listed.
    EXPECT_FALSE(text.out.contains("DOE, MARY"));

    const CtlResult json = Ctl({"--committee", "300-0001", "--json", "limits", "scan"});
    ASSERT_EQ(json.code, 0) << json.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_TRUE(o["SCANNED"].toBool());
    const QJsonArray v = o["VIOLATIONS"].toArray();
    ASSERT_EQ(v.size(), 1);
    EXPECT_EQ(v[0].toObject()["NAMEID"].toInt(), 1);
    EXPECT_EQ(v[0].toObject()["CHECK"].toString(), "Individual");
    EXPECT_DOUBLE_EQ(v[0].toObject()["EXCESS"].toDouble(), 500);
    // The JSON form carries the same lines as the text, so the count matches once the empty
    // element after the last line break is taken off.
    EXPECT_EQ(o["LINES"].toArray().size(), lines.size() - 1);
}

TEST_F(LimitsCommandsTest, ScanOfACommitteeThatIsNotACandidatesScansNothing) {
    Database conn(QStringLiteral("ctl-limits-pac"));
    conn.Open(db);
    // Only the committee's type changes. The contribution total that was a violation before is
    // still stored, so the missing lines can only come from the type.
    conn.Execute("UPDATE ORGS SET COMMITTEETYPEID = 2 WHERE FILERID = '300-0001'");
    conn.Close();
    const CtlResult r = Ctl({"--committee", "300-0001", "limits", "scan"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Checking for limit violations\n");
}

TEST_F(LimitsCommandsTest, ListShowsEveryLimitLatestCycleFirst) {
    const CtlResult r = Ctl({"--json", "limits", "list"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(r.out.toUtf8()).array();
    ASSERT_FALSE(rows.isEmpty());
    // The start value is above any cycle in the table, so the first row passes. Equal cycles are
    // allowed, because one cycle has a row for each contribution type.
    int previous = 99999;
    bool found = false;
    for (const QJsonValue& v : rows) {
        const QJsonObject o = v.toObject();
        EXPECT_LE(o["CYCLE"].toInt(), previous);
        previous = o["CYCLE"].toInt();
        // This row holds the 5,000 that the fixture's over-limit contributor is measured against;
        // if the stored figure changed, the other tests here would fail as well.
        if (o["CYCLE"].toInt() == 2018 && o["CONTRIBUTIONTYPE"].toInt() == 1) {
            found = true;
            EXPECT_DOUBLE_EQ(o["LEGLIMIT"].toDouble(), 5000);
        }
    }
    EXPECT_TRUE(found);
}

// The register as the window shows it; the filter text is matched as it stands.
TEST_F(LimitsCommandsTest, RegisterShowsRunningBalancesAndTheEndingBalanceOverAllRows) {
    Database conn(QStringLiteral("ctl-register"));
    conn.Open(db);
    // The doubled quote is SQL's way of writing one, so the name stored is O'HARA [AZ]. A quote
    // and brackets would break or alter a filter that treated them as syntax.
    conn.Execute("UPDATE NAMELIST SET NAME = 'O''HARA [AZ]' WHERE NAMEID = 4");
    const QVariant stamp = conn.DateTimeValue(QDateTime(QDate(2018, 1, 1), QTime(0, 0)));
    // The fixture's rows credit account 100, and this one debits it, so it is the only row that
    // lowers the balance. It has the same date as the others and the highest TRANSID, and is
    // expected last.
    conn.Execute("INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, MASTERTRANSID, TRANSDATE, "
                 "AMOUNT, NAMEID, CREDITACCOUNTID, DEBITACCOUNTID, MODIFIED_DATE, MODIFIED_USER) "
                 "VALUES ('300-0001', 5, ?, 5, ?, 20000, 4, 700, 100, ?, 'USER')",
                 {stamp, conn.DateValue(QDate(2018, 2, 1)), stamp});
    conn.Close();

    CtlResult r = Ctl({"--committee", "300-0001", "--json", "register", "100"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(o["RAISINGCAPTION"].toString(), "Deposit");
    QJsonArray rows = o["ROWS"].toArray();
    ASSERT_EQ(rows.size(), 5);
    // The balances run 4,000, then + 1,500, + 6,000 and + 9,000 up to 20,500, and the last row
    // takes off 20,000, leaving 500.
    const double balances[] = {4000, 5500, 11500, 20500, 500};
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(rows[i].toObject()["BALANCE"].toDouble(), balances[i]) << i;
    EXPECT_TRUE(rows[4].toObject()["RAISING"].isNull());
    EXPECT_DOUBLE_EQ(rows[4].toObject()["LOWERING"].toDouble(), 20000);
    EXPECT_DOUBLE_EQ(o["ENDINGBALANCE"].toDouble(), 500);

    // The filter is given in lower case and still finds the name. The row keeps the balance of 500
    // it has in the full register; a balance started afresh over the filtered rows would be
    // -20,000.
    r = Ctl({"--committee", "300-0001", "--json", "register", "100", "--filter", "o'hara [az]"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    rows = o["ROWS"].toArray();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject()["NAME"].toString(), "O'HARA [AZ]");
    EXPECT_DOUBLE_EQ(rows[0].toObject()["BALANCE"].toDouble(), 500);
    EXPECT_DOUBLE_EQ(o["ENDINGBALANCE"].toDouble(), 500);
    EXPECT_EQ(o["FILTER"].toString(), "Name='O'HARA [AZ]'");

    r = Ctl({"--committee", "300-0001", "register", "100", "--filter", "SMITH*"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Deposit")) << r.out.toStdString();
    // The two rows shown add up to 5,500, yet the ending balance remains that of the whole
    // account.
    EXPECT_TRUE(r.out.endsWith("Ending Balance: $500.00\n")) << r.out.toStdString();
    EXPECT_EQ(r.out.count("SMITH, ANN"), 2);

    // Account 410 exists but has no transactions, which is an empty register with balance 0 and
    // not an error. Account 999 doesn't exist, and that is one.
    r = Ctl({"--committee", "300-0001", "--json", "register", "410"});
    ASSERT_EQ(r.code, 0);
    o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_TRUE(o["ROWS"].toArray().isEmpty());
    EXPECT_DOUBLE_EQ(o["ENDINGBALANCE"].toDouble(), 0);
    r = Ctl({"--committee", "300-0001", "register", "999"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "No such account: 999\n");
}
