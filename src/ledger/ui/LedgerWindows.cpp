/*
 * Opens the accounts list and the account registers as child windows, and gives the workspace the
 * callbacks that open them. An opener first looks for a window already there; otherwise it builds
 * the form, hands it the print function, adds it to the work area and places it. Placing comes
 * last because it needs the sub-window around the form. The stored callbacks hold plain pointers
 * to the workspace, the Dm and the prompter, which must outlive them.
 */
#include "ledger/ui/LedgerWindows.h"

#include "datastore/DbEngineError.h"
#include "datastore/Dm.h"
#include "ledger/ui/AccountsListForm.h"
#include "ledger/ui/RegisterForm.h"
#include "shell/Errors.h"
#include "shell/FormPlacement.h"
#include "shell/IniFile.h"
#include "shell/OptData.h"
#include "shell/Prompter.h"
#include "shell/Workspace.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

void PlaceChildWindow(QMdiSubWindow* sub, const IniFile& ini, const QString& className,
                      int number) {
    QMdiArea* area = sub->mdiArea();
    // Outside a work area this rectangle is empty, and a window with no saved place is then left
    // as it is.
    const QRect client = area ? QRect(QPoint(0, 0), area->viewport()->size()) : QRect();
    if (ini.SectionExists(FormPlacementSection(className, number))) {
        sub->setGeometry(
            FitIntoArea(RestoreFormPlacement(ini, className, number, sub->geometry()), client));
        return;
    }
    if (client.isEmpty())
        return;
    // The work area puts a new window beside those already open, often at its lower right:
    // moved in first, it keeps the size it gave itself and is shrunk only where it is larger
    // than the work area, never below what its columns need.
    const QSize room(client.width() - 30, client.height() - 30);
    // In a 1000 pixel wide area the room is 970. A window 600 wide at left 500 moves to 370 and
    // keeps its width; one 1200 wide moves to 0 and is cut to 970. The height works alike.
    QRect r = sub->geometry();
    r.moveLeft(std::max(0, std::min(r.left(), room.width() - r.width())));
    r.moveTop(std::max(0, std::min(r.top(), room.height() - r.height())));
    // QRect counts its right edge inclusively, as left + width - 1, hence the -1.
    r.setRight(std::min(r.right(), room.width() - 1));
    r.setBottom(std::min(r.bottom(), room.height() - 1));
    // Done last, so the smallest usable size wins even where it reaches beyond the room.
    r.setSize(r.size().expandedTo(sub->minimumSizeHint()));
    sub->setGeometry(r);
}

namespace {

// A list that cannot be read is a database the program cannot work with: the error is
// shown and the program closes, as for the names list.
template <typename Make> QWidget* Create(Workspace& workspace, Prompter& prompter, Make make) {
    // The forms read their data while being built, so a failure surfaces from make(). After either
    // error the main window is told to close and the caller gets null, which it must test before
    // touching the form.
    try {
        return make();
    } catch (const DatabaseError& e) {
        DbErrorEntry entry;
        entry.category = 2; // a statement failed
        entry.message = e.message();
        workspace.ShowDatabaseErrors(DbEngineError{{entry}});
    } catch (const CivError& e) {
        prompter.Error(e.message());
    }
    workspace.MainWindow()->close();
    return nullptr;
}

} // namespace

void OpenRegister(Workspace& workspace, Dm& dm, Prompter& prompter, int accountId,
                  const LedgerPrinting& printing) {
    // The account number is part of the window's identity: registers of two accounts can be open
    // together, but not two of the same one.
    if (QWidget* open = workspace.FindChildWindow(RegisterForm::ClassName, accountId)) {
        workspace.ActivateChildWindow(open);
        return;
    }
    // The cast holds because the lambda builds exactly this type; null stays null.
    auto* form = static_cast<RegisterForm*>(Create(workspace, prompter, [&]() -> QWidget* {
        return new RegisterForm(dm, prompter, workspace, accountId);
    }));
    if (!form)
        return;
    form->SetPrint(printing.printRegister);
    workspace.AddChildWindow(form, RegisterForm::ClassName, accountId, form->EditMenu());
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        PlaceChildWindow(sub, dm.Opt().Ini(), RegisterForm::ClassName, accountId);
}

void OpenAccountsList(Workspace& workspace, Dm& dm, Prompter& prompter,
                      const LedgerPrinting& printing) {
    if (QWidget* open = workspace.FindChildWindow(AccountsListForm::ClassName)) {
        workspace.ActivateChildWindow(open);
        return;
    }
    Workspace* ws = &workspace;
    Dm* d = &dm;
    Prompter* p = &prompter;
    auto* form = static_cast<AccountsListForm*>(Create(workspace, prompter, [&]() -> QWidget* {
        // This callback lives on in the list after the function has returned, so it copies the
        // pointers and `printing`. The enclosing lambda runs at once and may capture by reference.
        return new AccountsListForm(dm, [ws, d, p, printing](int accountId) {
            OpenRegister(*ws, *d, *p, accountId, printing);
        });
    }));
    if (!form)
        return;
    form->SetPrint(printing.printAccounts);
    workspace.AddChildWindow(form, AccountsListForm::ClassName, 0);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        PlaceChildWindow(sub, dm.Opt().Ini(), AccountsListForm::ClassName, 0);
}

void InstallLedgerWindows(Workspace& workspace, Dm& dm, Prompter& prompter,
                          const LedgerPrinting& printing) {
    Workspace* ws = &workspace;
    Dm* d = &dm;
    Prompter* p = &prompter;
    workspace.SetCommand(QStringLiteral("Accounts1"),
                         [ws, d, p, printing] { OpenAccountsList(*ws, *d, *p, printing); });
    Workspace::ChildWindowKind list;
    list.className = AccountsListForm::ClassName;
    // There is a single list, so the number passed in is ignored.
    list.open = [ws, d, p, printing](int) { OpenAccountsList(*ws, *d, *p, printing); };
    workspace.RegisterChildWindow(list);
    Workspace::ChildWindowKind registers;
    registers.className = RegisterForm::ClassName;
    registers.numbered = true;
    registers.defaultValue = 100;
    registers.open = [ws, d, p, printing](int account) {
        OpenRegister(*ws, *d, *p, account, printing);
    };
    workspace.RegisterChildWindow(registers);
}
