/*
 * Runs the generator into fresh databases and checks the stored rows with SQL instead of relying
 * on the totals it reports. The fixture creates a database, fills it in one committed transaction
 * and can dump it as text; each test picks its own sizes and seed. The tests cover repeatability,
 * the two specially sized committees, the posting rules of the ledger and the data the limit
 * checks depend on. Rules about bills and debts are compared with what LedgerStore computes from
 * the same rows. Several checks need rare kinds of rows to turn up, so a smaller size or another
 * seed can make them fail.
 */
#include "Generator.h"
#include "ledger/Accounts.h"
#include "ledger/LedgerFixture.h"

#include <QSqlRecord>
#include <set>

namespace {

class GeneratorTest : public ::testing::Test {
protected:
    // Leaves db open and filled for the caller's queries. The schema has to be in place before the
    // generator runs, and the commit comes before the expectations. Each test calls it with a file
    // name of its own per database, since the folder is shared within the test.
    void Generate(Database& db, const QString& file, const GenOptions& options) {
        db.Open(TestConnectionParams(dir.File(file)));
        Schema::CreateNew(db);
        Transaction tx(db);
        const GenTotals totals = Generator(db, options).Run();
        tx.Commit();
        EXPECT_EQ(totals.committees, options.committees);
        EXPECT_EQ(totals.names, options.names);
        EXPECT_EQ(totals.transactions, options.transactions);
    }

    // Turns the three generated tables into one text line per row, so two databases can be
    // compared as plain lists. All columns are included, so a value taken from the clock would
    // make equal seeds differ.
    static QStringList Dump(Database& db) {
        QStringList out;
        // The sort keys are needed because SQL promises no row order without ORDER BY, and equal
        // data could otherwise compare as different.
        for (const char* sql : {"SELECT * FROM ORGS ORDER BY FILERID",
                                "SELECT * FROM NAMELIST ORDER BY FILERID, NAMEID",
                                "SELECT * FROM TRANSACT ORDER BY FILERID, TRANSID"}) {
            QSqlQuery q = db.Exec(QString::fromLatin1(sql));
            while (q.next()) {
                QStringList row;
                for (int i = 0; i < q.record().count(); ++i)
                    row << q.value(i).toString();
                out << row.join(QLatin1Char('|'));
            }
        }
        return out;
    }

    TempDataDir dir;
};

TEST_F(GeneratorTest, SameSeedWritesTheSameRows) {
    Database a(QStringLiteral("gen-a")), b(QStringLiteral("gen-b")), c(QStringLiteral("gen-c"));
    GenOptions options;
    options.committees = 4;
    options.names = 200;
    options.transactions = 3000;
    options.seed = 5;
    Generate(a, QStringLiteral("a.gdb"), options);
    Generate(b, QStringLiteral("b.gdb"), options);
    // Nothing but the seed changes between b and c, so a difference in the dumps can come only
    // from it.
    options.seed = 6;
    Generate(c, QStringLiteral("c.gdb"), options);
    const QStringList dumpA = Dump(a);
    // One line per committee, name and transaction, 3204 in all. This also keeps the comparison
    // below from passing on two empty dumps.
    EXPECT_EQ(dumpA.size(), 4 + 200 + 3000);
    EXPECT_EQ(dumpA, Dump(b));
    EXPECT_NE(dumpA, Dump(c));
}

TEST_F(GeneratorTest, LargestAndCrowdedCommitteesHoldWhatWasAskedFor) {
    Database db(QStringLiteral("gen"));
    GenOptions options;
    options.committees = 5;
    options.names = 800;
    options.namesOfLargest = 300;
    options.crowdedContributors = 180;
    options.transactions = 5000;
    Generate(db, QStringLiteral("g.gdb"), options);
    // Filer ids by falling number of transactions, with ties settled by id: index 0 is the largest
    // committee and index 1 the crowded one.
    QStringList bySize;
    QSqlQuery q = db.Exec(QStringLiteral(
        "SELECT FILERID FROM TRANSACT GROUP BY FILERID ORDER BY COUNT(*) DESC, FILERID"));
    while (q.next())
        bySize << q.value(0).toString();
    // An ASSERT, not an EXPECT, because the lines below index into the list. A committee without
    // transactions would be missing from it.
    ASSERT_EQ(bySize.size(), 5);
    auto namesOf = [&](const QString& filerId) {
        return db
            .Scalar(QStringLiteral("SELECT COUNT(*) FROM NAMELIST WHERE FILERID = ?"), {filerId})
            .toInt();
    };
    EXPECT_EQ(namesOf(bySize[0]), 300);
    // The crowded committee gets its contributors and half as many names again: 180 + 90 = 270.
    // That leaves 800 - 300 - 270 = 230 names for the other three.
    EXPECT_EQ(namesOf(bySize[1]), 270);
    // The contributors asked for all give inside one cycle of the second committee, where the
    // limit scan meets them (the candidate's family does not count).
    auto contributorsOf = [&](const QString& filerId) {
        // Takes each cycle from its earliest begin date to its latest end date, counts the
        // different names that gave in it, and returns the count of the best cycle. DISTINCT keeps
        // a repeated giver from counting twice. The test for NULL in USER4 is needed because NULL
        // <> 'FAM' is not true in SQL, which would drop the unmarked individuals.
        return db
            .Scalar(QStringLiteral(
                        "SELECT MAX(N) FROM (SELECT COUNT(DISTINCT T.NAMEID) AS N FROM "
                        "(SELECT CYCLE, MIN(BEGINDATE) AS B, MAX(ENDDATE) AS E FROM PERIODS "
                        "GROUP BY CYCLE) C JOIN TRANSACT T ON T.TRANSDATE >= C.B AND "
                        "T.TRANSDATE <= C.E JOIN NAMELIST N ON N.FILERID = T.FILERID AND "
                        "N.NAMEID = T.NAMEID WHERE T.FILERID = ? AND T.CREDITACCOUNTID = 100 "
                        "AND ((N.NAMETYPEID = 1 AND T.DEBITACCOUNTID = 210 AND (N.USER4 IS "
                        "NULL OR N.USER4 <> 'FAM')) OR (N.NAMETYPEID = 2 AND "
                        "T.DEBITACCOUNTID = ?)) GROUP BY C.CYCLE) X"),
                    {filerId, Acct::Pac})
            .toInt();
    };
    // At least, not exactly: ordinary contributions may add more names to the same cycle.
    EXPECT_GE(contributorsOf(bySize[1]), 180);
    // The others still get names of every type.
    EXPECT_GE(db.Scalar(QStringLiteral("SELECT MIN(N) FROM (SELECT COUNT(*) AS N FROM NAMELIST "
                                       "GROUP BY FILERID) T"))
                  .toInt(),
              11);
}

TEST_F(GeneratorTest, LedgerFollowsThePostingRules) {
    Database db(QStringLiteral("gen"));
    GenOptions options;
    options.committees = 30;
    options.names = 3000;
    options.transactions = 30000;
    options.seed = 42;
    Generate(db, QStringLiteral("g.gdb"), options);

    // Every pair of the chart, in both directions where the chart has a reversal.
    std::set<std::pair<int, int>> pairs;
    {
        QSqlQuery q = db.Exec(
            QStringLiteral("SELECT DISTINCT DEBITACCOUNTID, CREDITACCOUNTID FROM TRANSACT"));
        while (q.next())
            pairs.insert({q.value(0).toInt(), q.value(1).toInt()});
    }
    // Pairs are {debit, credit}, in the column order of the query above. {210, 100} and {100, 210}
    // are therefore two entries, a posting and its reversal, while {230, 100} stands without one.
    const std::set<std::pair<int, int>> chart = {
        {630, 1},   {200, 100}, {210, 100}, {100, 210}, {211, 100}, {100, 211}, {220, 100},
        {100, 220}, {221, 100}, {222, 100}, {100, 222}, {223, 100}, {224, 100}, {100, 224},
        {225, 100}, {100, 225}, {230, 100}, {240, 100}, {300, 100}, {100, 300}, {300, 420},
        {310, 100}, {100, 310}, {310, 420}, {100, 320}, {320, 100}, {400, 700}, {100, 400},
        {700, 400}, {100, 410}, {100, 440}, {100, 450}, {100, 460}, {100, 461}, {500, 100},
        {100, 510}, {100, 600}, {610, 100}, {620, 100}, {100, 630}, {100, 700}, {710, 100},
        {100, 810}, {810, 100}, {100, 811}, {811, 100}, {100, 812}, {812, 100}, {100, 221},
        {100, 223}};
    // Checked in both directions: this loop finds chart pairs that were never written, the next
    // one finds written pairs the chart does not have. Going pair by pair lets a failure name the
    // accounts.
    for (const auto& p : chart)
        EXPECT_EQ(pairs.count(p), 1u) << p.first << " -> " << p.second;
    for (const auto& p : pairs) {
        EXPECT_EQ(chart.count(p), 1u) << p.first << " -> " << p.second;
    }

    // Dated inside the periods, named by a name of the same committee or by none.
    EXPECT_EQ(
        db.Scalar(QStringLiteral("SELECT COUNT(*) FROM TRANSACT T WHERE NOT EXISTS (SELECT 1 FROM "
                                 "PERIODS P WHERE T.TRANSDATE >= P.BEGINDATE AND T.TRANSDATE <= "
                                 "P.ENDDATE)"))
            .toInt(),
        0);
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM TRANSACT T WHERE T.NAMEID <> 0 AND "
                                       "NOT EXISTS (SELECT 1 FROM NAMELIST N WHERE N.FILERID = "
                                       "T.FILERID AND N.NAMEID = T.NAMEID)"))
                  .toInt(),
              0);

    // Children: only settlement pairs, after their master, which has the matching pair.
    const std::set<std::tuple<int, int, int, int>> links = {
        {400, 700, 100, 400}, {400, 700, 700, 400}, {630, 1, 100, 630},
        {300, 100, 100, 300}, {300, 100, 300, 420}, {310, 100, 100, 310},
        {310, 100, 310, 420}, {100, 320, 320, 100}, {500, 100, 100, 510}};
    // A row that is its own master has MASTERTRANSID equal to TRANSID and is left out. The LEFT
    // JOIN keeps a child whose master does not exist: its master accounts come back as NULL, read
    // as 0, and match no entry in links. An inner join would hide such a row.
    QSqlQuery children = db.Exec(QStringLiteral(
        "SELECT M.DEBITACCOUNTID, M.CREDITACCOUNTID, C.DEBITACCOUNTID, C.CREDITACCOUNTID, "
        "M.TRANSID, C.TRANSID, M.TRANSDATE, C.TRANSDATE, M.AMOUNT, C.AMOUNT "
        "FROM TRANSACT C LEFT JOIN TRANSACT M ON M.FILERID = C.FILERID AND M.TRANSID = "
        "C.MASTERTRANSID WHERE C.MASTERTRANSID <> C.TRANSID"));
    int childCount = 0;
    while (children.next()) {
        ++childCount;
        const auto link = std::make_tuple(children.value(0).toInt(), children.value(1).toInt(),
                                          children.value(2).toInt(), children.value(3).toInt());
        EXPECT_EQ(links.count(link), 1u) << children.value(5).toInt();
        // The master has the lower id, and its date may equal the child's but not follow it. The
        // dates are compared as text, which relies on a year-first format.
        EXPECT_LT(children.value(4).toInt(), children.value(5).toInt());
        EXPECT_LE(children.value(6).toString(), children.value(7).toString());
        // Element 3 is the child's credit account. An in-kind contribution is spent for exactly
        // its own amount, whereas other children, such as bill payments, may cover just a part.
        if (std::get<3>(link) == Acct::InKindExpended) {
            EXPECT_EQ(children.value(8).toDouble(), children.value(9).toDouble());
        }
    }
    // Guards against the loop above passing because it had few or no rows to look at.
    EXPECT_GT(childCount, 1000);

    // PAID as the store keeps it: empty until a payment, then "T" exactly when settled.
    FakePrompter prompter;
    FakeLedgerContext ctx(db, prompter);
    LedgerStore store(ctx);
    // The inner count takes children that debit account 100, which are the payments. A bill whose
    // only child is the reversed pair {700, 400} thus counts as having no payment and must still
    // have an empty PAID.
    QSqlQuery items = db.Exec(QStringLiteral(
        "SELECT FILERID, TRANSID, DEBITACCOUNTID, PAID, (SELECT COUNT(*) FROM TRANSACT P WHERE "
        "P.FILERID = I.FILERID AND P.MASTERTRANSID = I.TRANSID AND P.DEBITACCOUNTID = 100) "
        "FROM TRANSACT I WHERE (DEBITACCOUNTID = 400 AND CREDITACCOUNTID = 700) OR "
        "(DEBITACCOUNTID = 630 AND CREDITACCOUNTID = 1)"));
    // Read first: a server connection cannot run the store's queries while this one streams.
    struct Item {
        QString filerId;
        int id, debit;
        QString paid;
        int payments;
    };
    std::vector<Item> list;
    while (items.next())
        list.push_back({items.value(0).toString(), items.value(1).toInt(), items.value(2).toInt(),
                        items.value(3).toString(), items.value(4).toInt()});
    std::map<QString, int> flags;
    for (const Item& item : list) {
        // Transaction ids are looked up within a committee, so the context must point at the
        // item's committee before the store is asked for the open amount.
        ctx.filerId = item.filerId;
        const Currency open = item.debit == Acct::BillsPayable ? store.BillOutstanding(item.id)
                                                               : store.DebtOutstanding(item.id);
        ++flags[item.paid];
        // A negative amount would mean that more was settled than was owed.
        EXPECT_GE(open, Currency()) << item.id;
        if (item.payments == 0) {
            EXPECT_TRUE(item.paid.isEmpty()) << item.id;
        } else {
            // A bill of 500 with payments of 200 and 300 has nothing open and must say "T"; with
            // the 200 alone, 300 stays open and it must say "F".
            EXPECT_EQ(item.paid, open.IsZero() ? QStringLiteral("T") : QStringLiteral("F"))
                << item.id;
        }
    }
    // All three states have to occur, or the branches above would go partly untested. A null and
    // an empty PAID land under the same key, since QString orders them as equal.
    EXPECT_GT(flags[QString()], 0);
    EXPECT_GT(flags[QStringLiteral("T")], 0);
    EXPECT_GT(flags[QStringLiteral("F")], 0);

    // Loans are never repaid beyond what was lent.
    EXPECT_EQ(db.Scalar(QStringLiteral(
                            "SELECT COUNT(*) FROM TRANSACT L WHERE L.CREDITACCOUNTID = 100 AND "
                            "L.DEBITACCOUNTID IN (300, 310) AND L.AMOUNT < (SELECT SUM(R.AMOUNT) "
                            "FROM TRANSACT R WHERE R.FILERID = L.FILERID AND R.MASTERTRANSID = "
                            "L.TRANSID AND R.DEBITACCOUNTID = 100)"))
                  .toInt(),
              0);
}

} // namespace

namespace {
// What the limit checks need to meet: candidates at each limit level, the candidate's
// family among the individuals, super PACs, and the limits of every cycle written.
TEST_F(GeneratorTest, LimitChecksFindEveryKindOfContributorAndTheirLimits) {
    Database db(QStringLiteral("gen-limits"));
    GenOptions options;
    options.committees = 40;
    options.names = 4000;
    options.transactions = 20000;
    options.seed = 42;
    Generate(db, QStringLiteral("g.gdb"), options);

    std::set<int> levels;
    QSqlQuery q =
        db.Exec(QStringLiteral("SELECT CANDOFFICEID FROM ORGS WHERE COMMITTEETYPEID = 1"));
    while (q.next()) {
        const int office = q.value(0).isNull() ? 0 : q.value(0).toInt();
        // Maps an office id to a limit level by its thousands: 1500 gives 0, 2500 gives 1, 3500
        // gives 2. Anything else gives 3, including a missing office, which was read as 0 just
        // above.
        levels.insert(office >= 2000 && office <= 2999   ? 1
                      : office >= 3000 && office <= 3999 ? 2
                      : office >= 1000 && office <= 1999 ? 0
                                                         : 3);
    }
    // Set equality asks for each of the four levels at least once among the candidate committees.
    EXPECT_EQ(levels, (std::set<int>{0, 1, 2, 3}));
    // Each mark is tied to its name type, FAM to individuals (1) and SPAC to PACs (2). The join to
    // TRANSACT demands that a marked name really gave something; being on the names list is not
    // enough.
    for (const auto& [type, mark] : {std::pair{1, "FAM"}, std::pair{2, "SPAC"}})
        EXPECT_GT(db.Scalar(QStringLiteral("SELECT COUNT(DISTINCT T.NAMEID) FROM TRANSACT T JOIN "
                                           "NAMELIST N ON T.FILERID = N.FILERID AND T.NAMEID = "
                                           "N.NAMEID WHERE N.NAMETYPEID = ? AND N.USER4 = ? AND "
                                           "T.CREDITACCOUNTID = 100"),
                            {type, QString::fromLatin1(mark)})
                      .toInt(),
                  0)
            << mark;
    // Pairs each cycle from 2018 to 2024 with contribution types 1, 2 and 3 and counts the pairs
    // that have no row in LIMITS. A cycle with limits for types 1 and 2 alone would add one to the
    // count.
    EXPECT_EQ(db.Scalar(QStringLiteral(
                            "SELECT COUNT(*) FROM (SELECT DISTINCT CYCLE FROM PERIODS WHERE CYCLE "
                            "BETWEEN 2018 AND 2024) C CROSS JOIN (SELECT 1 AS T UNION SELECT 2 "
                            "UNION SELECT 3) K WHERE NOT EXISTS (SELECT 1 FROM LIMITS L WHERE "
                            "L.CYCLE = C.CYCLE AND L.CONTRIBUTIONTYPE = K.T)"))
                  .toInt(),
              0);
}
} // namespace
