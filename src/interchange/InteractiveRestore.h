#pragma once

#include <QString>
#include <functional>
#include <optional>

class Dm;
class Workspace;

// The Restore command without its windows: the open dialog is a function the window
// supplies; the question, the messages and the status window come from the data module's
// prompter and the workspace.
class InteractiveRestore {
public:
    static inline const QString kQuestion =
        QStringLiteral("Restoring data will delete all data from your current database. Are you "
                       "sure you want to continue?");
    // What the open dialog shows.
    static inline const QString kTitle = QStringLiteral("Restore data file");
    static inline const QString kDefaultFileName = QStringLiteral("tesk2data.qbk");
    static inline const QString kFilter =
        QStringLiteral("Civora Backup (*.qbk)|*.QBK|All Files (*.*)|*.*");

    // Shows the open dialog with the suggested path; nothing when the user cancels.
    using ChoosePath = std::function<std::optional<QString>(const QString& suggested)>;

    InteractiveRestore(Dm& dm, Workspace& workspace, ChoosePath choosePath);

    // Offered once the user has agreed to the restore: the data it replaces is gone for good
    // afterwards. The function runs the interactive backup and tells whether a file was
    // written; when the user asked for one and has none, the restore does not go on.
    static inline const QString kBackupOffer =
        QStringLiteral("We recommend that you backup your data prior to this operation.\rWould "
                       "you like to backup your data now?");
    void SetBackupOffer(std::function<bool()> backup) { m_backup = std::move(backup); }

    // True when the data was replaced. Afterwards the only committee is open, or none when
    // there are several. A restore that failed has changed nothing, so the committee that
    // was open is opened again.
    bool Run();
    // The question asked once the file is chosen: kQuestion, then what the file holds.
    static QString Question(const QString& path);

private:
    Dm& m_dm;
    Workspace& m_workspace;
    ChoosePath m_choosePath;
    std::function<bool()> m_backup;
};
