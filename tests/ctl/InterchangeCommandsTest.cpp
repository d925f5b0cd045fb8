/*
 * Drives backup, restore, export and import from the command line and checks what they do to files
 * and database. The fixture fills two committees through its own connection; the program then runs
 * as a separate process on the same data folder and reads or replaces those rows. For backup and
 * restore a dump of three tables is the yardstick: equal dumps mean that the data came back, or
 * that a refused command touched nothing. Rows are deleted between backup and restore so that a
 * restore that really ran is visible.
 */
#include "support/OldRevisionDb.h"
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"

#include "datastore/Database.h"
#include "shell/IniFile.h"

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
        // The program runs once on the new folder before the test opens the same database and
        // fills it.
        ASSERT_EQ(Ctl({"info"}).code, 0);
        db.Open(params);
        // The numbers are names and transactions: 3 and 4 here, 1 and 1 for the second committee.
        // The restore message adds them up to 4 names and 5 transactions.
        OldRevisionDb::AddCommittee(db, "100-0001", 3, 4);
        OldRevisionDb::AddCommittee(db, "200-0002", 1, 1);
    }

    // Waiting may block here, because nothing in the test process has to answer the program while
    // it runs.
    CtlRun Ctl(const QStringList& args) {
        QProcess p;
        p.start(CIVCTL_PATH, QStringList{"--data-dir", data.Path()} + args);
        p.waitForFinished(120000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // Covers the rows of all committees, with the tables in a fixed order so that two dumps
    // compare as plain lists. Changes in other tables do not show.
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
    // Taken after both updates and before the second backup, so dump and file describe the same
    // state. An earlier dump could still hold trigger levels and would then differ after the
    // restore.
    const QStringList before = Dump();
    ASSERT_EQ(Ctl({"backup", file}).code, 0);
    // Removes 4 of the 5 transactions. The restore reports 5 and the dumps agree again, so the
    // rows came from the file.
    db.Execute("DELETE FROM TRANSACT WHERE FILERID = ?", {"100-0001"});

    const CtlRun restore = Ctl({"restore", file, "--yes"});
    ASSERT_EQ(restore.code, 0) << restore.err.toStdString();
    EXPECT_EQ(restore.out, "Restored 2 committees, 4 names and 5 transactions.\n");
    EXPECT_EQ(Dump(), before);
}

TEST_F(InterchangeCommandsTest, RestoreWithoutYesOrWithABadFileChangesNothing) {
    const QString file = data.File("civdata.qbk");
    ASSERT_EQ(Ctl({"backup", file}).code, 0);
    // Makes file and database differ: if the refused restore ran after all, this transaction would
    // be back and the dumps would not match.
    db.Execute("DELETE FROM TRANSACT WHERE FILERID = ?", {"200-0002"});
    const QStringList before = Dump();

    CtlRun r = Ctl({"restore", file});
    EXPECT_EQ(r.code, 1);
    // The question keeps its words and names what the file would bring back.
    EXPECT_TRUE(r.err.contains("Restoring data will delete all data from your current database. "
                               "Are you sure you want to continue?"))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("FRIENDS OF 100-0001 (Filer ID 100-0001), FRIENDS OF 200-0002 "
                               "(Filer ID 200-0002). [no]"))
        << r.err.toStdString();
    EXPECT_EQ(Dump(), before);

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    // The product name stands in the file as plain bytes, so swapping it yields another product's
    // backup with the same data. The --yes below answers the question, so the refusal can only
    // come from the file.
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

TEST_F(InterchangeCommandsTest, ExportAndImportNamesFromTheCommandLine) {
    const QStringList c{"--committee", "100-0001"};
    // Names: every name of the committee, by name.
    const QString names = data.File("names.txt");
    CtlRun r = Ctl(c + QStringList{"export", "names", names});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Data exported successfully.\n");
    QFile f(names);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()).count("\r\n"), 4); // header and three names
    f.close();

    // Filtered: criteria as options; a bound that is no number is refused before writing.
    const QString filtered = data.File("filtered.txt");
    r = Ctl(c + QStringList{"export", "filtered", filtered, "--min", "two", "--city", "tuc%"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("Error writing combined data to export file! Minimum is not a "
                               "number: \"two\"."))
        << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(filtered));
    r = Ctl(c + QStringList{"export", "filtered", filtered, "--city", "tuc%", "--min", "200",
                            "--sort", "contribution,name"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    f.setFileName(filtered);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    f.close();
    // Donors 1 to 3 gave 100+400, 200, 300: the totals of 200 and more, smallest first.
    ASSERT_EQ(lines.size(), 4);
    // Index 0 is the header. The last field of DONOR 1 is 500, that is 100 + 400, so the export
    // writes one row for a donor with the total, and --min 200 still keeps a total of exactly 200.
    EXPECT_TRUE(lines[1].startsWith("I\tDONOR 2, PAT\t")) << lines[1].toStdString();
    EXPECT_TRUE(lines[3].startsWith("I\tDONOR 1, PAT\t")) << lines[3].toStdString();
    EXPECT_TRUE(lines[3].endsWith("\t500")) << lines[3].toStdString();

    // Import: an existing name is left alone unless the command says otherwise.
    const QString file = data.File("import.txt");
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    // The bytes D1 and C9 are accented capitals in Latin-1 and not valid UTF-8 in these places.
    // The output is expected in UTF-8, so the import has to decode the file first.
    in.write("type\tname\taddress1\tcity\tstate\tzip\r\n"
             "I\tDONOR 1, PAT\t9 NEW ST\tMESA\tAZ\t85201\r\n"
             "I\tMU\xd1OZ, JOS\xc9\t1 RD\tMESA\tAZ\t85201\r\n");
    in.close();
    r = Ctl(c + QStringList{"import", "names", file});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QString::fromUtf8("Added name MU\u00d1OZ, JOS\u00c9\n")));
    EXPECT_TRUE(r.out.endsWith("Import Complete.\n")) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("Log saved to file: ")) << r.err.toStdString();
    EXPECT_EQ(db.Scalar("SELECT ADDRESS1 FROM NAMELIST WHERE FILERID = ? AND NAME = ?",
                        {"100-0001", "DONOR 1, PAT"})
                  .toString(),
              "2 ELM ST");
    // Both names in the file exist by now, the second one through the import above, so yes-all
    // updates 2.
    r = Ctl(c + QStringList{"import", "names", file, "--existing", "yes-all"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Names Updated:2")) << r.out.toStdString();
    EXPECT_EQ(db.Scalar("SELECT ADDRESS1 FROM NAMELIST WHERE FILERID = ? AND NAME = ?",
                        {"100-0001", "DONOR 1, PAT"})
                  .toString(),
              "9 NEW ST");
    EXPECT_EQ(Ctl(c + QStringList{"import", "names", data.File("none.txt")}).code, 1);

    // A line with a value beyond the header's last field stops the import before any name is
    // written, and the message line ends in error.
    const int namesBefore =
        db.Scalar("SELECT COUNT(*) FROM NAMELIST WHERE FILERID = ?", {"100-0001"}).toInt();
    // The header has six columns and the last line seven values. The line before it is valid by
    // itself, yet NEW, ONE must not be stored either: one bad line rejects the whole file.
    ASSERT_TRUE(in.open(QIODevice::WriteOnly | QIODevice::Truncate));
    in.write("type\tname\taddress1\tcity\tstate\tzip\r\n"
             "I\tNEW, ONE\t1 RD\tMESA\tAZ\t85201\r\n"
             "I\tNEW, TWO\t2 RD\tMESA\tAZ\t85201\tEXTRA\r\n");
    in.close();
    r = Ctl(c + QStringList{"import", "names", file});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.endsWith("Import in Error.\n")) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("beyond the last column of the header")) << r.err.toStdString();
    // The count is 4 on both sides: three names from SetUp and the one added by the first import.
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM NAMELIST WHERE FILERID = ?", {"100-0001"}).toInt(),
              namesBefore);
}

} // namespace

namespace {

// A file of one committee leaves that committee open, as in the program; the question names
// what the file holds and without --yes nothing is replaced.
TEST_F(InterchangeCommandsTest, RestoringOneCommitteeOpensItAndTheQuestionNamesIt) {
    // The rows that carry the filer id go first and the committee last, which leaves 100-0001 as
    // the only committee in the backup.
    db.Execute("DELETE FROM TRANSACT WHERE FILERID = ?", {"200-0002"});
    db.Execute("DELETE FROM NAMELIST WHERE FILERID = ?", {"200-0002"});
    db.Execute("DELETE FROM ORGS WHERE FILERID = ?", {"200-0002"});
    const QString file = data.File("one.qbk");
    ASSERT_EQ(Ctl({"backup", file}).code, 0);
    const QString name =
        db.Scalar("SELECT NAME FROM ORGS WHERE FILERID = ?", {"100-0001"}).toString();

    CtlRun r = Ctl({"restore", file});
    EXPECT_EQ(r.code, 1);
    // The full stop right after the bracket shows that the list ends here; with two committees, as
    // in the earlier test, a comma follows the first.
    EXPECT_TRUE(r.err.contains(name + " (Filer ID 100-0001).")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("[no]"));

    r = Ctl({"restore", file, "--yes"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Committee 100-0001 is open.")) << r.out.toStdString();
    // The choice reaches the next process through this setting, since each command is a run of its
    // own. That is why name list below works without --committee.
    EXPECT_EQ(IniFile(data.File("civdesk.ini")).ReadString("General", "LastOrg", ""), "100-0001");
    // The next command works on it without naming it.
    EXPECT_EQ(Ctl({"name", "list"}).code, 0);
}

} // namespace
