#include "support/OldRevisionDb.h"
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"

#include "datastore/Database.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
struct CtlRun {
    int code = -1;
    QString out;
    QString err;
};

// civctl backup and restore on a database the test fills and reads through its own
// connection.
class InterchangeCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        params = ConfigureTestSettings(data.File("civdesk.ini"));
        ASSERT_EQ(Ctl({"info"}).code, 0);
        db.Open(params);
        OldRevisionDb::AddCommittee(db, "100-0001", 3, 4);
        OldRevisionDb::AddCommittee(db, "200-0002", 1, 1);
    }

    CtlRun Ctl(const QStringList& args) {
        QProcess p;
        p.start(CIVCTL_PATH, QStringList{"--data-dir", data.Path()} + args);
        p.waitForFinished(120000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    QStringList Dump() {
        QStringList all;
        for (const char* table : {"ORGS", "NAMELIST", "TRANSACT"})
            all << OldRevisionDb::DumpTable(db, table);
        return all;
    }

    TempDataDir data;
    ConnectionParams params;
    Database db{QStringLiteral("interchange-test")};
};

TEST_F(InterchangeCommandsTest, BackupThenRestoreBringsBackWhatWasThere) {
    const QString file = data.File("nightly.qbk");
    const CtlRun backup = Ctl({"backup", file});
    ASSERT_EQ(backup.code, 0) << backup.err.toStdString();
    EXPECT_EQ(backup.out, "Data backed up successfully. This file is for your security and is not "
                          "intended to be used for electronic filing.\n");
    EXPECT_TRUE(QFile(file).exists());

    // The restore clears the trigger levels; the rest comes back as it was written.
    db.Execute("UPDATE ORGS SET TRIGGERLEVELPRIMARY = NULL, TRIGGERLEVELGENERAL = NULL");
    db.Execute("UPDATE NAMELIST SET USER4 = ?", {QString("IND")});
    const QStringList before = Dump();
    ASSERT_EQ(Ctl({"backup", file}).code, 0);
    db.Execute("DELETE FROM TRANSACT WHERE FILERID = ?", {"100-0001"});

    const CtlRun restore = Ctl({"restore", file, "--yes"});
    ASSERT_EQ(restore.code, 0) << restore.err.toStdString();
    EXPECT_EQ(restore.out, "Restored 2 committees, 4 names and 5 transactions.\n");
    EXPECT_EQ(Dump(), before);
}

TEST_F(InterchangeCommandsTest, RestoreWithoutYesOrWithABadFileChangesNothing) {
    const QString file = data.File("civdata.qbk");
    ASSERT_EQ(Ctl({"backup", file}).code, 0);
    db.Execute("DELETE FROM TRANSACT WHERE FILERID = ?", {"200-0002"});
    const QStringList before = Dump();

    CtlRun r = Ctl({"restore", file});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("Restoring data will delete all data from your current database. "
                               "Are you sure you want to continue? [no]"))
        << r.err.toStdString();
    EXPECT_EQ(Dump(), before);

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    bytes.replace("CIVORA DESKTOP", "OTHER PRODUCT");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    r = Ctl({"restore", file, "--yes"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("Backup file is different product (OTHER PRODUCT).  Cannot "
                               "restore.\nContact provider for more information."))
        << r.err.toStdString();
    EXPECT_EQ(Dump(), before);

    r = Ctl({"backup", data.File("no-such-folder/civdata.qbk")});
    EXPECT_EQ(r.code, 1);
    // The message's own line break shows as one on the terminal.
    EXPECT_TRUE(r.err.contains("Error writing backup file. Disk may be full.\n"))
        << r.err.toStdString();
}

} // namespace
