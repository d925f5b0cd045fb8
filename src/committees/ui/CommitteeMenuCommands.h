#pragma once

#include "committees/CommitteeCommands.h"
#include "committees/CommitteeHost.h"
#include "committees/CommitteeStore.h"

#include <functional>

class Dm;
class Prompter;
class QDialog;
class Workspace;

// The committee commands of the main window's File menu, with their windows: New, Open,
// Delete, Committee Properties, Correct Filer ID and the two clear commands, plus the Filer
// ID format correction of start-up. What the commands do is CommitteeCommands'; this class
// shows the windows it asks for and passes the main window's part on to the workspace.
class CommitteeMenuCommands : public CommitteeHost {
public:
    CommitteeMenuCommands(Dm& dm, Prompter& prompter, Workspace& workspace);
    ~CommitteeMenuCommands() override;

    // Hands the menu handlers and the start-up correction to the main window.
    void Install();

    void NewOrganizationMenuClick();
    void OpenOrganizationMenuClick();
    void DeleteOrganization1Click();
    void OrganizationInfoMenuClick();
    void ChangeFilerid1Click();
    void ClearAllTransactions1Click();
    void ClearAllNamesTransactions1Click();
    void CorrectFilerIdFormat();

    // The interactive backup offered before the clear commands. Unset, the main window's
    // backup hook runs.
    void SetBackup(std::function<bool()> backup) { m_backup = std::move(backup); }
    // Shows a modal window and returns its result; tests answer the windows here.
    using DialogRunner = std::function<int(QDialog&)>;
    void SetDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

    CommitteeStore& Store() { return m_store; }

    // CommitteeHost
    bool HasDocumentWindows() override;
    void CloseAllWindows() override;
    void SaveWindowLayout() override;
    void RestoreWindowLayout() override;
    void SelectCommittee(const QString& filerId) override;
    void CloseCommittee() override;
    void RefreshTitle() override;
    void RefreshViews() override;
    bool Backup() override;
    void Log(const QString& message) override;
    void ShowOutcome(const QString& text) override;
    std::optional<QString> NewCommitteeProperties() override;
    std::optional<QString> ChooseCommittee() override;
    std::optional<QString> AskNewFilerId() override;

private:
    // The store follows the committee the main window has open.
    void Sync();

    Dm& m_dm;
    Prompter& m_prompter;
    Workspace& m_workspace;
    CommitteeStore m_store;
    CommitteeCommands m_commands;
    std::function<bool()> m_backup;
    DialogRunner m_runDialog;
    QString m_lastEntry;
};
