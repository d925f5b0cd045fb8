#include "datastore/DatabaseCopy.h"
#include "datastore/Database.h"
#include "datastore/Schema.h"
#include "shell/Errors.h"
#include "support/OldRevisionDb.h"
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

const TableDef& Table(const QString& name) {
    static const std::vector<TableDef> tables = Schema::Tables();
    return *Schema::FindTable(tables, name);
}

// The file database a workstation has used so far, and the database it moves to (a second
// file on the SQLite pass, a database on the test server otherwise).
class DatabaseCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConnectionParams file;
        file.database = dir.File("teskdb.gdb");
        source.Open(file);
        Schema::CreateNew(source);
        OldRevisionDb::AddCommittee(source, "111-1111", 3, 12);
        // Keys whose order differs between collations, values that are easy to damage.
        OldRevisionDb::AddCommittee(source, "abc-0001", 1, 2);
        OldRevisionDb::AddCommittee(source, "ABC-0001", 1, 0);
        OldRevisionDb::AddCommittee(source, "\u00c4BC-0001", 0, 0);
        source.Execute("UPDATE NAMELIST SET NAME = ?, EMAIL = NULL, OFFICEID = ? WHERE NAMEID = 2",
                       {QString::fromUtf8("O'BRIEN, S\u00c9AN \"JR\"; --"), -7});
        source.Execute("UPDATE TRANSACT SET AMOUNT = ?, TRANSMEMO = ?, EVENTDATE = ? "
                       "WHERE FILERID = ? AND TRANSID = ?",
                       {0.1 + 0.2, QString("line\tbreak\nand back\\slash"),
                        source.DateTimeValue(QDateTime(QDate(2017, 2, 28), QTime(23, 59, 59, 999))),
                        "111-1111", 3});
        source.Execute("UPDATE TRANSACT SET AMOUNT = ? WHERE FILERID = ? AND TRANSID = ?",
                       {1234567.8901, "111-1111", 4});
        target.Open(TestConnectionParams(dir.File("target.db")));
    }

    static QStringList Sorted(QStringList rows) {
        rows.sort();
        return rows;
    }

    TempDataDir dir;
    Database source{"copy-source"};
    Database target{"copy-target"};
};

TEST_F(DatabaseCopyTest, EveryTableArrivesWithTheSameRowsCountsAndChecksums) {
    const std::vector<DatabaseCopy::TableResult> results = DatabaseCopy::Copy(source, target);

    ASSERT_EQ(results.size(), Schema::Tables().size());
    for (const auto& r : results) {
        SCOPED_TRACE(r.table.toStdString());
        EXPECT_EQ(r.source, r.target);
        EXPECT_EQ(r.source.rows, source.Scalar("SELECT count(*) FROM " + r.table).toLongLong());
        EXPECT_EQ(r.source.checksum.size(), 64);
        EXPECT_EQ(OldRevisionDb::Lines(Sorted(OldRevisionDb::DumpTable(target, r.table))),
                  OldRevisionDb::Lines(Sorted(OldRevisionDb::DumpTable(source, r.table))));
    }
    EXPECT_EQ(Schema::ReadRevision(target), 46);
    EXPECT_FALSE(target.InTransaction());
    EXPECT_FALSE(source.InTransaction());
    // The copy is a working database: keys, cascades and indexes came along.
    EXPECT_THROW(OldRevisionDb::AddCommittee(target, "111-1111", 0, 0), DatabaseError);
    EXPECT_EQ(
        target.Execute("UPDATE ORGS SET FILERID = ? WHERE FILERID = ?", {"111-2222", "111-1111"}),
        1);
    EXPECT_EQ(OldRevisionDb::CountRows(target, "TRANSACT", "111-2222"), 12);
    for (const IndexDef& ix : Schema::Indexes())
        EXPECT_THROW(
            target.Execute(
                QString("CREATE INDEX %1 ON %2 (%3)").arg(ix.name, ix.table, ix.columns.front())),
            DatabaseError)
            << ix.name.toStdString();
}

TEST_F(DatabaseCopyTest, ATargetThatHoldsAnyTableIsRefusedAndLeftAlone) {
    target.Execute("CREATE TABLE NOTES (ID INTEGER)");
    target.Execute("INSERT INTO NOTES (ID) VALUES (?)", {1});
    try {
        DatabaseCopy::Copy(source, target);
        FAIL() << "copied into a database that is in use";
    } catch (const CivError& e) {
        EXPECT_TRUE(e.message().contains("not empty")) << e.message().toStdString();
    }
    EXPECT_EQ(target.dialect().TableNames(target).join(',').toUpper(), "NOTES");
    EXPECT_EQ(target.Scalar("SELECT count(*) FROM NOTES").toInt(), 1);
}

TEST_F(DatabaseCopyTest, AValueThatCannotArriveAsItIsLeavesNothingBehind) {
    // A file database accepts any text in a date column; such a row must not arrive as an
    // empty date.
    source.Execute("UPDATE TRANSACT SET EVENTDATE = ? WHERE FILERID = ? AND TRANSID = ?",
                   {"sometime in May", "111-1111", 5});
    try {
        DatabaseCopy::Copy(source, target);
        FAIL() << "copied an unreadable date";
    } catch (const CivError& e) {
        EXPECT_TRUE(e.message().contains("EVENTDATE")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("sometime in May")) << e.message().toStdString();
    }
    EXPECT_TRUE(target.dialect().TableNames(target).isEmpty());
    EXPECT_FALSE(target.InTransaction());
    EXPECT_FALSE(source.InTransaction());
}

TEST_F(DatabaseCopyTest, TheChecksumFollowsEveryValueButNotTheOrderOfInsertion) {
    const TableDef& transact = Table("TRANSACT");
    const DatabaseCopy::TableSum before = DatabaseCopy::Sum(source, transact);
    EXPECT_EQ(before.rows, 14);

    // The same rows written in the opposite order.
    Schema::CreateNew(target);
    OldRevisionDb::AddCommittee(target, "111-1111", 3, 0);
    OldRevisionDb::AddCommittee(target, "abc-0001", 1, 0);
    QSqlQuery rows = source.Exec("SELECT * FROM TRANSACT ORDER BY FILERID DESC, TRANSID DESC");
    const TableDef& t = transact;
    while (rows.next()) {
        QStringList marks;
        QVariantList values;
        for (int i = 0; i < int(t.columns.size()); ++i) {
            marks << "?";
            const QVariant v = rows.value(i);
            values << (t.columns[i].type == ColumnType::Timestamp && !v.isNull()
                           ? target.DateTimeValue(source.ReadDateTime(v))
                           : v);
        }
        target.Execute("INSERT INTO TRANSACT VALUES (" + marks.join(',') + ")", values);
    }
    EXPECT_EQ(DatabaseCopy::Sum(target, transact), before);

    struct Change {
        const char* sql;
        QVariantList params;
    } changes[] = {
        {"UPDATE TRANSACT SET AMOUNT = ? WHERE TRANSID = ? AND FILERID = ?",
         {1234567.8902, 4, "111-1111"}},
        {"UPDATE TRANSACT SET TRANSMEMO = ? WHERE TRANSID = ? AND FILERID = ?",
         {"", 1, "111-1111"}},
        {"UPDATE TRANSACT SET EVENTDATE = ? WHERE TRANSID = ? AND FILERID = ?",
         {target.DateTimeValue(QDateTime(QDate(2017, 2, 28), QTime(23, 59, 59, 998))), 3,
          "111-1111"}},
        {"UPDATE TRANSACT SET TRANSID = ?, MASTERTRANSID = ? WHERE TRANSID = ?", {99, 99, 12}},
    };
    DatabaseCopy::TableSum last = before;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.sql);
        target.Execute(c.sql, c.params);
        const DatabaseCopy::TableSum now = DatabaseCopy::Sum(target, transact);
        EXPECT_EQ(now.rows, 14);
        EXPECT_NE(now.checksum, last.checksum);
        last = now;
    }
}

} // namespace
