#pragma once

#include "interchange/NamesImport.h"

#include <QString>
#include <QStringList>
#include <functional>

class Dm;

// The Import button of the import window without the window: the checks and the backup
// offer before the import, its messages, and the log saved afterwards. The window (or
// civctl) supplies the question window, the message line, the progress bar and the cancel
// request through the hooks; the log lines pass through to its list.
class InteractiveImport {
public:
    static inline const QString kFileMissing = QStringLiteral("File doesn't exist.");
    static inline const QString kBackupOffer =
        QStringLiteral("Before importing data we recomend that you backup your data.  Would you "
                       "like to backup your data now?");
    static inline const QString kLogFileName = QStringLiteral("Import.log");
    // Followed by the log file's full path.
    static inline const QString kLogSaved = QStringLiteral("Log saved to file: ");

    InteractiveImport(Dm& dm, NamesImport::Hooks hooks);

    // The interactive backup, offered before importing; true when a file was written. When
    // the user asks for a backup and has none, the import does not start. Unset: no offer.
    void SetBackup(std::function<bool()> backup) { m_backup = std::move(backup); }

    // True when the import ran to its end (also when the user cancelled it on the way).
    bool Run(const QString& path);

    const QStringList& LogLines() const { return m_lines; }
    // Where the log of the last run was saved; empty before the first.
    QString LogPath() const { return m_logPath; }
    const NamesImport::Counters& Count() const { return m_count; }

private:
    void SaveLog();

    Dm& m_dm;
    NamesImport::Hooks m_hooks;
    std::function<bool()> m_backup;
    QStringList m_lines;
    QString m_logPath;
    NamesImport::Counters m_count;
};
