#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

class Database;
class Progress;

// Writes every committee, name and transaction of the database into one backup file.
class BackupWriter {
public:
    // Caption of the status window while a backup is written.
    static inline const QString kCaption = QStringLiteral("Backing up Civora Data");
    static inline const QString kSuccessMessage =
        QStringLiteral("Data backed up successfully. This file is for your security and is "
                       "not intended to be used for electronic filing.");
    // Followed by the error text.
    static inline const QString kErrorPrefix =
        QStringLiteral("Error writing backup file. Disk may be full.\r");

    using LogFunction = std::function<void(const QString&)>;
    BackupWriter(Database& db, Progress& progress, LogFunction log = {});

    // Writes the file; `now` is the time of writing in its header. The file is written
    // beside the target under another name and takes the target's place only once it is
    // complete, so an earlier backup of the same name survives a failed one. On any failure
    // nothing of the new file stays behind and CivError says why. The new file is readable
    // by its owner only: it holds every contributor's name and address.
    void Write(const QString& path, const QDateTime& now);

    // Row counts of the last successful Write, in section order.
    qint64 RowsWritten(int section) const { return m_rows[section]; }

private:
    void WriteTo(class QFile& file, const QDateTime& now);

    Database& m_db;
    Progress& m_progress;
    LogFunction m_log;
    qint64 m_rows[3] = {0, 0, 0};
};
