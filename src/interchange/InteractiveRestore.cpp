/*
 * Replaces the database contents from a chosen backup file, after a confirmation and an optional
 * backup of the present data. The reader does the restore and calls back to close the committee.
 * What follows depends on its result: a failure reopens the former committee, a success opens the
 * sole one and refreshes the views.
 */
#include "interchange/InteractiveRestore.h"

#include "datastore/Dm.h"
#include "interchange/BackupReader.h"
#include "shell/OptData.h"
#include "shell/Prompter.h"
#include "shell/Workspace.h"

InteractiveRestore::InteractiveRestore(Dm& dm, Workspace& workspace, ChoosePath choosePath)
    : m_dm(dm), m_workspace(workspace), m_choosePath(std::move(choosePath)) {}

QString InteractiveRestore::Question(const QString& path) {
    // The file is chosen first so that the question can say what replaces the data.
    const std::optional<BackupReader::Description> d = BackupReader::Describe(path);
    // A file that yields no description still gets the plain question. It is not refused at this
    // point.
    return d ? kQuestion + QStringLiteral("\r\r") + d->Text() : kQuestion;
}

bool InteractiveRestore::Run() {
    QString suggested = m_dm.Opt().BackupFile();
    if (suggested.isEmpty())
        suggested = kDefaultFileName;
    const std::optional<QString> path = m_choosePath(suggested);
    if (!path || path->isEmpty())
        return false;
    if (!m_dm.prompter().ConfirmDestructive(Question(*path)))
        return false;
    // Comes after the confirmation, so a user who declines the restore is not asked about a
    // backup. Answering No here continues the restore.
    if (m_backup &&
        m_dm.prompter().Ask(Prompter::Kind::Information, QString(), kBackupOffer,
                            Prompter::Buttons::YesNo) == Prompter::Answer::Yes &&
        !m_backup()) {
        m_dm.Log(QStringLiteral("No backup was written; the restore did not start."));
        return false;
    }

    // Read before the reader can have the committee closed, so that a failed restore knows which
    // one to reopen.
    const QString wasOpen = m_dm.Opt().CurrentFilerId();
    bool closed = false;
    bool restored = false;
    QString summary;
    {
        // The enclosing block ends the reader and then the status window before any committee is
        // reopened. The summary is copied out because the reader does not outlive the block.
        std::unique_ptr<Progress> status = m_workspace.OpenStatusWindow(BackupReader::kCaption);
        NullProgress nowhere;
        BackupReader reader(
            m_dm.Db(), m_dm.prompter(), status ? *status : static_cast<Progress&>(nowhere),
            [this](const QString& l) { m_dm.Log(l); }, [this] { return m_dm.Now(); });
        // The flag records whether this callback ran. A restore that stops earlier leaves the
        // committee open, and there is nothing to reopen.
        reader.SetBeforeChange([&] {
            m_workspace.CloseCommittee();
            closed = true;
        });
        restored = reader.Restore(*path);
        summary = reader.Summary();
    }
    // Placed before the result is checked, so the path is suggested again after a failure too.
    m_dm.Opt().SetBackupFile(*path);
    if (!restored) {
        if (closed && !wasOpen.isEmpty())
            m_workspace.OpenCommittee(wasOpen);
        return false;
    }

    // Every row now carries the modification time of the file, so the limit scan offered at
    // close must see all of it as changed.
    m_dm.SetRunStart(QDateTime(QDate(1960, 1, 1), QTime(0, 0)));
    const std::optional<QString> only = BackupReader::OnlyCommittee(m_dm.Db());
    if (only)
        m_workspace.OpenCommittee(*only);
    m_workspace.RefreshViews();
    const QString said =
        summary + QStringLiteral(" (") + *path + QLatin1Char(')') +
        (only ? QStringLiteral(" Committee ") + *only + QStringLiteral(" is open.") : QString());
    m_dm.Log(said);
    m_workspace.ShowStatusMessage(said);
    return true;
}
