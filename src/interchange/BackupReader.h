#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Database;
class Progress;
class Prompter;

// Replaces every committee, name and transaction of the database with those of a backup
// file. All or nothing: the file's header is checked before the database is touched, and
// the emptying of the tables, every row and the repairs after them run in one database
// transaction that reads the file as it goes. Whatever fails, the database keeps exactly
// what it held, and the message says so.
class BackupReader {
public:
    // Caption and text of the status window while a backup is read.
    static inline const QString kCaption = QStringLiteral("Restoring data");
    static inline const QString kProgressText = QStringLiteral("File Processing Progress");
    // Ends every failure message once the tables were being replaced.
    static inline const QString kNothingChanged =
        QStringLiteral("Nothing was changed: the database holds what it held before.");

    using LogFunction = std::function<void(const QString&)>;
    using Clock = std::function<QDateTime()>;
    BackupReader(Database& db, Prompter& prompter, Progress& progress, LogFunction log = {},
                 Clock now = {});

    // What a backup file holds, read without touching the database, for the question before
    // a restore: its committees ("NAME (Filer ID 100-0001)") and when it was written.
    // Nothing when the file cannot be read or is no backup.
    struct Description {
        QStringList committees;
        QDateTime written; // invalid when the header has no readable date
        // "the backup of 03/15/2023 10:20 with FRIENDS OF PARKS (Filer ID 100-0001)".
        QString Text() const;
    };
    static std::optional<Description> Describe(const QString& path);

    // Every failure is shown through the prompter and logged; false then.
    bool Restore(const QString& path);

    // After a successful Restore: "Restored 2 committees, 4 names and 5 transactions."
    QString Summary() const;
    // The committee to open after a restore: the only one the database now holds.
    static std::optional<QString> OnlyCommittee(Database& db);

    // Runs once the header has passed, just before the tables are emptied: the program
    // closes the open committee there.
    void SetBeforeChange(std::function<void()> beforeChange) {
        m_beforeChange = std::move(beforeChange);
    }

    // Rows stored by the last successful Restore, in section order (ORGS, NAMELIST,
    // TRANSACT).
    qint64 RowsRead(int section) const { return m_rows[section]; }

private:
    void Show(const QString& message);
    QDateTime Now() const;

    Database& m_db;
    Prompter& m_prompter;
    Progress& m_progress;
    LogFunction m_log;
    Clock m_now;
    std::function<void()> m_beforeChange;
    qint64 m_rows[3] = {0, 0, 0};
};
