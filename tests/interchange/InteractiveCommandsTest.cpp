/*
 * Runs the backup, restore, export and import commands against a test database, with a scripted
 * file dialog, a fake prompter and a fake workspace standing in for the user and the windows. A
 * test queues paths in choices and replies in prompter.answers, runs a command, and then checks
 * its result, the prompts, the suggested paths and the remembered file. Those records pile up
 * within a test, so one with several steps clears them or looks at the last entry. Backup and
 * restore share one remembered path, and the exports keep another.
 */
#include "interchange/BackupWriter.h"
#include "interchange/DataModuleFixture.h"
#include "interchange/InteractiveBackup.h"
#include "interchange/InteractiveRestore.h"

#include "shell/OptData.h"
#include "shell/Workspace.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The data module of a run, and save dialogs that remember what they were shown.
class InteractiveCommandsTest : public DataModuleTest {
protected:
    // With nothing queued in choices the command sees a cancelled dialog, which is how the cancel
    // test works.
    InteractiveBackup::Outcome Run() {
        InteractiveBackup backup(*dm, progress, [this](const QString& suggested) {
            suggestions << suggested;
            return NextChoice();
        });
        return backup.Run();
    }

    // No backup offer is set here, so the question about replacing the data is the only one asked.
    // False covers both a declined and a failed restore.
    bool Restore() {
        FakeWorkspace* w = workspace.get();
        InteractiveRestore restore(*dm, *w, [this](const QString& suggested) {
            suggestions << suggested;
            return NextChoice();
        });
        return restore.Run();
    }

    // A backup of the database as it is now.
    QString BackupNow(const QString& name) {
        // Goes straight to BackupWriter, past the command, so no dialog is shown and suggestions
        // is left alone.
        BackupWriter writer(dm->Db(), progress);
        writer.Write(data.File(name), QDateTime::currentDateTime());
        return data.File(name);
    }
    int Committees() { return dm->Db().Scalar("SELECT COUNT(*) FROM ORGS").toInt(); }

    NullProgress progress;
    QStringList suggestions; // what the dialogs were shown
};

TEST_F(InteractiveCommandsTest, CancelWritesNothingAndKeepsTheSetting) {
    EXPECT_EQ(Run(), InteractiveBackup::Outcome::Cancelled);
    // With no path remembered yet, the dialog suggests a bare default name.
    EXPECT_EQ(suggestions, QStringList{"civdata.qbk"});
    EXPECT_TRUE(prompter.entries.empty());
    EXPECT_EQ(dm->Opt().BackupFile(), "");
}

TEST_F(InteractiveCommandsTest, NoToOverwritingShowsTheDialogAgain) {
    const QString existing = data.File("old.qbk"), chosen = data.File("new.qbk");
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep me");
    f.close();
    dm->Opt().SetBackupFile(existing);
    choices = {existing, chosen};
    // The single No belongs to the first path. The second path names no existing file, so it
    // raises no question and needs no answer.
    prompter.answers = {Prompter::Answer::No};

    EXPECT_EQ(Run(), InteractiveBackup::Outcome::Written);
    EXPECT_EQ(suggestions, QStringList({existing, existing}));
    EXPECT_EQ(prompter.Texts(), QStringList({"File exists.  Do you want to overwrite?",
                                             BackupWriter::kSuccessMessage}));
    EXPECT_EQ(prompter.entries[1].kind, Prompter::Kind::Information);
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "keep me");
    EXPECT_TRUE(QFile::exists(chosen));
    EXPECT_EQ(dm->Opt().BackupFile(), chosen);

    // Yes replaces it.
    choices = {existing};
    prompter.entries.clear();
    prompter.answers = {Prompter::Answer::Yes};
    EXPECT_EQ(Run(), InteractiveBackup::Outcome::Written);
    // The file is still open from the check above, and QFile refuses to open an open file, so it
    // is closed before the new contents are read.
    kept.close();
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().startsWith("!HDR\t"));
}

TEST_F(InteractiveCommandsTest, AFailedWriteSaysSoAndStillRemembersThePath) {
    const QString blocked = data.File("civdesk.ini/civdata.qbk"); // a file is no folder
    choices = {blocked};
    EXPECT_EQ(Run(), InteractiveBackup::Outcome::Failed);
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_EQ(prompter.entries[0].kind, Prompter::Kind::Error);
    EXPECT_TRUE(prompter.Texts()[0].startsWith("Error writing backup file. Disk may be full.\r"));
    EXPECT_GT(prompter.Texts()[0].size(), BackupWriter::kErrorPrefix.size()); // and why
    // The failed path is remembered all the same, so the next dialog would suggest it.
    EXPECT_EQ(dm->Opt().BackupFile(), blocked);
}

TEST_F(InteractiveCommandsTest, ARestoreOpensTheOnlyCommitteeOrNone) {
    const QString one = BackupNow("one.qbk");
    // The order matters: one.qbk is written while the database holds a single committee, and
    // two.qbk after the second is added.
    OldRevisionDb::AddCommittee(dm->Db(), "200-0002", 1, 1);
    const QString two = BackupNow("two.qbk");
    // This committee is not in one.qbk, so opening 100-0001 after the restore has to follow from
    // the restored data and not from this setting.
    dm->Opt().SetCurrentFilerId("200-0002");

    choices = {one};
    prompter.answers = {Prompter::Answer::Yes};
    ASSERT_TRUE(Restore()) << prompter.Texts().join('\n').toStdString();
    // The question comes once the file is chosen, names what it holds, and defaults to No.
    ASSERT_EQ(prompter.Texts().size(), 1);
    EXPECT_TRUE(
        prompter.Texts()[0].startsWith(InteractiveRestore::kQuestion + "\r\rThe backup of "));
    EXPECT_TRUE(prompter.Texts()[0].endsWith(" (Filer ID 100-0001)."))
        << prompter.Texts()[0].toStdString();
    EXPECT_EQ(prompter.entries[0].buttons, Prompter::Buttons::YesNoDefaultNo);
    // The status bar says what was restored and which committee is open.
    ASSERT_EQ(workspace->status.size(), 1);
    EXPECT_TRUE(workspace->status[0].startsWith("Restored 1 committees, "));
    EXPECT_TRUE(workspace->status[0].endsWith("Committee 100-0001 is open."));
    // The restore dialog has its own default name, different from the one the backup suggests.
    EXPECT_EQ(suggestions, QStringList{"tesk2data.qbk"});
    // The committee is closed before the data beneath it is replaced, and the views are refreshed
    // last, when the new data is in place.
    EXPECT_EQ(workspace->calls, QStringList({"Status Restoring data", "CloseCommittee",
                                             "OpenCommittee 100-0001", "RefreshViews"}));
    // The count falls from two to one: a restore replaces the data and does not merge into it.
    EXPECT_EQ(Committees(), 1);
    EXPECT_EQ(dm->Opt().BackupFile(), one);
    EXPECT_EQ(dm->RunStart(), QDateTime(QDate(1960, 1, 1), QTime(0, 0)));

    workspace->calls.clear();
    choices = {two};
    prompter.answers = {Prompter::Answer::Yes};
    ASSERT_TRUE(Restore());
    EXPECT_EQ(suggestions.last(), one); // the last file restored
    EXPECT_EQ(workspace->calls,
              QStringList({"Status Restoring data", "CloseCommittee", "RefreshViews"}));
    EXPECT_EQ(Committees(), 2);
    // With two committees restored there is no single one to open, so the setting is left blank
    // instead of naming either.
    EXPECT_EQ(dm->Opt().CurrentFilerId(), "");
}

TEST_F(InteractiveCommandsTest, ARestoreThatDoesNotHappenKeepsTheCommitteeOpen) {
    const QString good = BackupNow("good.qbk");
    dm->Opt().SetCurrentFilerId("100-0001");

    // No to the question: the committee stays open and nothing is touched.
    choices = {good};
    // No answer is queued, and the run ends as it would on a No.
    EXPECT_FALSE(Restore());
    EXPECT_TRUE(workspace->calls.isEmpty());
    EXPECT_EQ(dm->Opt().CurrentFilerId(), "100-0001");

    // A file refused by its header: the committee is never closed.
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    const QString other = data.File("other.qbk");
    QFile o(other);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    // replace edits the array it is called on, so it works on a copy; the unchanged bytes are
    // needed again for the third case.
    o.write(QByteArray(bytes).replace("CIVORA DESKTOP", "OTHER"));
    o.close();
    choices = {other};
    prompter.answers = {Prompter::Answer::Yes};
    EXPECT_FALSE(Restore());
    // Only the absence of a close is checked, so a status message may already have been shown by
    // then.
    EXPECT_FALSE(workspace->calls.contains("CloseCommittee"));

    // A file that fails after the header: nothing changed, so the committee opens again.
    OldRevisionDb::AddCommittee(dm->Db(), "200-0002", 1, 1);
    o.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // The header stays good and one NAMELIST row has its number changed from 2 to 1, so the file
    // passes the header check and fails later, after the committee was closed.
    o.write(bytes.replace("\r\nNAMELIST\t100-0001\t2\t", "\r\nNAMELIST\t100-0001\t1\t"));
    o.close();
    workspace->calls.clear();
    choices = {other};
    prompter.answers = {Prompter::Answer::Yes};
    EXPECT_FALSE(Restore());
    EXPECT_EQ(workspace->calls,
              QStringList({"Status Restoring data", "CloseCommittee", "OpenCommittee 100-0001"}));
    // The file holds one committee and the database two, so a count of two shows that the failed
    // load left the old data in place.
    EXPECT_EQ(Committees(), 2);
    EXPECT_EQ(dm->Opt().CurrentFilerId(), "100-0001");
}

} // namespace

namespace {

// The status window of the backup: shown under its caption while the file is written and
// gone before the outcome is told.
TEST_F(InteractiveCommandsTest, TheBackupShowsItsStatusWindowOnlyWhileWriting) {
    // Writes its messages and its own destruction into the test's list. The list is held by
    // reference and must outlive the window, since the destructor still appends to it.
    struct Status : NullProgress {
        explicit Status(QStringList& events) : m_events(events) {}
        ~Status() override { m_events << "closed"; }
        void SetMessage(const QString& text) override { m_events << text; }
        QStringList& m_events;
    };
    QStringList events;
    choices = {data.File("b.qbk")};
    InteractiveBackup backup(*dm, progress, [this](const QString&) {
        return std::optional<QString>(choices.takeFirst());
    });
    backup.SetStatusWindow([&](const QString& caption) {
        events << "open " + caption;
        return std::make_unique<Status>(events);
    });
    ASSERT_EQ(backup.Run(), InteractiveBackup::Outcome::Written);
    // The command object is still alive here, so the closing entry shows that Run itself destroys
    // the window and does not leave it to the command's destructor.
    EXPECT_EQ(events, QStringList({"open Backing up Civora Data", "Writing Organization Data",
                                   "Writing Names Data", "Writing Transactions Data", "closed"}));
    EXPECT_EQ(prompter.Texts(), QStringList{BackupWriter::kSuccessMessage});
}

// A restore offers the backup first; one asked for and not written stops it untouched.
TEST_F(InteractiveCommandsTest, ARestoreStopsWhenTheBackupItOfferedWasNotWritten) {
    const QString file = BackupNow("one.qbk");
    OldRevisionDb::AddCommittee(dm->Db(), "200-0002", 1, 1);
    // The refused run has to come first. It leaves both committees in place, and the second run
    // then replaces them with the one in the file; the other way round, the refused run would find
    // one committee where two are expected.
    for (bool written : {false, true}) {
        SCOPED_TRACE(written);
        int backups = 0;
        InteractiveRestore restore(*dm, *workspace,
                                   [&](const QString&) { return std::optional<QString>(file); });
        restore.SetBackupOffer([&] {
            ++backups;
            return written;
        });
        prompter.entries.clear();
        // The first Yes agrees to replace the data, the second accepts the backup offer.
        prompter.answers = {Prompter::Answer::Yes, Prompter::Answer::Yes};
        EXPECT_EQ(restore.Run(), written);
        EXPECT_EQ(backups, 1);
        // Further prompts may follow, so only the two that are read below are required.
        ASSERT_GE(prompter.Texts().size(), 2);
        EXPECT_EQ(prompter.Texts()[0], InteractiveRestore::Question(file));
        EXPECT_EQ(prompter.Texts()[1], InteractiveRestore::kBackupOffer);
        EXPECT_EQ(Committees(), written ? 1 : 2);
    }
}

} // namespace

#include "interchange/Exports.h"
#include "interchange/InteractiveExport.h"
#include "interchange/InteractiveImport.h"

namespace {

// One exporter goes through a cancelled, two remembered, a filtered and two failing exports in
// turn. The order matters, because each step checks the remembered path that earlier steps left
// behind.
TEST_F(InteractiveCommandsTest, ExportsAskForTheFileAndRememberItExceptTheFilteredOne) {
    dm->Opt().SetCurrentFilerId("100-0001");
    // The contributors export counts from the first day of the current period's cycle.
    dm->Opt().SetCurrentCycle(2018);
    dm->Opt().SetCurrentPeriod(8);
    QList<InteractiveExport::SaveDialog> shown;
    QStringList statuses;
    InteractiveExport exporter(
        *dm,
        [&](const InteractiveExport::SaveDialog& d) {
            shown << d;
            return NextChoice();
        },
        [&](const QString& caption) {
            statuses << caption;
            return std::make_unique<NullProgress>();
        });

    EXPECT_FALSE(exporter.Names()); // cancelled
    EXPECT_EQ(shown.last().title, "Export data");
    EXPECT_EQ(shown.last().fileName, "tesknames.txt");
    EXPECT_EQ(shown.last().filter, "Text files (*.txt)|*.TXT|All Files (*.*)|*.*");
    // A cancelled dialog ends the export before its status window is opened.
    EXPECT_TRUE(statuses.isEmpty());

    choices = {data.File("names.txt")};
    EXPECT_TRUE(exporter.Names());
    EXPECT_EQ(dm->Opt().ExportFile(), data.File("names.txt"));
    EXPECT_EQ(statuses, QStringList{"Exporting Civora Data"});
    EXPECT_EQ(prompter.Texts(), QStringList{"Data exported successfully."});

    choices = {data.File("contributors.txt")};
    EXPECT_TRUE(exporter.Contributors());
    EXPECT_EQ(shown.last().fileName, data.File("names.txt")); // the last file exported
    EXPECT_EQ(dm->Opt().ExportFile(), data.File("contributors.txt"));

    choices = {data.File("filtered.txt")};
    EXPECT_TRUE(exporter.Filtered({.city = "TUCSON"}));
    // The filtered export suggests no name, although a path is remembered by now, and it leaves
    // that path as it was.
    EXPECT_EQ(shown.last().fileName, "");
    EXPECT_EQ(shown.last().defaultSuffix, "txt");
    EXPECT_EQ(dm->Opt().ExportFile(), data.File("contributors.txt"));

    // Unusable criteria are refused before the dialog; a file that cannot be written says so.
    prompter.entries.clear();
    // The list of shown dialogs keeps growing, so an unchanged size is the proof that none was
    // opened.
    const qsizetype dialogs = shown.size();
    EXPECT_FALSE(exporter.Filtered({.maximum = "lots"}));
    EXPECT_EQ(shown.size(), dialogs);
    EXPECT_EQ(prompter.Texts(), QStringList{"Error writing combined data to export file! Maximum "
                                            "is not a number: \"lots\"."});
    prompter.entries.clear();
    choices = {data.File("civdesk.ini/names.txt")};
    EXPECT_FALSE(exporter.Names());
    EXPECT_EQ(prompter.Texts(), QStringList{"Error writing name data to export file!"});
    EXPECT_EQ(prompter.entries[0].kind, Prompter::Kind::Error);
    // Unlike a backup, an export that fails does not store its path.
    EXPECT_EQ(dm->Opt().ExportFile(), data.File("contributors.txt"));
}

// Takes one import object through a missing file, a backup that was not written and a good run,
// then a second object through a faulty file. Both write their log to the same place.
TEST_F(InteractiveCommandsTest, TheImportChecksTheFileOffersTheBackupAndSavesItsLog) {
    dm->Opt().SetCurrentFilerId("100-0001");
    QStringList lines;
    NamesImport::Hooks hooks;
    hooks.log = [&](const QString& l) { lines << l; };
    InteractiveImport import(*dm, hooks);
    int backups = 0;
    bool written = false;
    import.SetBackup([&] {
        ++backups;
    return written;
});

// The missing file is reported before the backup is offered, so this is the one prompt of the run.
EXPECT_FALSE(import.Run(data.File("none.txt")));
EXPECT_EQ(prompter.Texts(), QStringList{"File doesn't exist."});

QFile f(data.File("names.txt"));
ASSERT_TRUE(f.open(QIODevice::WriteOnly));
f.write("TYPE\tNAME\tADDRESS1\tCITY\tSTATE\tZIP\r\nI\tNEW, NAME\t1 RD\tMESA\tAZ\t85201\r\n");
f.close();
const int names = dm->Db().Scalar("SELECT COUNT(*) FROM NAMELIST").toInt();

// A backup asked for and not written: the import does not start.
prompter.entries.clear();
// The user accepts the backup, but the callback returns false, and that is what stops the import.
prompter.answers = {Prompter::Answer::Yes};
EXPECT_FALSE(import.Run(f.fileName()));
EXPECT_EQ(backups, 1);
EXPECT_EQ(prompter.Texts(), QStringList{InteractiveImport::kBackupOffer});
EXPECT_EQ(dm->Db().Scalar("SELECT COUNT(*) FROM NAMELIST").toInt(), names);

// The callback captured this variable by reference, so its next call returns true.
written = true;
prompter.entries.clear();
prompter.answers = {Prompter::Answer::Yes};
EXPECT_TRUE(import.Run(f.fileName()));
EXPECT_EQ(dm->Db().Scalar("SELECT COUNT(*) FROM NAMELIST").toInt(), names + 1);
// The log lands in the data folder's log folder, and the message names it in full.
const QString logPath = dm->LogFolder() + "Import.log";
// QFileInfo compares the files meant and not the spelling of their paths, so different separators
// do no harm.
EXPECT_EQ(QFileInfo(import.LogPath()), QFileInfo(logPath));
EXPECT_EQ(prompter.Texts().last(), "Log saved to file: " + import.LogPath());
QFile saved(logPath);
ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
// Only as many lines as the hook received are compared; whatever follows them in the file, such as
// the empty piece after a last line end, is left out.
EXPECT_EQ(QString::fromUtf8(saved.readAll()).split('\n').mid(0, lines.size()), lines);
EXPECT_TRUE(lines.contains("Added name NEW, NAME"));

// An error: the message line says so, the error is shown and the log is still saved.
QStringList status;
NamesImport::Hooks failing;
failing.message = [&](const QString& m) { status << m; };
InteractiveImport broken(*dm, failing);
ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
// The header has one column and the row two values, so the second value lies beyond the header and
// the import fails.
f.write("TYPE\r\nI\tEXTRA\r\n");
f.close();
// The log of the good run has to go first, or the check for the file at the end would prove
// nothing.
QFile::remove(logPath);
prompter.entries.clear();
EXPECT_FALSE(broken.Run(f.fileName()));
EXPECT_EQ(status.last(), "Import in Error.");
// No backup callback was set on this object, and the error comes first, with no offer ahead of it.
ASSERT_EQ(prompter.entries.size(), 2u);
EXPECT_EQ(prompter.entries[0].kind, Prompter::Kind::Error);
EXPECT_TRUE(QFile::exists(logPath));
} // namespace

} // namespace
