/*
 * Appends stamped lines to a log file and deletes log files that have grown too old. Write() picks
 * the file from the clock, creates the folder if needed, and reports failures through a callback
 * instead of raising. An optional thread wakes about once a second and calls PurgeTick(), which
 * acts when the date has moved on. m_writeLock guards a single write, m_purgeLock a purge and its
 * day, and m_threadLock the stop flag. A purge logs through Write(), so the purge lock is taken
 * before the write lock.
 */
#include "shell/LogFile.h"

#include "shell/Platform.h"
#include "shell/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <algorithm>
#include <chrono>
#include <exception>

namespace {
const QString kLineEnd = QStringLiteral("\r\n");
}

LogFile::LogFile(std::function<QDateTime()> clock, bool startPurgeThread)
    : m_clock(std::move(clock)) {
    // The starting day counts as done, so the first automatic purge waits for the next change of
    // date.
    m_lastPurgeDay = Now().date();
    if (startPurgeThread)
        m_thread = std::thread(&LogFile::RunPurgeThread, this);
}

LogFile::~LogFile() {
    {
        // Setting the flag under the lock keeps the thread from missing it between its check and
        // its wait. The join below then lets a running purge finish before the members are
        // destroyed.
        std::lock_guard<std::mutex> lock(m_threadLock);
        m_terminated = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

QDateTime LogFile::Now() const {
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

void LogFile::SetPath(const QString& value) {
    m_path = value;
    if (!m_path.isEmpty() && !m_path.endsWith(QLatin1Char('/')))
        m_path += QLatin1Char('/');
}

void LogFile::SetExtension(const QString& value) {
    m_extension = value.isEmpty() ? QStringLiteral("TXT") : value;
}

QString LogFile::Folder() const {
    return m_autoPath ? Platform::ProgramFolder() + QStringLiteral("LOG/") : m_path;
}

// With a fixed name, an absolute path ignores the folder and a relative one is placed in it.
// Otherwise the day is part of the name, so a new file begins when the date changes.
QString LogFile::FilePathFor(const QDate& date) const {
    if (!m_autoFileName)
        return QDir::isAbsolutePath(m_fileName) ? m_fileName : Folder() + m_fileName;
    return Folder() + m_prefix + date.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('.') +
           m_extension;
}

QString LogFile::CurrentFilePath() const {
    return FilePathFor(Now().date());
}

QString LogFile::FormatLine(const QDateTime& at, const QString& message) const {
    QString line;
    if (m_addDate)
        line += at.toString(QStringLiteral("yyyyMMdd "));
    if (m_addTime)
        line +=
            at.toString(m_addMSecs ? QStringLiteral("hh:mm:ss.zzz ") : QStringLiteral("hh:mm:ss "));
    return line + m_header + message;
}

void LogFile::Write(const QString& message) {
    QString error;
    {
        QMutexLocker lock(&m_writeLock);
        try {
            // One reading of the clock for both the file and the stamp, so a line written at
            // midnight never lands in the previous day's file with the next day's time.
            const QDateTime now = Now();
            const QString path = FilePathFor(now.date());
            QFile file(path);
            // Must be asked before opening, because opening creates the file; the answer decides
            // whether the first entry is written.
            const bool isNew = !file.exists();
            if (isNew) {
                const QString folder = QFileInfo(path).path();
                if (!folder.isEmpty() && !QDir(folder).exists() &&
                    !PrivateFiles::MakeFolder(folder))
                    error = QStringLiteral("Cannot create log folder ") + folder;
            }
            if (error.isEmpty()) {
                // The log names contributors and amounts: only its owner reads it.
                if (!PrivateFiles::Open(file, QIODevice::WriteOnly | QIODevice::Append)) {
                    error = QStringLiteral("Cannot open log file ") + path + QStringLiteral(": ") +
                            file.errorString();
                } else {
                    QByteArray data;
                    if (isNew)
                        data = QByteArray(FirstEntry) + kLineEnd.toLatin1();
                    const QString line = FormatLine(now, message);
                    data += (line + kLineEnd).toUtf8();
                    // The flush brings a failure of the buffered write to light here, while it can
                    // still be reported.
                    const bool written = file.write(data) == data.size() && file.flush();
                    if (!written)
                        error = QStringLiteral("Cannot write log file ") + path +
                                QStringLiteral(": ") + file.errorString();
                    file.close();
                    // The listener runs with m_writeLock held and gets the line without its line
                    // end, only after a successful write.
                    if (written && OnLogEvent)
                        OnLogEvent(line);
                }
            }
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        } catch (...) {
            error = QStringLiteral("Unknown error while writing the log");
        }
    }
    // Reported after the lock is released, so a slow handler does not hold up other writers.
    if (!error.isEmpty())
        ReportError(error);
}

void LogFile::ReportError(const QString& message) {
    if (!OnWriteError)
        return;
    try {
        OnWriteError(*this, message);
    } catch (...) {
        // Logging never raises, not even through its own error handler.
    }
}

// Runs on the purge thread, where an escaping exception would end the program; hence the
// catch-all.
void LogFile::PurgeTick() {
    try {
        const QDate today = Now().date();
        std::lock_guard<std::mutex> lock(m_purgeLock);
        // A clock set back does not trigger a purge; the next one comes when the date passes the
        // remembered day.
        if (!(today > m_lastPurgeDay))
            return;
        // The purge day moves on even when purging is off, so turning it on later does not
        // purge in the middle of a day.
        if (m_autoPurge)
            Purge(today);
        m_lastPurgeDay = today;
    } catch (...) {
    }
}

// Purges whatever m_autoPurge says, and marks today as done so the thread does not repeat it.
void LogFile::PurgeNow() {
    try {
        const QDate today = Now().date();
        std::lock_guard<std::mutex> lock(m_purgeLock);
        Purge(today);
        m_lastPurgeDay = today;
    } catch (...) {
    }
}

void LogFile::Purge(const QDate& today) {
    const QString folder = Folder();
    // An empty folder means the log files have relative names, which lie in the current directory.
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList candidates =
        dir.entryList({m_prefix + QStringLiteral("*.") + m_extension}, QDir::Files);
    QStringList old;
    for (const QString& name : candidates) {
        const QDate written = QFileInfo(dir.filePath(name)).lastModified().date();
        // Age is counted from the last write, not from the name. With m_purgeDays at 30, a file
        // last written 30 days ago stays and one of 31 days goes.
        if (written.isValid() && written.daysTo(today) > m_purgeDays)
            old << name;
    }
    std::sort(old.begin(), old.end());
    for (const QString& name : old) {
        Write(QStringLiteral("Purging file: ") + folder + name);
        // A file that cannot be deleted now is tried again at the next date change.
        QFile::remove(dir.filePath(name));
    }
}

void LogFile::RunPurgeThread() {
    std::unique_lock<std::mutex> lock(m_threadLock);
    while (!m_terminated) {
        // Waiting releases the lock. The predicate ends the wait at once on shutdown and ignores
        // spurious wake-ups.
        m_wake.wait_for(lock, std::chrono::milliseconds(1000), [this] { return m_terminated; });
        if (m_terminated)
            break;
        // The lock is dropped during the purge so that the destructor can set the stop flag
        // meanwhile.
        lock.unlock();
        PurgeTick();
        lock.lock();
    }
}
