// Several workstations on one database: each child process is one of them (see
// tests/tools/TxnWriter.cpp). On the test server this is the shared-database setting; on
// SQLite the processes share one file.

#include "datastore/Database.h"
#include "datastore/Schema.h"
#include "support/OldRevisionDb.h"
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kFiler = QStringLiteral("123-4567");

struct ChildRun {
    int code = -1;
    QString out;
    QString err;
};

class ConcurrencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(dir.File("shared"));
        shared = TestConnectionParams(dir.File("shared/teskdb.gdb"));
    }

    // A workstation's own data folder (settings, log) pointing at the shared database.
    QString Workstation(int n) {
        const QString folder = dir.File(QStringLiteral("ws%1/").arg(n));
        QDir().mkpath(folder);
        WriteTestSettings(folder + QStringLiteral("civdesk.ini"), shared);
        return folder;
    }

    // Starts every child before waiting for any, so that they overlap.
    std::vector<ChildRun> RunTogether(const std::vector<QStringList>& argLists) {
        const QString program =
            QCoreApplication::applicationDirPath() + QStringLiteral("/civtest_txn_writer");
        std::vector<std::unique_ptr<QProcess>> children;
        for (const QStringList& args : argLists) {
            children.push_back(std::make_unique<QProcess>());
            children.back()->start(program, args);
        }
        std::vector<ChildRun> runs;
        for (auto& p : children) {
            // Only a guard against a hang; the outcome, not the time, is what is checked.
            p->waitForFinished(600000);
            const bool ran = p->error() == QProcess::UnknownError; // started, ended, no crash
            runs.push_back({ran && p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1,
                            QString::fromUtf8(p->readAllStandardOutput()),
                            QString::fromUtf8(p->readAllStandardError())});
        }
        return runs;
    }

    std::unique_ptr<Database> OpenShared() {
        auto db = std::make_unique<Database>(QStringLiteral("concurrency-test"));
        db->Open(shared);
        return db;
    }

    // 8 workstations add 500 rows each to one committee of a new database: each must get
    // rising numbers, and together every number from 1 to 4,000 once.
    void AddTogetherAndCheckNumbers() {
        constexpr int kProcesses = 8, kEach = 500, kTotal = kProcesses * kEach;
        {
            auto db = OpenShared();
            Schema::CreateNew(*db);
            OldRevisionDb::AddCommittee(*db, kFiler, 0, 0);
        }
        std::vector<QStringList> args;
        for (int i = 0; i < kProcesses; ++i)
            args.push_back({Workstation(i), kFiler, QString::number(kEach)});
        const std::vector<ChildRun> runs = RunTogether(args);

        QSet<int> given;
        for (const ChildRun& r : runs) {
            EXPECT_EQ(r.code, 0) << r.err.toStdString();
            EXPECT_EQ(r.err, "");
            const QStringList ids = r.out.split('\n', Qt::SkipEmptyParts);
            EXPECT_EQ(ids.size(), kEach);
            int last = 0;
            for (const QString& text : ids) {
                const int id = text.toInt();
                EXPECT_GT(id, last) << "numbers of one workstation must rise";
                last = id;
                EXPECT_FALSE(given.contains(id)) << id << " handed out twice";
                given.insert(id);
            }
        }
        EXPECT_EQ(given.size(), kTotal);

        auto db = OpenShared();
        EXPECT_EQ(db->Scalar("SELECT count(*) FROM TRANSACT WHERE FILERID = ?", {kFiler}).toInt(),
                  kTotal);
        EXPECT_EQ(db->Scalar("SELECT count(DISTINCT TRANSID) FROM TRANSACT").toInt(), kTotal);
        EXPECT_EQ(db->Scalar("SELECT min(TRANSID) FROM TRANSACT").toInt(), 1);
        EXPECT_EQ(db->Scalar("SELECT max(TRANSID) FROM TRANSACT").toInt(), kTotal);
        EXPECT_EQ(
            db->Scalar("SELECT count(*) FROM TRANSACT WHERE MASTERTRANSID <> TRANSID").toInt(), 0);
    }

    TempDataDir dir;
    ConnectionParams shared;
};

TEST_F(ConcurrencyTest, WorkstationsStartingTogetherOnANewDatabaseSetItUpOnce) {
    std::vector<QStringList> args;
    for (int i = 0; i < 6; ++i)
        args.push_back({Workstation(i)});
    const std::vector<ChildRun> runs = RunTogether(args);
    for (const ChildRun& r : runs) {
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.err, "");
    }
    auto db = OpenShared();
    EXPECT_EQ(Schema::ReadRevision(*db), 46);
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM GLOBALCONTROL").toInt(), 1);
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM OFFCODE WHERE OFFICEID >= 5000").toInt(), 85);
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM ACCOUNTS").toInt(), 34);
}

TEST_F(ConcurrencyTest, EightWorkstationsAddingToOneCommitteeGetEveryNumberOnce) {
    AddTogetherAndCheckNumbers();
}

// A server may forbid temporary objects, which the server connection's numbering in one
// statement relies on; the workstations then number with a lock statement of their own.
TEST_F(ConcurrencyTest, WorkstationsNumberEveryRowOnceWhereTheServerForbidsTemporaryObjects) {
    if (!TestOnPostgres())
        GTEST_SKIP() << "only a server has rights to take away";
    // The role owns the database, so that it can create the tables.
    const TestRole role(shared);
    role.AsAdmin(QStringLiteral("ALTER DATABASE %2 OWNER TO %1"));
    role.AsAdmin(QStringLiteral("REVOKE TEMPORARY ON DATABASE %2 FROM PUBLIC, %1"));
    shared = role.Params();
    {
        auto db = OpenShared();
        EXPECT_FALSE(
            db->Scalar("SELECT has_database_privilege(current_database(), 'TEMPORARY')").toBool());
    }
    AddTogetherAndCheckNumbers();
}

} // namespace
