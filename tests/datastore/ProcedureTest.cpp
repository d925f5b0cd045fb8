/*
 * Runs each bulk deletion and trigger reset against a database with two committees and compares
 * compact state strings taken before and after. One test checks that a procedure removes its own
 * rows and leaves the other committee and the reference data alone; the other makes a deletion
 * fail midway and expects the state from before the call. Both expect that no transaction is left
 * open.
 */
#include "datastore/Database.h"
#include "datastore/Procedures.h"
#include "datastore/Schema.h"
#include "shell/Errors.h"
#include "support/OldRevisionDb.h"
#include "support/TempDataDir.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

const QString kA = QStringLiteral("111-1111");
const QString kB = QStringLiteral("222-2222");

class ProcedureTest : public ::testing::Test {
protected:
    // Committee A gets 2 names and 3 transactions, B gets 1 and 2. The counts differ so that a
    // procedure hitting the wrong committee or table shows up in the state string. Use a new name
    // for each case, since all databases of a test share one directory.
    std::unique_ptr<Database> NewDatabase(const QString& name) {
        auto db = OldRevisionDb::Open(dir.Path(), name);
        Schema::CreateNew(*db);
        OldRevisionDb::AddCommittee(*db, kA, 2, 3);
        OldRevisionDb::AddCommittee(*db, kB, 1, 2);
        return db;
    }

    // "orgs/names/transactions/triggers" of one committee.
    static QString State(Database& db, const QString& filerId) {
        QStringList parts;
        for (const char* table : {"ORGS", "NAMELIST", "TRANSACT"})
            parts << QString::number(
                OldRevisionDb::CountRows(db, QString::fromLatin1(table), filerId));
        QSqlQuery q = db.Exec(QStringLiteral("SELECT TRIGGERLEVELPRIMARY, TRIGGERLEVELGENERAL FROM "
                                             "ORGS WHERE FILERID = ?"),
                              {filerId});
        // A deleted committee has no row here, so its state stops after the three counts: "0/0/0"
        // instead of "1/2/3/100/200". A cleared trigger reads "null", which keeps it distinct from
        // a zero.
        if (q.next())
            for (int i = 0; i < 2; ++i)
                parts << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString());
        return parts.join(QLatin1Char('/'));
    }

    TempDataDir dir;
};

TEST_F(ProcedureTest, EachProcedureRemovesExactlyItsRows) {
    struct Case {
        const char* name;
        std::function<void(Database&)> run;
        const char* a;
        const char* b;
    } cases[] = {
        {"DeleteAll", [](Database& db) { Procedures::DeleteAll(db); }, "0/0/0", "0/0/0"},
        {"ClearAllTriggers", [](Database& db) { Procedures::ClearAllTriggers(db); },
         "1/2/3/null/null", "1/1/2/null/null"},
        {"DeleteFilerID", [](Database& db) { Procedures::DeleteFilerID(db, kA); }, "0/0/0",
         "1/1/2/100/200"},
        {"DeleteTransFromFilerid", [](Database& db) { Procedures::DeleteTransFromFilerid(db, kA); },
         "1/2/0/100/200", "1/1/2/100/200"},
        {"DeleteFromFilerID", [](Database& db) { Procedures::DeleteFromFilerID(db, kA); },
         "1/0/0/100/200", "1/1/2/100/200"},
        {"ClearTriggers", [](Database& db) { Procedures::ClearTriggers(db, kA); },
         "1/2/3/null/null", "1/1/2/100/200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto db = NewDatabase(QString::fromLatin1(c.name));
        // Confirms the starting state, without which a result of "0/0/0" would prove nothing.
        ASSERT_EQ(State(*db, kA), QStringLiteral("1/2/3/100/200"));
        c.run(*db);
        EXPECT_EQ(State(*db, kA), QString::fromLatin1(c.a));
        EXPECT_EQ(State(*db, kB), QString::fromLatin1(c.b));
        EXPECT_FALSE(db->InTransaction());
        // A new database holds 34 accounts, so the bound of 30 notices a deletion that spills over
        // while leaving a little room for change.
        const int references = db->Scalar(QStringLiteral("SELECT COUNT(*) FROM ACCOUNTS")).toInt();
        EXPECT_GT(references, 30) << "reference data is not committee data";
    }
}

// These three procedures delete names, which is where the failure is planted.
// DeleteTransFromFilerid leaves names alone, so it would not fail here.
TEST_F(ProcedureTest, AProcedureThatFailsHalfwayChangesNothing) {
    struct Case {
        const char* name;
        std::function<void(Database&)> run;
    } cases[] = {
        {"DeleteAll", [](Database& db) { Procedures::DeleteAll(db); }},
        {"DeleteFilerID", [](Database& db) { Procedures::DeleteFilerID(db, kA); }},
        {"DeleteFromFilerID", [](Database& db) { Procedures::DeleteFromFilerID(db, kA); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto db = NewDatabase(QString::fromLatin1(c.name));
        // A row elsewhere that still needs one of the committee's names stops the deletion
        // of the names after the transactions are already gone.
        db->Execute(QStringLiteral("CREATE TABLE NAMEREF (FILERID VARCHAR(20), NAMEID INTEGER, "
                                   "FOREIGN KEY (FILERID, NAMEID) REFERENCES NAMELIST "
                                   "(FILERID, NAMEID))"));
        // References name 1 of committee A, so B's rows could still be deleted; DeleteAll fails
        // all the same because it covers both committees.
        db->Execute(QStringLiteral("INSERT INTO NAMEREF (FILERID, NAMEID) VALUES (?, ?)"), {kA, 1});

        EXPECT_THROW(c.run(*db), DatabaseError);
        // The count of 3 transactions is the telling part: it shows that the rows already deleted
        // came back with the rollback.
        EXPECT_EQ(State(*db, kA), QStringLiteral("1/2/3/100/200"));
        EXPECT_EQ(State(*db, kB), QStringLiteral("1/1/2/100/200"));
        EXPECT_FALSE(db->InTransaction());
    }
}

} // namespace
