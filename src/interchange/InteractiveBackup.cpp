/*
 * Asks where to save, writes the backup and reports the result through the log and the prompter.
 * The path chosen in the loop is used for the write, the messages and the remembered setting.
 * Failures thrown while writing are caught and become an outcome, so the caller gets a value to
 * act on.
 */
#include "interchange/InteractiveBackup.h"

#include "datastore/Dm.h"
#include "interchange/BackupWriter.h"
#include "shell/Errors.h"
#include "shell/OptData.h"
#include "shell/Prompter.h"

#include <QFileInfo>

InteractiveBackup::InteractiveBackup(Dm& dm, Progress& progress, ChoosePath choosePath)
    : m_dm(dm), m_progress(progress), m_choosePath(std::move(choosePath)) {}

InteractiveBackup::Outcome InteractiveBackup::Run() {
    QString suggested = m_dm.Opt().BackupFile();
    if (suggested.isEmpty())
        suggested = kDefaultFileName;
    std::optional<QString> path;
    // Refusing to overwrite goes round again with the refused path as the suggestion, so the user
    // can edit it. A new file needs no question.
    for (;;) {
        path = m_choosePath(suggested);
        if (!path || path->isEmpty())
            return Outcome::Cancelled;
        if (!QFileInfo::exists(*path) ||
            m_dm.prompter().Confirm(kOverwriteQuestion, Prompter::Kind::Confirmation))
            break;
        suggested = *path;
    }

    Outcome outcome = Outcome::Written;
    QString failure;
    try {
        // Declared ahead of the writer that reports to it, so it is destroyed after the writer.
        std::unique_ptr<Progress> status;
        if (m_openStatus)
            status = m_openStatus(BackupWriter::kCaption);
        BackupWriter writer(m_dm.Db(), status ? *status : m_progress,
                            [this](const QString& l) { m_dm.Log(l); });
        writer.Write(*path, m_dm.Now());
    } catch (const std::exception& e) {
        failure = BackupWriter::kErrorPrefix + ErrorMessage(e);
        outcome = Outcome::Failed;
    }
    if (outcome == Outcome::Written) {
        m_dm.Log(QStringLiteral("Backup written to ") + *path);
        m_dm.prompter().Information(BackupWriter::kSuccessMessage);
    } else {
        m_dm.Log(failure);
        m_dm.prompter().Error(failure);
    }
    // Cancelling has returned above, so it leaves the remembered path alone.
    m_dm.Opt().SetBackupFile(*path);
    return outcome;
}
