/*
 * Upgrades databases of older revisions and compares the result, table by table, with one that
 * Schema::CreateNew builds. The comparison works on text dumps, split into committee tables, which
 * an upgrade must not touch, and reference tables, which must end up identical to the new ones.
 * Other tests check that a current database is left unchanged and that a failing step is undone,
 * logged and thrown while earlier steps stay. The order matters: read the revision, upgrade, then
 * refresh the office codes.
 */
#include "datastore/Database.h"
#include "datastore/OfficeCodes.h"
#include "datastore/Revisions.h"
#include "datastore/Schema.h"
#include "shell/Errors.h"
#include "support/OldRevisionDb.h"
#include "support/TempDataDir.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

std::string L(const QStringList& rows) {
    return OldRevisionDb::Lines(rows);
}

// Tables with the user's own data. Every other table counts as reference data in ReferenceTables,
// so a new table for committee data has to be listed here.
const QStringList kCommitteeTables = {"ORGS", "NAMELIST", "TRANSACT"};

class RevisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        fresh = OldRevisionDb::Open(dir.Path(), QStringLiteral("fresh"));
        Schema::CreateNew(*fresh);
    }

    std::function<void(const QString&)> Logger() {
        // Captures the fixture by pointer, so the returned function must not outlive the test.
        return [this](const QString& line) { log << line; };
    }

    // Start-up order: the upgrade, then the office refresh.
    void Start(Database& db) {
        UpgradeDatabase(db, Schema::ReadRevision(db), Logger());
        RefreshOfficeCodes(db, Logger());
    }

    static QStringList Dump(Database& db, const QStringList& tables) {
        QStringList all;
        for (const QString& table : tables) {
            // The heading keeps tables apart, so a row that moved from one table to another can't
            // produce an equal dump.
            all << QStringLiteral("== ") + table;
            all << OldRevisionDb::DumpTable(db, table);
        }
        return all;
    }

    static QStringList ReferenceTables() {
        QStringList tables = OldRevisionDb::TableNames();
        for (const QString& t : kCommitteeTables)
            tables.removeAll(t);
        return tables;
    }

    QStringList Period(Database& db, int cycle, int periodId) {
        // Anchored at the line start and closed by a separator, the pattern for 2018 and 1 finds
        // "2018|1|" but not "2018|10|" or "2018|11|".
        return OldRevisionDb::DumpTable(db, QStringLiteral("PERIODS"))
            .filter(QRegularExpression(QStringLiteral("^%1\\|%2\\|").arg(cycle).arg(periodId)));
    }

    TempDataDir dir;
    std::unique_ptr<Database> fresh;
    QStringList log;
};

TEST_F(RevisionTest, EveryOlderRevisionEndsWithTheTablesOfANewDatabase) {
    // 33 runs the steps that add cycle 2019 and then the one that removes it again.
    for (int revision : {22, 30, 33}) {
        SCOPED_TRACE(revision);
        auto db = OldRevisionDb::Open(dir.Path(), QStringLiteral("rev%1").arg(revision));
        OldRevisionDb::Create(*db, revision);
        OldRevisionDb::AddCommittee(*db, QStringLiteral("111-1111"), 2, 3);
        const QStringList committee = Dump(*db, kCommitteeTables);
        // The old tables must differ from the new ones first; otherwise the equality after the
        // upgrade would hold even if no step ran.
        ASSERT_NE(L(Dump(*db, ReferenceTables())), L(Dump(*fresh, ReferenceTables())));

        // The reference database never had its office codes refreshed, so equal dumps also mean
        // that the refresh ends with the same office rows CreateNew writes.
        Start(*db);

        EXPECT_TRUE(log.isEmpty()) << log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Schema::ReadRevision(*db), Schema::kCurrentRevision);
        EXPECT_EQ(L(Dump(*db, ReferenceTables())), L(Dump(*fresh, ReferenceTables())));
        EXPECT_EQ(L(Dump(*db, kCommitteeTables)), L(committee));
    }
}

TEST_F(RevisionTest, ADatabaseAtTheCurrentRevisionIsLeftAlone) {
    // A correction made by hand must survive: no step may run again.
    fresh->Execute(
        QStringLiteral("UPDATE PERIODS SET PERIODNAME = ? WHERE CYCLE = ? AND PERIODID = ?"),
        {QStringLiteral("Corrected by hand"), 2024, 4});
    // One changed and one missing row: the dump reveals a step that overwrites as well as one that
    // inserts again.
    fresh->Execute(QStringLiteral("DELETE FROM ACCOUNTS WHERE ACCOUNTID = ?"), {812});
    const QStringList before = Dump(*fresh, OldRevisionDb::TableNames());

    // Calls the upgrade alone, so that an office refresh can't blur what the dump shows.
    UpgradeDatabase(*fresh, Schema::ReadRevision(*fresh), Logger());

    EXPECT_EQ(L(Dump(*fresh, OldRevisionDb::TableNames())), L(before));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(RevisionTest, AFailingStepIsRolledBackAloneLoggedAndRaised) {
    auto db = OldRevisionDb::Open(dir.Path(), QStringLiteral("conflict"));
    OldRevisionDb::Create(*db, 30);
    // A period the next-but-one step inserts is already there.
    db->Execute(
        QStringLiteral("INSERT INTO PERIODS (CYCLE, PERIODID, PERIODNAME) VALUES (?, ?, ?)"),
        {2018, 8, QStringLiteral("Added by hand")});

    EXPECT_THROW(UpgradeDatabase(*db, 30, Logger()), DatabaseError);

    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.front().startsWith(QStringLiteral("Exception during update database. ")))
        << log.front().toStdString();
    // Something must follow the fixed prefix, so that the log gives a cause.
    EXPECT_GT(log.front().size(), QStringLiteral("Exception during update database. ").size());
    // Step 31 stays committed; step 32 left nothing behind.
    EXPECT_EQ(Schema::ReadRevision(*db), 31);
    EXPECT_EQ(L(Period(*db, 2018, 7)), L(Period(*fresh, 2018, 7)));
    EXPECT_TRUE(Period(*db, 2018, 9).isEmpty());
    // Fatal on purpose, since front() on an empty list is undefined. A single row also shows that
    // the step did not add its own period 8 beside the one made by hand.
    ASSERT_EQ(Period(*db, 2018, 8).size(), 1);
    EXPECT_TRUE(Period(*db, 2018, 8).front().contains(QStringLiteral("Added by hand")));

    // Once the conflict is gone the next start resumes with the failed step.
    db->Execute(QStringLiteral("DELETE FROM PERIODS WHERE PERIODNAME = ?"),
                {QStringLiteral("Added by hand")});
    log.clear();
    // Reads revision 31 from the database, so step 31 does not run twice and the upgrade goes on
    // with 32.
    Start(*db);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(L(Dump(*db, ReferenceTables())), L(Dump(*fresh, ReferenceTables())));
}

} // namespace
