/*
 * Checks LogFile through the files it leaves on disk and through its callbacks, OnLogEvent and
 * OnWriteError. In the fixture the log takes its time from now, so moving that member changes the
 * time stamps, the day's file name and the age of old files. No purge thread runs there; a test
 * calls PurgeTick itself after laying out old files with MakeOld. The last test uses the system
 * clock and real threads instead.
 */
#include "shell/LogFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

namespace {

// A log set up as the data module sets it up, on a clock the test moves by hand.
class LogFileTest : public ::testing::Test {
protected:
    // The clock reads now afresh at each call, so a test can change it between writes. The false
    // leaves out the purge thread, which would otherwise read now while the test moves it.
    LogFileTest() : log([this] { return now; }, false) {
        log.SetPrefix("tesk");
        log.SetExtension("LOG");
        log.SetAddMSecs(true);
        log.SetPurgeDays(30);
        log.SetPath(Folder().chopped(1)); // the trailing '/' is added by SetPath
    }

    QString Folder() const { return dir.path() + "/log/"; }
    QByteArray Read(const QString& name) const {
        QFile f(Folder() + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // The age counts from now as it stands at the call, so move the date first. The folder must
    // exist already, which the log's first Write sees to.
    void MakeOld(const QString& name, int daysBeforeToday) const {
        QFile f(Folder() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old\r\n");
        f.flush(); // or the close would stamp the file with the real time again
        const QDateTime at(now.date().addDays(-daysBeforeToday), QTime(12, 0));
        ASSERT_TRUE(f.setFileTime(at, QFileDevice::FileModificationTime));
    }

    QTemporaryDir dir;
    // Declared ahead of log, whose clock reads it: members are built in this order and destroyed
    // in reverse.
    QDateTime now{QDate(2024, 1, 31), QTime(14, 3, 27, 518)};
    LogFile log;
};

} // namespace

TEST_F(LogFileTest, NewFileStartsWithFirstEntryAndLinesEndInCrLf) {
    QStringList events;
    log.OnLogEvent = [&](const QString& line) { events << line; };
    ASSERT_FALSE(QDir(Folder()).exists());
    log.Write("AppPath=/data/");
    now = now.addMSecs(1);
    log.Write("IniFile=/data/civdesk.ini");
    EXPECT_EQ(log.Path(), Folder());
    EXPECT_EQ(log.CurrentFilePath(), Folder() + "tesk20240131.LOG");
    // The >>First Entry.<< line carries no time stamp and is not passed to OnLogEvent, whose lines
    // also lack the CRLF.
    EXPECT_EQ(Read("tesk20240131.LOG"), ">>First Entry.<<\r\n"
                                        "14:03:27.518 AppPath=/data/\r\n"
                                        "14:03:27.519 IniFile=/data/civdesk.ini\r\n");
    EXPECT_EQ(events, QStringList({"14:03:27.518 AppPath=/data/",
                                   "14:03:27.519 IniFile=/data/civdesk.ini"}));
}

// Milliseconds belong to the time: with addTime false, addMSecs true adds nothing. The header goes
// in front of the message as it stands, so its closing space is part of the text set.
TEST_F(LogFileTest, LineFormatFollowsTheDateTimeAndHeaderProperties) {
    struct Case {
        bool addDate, addTime, addMSecs;
        const char* header;
        const char* line;
    } cases[] = {
        {false, true, true, "", "14:03:27.518 msg"},      {false, true, false, "", "14:03:27 msg"},
        {true, true, false, "", "20240131 14:03:27 msg"}, {true, false, true, "", "20240131 msg"},
        {false, false, true, "[upd] ", "[upd] msg"},
    };
    for (const auto& c : cases) {
        QString written;
        // Set again each round because the handler refers to this round's written.
        log.OnLogEvent = [&](const QString& line) { written = line; };
        log.SetAddDate(c.addDate);
        log.SetAddTime(c.addTime);
        log.SetAddMSecs(c.addMSecs);
        log.SetHeader(c.header);
        log.Write("msg");
        EXPECT_EQ(written, c.line);
        EXPECT_TRUE(Read("tesk20240131.LOG").endsWith(QByteArray(c.line) + "\r\n")) << c.line;
    }
}

TEST(LogFileDefaults, EmptyExtensionGivesTxtAndTheComponentDefaultsApply) {
    QTemporaryDir dir;
    LogFile log([] { return QDateTime(QDate(2024, 2, 29), QTime(8, 5, 9, 7)); }, false);
    log.SetPath(dir.path());
    log.SetExtension("");
    EXPECT_EQ(log.Extension(), "TXT");
    EXPECT_EQ(log.PurgeDays(), 61);
    log.Write("x");
    QFile f(dir.path() + "/20240229.TXT");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // By default the line has the time without date or milliseconds, so the clock's 7 ms do not
    // show, and the file name has no prefix.
    EXPECT_EQ(f.readAll(), ">>First Entry.<<\r\n08:05:09 x\r\n");
}

TEST_F(LogFileTest, ALineAfterMidnightStartsTheNextDaysFile) {
    now = QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59, 999));
    log.Write("before");
    now = QDateTime(QDate(2024, 2, 1), QTime(0, 0, 0, 0));
    log.Write("after");
    EXPECT_EQ(Read("tesk20240131.LOG"), ">>First Entry.<<\r\n23:59:59.999 before\r\n");
    EXPECT_EQ(Read("tesk20240201.LOG"), ">>First Entry.<<\r\n00:00:00.000 after\r\n");
}

TEST_F(LogFileTest, PurgeAtTheDateChangeDeletesFilesOlderThanPurgeDays) {
    log.Write("started");
    now = now.addDays(1); // the date changes while the program runs
    // Age comes from the modification time, not from the date in the name: tesk20231202.LOG is 61
    // days old by its name but stays, because its time lies 30 days back. The limit itself is
    // still kept: 31 days goes, 30 stays.
    MakeOld("tesk20231201.LOG", 31);
    MakeOld("tesk20231202.LOG", 30);
    MakeOld("tesk20231101.LOG", 62);
    MakeOld("tesk20231102.TXT", 62);      // other extension
    MakeOld("civupdate20231101.LOG", 62); // other prefix

    log.PurgeTick();

    const QStringList left = QDir(Folder()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(left, QStringList({"civupdate20231101.LOG", "tesk20231102.TXT", "tesk20231202.LOG",
                                 "tesk20240131.LOG", "tesk20240201.LOG"}));
    // The purge logs what it deletes, in name order, and so opens the new day's file itself; that
    // is why tesk20240201.LOG stands in the list above.
    const QByteArray expected = ">>First Entry.<<\r\n"
                                "14:03:27.518 Purging file: " +
                                Folder().toUtf8() +
                                "tesk20231101.LOG\r\n"
                                "14:03:27.518 Purging file: " +
                                Folder().toUtf8() + "tesk20231201.LOG\r\n";
    EXPECT_EQ(Read("tesk20240201.LOG"), expected);

    // Once a day: a file that turns old later that day waits for the next date change.
    MakeOld("tesk20231130.LOG", 33);
    log.PurgeTick();
    EXPECT_TRUE(QFile::exists(Folder() + "tesk20231130.LOG"));
    now = now.addDays(1);
    log.PurgeTick();
    EXPECT_FALSE(QFile::exists(Folder() + "tesk20231130.LOG"));
}

TEST_F(LogFileTest, NoPurgeWithoutADateChangeOrWithAutoPurgeOff) {
    log.Write("started");
    MakeOld("tesk20231101.LOG", 90);
    log.PurgeTick(); // same day as the start
    EXPECT_TRUE(QFile::exists(Folder() + "tesk20231101.LOG"));

    log.SetAutoPurge(false);
    now = now.addDays(1);
    log.PurgeTick();
    EXPECT_TRUE(QFile::exists(Folder() + "tesk20231101.LOG"));
}

TEST_F(LogFileTest, WriteErrorsGoToOnWriteErrorAndNeverRaise) {
    QFile blocker(dir.path() + "/blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    log.SetPath(dir.path() + "/blocker/log"); // a folder inside a plain file
    EXPECT_NO_THROW(log.Write("lost"));       // nobody listening: dropped

    QStringList errors;
    log.OnWriteError = [&](LogFile& source, const QString& message) {
        EXPECT_EQ(&source, &log);
        errors << message;
    };
    EXPECT_NO_THROW(log.Write("lost"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("blocker")) << errors[0].toStdString();

    // A failing listener is an error of the write as well, and a failing error handler is
    // swallowed.
    log.SetPath(Folder());
    // The line reaches the file although the listener throws, and the exception's what() arrives
    // as the error message.
    log.OnLogEvent = [](const QString&) { throw std::runtime_error("listener broke"); };
    EXPECT_NO_THROW(log.Write("kept"));
    EXPECT_EQ(errors.last(), "listener broke");
    EXPECT_TRUE(Read("tesk20240131.LOG").endsWith("14:03:27.518 kept\r\n"));
    // The listener set above still throws, so both handlers fail on this write, and neither
    // exception may get out.
    log.OnWriteError = [](LogFile&, const QString&) { throw std::runtime_error("again"); };
    EXPECT_NO_THROW(log.Write("kept too"));
}

TEST(LogFileThreads, ConcurrentWritersNeverInterleaveLines) {
    QTemporaryDir dir;
    {
        // The block ends the log's life before the files are read. Both writers are joined inside
        // it because they use log by reference.
        LogFile log; // with its purge thread, on the system clock
        log.SetPath(dir.path());
        log.SetPrefix("t");
        auto writer = [&](char tag) {
            for (int i = 0; i < 200; ++i)
                log.Write(QString(60, QLatin1Char(tag)));
        };
        std::thread a(writer, 'a');
        std::thread b(writer, 'b');
        a.join();
        b.join();
    } // the destructor stops the purge thread
    QStringList lines;
    // A run across midnight spreads the lines over two files, so the whole folder is read.
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
        QFile f(dir.path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        lines += QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    }
    lines.removeAll(">>First Entry.<<");
    ASSERT_EQ(lines.size(), 400);
    for (const QString& line : lines) {
        // Holds for the default format: eight characters of time and a space, no date and no
        // milliseconds.
        const QString message = line.mid(9); // after "hh:mm:ss "
        ASSERT_TRUE(message == QString(60, 'a') || message == QString(60, 'b'))
            << line.toStdString();
    }
}
