/*
 * Menu clicks come in here and leave in two directions. Each handler first calls Sync, so that the
 * store holds the committee the application has open, and then starts its command or opens the
 * properties form. CommitteeCommands is given this object as its host, so its questions and window
 * work come back through the overrides, which show a modal form or forward to Workspace and Dm.
 * The forms all run through m_runDialog, so replacing that one function changes how they are
 * answered.
 */
#include "committees/ui/CommitteeMenuCommands.h"

#include "committees/ui/CommitteeFilerIdForm.h"
#include "committees/ui/CommitteePropertiesForm.h"
#include "committees/ui/CommitteeSelectForm.h"
#include "datastore/Dm.h"
#include "shell/OptData.h"
#include "shell/Workspace.h"
#include "widgets/WaitCursor.h"

#include <QDialog>

// m_store is declared before m_commands and so is built first, which m_commands needs because it
// is handed the store. It is also handed *this while m_backup, m_runDialog and m_lastEntry are not
// built yet, so its constructor must not call back into the host.
CommitteeMenuCommands::CommitteeMenuCommands(Dm& dm, Prompter& prompter, Workspace& workspace)
    : m_dm(dm), m_prompter(prompter), m_workspace(workspace),
      m_store(dm.Db(), [&dm] { return dm.Now(); }), m_commands(m_store, prompter, *this),
      m_runDialog([](QDialog& dialog) { return dialog.exec(); }) {}

CommitteeMenuCommands::~CommitteeMenuCommands() = default;

void CommitteeMenuCommands::Install() {
    const std::pair<const char*, void (CommitteeMenuCommands::*)()> items[] = {
        {"NewOrganizationMenu", &CommitteeMenuCommands::NewOrganizationMenuClick},
        {"OpenOrganizationMenu", &CommitteeMenuCommands::OpenOrganizationMenuClick},
        {"DeleteOrganization1", &CommitteeMenuCommands::DeleteOrganization1Click},
        {"OrganizationInfoMenu", &CommitteeMenuCommands::OrganizationInfoMenuClick},
        {"ChangeFilerid1", &CommitteeMenuCommands::ChangeFilerid1Click},
        {"ClearAllTransactions1", &CommitteeMenuCommands::ClearAllTransactions1Click},
        {"ClearAllNamesTransactions1", &CommitteeMenuCommands::ClearAllNamesTransactions1Click},
    };
    // The handler is copied into h because the table is gone once Install returns. The lambdas
    // hold this, so the object must live as long as the workspace can call them.
    for (const auto& [name, handler] : items)
        m_workspace.SetCommand(QString::fromLatin1(name), [this, h = handler] { (this->*h)(); });
    m_workspace.StartupHooks().correctFilerId = [this] { CorrectFilerIdFormat(); };
}

void CommitteeMenuCommands::Sync() {
    m_store.Reload();
    m_store.SetCurrent(m_dm.Opt().CurrentFilerId());
}

// ---- Commands

void CommitteeMenuCommands::NewOrganizationMenuClick() {
    Sync();
    m_commands.NewCommittee();
}

void CommitteeMenuCommands::OpenOrganizationMenuClick() {
    Sync();
    m_commands.OpenCommittee();
}

void CommitteeMenuCommands::DeleteOrganization1Click() {
    Sync();
    m_commands.DeleteCommittee();
}

void CommitteeMenuCommands::OrganizationInfoMenuClick() {
    Sync();
    if (!m_store.Current())
        return;
    {
        CommitteePropertiesForm form(
            m_store, m_prompter, false, [this] { m_dm.ConfirmSound(); }, m_workspace.MainWindow());
        // The result is ignored: the form can save, stay open and then be cancelled, so a rejected
        // window does not prove that nothing changed.
        m_runDialog(form);
    }
    // The committee type decides which menus apply; the name is in the title.
    m_workspace.ApplyMenuState();
    m_workspace.UpdateCaption();
}

void CommitteeMenuCommands::ChangeFilerid1Click() {
    Sync();
    // Each run of the command starts with an empty entry; only a second question within the same
    // run gets the previous text back.
    m_lastEntry.clear();
    m_commands.CorrectFilerId();
}

void CommitteeMenuCommands::ClearAllTransactions1Click() {
    Sync();
    m_commands.ClearAllTransactions();
}

void CommitteeMenuCommands::ClearAllNamesTransactions1Click() {
    Sync();
    m_commands.ClearAllNamesAndTransactions();
}

void CommitteeMenuCommands::CorrectFilerIdFormat() {
    Sync();
    m_commands.CorrectFilerIdFormat();
}

// ---- CommitteeHost

bool CommitteeMenuCommands::HasDocumentWindows() {
    return m_workspace.HasChildWindows();
}

void CommitteeMenuCommands::CloseAllWindows() {
    m_workspace.CloseAllWindows();
}

void CommitteeMenuCommands::SaveWindowLayout() {
    m_workspace.SaveOpenWindows();
}

void CommitteeMenuCommands::RestoreWindowLayout() {
    m_workspace.RestoreOpenWindows();
}

void CommitteeMenuCommands::SelectCommittee(const QString& filerId) {
    m_workspace.OpenCommittee(filerId);
}

void CommitteeMenuCommands::CloseCommittee() {
    m_workspace.CloseCommittee();
}

void CommitteeMenuCommands::RefreshTitle() {
    m_workspace.UpdateCaption();
}

void CommitteeMenuCommands::RefreshViews() {
    WaitCursor wait;
    m_workspace.RefreshViews();
}

bool CommitteeMenuCommands::Backup() {
    // A backup set through SetBackup wins over the workspace's hook. With neither set the answer
    // is false, so the caller sees that no backup was made.
    if (m_backup)
        return m_backup();
    if (const auto& hook = m_workspace.StartupHooks().backup)
        return hook();
    return false;
}

void CommitteeMenuCommands::Log(const QString& message) {
    m_dm.Log(message);
}

void CommitteeMenuCommands::ShowOutcome(const QString& text) {
    m_dm.Log(text);
    m_workspace.ShowStatusMessage(text);
}

std::optional<QString> CommitteeMenuCommands::NewCommitteeProperties() {
    CommitteePropertiesForm form(
        m_store, m_prompter, true, [this] { m_dm.ConfirmSound(); }, m_workspace.MainWindow());
    if (m_runDialog(form) != QDialog::Accepted)
        return std::nullopt;
    // An accepted form without a saved ID counts as no committee, so a caller that gets a value
    // can rely on it not being empty.
    const QString saved = form.Logic().SavedFilerId();
    return saved.isEmpty() ? std::nullopt : std::optional<QString>(saved);
}

std::optional<QString> CommitteeMenuCommands::ChooseCommittee() {
    CommitteeSelectForm form(m_dm.Db(), m_store.CurrentFilerId(), m_workspace.MainWindow());
    if (m_runDialog(form) != QDialog::Accepted || form.ChosenFilerId().isEmpty())
        return std::nullopt;
    return form.ChosenFilerId();
}

std::optional<QString> CommitteeMenuCommands::AskNewFilerId() {
    CommitteeFilerIdForm form(m_workspace.MainWindow());
    // After a refusal the user corrects the entry rather than typing it again.
    if (!m_lastEntry.isEmpty())
        form.SetValue(m_lastEntry);
    if (m_runDialog(form) != QDialog::Accepted)
        return std::nullopt;
    m_lastEntry = form.Value();
    return m_lastEntry;
}
