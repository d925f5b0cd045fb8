#include "datastore/Database.h"
#include "datastore/Schema.h"
#include "shell/Errors.h"
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"

#include <QSqlQuery>
#include <ctime>
#include <gtest/gtest.h>

namespace {

TEST(ConnectionUrl, ReadsEveryPartOfAServerAddress) {
    struct Case {
        const char* url;
        const char *host, *user, *password, *database;
        int port;
    } cases[] = {
        {"postgres://alice@db.example:6543/books", "db.example", "alice", "", "books", 6543},
        {"postgresql://bob:s%40cret@127.0.0.1/teskdb", "127.0.0.1", "bob", "s@cret", "teskdb",
         5432},
        {"postgres://carol@[::1]:5433/civ%20data", "::1", "carol", "", "civ data", 5433},
        {"  POSTGRES://dave@host/db  ", "host", "dave", "", "db", 5432},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const ConnectionParams p = ConnectionParamsFromUrl(QString::fromUtf8(c.url));
        EXPECT_EQ(p.driver, "postgres");
        EXPECT_EQ(p.host, c.host);
        EXPECT_EQ(p.userName, c.user);
        EXPECT_EQ(p.password, c.password);
        EXPECT_EQ(p.database, c.database);
        EXPECT_EQ(p.port, c.port);
        EXPECT_FALSE(ConnectionUrl(p).contains("cret"));
        EXPECT_EQ(ConnectionParamsFromUrl(ConnectionUrl(p)).database, p.database);
    }
    EXPECT_EQ(ConnectionUrl(ConnectionParamsFromUrl("postgres://u:pw@h:1/d")),
              "postgres://u@h:1/d");
}

TEST(ConnectionUrl, RefusesWhatIsNotOneServerDatabase) {
    for (const char* url :
         {"mysql://u:topsecret@h/d", "postgres://u:topsecret@h:5432/",
          "postgres://u:topsecret@h/d?sslmode=disable", "postgres://u:topsecret@h/d/e",
          "teskdb.gdb", "", "postgres://u:topsecret@h:port/d"}) {
        SCOPED_TRACE(url);
        try {
            ConnectionParamsFromUrl(QString::fromUtf8(url));
            ADD_FAILURE() << "accepted";
        } catch (const CivError& e) {
            EXPECT_FALSE(e.message().contains("topsecret")) << e.message().toStdString();
        }
    }
}

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        params = TestConnectionParams(dir.File("data.db"));
        db.Open(params);
        db.Execute("CREATE TABLE T (ID INTEGER PRIMARY KEY, STAMP TIMESTAMP)");
    }

    QString Ids(Database& on) {
        QStringList ids;
        QSqlQuery q = on.Exec("SELECT ID FROM T ORDER BY ID");
        while (q.next())
            ids << q.value(0).toString();
        return ids.join(',');
    }

    void Insert(int id) { db.Execute("INSERT INTO T (ID) VALUES (?)", {id}); }

    TempDataDir dir;
    ConnectionParams params;
    Database db{"database-test"};
};

TEST_F(DatabaseTest, ASavepointUndoesOnlyTheWorkAfterIt) {
    {
        Transaction tx(db);
        Insert(1);
        {
            Savepoint sp(db);
            Insert(2);
            EXPECT_THROW(Insert(1), DatabaseError);
        }
        // The transaction goes on after the failure and keeps the work before the point.
        Insert(3);
        {
            Savepoint sp(db);
            Insert(4);
            sp.Release();
        }
        {
            // A nested transaction that gave up is undone with the point, not the whole.
            Savepoint sp(db);
            Transaction inner(db);
            Insert(5);
        }
        tx.Commit();
    }
    EXPECT_EQ(Ids(db), "1,3,4");
    EXPECT_FALSE(db.InTransaction());

    // Outside a transaction there is nothing to undo to: each statement stands.
    {
        Savepoint sp(db);
        Insert(6);
    }
    EXPECT_EQ(Ids(db), "1,3,4,6");
}

TEST_F(DatabaseTest, ATransactionWithAFailedStatementCanStillBeRolledBackAndReused) {
    {
        Transaction tx(db);
        Insert(1);
        EXPECT_THROW(Insert(1), DatabaseError);
    }
    EXPECT_EQ(Ids(db), "");
    Transaction tx(db);
    Insert(2);
    tx.Commit();
    EXPECT_EQ(Ids(db), "2");
}

TEST_F(DatabaseTest, CommittedRowsReachTheOtherConnectionsAtTheirNextRead) {
    Database other{"database-test-other"};
    other.Open(params);
    Insert(1);
    EXPECT_EQ(Ids(other), "1");
    {
        Transaction tx(db);
        Insert(2);
        EXPECT_EQ(Ids(other), "1");
        tx.Commit();
    }
    EXPECT_EQ(Ids(other), "1,2");
    other.Execute("DELETE FROM T WHERE ID = ?", {1});
    EXPECT_EQ(Ids(db), "2");
}

TEST_F(DatabaseTest, StatementsRunWhileReadingRowsDoNotCutTheReadingShort) {
    for (int id = 1; id <= 5; ++id)
        Insert(id);
    QSqlQuery rows = db.Exec("SELECT ID FROM T WHERE ID > ? ORDER BY ID", {0});
    QStringList seen;
    while (rows.next()) {
        seen << rows.value(0).toString();
        // A look-up and a change per row, as the ledger's list windows and imports do.
        db.Scalar("SELECT count(*) FROM T WHERE ID <= ?", {rows.value(0)});
        db.Execute("UPDATE T SET STAMP = ? WHERE ID = ?",
                   {db.DateValue(QDate(2017, 1, 1)), rows.value(0)});
        db.Exec("SELECT ID FROM T").next();
    }
    EXPECT_EQ(seen.join(','), "1,2,3,4,5");
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM T WHERE STAMP IS NOT NULL").toInt(), 5);
}

TEST_F(DatabaseTest, TimestampsKeepTheirWallClockTimeInAnyTimeZone) {
    // Away from UTC a stored midnight must stay midnight, or every date moves by a day.
    const QByteArray previous = qgetenv("TZ");
    const bool hadPrevious = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "America/Phoenix");
    tzset();
    const QDateTime midnight(QDate(2017, 1, 1), QTime(0, 0));
    const QDateTime evening(QDate(2017, 6, 30), QTime(23, 59, 58, 125));
    db.Execute("INSERT INTO T (ID, STAMP) VALUES (?, ?)", {1, db.DateTimeValue(midnight)});
    db.Execute("INSERT INTO T (ID, STAMP) VALUES (?, ?)", {2, db.DateTimeValue(evening)});
    db.Execute("INSERT INTO T (ID, STAMP) VALUES (?, ?)", {3, db.DateTimeValue(QDateTime())});
    const QDateTime read1 = db.ReadDateTime(db.Scalar("SELECT STAMP FROM T WHERE ID = 1"));
    const QDateTime read2 = db.ReadDateTime(db.Scalar("SELECT STAMP FROM T WHERE ID = 2"));
    const QVariant read3 = db.Scalar("SELECT STAMP FROM T WHERE ID = 3");
    const int onTheDay =
        db.Scalar("SELECT count(*) FROM T WHERE STAMP >= ? AND STAMP < ?",
                  {db.DateValue(QDate(2017, 1, 1)), db.DateValue(QDate(2017, 1, 2))})
            .toInt();
    if (hadPrevious)
        qputenv("TZ", previous);
    else
        qunsetenv("TZ");
    tzset();

    EXPECT_EQ(read1, midnight);
    EXPECT_EQ(read1.time(), QTime(0, 0));
    EXPECT_EQ(read2, evening);
    EXPECT_TRUE(read3.isNull());
    EXPECT_EQ(onTheDay, 1);
}

TEST_F(DatabaseTest, TextSortsByCharacterCodesOnEveryEngine) {
    // Lists must not change order when the data moves to a server set up for a language.
    TableDef t{"WORDS", {{"WORD", ColumnType::Text, 5, true}}, {"WORD"}, {}};
    db.Execute(db.dialect().CreateTableSql(t));
    for (const char* w : {"a", "B", "_c", "\u00c9", "b", "A B", "AB"})
        db.Execute("INSERT INTO WORDS (WORD) VALUES (?)", {QString::fromUtf8(w)});
    QStringList words;
    QSqlQuery q = db.Exec("SELECT WORD FROM WORDS ORDER BY WORD");
    while (q.next())
        words << q.value(0).toString();
    EXPECT_EQ(words.join(','), QString::fromUtf8("A B,AB,B,_c,a,b,\u00c9"));
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM WORDS WHERE WORD = ?", {"ab"}).toInt(), 0);
}

TEST_F(DatabaseTest, TableNamesListEveryTableOfTheDatabase) {
    EXPECT_EQ(db.dialect().TableNames(db).join(',').toUpper(), "T");
    db.Execute("DROP TABLE T");
    EXPECT_TRUE(db.dialect().TableNames(db).isEmpty());
    Schema::CreateNew(db);
    QStringList expected;
    for (const TableDef& t : Schema::Tables())
        expected << t.name;
    expected.sort();
    QStringList names = db.dialect().TableNames(db);
    for (QString& n : names)
        n = n.toUpper();
    names.sort();
    EXPECT_EQ(names, expected);
}

} // namespace
