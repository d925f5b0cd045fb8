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
    try {
        BackupWriter writer(m_dm.Db(), m_progress, [this](const QString& l) { m_dm.Log(l); });
        writer.Write(*path, m_dm.Now());
        m_dm.Log(QStringLiteral("Backup written to ") + *path);
        m_dm.prompter().Information(BackupWriter::kSuccessMessage);
    } catch (const std::exception& e) {
        const QString message = BackupWriter::kErrorPrefix + ErrorMessage(e);
        m_dm.Log(message);
        m_dm.prompter().Error(message);
        outcome = Outcome::Failed;
    }
    m_dm.Opt().SetBackupFile(*path);
    return outcome;
}
