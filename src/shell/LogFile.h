#pragma once

#include <QDate>
#include <QDateTime>
#include <QRecursiveMutex>
#include <QString>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// The daily diagnostic log: one plain-text file per calendar day, opened and closed for every
// line so other programs of the same user can read it at any time; its files and folder are
// created owner-only. A background thread deletes old files once
// the calendar date changes while the program runs.
//
// Writing never raises: failures go to OnWriteError when it is set and are dropped otherwise.
// Properties are meant to be set before logging starts; the purge thread reads them too.
class LogFile {
public:
    // clock: the time source for file names, time stamps and the purge (empty: system clock).
    explicit LogFile(std::function<QDateTime()> clock = {}, bool startPurgeThread = true);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    void Write(const QString& message);

    // One step of the purge thread: purges when the date has changed since the last purge.
    // The thread calls it every second; tests call it after moving the clock.
    void PurgeTick();
    // Deletes the old files now, whatever the date of the last purge.
    void PurgeNow();

    // The file the next line goes to.
    QString CurrentFilePath() const;
    // The folder of the log files, with a trailing '/' (empty: the current folder).
    QString Folder() const;

    QString Prefix() const { return m_prefix; }
    void SetPrefix(const QString& value) { m_prefix = value; }
    bool AutoFileName() const { return m_autoFileName; }
    void SetAutoFileName(bool value) { m_autoFileName = value; }
    // Used when AutoFileName is off: an absolute path as it stands, otherwise inside Folder().
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& value) { m_fileName = value; }
    // On: the files go to the program's folder + "LOG/"; off: to Path().
    bool AutoPath() const { return m_autoPath; }
    void SetAutoPath(bool value) { m_autoPath = value; }
    QString Path() const { return m_path; }
    void SetPath(const QString& value);
    QString Extension() const { return m_extension; }
    void SetExtension(const QString& value);
    bool AddDate() const { return m_addDate; }
    void SetAddDate(bool value) { m_addDate = value; }
    bool AddTime() const { return m_addTime; }
    void SetAddTime(bool value) { m_addTime = value; }
    bool AddMSecs() const { return m_addMSecs; }
    void SetAddMSecs(bool value) { m_addMSecs = value; }
    QString Header() const { return m_header; }
    void SetHeader(const QString& value) { m_header = value; }
    bool AutoPurge() const { return m_autoPurge; }
    void SetAutoPurge(bool value) { m_autoPurge = value; }
    int PurgeDays() const { return m_purgeDays; }
    void SetPurgeDays(int value) { m_purgeDays = value; }

    std::function<void(const QString& line)> OnLogEvent;
    std::function<void(LogFile&, const QString& message)> OnWriteError;

    static constexpr const char* FirstEntry = ">>First Entry.<<";

private:
    QDateTime Now() const;
    QString FilePathFor(const QDate& date) const;
    QString FormatLine(const QDateTime& at, const QString& message) const;
    void Purge(const QDate& today);
    void RunPurgeThread();
    void ReportError(const QString& message);

    std::function<QDateTime()> m_clock;

    QString m_prefix;
    bool m_autoFileName = true;
    QString m_fileName;
    bool m_autoPath = false;
    QString m_path;
    QString m_extension = QStringLiteral("TXT");
    bool m_addDate = false;
    bool m_addTime = true;
    bool m_addMSecs = false;
    QString m_header;
    bool m_autoPurge = true;
    int m_purgeDays = 61;

    // Recursive, so an OnLogEvent handler may log without locking itself out.
    QRecursiveMutex m_writeLock;

    QDate m_lastPurgeDay;
    std::mutex m_purgeLock; // guards m_lastPurgeDay and the purge itself
    std::mutex m_threadLock;
    std::condition_variable m_wake;
    bool m_terminated = false;
    std::thread m_thread;
};
