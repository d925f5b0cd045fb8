/*
 * Stands in for the main window without any widgets, keeping a record that tests can read
 * afterwards. Opening and closing a committee really changes the data module's current filer, so
 * code that asks the module sees the same state as with a real window. Calls that matter to the
 * tests are logged in order, and the rest do nothing or return null.
 */
#pragma once

#include "datastore/Dm.h"
#include "shell/OptData.h"
#include "shell/Prompter.h"
#include "shell/Workspace.h"

#include <QHash>
#include <QStringList>
#include <memory>

// The main window as the restore sees it: the committee it opens and closes, the status
// window it shows.
class FakeWorkspace : public Workspace {
public:
    explicit FakeWorkspace(Dm& dm) : m_dm(dm) {}

    bool OpenCommittee(const QString& filerId) override {
        calls << "OpenCommittee " + filerId;
        m_dm.Opt().SetCurrentFilerId(filerId);
        return true;
    }
    void CloseCommittee() override {
        calls << "CloseCommittee";
        m_dm.Opt().SetCurrentFilerId(QString());
    }
    void ApplyMenuState() override {}
    void UpdateCaption() override {}
    void ShowCurrentPeriod() override {}
    void RegisterChildWindow(const ChildWindowKind&) override {}
    void AddChildWindow(QWidget*, const QString&, int, QMenu*) override {}
    QWidget* FindChildWindow(const QString&, int) const override { return nullptr; }
    void ActivateChildWindow(QWidget*) override {}
    bool HasChildWindows() const override { return false; }
    void SaveOpenWindows() override {}
    void RestoreOpenWindows() override {}
    void CloseAllWindows() override {}
    void RefreshViews() override { calls << "RefreshViews"; }
    // Keeps the handler so a test can run the command by its item name; setting the same item
    // again replaces it.
    void SetCommand(const QString& item, std::function<void()> handler) override {
        commands[item] = std::move(handler);
    }
    void SetEntryCommand(std::function<void(int)>) override {}
    Hooks& StartupHooks() override { return hooks; }
    QWidget* MainWindow() override { return nullptr; }
    void ShowHelp(int) override {}
    void ShowDatabaseErrors(const DbEngineError&) override {}
    std::unique_ptr<Progress> OpenStatusWindow(const QString& caption) override {
        calls << "Status " + caption;
        // Callers get a real object they own, so they can report progress without a null check.
        return std::make_unique<NullProgress>();
    }
    std::unique_ptr<ReportStatus> OpenReportStatus(const QString&) override { return nullptr; }
    void ShowStatusMessage(const QString& text) override { status << text; }

    QStringList calls;
    QStringList status;
    Hooks hooks;
    QHash<QString, std::function<void()>> commands;

private:
    // Not owned: the data module must outlive this object.
    Dm& m_dm;
};
