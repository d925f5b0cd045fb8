#pragma once

#include "entry/TransactionEntry.h"

#include <QHash>
#include <QPointer>
#include <functional>

class Dm;
class MTypeTransactionForm;
class NameDialogs;
class QWidget;
class Workspace;

// Opens the entry window: for a new row from the "&Transactions" menu, or for a stored row
// the account register edits. At most one window of a kind is open; a request for a kind
// whose window is open brings that window forward and is otherwise ignored.
class EntryWindows {
public:
    // `names` adds the names typed into the windows; `owner` is the window they centre on.
    EntryWindows(Dm& dm, NameDialogs& names, QWidget* owner);
    ~EntryWindows();
    EntryWindows(const EntryWindows&) = delete;
    EntryWindows& operator=(const EntryWindows&) = delete;

    // Runs the window for the request and returns once it closed; true when a row was
    // written. A row to edit that is gone is reported and nothing opens; a code that is no
    // kind opens nothing.
    bool Open(const EntryRequest& request);
    bool OpenNew(int kind);
    bool Edit(int kind, int transId);

    // The open window of a kind, or null.
    MTypeTransactionForm* OpenWindow(int kind) const;

    // Shows the modal window and returns its result; tests drive the window here.
    using DialogRunner = std::function<int(MTypeTransactionForm&)>;
    void SetDialogRunner(DialogRunner runner) { m_run = std::move(runner); }

private:
    Dm& m_dm;
    NameDialogs& m_names;
    QPointer<QWidget> m_owner;
    QHash<int, QPointer<MTypeTransactionForm>> m_open;
    DialogRunner m_run;
};

// Gives the main window the entry window: for the "&Transactions" items that stand for a kind
// and for the register's Edit. `windows` lives as long as the main window.
void InstallEntryWindows(Workspace& workspace, EntryWindows& windows);
