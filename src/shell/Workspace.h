#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class Progress;
class QMenu;
class QWidget;
struct DbEngineError;

// What the main window offers the windows and commands of the other subsystems: the
// current committee, the child windows, the menu commands and the start-up and close-time
// steps they supply. MainForm implements it; nothing else depends on the main window.
class Workspace {
public:
    // A kind of child window that the next start reopens. Keys in section "Restore" are the
    // class name ("TNamesListForm"), or the class name and a running number for windows of
    // which several may be open ("TRegisterForm0"); the value is the window's number (the
    // account of a register), 0 otherwise.
    struct ChildWindowKind {
        QString className;
        bool numbered = false;
        int defaultValue = 0; // used when the stored value is not a number
        std::function<void(int value)> open;
    };

    // Steps of start-up and close that belong to other subsystems. Empty ones are skipped.
    struct Hooks {
        std::function<void()> correctFilerId;                // once the window is up, first
        std::function<void()> checkForUpdates;               // once the window is up, second
        std::function<void(bool automatic)> runLimitCheckup; // at close after changes
        // The interactive backup: the close-time reminder and the commands that destroy data
        // offer it. True when a backup file was written.
        std::function<bool()> backup;
        // The filing report's first step: offers an update when one is available; true when
        // the user chose to update (the program is closing and the run ends).
        std::function<bool()> offerUpdateBeforeFiling;
    };

    virtual ~Workspace() = default;

    // The current committee.
    virtual bool OpenCommittee(const QString& filerId) = 0;
    virtual void CloseCommittee() = 0;
    virtual void ApplyMenuState() = 0;
    virtual void UpdateCaption() = 0;
    virtual void ShowCurrentPeriod() = 0;

    // Child windows.
    virtual void RegisterChildWindow(const ChildWindowKind& kind) = 0;
    // Puts the window into the main window's work area. `editMenu`, when given, is shown in
    // the menu bar while the window is active.
    virtual void AddChildWindow(QWidget* window, const QString& className, int value = 0,
                                QMenu* editMenu = nullptr) = 0;
    // The open child window of that class (and value, for numbered kinds), or null.
    virtual QWidget* FindChildWindow(const QString& className, int value = 0) const = 0;
    virtual void ActivateChildWindow(QWidget* window) = 0;
    virtual bool HasChildWindows() const = 0;
    virtual void SaveOpenWindows() = 0;
    virtual void RestoreOpenWindows() = 0;
    virtual void CloseAllWindows() = 0;
    virtual void RefreshViews() = 0;

    // The entry window, which the entry subsystem supplies: `openNew` for the menu items that
    // stand for a transaction kind, `edit` for a stored row of the committee (the register's
    // Edit). Each shows the window modally and returns once it has closed.
    struct EntryWindow {
        std::function<void(int kind)> openNew;
        std::function<void(int kind, int transId)> edit;
    };

    // Menu commands: a handler for an item, by the item's name, and the entry window for the
    // items that stand for a transaction kind.
    virtual void SetCommand(const QString& itemName, std::function<void()> handler) = 0;
    virtual void SetEntryWindow(EntryWindow window) = 0;
    // The entry window in Edit mode for the committee's row `transId` as entry kind `kind`.
    // False when the program has no entry window to offer: the caller then edits the row in
    // the general transaction form.
    virtual bool OpenTransactionEntry(int kind, int transId) = 0;
    virtual Hooks& StartupHooks() = 0;

    // Shared windows.
    virtual QWidget* MainWindow() = 0;
    virtual void ShowDatabaseErrors(const DbEngineError& error) = 0;
    // The progress window of a long operation; it closes when the object is destroyed.
    virtual std::unique_ptr<Progress> OpenStatusWindow(const QString& caption) = 0;
    // A line in the status bar that needs no answer (a file written, a check that failed).
    virtual void ShowStatusMessage(const QString& text) { Q_UNUSED(text); }
};
