#include "entry/ui/EntryWindows.h"

#include "datastore/Dm.h"
#include "entry/ui/MTypeTransactionForm.h"
#include "ledger/LedgerContext.h"
#include "limits/Limits.h"
#include "shell/Prompter.h"
#include "shell/Workspace.h"

EntryWindows::EntryWindows(Dm& dm, NameDialogs& names, QWidget* owner)
    : m_dm(dm), m_names(names), m_owner(owner) {}

EntryWindows::~EntryWindows() = default;

MTypeTransactionForm* EntryWindows::OpenWindow(int kind) const {
    return m_open.value(kind).data();
}

bool EntryWindows::OpenNew(int kind) {
    if (!KindCatalogue::Find(kind))
        return false;
    return Open({EntryMode::New, 0, TransactionKind(kind)});
}

bool EntryWindows::Edit(int kind, int transId) {
    if (!KindCatalogue::Find(kind))
        return false;
    return Open({EntryMode::Edit, transId, TransactionKind(kind)});
}

bool EntryWindows::Open(const EntryRequest& request) {
    const int code = int(request.kind);
    if (MTypeTransactionForm* open = OpenWindow(code)) {
        open->show();
        open->raise();
        open->activateWindow();
        return false;
    }
    // The committee, cycle and settings are read when the window opens, as the user left them.
    DmLedgerContext context(m_dm);
    Limits limits(m_dm);
    MTypeTransactionForm form(context, limits, m_names, request, m_owner);
    if (!form.Load()) {
        m_dm.prompter().Error(
            QStringLiteral("Transaction %1 no longer exists.").arg(request.transId));
        return false;
    }
    m_open.insert(code, &form);
    if (m_run)
        m_run(form);
    else
        form.exec();
    m_open.remove(code);
    return !form.Logic().SavedTransIds().empty();
}

void InstallEntryWindows(Workspace& workspace, EntryWindows& windows) {
    EntryWindows* w = &windows;
    // The entry window answers every row it is asked for, a row that is gone included (it
    // says so), so the register never falls back to the general form once it is here.
    workspace.SetEntryWindow({[w](int kind) { w->OpenNew(kind); },
                              [w](int kind, int transId) { w->Edit(kind, transId); }});
}
