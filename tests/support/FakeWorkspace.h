#pragma once

#include "datastore/Dm.h"
#include "shell/OptData.h"
#include "shell/Prompter.h"
#include "shell/Workspace.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

// The main window as a subsystem sees it, without windows: records the calls that change the
// program's state, keeps the commands and hooks the subsystem installs and, given the data
// module, the current committee in the settings as the real one does. MdiWorkspace adds a
// work area for tests whose windows open in one.
class FakeWorkspace : public Workspace {
public:
    FakeWorkspace() = default;
    explicit FakeWorkspace(Dm& dm) : m_dm(&dm) {}

    bool OpenCommittee(const QString& filerId) override {
        calls << "OpenCommittee " + filerId;
        if (m_dm)
            m_dm->Opt().SetCurrentFilerId(filerId);
        return true;
    }
    void CloseCommittee() override {
        calls << "CloseCommittee";
        if (m_dm)
            m_dm->Opt().SetCurrentFilerId(QString());
    }
    void ApplyMenuState() override { calls << "ApplyMenuState"; }
    void UpdateCaption() override { calls << "UpdateCaption"; }
    void ShowCurrentPeriod() override { calls << "ShowCurrentPeriod"; }

    void RegisterChildWindow(const ChildWindowKind& kind) override { kinds.push_back(kind); }
    void AddChildWindow(QWidget*, const QString&, int, QMenu*) override {}
    QWidget* FindChildWindow(const QString&, int) const override { return nullptr; }
    void ActivateChildWindow(QWidget*) override {}
    bool HasChildWindows() const override { return windowsOpen; }
    void SaveOpenWindows() override { calls << "SaveOpenWindows"; }
    void RestoreOpenWindows() override { calls << "RestoreOpenWindows"; }
    void CloseAllWindows() override { calls << "CloseAllWindows"; }
    void RefreshViews() override { calls << "RefreshViews"; }

    void SetCommand(const QString& itemName, std::function<void()> handler) override {
        commands.insert(itemName, std::move(handler));
    }
    void SetEntryWindow(EntryWindow window) override { entryWindow = std::move(window); }
    bool OpenTransactionEntry(int kind, int transId) override {
        entries.push_back({kind, transId});
        return hasEntryWindow;
    }
    Hooks& StartupHooks() override { return hooks; }

    QWidget* MainWindow() override { return nullptr; }
    void ShowDatabaseErrors(const DbEngineError&) override {}
    std::unique_ptr<Progress> OpenStatusWindow(const QString& caption) override {
        calls << "Status " + caption;
        return std::make_unique<NullProgress>();
    }
    void ShowStatusMessage(const QString& text) override { status << text; }

    QStringList calls;
    QStringList status; // the status bar's messages
    QHash<QString, std::function<void()>> commands;
    Hooks hooks;
    std::vector<ChildWindowKind> kinds;
    EntryWindow entryWindow;
    std::vector<std::pair<int, int>> entries; // (kind, transId) the entry window was asked for
    bool hasEntryWindow = true;
    bool windowsOpen = false;

private:
    Dm* m_dm = nullptr;
};
