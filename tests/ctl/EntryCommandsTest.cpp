/*
 * Runs the command-line program and checks exit codes, printed text and stored rows for the
 * commands that list entry kinds, map an account pair to its kind, and create or edit entries. The
 * catalogue tests use the plain runner; the saving tests add a fixture with a committee, three
 * names and a contribution of 4,000. Commands and the fixture's own connection work on the same
 * database, so a command writes and the test reads back with SQL. Within a saving test the steps
 * build on each other: transaction ids and contribution totals depend on the order of the calls.
 */
#include "CtlRunner.h"

#include "datastore/Database.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using EntryCommandsTest = CtlRunnerTest;

TEST_F(EntryCommandsTest, KindsListsTheCatalogue) {
    CtlResult r = Ctl({"kinds", "--json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonArray kinds = QJsonDocument::fromJson(r.out.toUtf8()).array();
    ASSERT_EQ(kinds.size(), 40);
    // Codes are keys, not positions: the catalogue holds 40 kinds but has gaps, since 29 is
    // refused further down as no such kind. Looking a kind up by its index would go wrong.
    QHash<int, QJsonObject> byCode;
    for (const QJsonValue& v : kinds)
        byCode.insert(v.toObject()["CODE"].toInt(), v.toObject());

    const QJsonObject individual = byCode.value(0);
    EXPECT_EQ(individual["KIND"].toString(), "ReceiveIndividual");
    EXPECT_EQ(individual["DEBITACCOUNTID"].toInt(), 210);
    EXPECT_EQ(individual["CREDITACCOUNTID"].toInt(), 100);
    EXPECT_EQ(individual["CAPTION"].toString(), "Receive Individual/Personal/Family Contribution");
    EXPECT_EQ(individual["NAME_LABEL"].toString(), "&From");
    EXPECT_EQ(individual["ADD_NAME_TYPE"].toInt(), 1);
    EXPECT_EQ(individual["GROUPS"].toArray(), (QJsonArray{"Check", "Receipt", "Event"}));
    EXPECT_EQ(individual["LIMIT_CHECK"].toString(), "Individual");
    EXPECT_EQ(individual["MENU"].toArray(),
              (QJsonArray{"&Contributions From", "Individual", "Receive"}));
    EXPECT_EQ(individual["HANDLER"].toString(), "ReceiveIndividualContributionClick");
    EXPECT_EQ(individual["EDITED_IN"].toString(), "entry");

    // A kind that takes names of several types has no single type for a newly typed name, which is
    // marked with -1. Kind 0 above gives its one type, 1, and kind 2 below, which takes no name,
    // gives null.
    const QJsonObject transfer = byCode.value(24);
    EXPECT_EQ(transfer["NAME_TYPES"].toArray(), (QJsonArray{2, 8, 7}));
    EXPECT_EQ(transfer["ADD_NAME_TYPE"].toInt(), -1);

    const QJsonObject small = byCode.value(2);
    // A missing key in a const QJsonObject gives an undefined value, for which isNull is false.
    // These two checks therefore demand the key with an explicit null, not just its absence.
    EXPECT_TRUE(small["NAME_LABEL"].isNull());
    EXPECT_TRUE(small["ADD_NAME_TYPE"].isNull());
    EXPECT_EQ(small["NAMES"].toString(), "none");
    EXPECT_EQ(small["INSTRUCTION"].toString(), "Enter the total of small contributions");
    EXPECT_EQ(small["EXTRA_CHECKS"].toArray(), QJsonArray{"NameNotRequired"});

    const QJsonObject labor = byCode.value(38);
    EXPECT_EQ(labor["CAPTION"].toString(), "Receive Labor Organization Contribution");
    EXPECT_EQ(labor["EDITED_IN"].toString(), "general");

    EXPECT_TRUE(byCode.value(1)["MENU"].isNull());
    EXPECT_FALSE(byCode.value(19)["MEMO_ENABLED"].toBool());

    // Text: a heading and a line a kind, the menu path as the menu shows it.
    r = Ctl({"kinds"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 41);
    EXPECT_TRUE(lines[0].startsWith("CODE")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("ReceiveIndividual")) << lines[1].toStdString();
    EXPECT_TRUE(
        lines[1].trimmed().endsWith("&Transactions > &Contributions From > Individual > Receive"))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].trimmed().endsWith(" -")) << lines[2].toStdString();
}

// The order of the pair matters: debit 210 and credit 100 belong to kind 0 in the catalogue, while
// 100 and 210 give kind 1, its refund. A pair without a kind is a normal answer with exit code 0,
// so a caller must read the output to tell the two apart.
TEST_F(EntryCommandsTest, KindForMapsAStoredPairBackToItsKind) {
    struct Case {
        QStringList args;
        const char* out;
    } cases[] = {
        {{"100", "210"},
         "1 EditIndividualRefund \"Edit Individual/Personal/Family Contribution "
         "Refund\"\n"},
        {{"630", "1"},
         "14 EnterTransferredDebt \"Enter Transferred Debt from Previous "
         "Committee\"\n"},
        {{"221", "100"}, "none: the general transaction form edits 221 -> 100\n"},
        {{"100", "100"}, "none: the general transaction form edits 100 -> 100\n"},
    };
    for (const Case& c : cases) {
        const CtlResult r = Ctl(QStringList{"kind-for"} + c.args);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, c.out);
    }

    CtlResult r = Ctl({"--json", "kind-for", "500", "100"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(o["CODE"].toInt(), 5);
    EXPECT_EQ(o["KIND"].toString(), "ReceiveInKind");
    EXPECT_EQ(o["EDITED_IN"].toString(), "entry");
    r = Ctl({"--json", "kind-for", "225", "100"});
    o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_TRUE(o["CODE"].isNull());
    EXPECT_EQ(o["EDITED_IN"].toString(), "general");

    for (const QStringList& bad :
         {QStringList{"100"}, QStringList{"x", "100"}, QStringList{"100", "210", "5"}}) {
        r = Ctl(QStringList{"kind-for"} + bad);
        EXPECT_EQ(r.code, 2) << bad.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains("usage: civctl kind-for DEBIT CREDIT")) << r.err.toStdString();
    }
}

namespace {
// A candidate committee for a legislative office in cycle 2018 (individual limit 5,000), in
// the first quarter of 2018, with an individual who gave 4,000, a vendor and a candidate
// committee.
class EntrySaveTest : public CtlRunnerTest {
protected:
    void SetUp() override {
        CtlRunnerTest::SetUp();
        // The period is set by a command before the test opens its own connection. It runs from
        // 01/01/2018 to 03/31/2018, so the 4,000 dated 01/10/2018 below falls inside it.
        ASSERT_EQ(Ctl({"periods", "set", "2018", "8"}).code, 0);
        conn.Open(db);
        const QVariant stamp = conn.DateTimeValue(QDateTime(QDate(2018, 1, 1), QTime(0, 0)));
        conn.Execute("INSERT INTO ORGS (FILERID, COMMITTEETYPEID, CANDOFFICEID, NAME, ADDRESS1, "
                     "CITY, STATE, ZIP, CHNAME, TRNAME, MODIFIED_DATE, MODIFIED_USER) VALUES "
                     "('300-0001', 1, 3005, 'DOE FOR HOUSE', '1 MAIN ST', 'TUCSON', 'AZ', "
                     "'85701', 'DOE, JOHN', 'ROE, JANE', ?, 'USER')",
                     {stamp});
        // The type decides which kinds accept a name: id 2 has type 4 and is refused for kind 0 in
        // the bad command lines below, while id 1 with type 1 is taken.
        const struct {
            int id, type;
            const char* name;
        } names[] = {{1, 1, "SMITH, ANN"}, {2, 4, "PRINT SHOP"}, {3, 7, "FRIENDS OF LEE"}};
        for (const auto& n : names)
            conn.Execute("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, NAME, "
                         "ADDRESS1, CITY, STATE, ZIP, MODIFIED_DATE, MODIFIED_USER) VALUES "
                         "('300-0001', ?, ?, ?, ?, '2 ELM ST', 'TUCSON', 'AZ', '85701', ?, "
                         "'USER')",
                         {n.id, stamp, n.type, n.name, stamp});
        // Saved through the entry command, not inserted, and counted towards the limit. It takes
        // transaction id 1 and leaves 1,000 of the 5,000 to give, which the limit checks below
        // rely on.
        ASSERT_EQ(
            Entry({"new", "0", "--name-id", "1", "--date", "01/10/2018", "--amount", "4000"}).code,
            0);
    }

    CtlResult Entry(const QStringList& args) {
        return Ctl(QStringList{"--committee", "300-0001", "entry"} + args);
    }
    int Rows() { return conn.Scalar("SELECT COUNT(*) FROM TRANSACT").toInt(); }

    // Reads what the commands stored, independently of what they print. As a member of the derived
    // class it is destroyed before the members of the base fixture.
    Database conn{QStringLiteral("ctl-entry-test")};
};
} // namespace

// A refusal must give exit code 1, the exact error text and an unchanged table. Rows stays at 1
// through the loop, so a case that saved something would also upset the ids and totals checked
// after it.
TEST_F(EntrySaveTest, ARefusedSavePrintsTheWindowsMessageAndWritesNothing) {
    struct Case {
        QStringList args;
        QString err;
    } cases[] = {
        {{"new", "0", "--date", "02/01/2018", "--amount", "5"}, "Name must be specified\n"},
        {{"new", "0", "--name-id", "1", "--date", "02/01/2018", "--amount", "0"},
         "Amount must be entered and must be positive\n"},
        {{"new", "ReceiveIndividual", "--name-id", "1", "--date", "11/08/2016", "--amount", "5"},
         "Statute Change Date Violation (date must be 11/9/2016 or later)\n"},
        {{"new", "27", "--name-id", "2", "--date", "2018-04-01", "--amount", "5"},
         "Date not in period 2018 1st Quarter Report (01/01/2018 - 03/31/2018). Choose another "
         "period under File \u203A Set current period.\n"},
        {{"new", "7", "--name-id", "2", "--date", "02/01/2018", "--amount", "5"},
         "Candidate must be specified\n"},
        {{"new", "21", "--name-id", "2", "--date", "02/01/2018", "--amount", "5"},
         "Memo is required\n"},
        {{"new", "0", "--name-id", "1", "--date", "02/01/2018", "--amount", "1500"},
         "Over limit contribution for Invididual Contributor SMITH, ANN by $500.00\n"},
        // Not in the list and not confirmed (no --yes): the name stays empty.
        {{"new", "0", "--name", "JONES, BOB", "--date", "02/01/2018", "--amount", "5"},
         "JONES, BOB not in Individual list. Add to list? [no]\nName must be specified\n"},
    };
    // 11/08/2016 is one day before the statute date and also outside the period; the statute
    // message is the one given, so it takes precedence. 2018-04-01 is one day past the period and
    // shows that dates are also read year first. 1,500 on top of 4,000 makes 5,500, over the limit
    // by 500.
    for (const Case& c : cases) {
        const CtlResult r = Entry(c.args);
        EXPECT_EQ(r.code, 1) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.err, c.err) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(Rows(), 1) << c.args.join(' ').toStdString();
    }

    // After a refund of 500 the same 1,500 brings the total to the limit, which is allowed.
    ASSERT_EQ(Ctl({"--committee", "300-0001", "txn", "add", "--debit", "100", "--credit", "210",
                   "--date", "02/01/2018", "--amount", "500", "--name-id", "1"})
                  .code,
              0);
    // 4,000 - 500 + 1,500 = 5,000, equal to the limit; a total has to exceed it to be refused.
    const CtlResult r =
        Entry({"new", "0", "--name-id", "1", "--date", "02/01/2018", "--amount", "1500"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The contribution from SetUp is 1 and the refund 2, so this entry is 3: the refused saves
    // above used up no ids.
    EXPECT_EQ(r.out, "3\n");

    // Editing it up by 0.01 is over by exactly that; down by 50 is taken.
    CtlResult edit = Entry({"edit", "3", "--amount", "1500.01"});
    // The check leaves out the stored amount of the row being edited: 3,500 + 1,500.01 = 5,000.01,
    // over by 0.01. With the old 1,500 counted as well, the message would say $1,500.01.
    EXPECT_EQ(edit.code, 1);
    EXPECT_EQ(edit.err, "Over limit contribution for Invididual Contributor SMITH, ANN by $0.01\n");
    edit = Entry({"edit", "3", "--amount", "1450", "--memo", "corrected"});
    EXPECT_EQ(edit.code, 0) << edit.err.toStdString();
    EXPECT_EQ(edit.out, "3\n");
    EXPECT_EQ(conn.Scalar("SELECT AMOUNT FROM TRANSACT WHERE TRANSID = 3").toDouble(), 1450.0);
    EXPECT_EQ(Entry({"edit", "3"}).err, "Nothing to save.\n");
}

// The ids show how many rows each step wrote: the contribution from SetUp is 1, the in-kind pair 2
// and 3, the entry with --no-expended 4, the one for the new donor 5 and the accepted transfer 6.
// A step inserted here shifts the numbers after it.
TEST_F(EntrySaveTest, InKindNewNamesAndTheCommandLinesLimits) {
    CtlResult r = Ctl({"--committee", "300-0001", "--json", "entry", "new", "5", "--name-id", "2",
                       "--date", "02/01/2018", "--amount", "300", "--memo", "printing"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(r.out.toUtf8()).array();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toObject()["DEBITACCOUNTID"].toInt(), 500);
    EXPECT_EQ(rows[1].toObject()["CREDITACCOUNTID"].toInt(), 510);
    // MASTERTRANSID in the second row holds the id of the first, which ties the pair together.
    EXPECT_EQ(rows[1].toObject()["MASTERTRANSID"].toInt(), rows[0].toObject()["TRANSID"].toInt());
    // With --no-expended the second row is left out: this entry takes id 4 and the next one 5, so
    // a single row was written.
    r = Entry(
        {"new", "5", "--name-id", "2", "--date", "02/01/2018", "--amount", "30", "--no-expended"});
    EXPECT_EQ(r.out, "4\n");

    // A name typed that is not in the list: confirmed, it is added with its fields.
    r = Entry({"new", "0", "--name", "JONES, BOB", "--date", "02/01/2018", "--amount", "5", "--set",
               "ADDRESS1=3 PINE ST", "--set", "CITY=TUCSON", "--set", "ZIP=85701", "--yes"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "5\n");
    EXPECT_EQ(conn.Scalar("SELECT NAME FROM NAMELIST N JOIN TRANSACT T ON T.NAMEID = N.NAMEID "
                          "AND T.FILERID = N.FILERID WHERE T.TRANSID = 5")
                  .toString(),
              "JONES, BOB");
    // Where the kind offers several types, --type says which.
    r = Entry({"new", "24", "--name", "STATE PARTY", "--date", "02/01/2018", "--amount", "5",
               "--set", "ADDRESS1=3 PINE ST", "--set", "CITY=TUCSON", "--set", "ZIP=85701",
               "--yes"});
    // The catalogue gives kind 24 the types 2, 8 and 7, so --yes alone does not say which one the
    // new name gets. The question still appears with the answer yes, but the name stays empty and
    // the save fails with 1.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("STATE PARTY not in Name list. Add to list? [yes]"))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.endsWith("Name must be specified\n")) << r.err.toStdString();
    r = Entry({"new", "24", "--name", "STATE PARTY", "--date", "02/01/2018", "--amount", "5",
               "--type", "8", "--set", "ADDRESS1=3 PINE ST", "--set", "CITY=TUCSON", "--set",
               "ZIP=85701", "--yes"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(conn.Scalar("SELECT NAMETYPEID FROM NAMELIST WHERE NAME = 'STATE PARTY'").toInt(), 8);

    // Taken after the last successful save, 6 at this point. The bad lines must leave it there,
    // which makes before + 1 the id of the transaction added after them.
    const int before = Rows();
    // Command lines the options refuse are usage errors (2); what the data refuses, 1.
    struct Case {
        QStringList args;
        const char* err;
        int code;
    } bad[] = {
        {{"new", "7", "--name-id", "2", "--date", "02/01/2018", "--amount", "5", "--receipt", "9"},
         "--receipt is not a field of kind 7",
         2},
        {{"new", "0", "--name-id", "1", "--date", "02/01/2018", "--amount", "5", "--ref",
          "12345678901"},
         "--ref takes at most 10 characters",
         2},
        {{"new", "2", "--name-id", "1", "--date", "02/01/2018", "--amount", "5"},
         "--name-id is not a field of kind 2",
         2},
        {{"new", "29", "--date", "02/01/2018", "--amount", "5"}, "no such kind: 29", 2},
        {{"new", "0", "--name-id", "2", "--date", "02/01/2018", "--amount", "5"},
         "Name 2 is not among the names of kind 0",
         1},
        {{"new", "7", "--name-id", "2", "--date", "02/01/2018", "--amount", "5", "--benefit", "X"},
         "--benefit is B (benefitted) or O (opposed)",
         2},
        {{"edit", "99", "--amount", "5"}, "No such transaction: 99", 1},
    };
    // The reference has 11 characters, one more than allowed. Name 2 exists and kind 0 takes
    // names, so that line is well formed and fails on the data with 1, whereas a kind that does
    // not exist is a usage error with 2.
    for (const Case& c : bad) {
        r = Entry(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
    }
    ASSERT_EQ(Ctl({"--committee", "300-0001", "txn", "add", "--debit", "221", "--credit", "100",
                   "--date", "02/01/2018", "--amount", "5", "--name-id", "3"})
                  .code,
              0);
    // The pair 221 and 100 belongs to no entry kind, as the kind-for test shows, so the edit is
    // declined and the user pointed to the other form.
    r = Entry({"edit", QString::number(before + 1), "--amount", "6"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("general transaction form")) << r.err.toStdString();
    EXPECT_EQ(Rows(), before + 1);

    // An independent expenditure with its candidate and advertising dates.
    r = Entry({"new", "IndependentExpenditure", "--name-id", "2", "--date", "02/01/2018",
               "--amount", "75", "--candidate-id", "3", "--benefit", "o", "--start-date",
               "02/01/2018", "--end-date", "02/28/2018", "--media", "RADIO"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The id is read from the output, so this part does not depend on how many rows the steps
    // above wrote.
    const int ie = r.out.trimmed().toInt();
    // The option was given as a lower-case o and is stored as a capital.
    EXPECT_EQ(conn.Scalar("SELECT BENEFIT FROM TRANSACT WHERE TRANSID = ?", {ie}).toString(), "O");
    EXPECT_EQ(conn.Scalar("SELECT CANDIDATEID FROM TRANSACT WHERE TRANSID = ?", {ie}).toInt(), 3);
    EXPECT_EQ(conn.Scalar("SELECT MEDIATYPE FROM TRANSACT WHERE TRANSID = ?", {ie}).toString(),
              "RADIO");
}
