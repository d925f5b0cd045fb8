/*
 * Checks the folders and the program start that Platform offers, and the lock that lets one holder
 * at a time use a data folder. The start tests make small files and scripts in a temporary folder,
 * and a FakePrompter records the error message a user would see. The lock tests look at the lock
 * file itself: its access bits, its removal on release and its takeover after a crash.
 */
#include "shell/Platform.h"
#include "shell/AppLock.h"
#include "support/FakePrompter.h"
#include "support/FileModes.h"
#include "support/TempDataDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(Platform, FoldersEndInASlash) {
    {
        TempDataDir data;
        EXPECT_EQ(Platform::DataFolder(), data.Path());
    }
    // With CIVORA_DATA_DIR set from outside, DataFolder need not give the normal folder, so this
    // check is left out.
    if (!qEnvironmentVariableIsSet("CIVORA_DATA_DIR")) {
        EXPECT_TRUE(Platform::DataFolder().endsWith("/Dravik/Tesk2017/"));
    }
    EXPECT_EQ(Platform::ProgramFolder(), QCoreApplication::applicationDirPath() + "/");
    // This is the name of the test program itself, so renaming that program means changing this
    // text.
    EXPECT_EQ(Platform::ExecutableName(), "shell_tests");
}

TEST(Platform, TheTemporaryFolderIsTheUsersOwn) {
    // The value alone is not enough to restore the variable: an unset one also reads as empty, and
    // writing that back would leave it set.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    // The effective user ID keeps users of a shared temporary folder apart: user 1000 under /tmp
    // gets /tmp/tesk-1000/.
    const QString ofThisUser = QDir::tempPath() + "/tesk-" + QString::number(::geteuid()) + "/";
    struct Case {
        const char* runtime; // nullptr: unset
        QString folder;
    } cases[] = {
        {"/run/user/1000", "/run/user/1000/tesk/"},
        {"/run/user/1000/", "/run/user/1000/tesk/"},
        {nullptr, ofThisUser},
        {"", ofThisUser},
        // A relative runtime folder is ignored, as the desktop standards ask.
        {"run/user", ofThisUser},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runtime ? c.runtime : "(unset)");
        if (c.runtime)
            qputenv("XDG_RUNTIME_DIR", c.runtime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
        EXPECT_EQ(Platform::TempFolder(), c.folder);
    }
    if (wasSet)
        qputenv("XDG_RUNTIME_DIR", saved);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

TEST(Platform, RunProgramReportsWhyAProgramDidNotStart) {
    QTemporaryDir dir;
    auto make = [&](const char* name, const QByteArray& content, bool executable) {
        QFile f(dir.filePath(name));
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a lambda that returns the path.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return f.fileName();
    };
    // A missing file in an existing folder is told apart from a missing folder. Things that exist
    // but cannot be started, here a script without the execute bit, garbage bytes and a folder,
    // share the reason "bad format".
    struct Case {
        QString path;
        const char* reason;
    } cases[] = {
        {dir.filePath("civupdate"), "file not found"},
        {dir.filePath("missing/civupdate"), "path not found"},
        {make("notexec", "#!/bin/sh\n", false), "bad format"},
        {make("garbage", QByteArray(64, '\x01'), true), "bad format"},
        {dir.path(), "bad format"},
    };
    for (const auto& c : cases) {
        FakePrompter prompter;
        EXPECT_FALSE(Platform::RunProgram(c.path, prompter));
        // ASSERT stops here when no message came, since entries[0] below would then read past the
        // end.
        ASSERT_EQ(prompter.entries.size(), 1u);
        EXPECT_EQ(prompter.entries[0].kind, Prompter::Kind::Error);
        EXPECT_EQ(prompter.entries[0].caption, "Error");
        EXPECT_EQ(prompter.entries[0].text, "Could not run " + c.path + " : \r\r" + c.reason);
    }
}

TEST(Platform, RunProgramPassesItsOwnPathToTheProgram) {
    QTemporaryDir dir;
    const QString script = dir.filePath("civupdate");
    const QString out = dir.filePath("args.txt");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The script writes to a .tmp file and renames it, so the wait below cannot find args.txt half
    // written. It records the argument count and the first argument, hence the "1|" in front of
    // the path.
    f.write("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" + out.toUtf8() + ".tmp\" && mv \"" +
            out.toUtf8() + ".tmp\" \"" + out.toUtf8() + "\"\n");
    // Closing flushes the text and ends the write access; Linux refuses to run a file that is
    // still open for writing.
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);

    FakePrompter prompter;
    ASSERT_TRUE(Platform::RunProgram(script, prompter));
    EXPECT_TRUE(prompter.entries.empty());
    // The program runs detached: wait for its answer (no time is asserted).
    for (int i = 0; i < 500 && !QFile::exists(out); ++i)
        QThread::msleep(20);
    // The wait lasts at most 500 times 20 ms, about 10 seconds; if the script has not answered by
    // then, opening the file fails and the test stops.
    QFile result(out);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(result.readAll()), "1|" + QCoreApplication::applicationFilePath());
}

TEST(AppLock, OneHolderPerDataFolder) {
    TempDataDir data;
    EXPECT_FALSE(AppLock::IsHeld(data.Path()));
    {
        // A umask of 0 takes no bits away, so the 0600 below must come from AppLock itself.
        const ScopedUmask permissive(0);
        AppLock first;
        ASSERT_TRUE(first.Acquire(data.Path()));
        EXPECT_EQ(ModeOf(data.File("TESKAZ.lock")) & 07777, 0600u);
        EXPECT_TRUE(AppLock::IsHeld(data.Path()));
        AppLock second;
        // Both objects live in one process, so the lock also holds between two AppLock objects of
        // the same program.
        EXPECT_FALSE(second.Acquire(data.Path()));
        EXPECT_FALSE(second.IsAcquired());
        // Another folder is another installation.
        QTemporaryDir other;
        EXPECT_FALSE(AppLock::IsHeld(other.path()));
    }
    // The end of the block destroyed first, which must release the lock and remove its file.
    EXPECT_FALSE(AppLock::IsHeld(data.Path()));
    EXPECT_FALSE(QFile::exists(data.File("TESKAZ.lock")));
    AppLock again;
    EXPECT_TRUE(again.Acquire(data.Path()));
}

TEST(AppLock, ALockLeftByACrashedProgramIsTakenOver) {
    TempDataDir data;
    QProcess gone;
    gone.start("/bin/sleep", {"0.1"});
    ASSERT_TRUE(gone.waitForStarted());
    // Taken while the process runs, because QProcess reports 0 once it has ended.
    const qint64 pid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    // A lock file as a program of this machine writes it, but naming a process that is gone.
    QByteArray content;
    {
        // A real lock supplies the file's content. Its block must end before the stale file is
        // written, since the release deletes the file.
        AppLock crashed;
        ASSERT_TRUE(crashed.Acquire(data.Path()));
        QFile f(data.File("TESKAZ.lock"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        content = f.readAll();
    }
    QFile stale(data.File("TESKAZ.lock"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // The copy starts at the first line break, so only the process ID in front of it is exchanged.
    stale.write(QByteArray::number(pid) + content.mid(content.indexOf('\n')));
    stale.close();
    EXPECT_FALSE(AppLock::IsHeld(data.Path()));
    AppLock lock;
    EXPECT_TRUE(lock.Acquire(data.Path()));
}
