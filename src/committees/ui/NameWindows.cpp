/*
 * Runs the modal name dialogs and opens the Names List as a child window of the workspace. The
 * command and the reopen hook set up by InstallNameWindows both end in OpenNamesList, which
 * activates a list that is already open or builds a new one. A new form gets its own NameWindows,
 * so its add and edit commands come back to the dialogs here. Placement comes last because it
 * works on the frame around the form.
 */
#include "committees/ui/NameWindows.h"

#include "committees/ui/NameEntryForm.h"
#include "committees/ui/NameTypeSelectForm.h"
#include "committees/ui/NamesListForm.h"
#include "datastore/DbEngineError.h"
#include "datastore/Dm.h"
#include "shell/Errors.h"
#include "shell/FormPlacement.h"
#include "shell/IniFile.h"
#include "shell/OptData.h"
#include "shell/Prompter.h"
#include "shell/Workspace.h"

#include <QMdiArea>
#include <QMdiSubWindow>

NameWindows::NameWindows(Dm& dm, Prompter& prompter, QWidget* parent)
    : m_dm(dm), m_prompter(prompter), m_parent(parent) {}

int NameWindows::ChooseNameType(const std::vector<int>& allowedTypes) {
    return NameTypeSelectForm::Choose(allowedTypes, m_parent);
}

int NameWindows::EnterName(int nameTypeId, int nameId, const QString& proposedName) {
    NameEntry::Hooks hooks;
    // The hooks hold the Dm itself, not this object, and serve a form that ends with this call.
    Dm* dm = &m_dm;
    hooks.clock = [dm] { return dm->Now(); };
    hooks.confirmSound = [dm] { dm->ConfirmSound(); };
    hooks.saved = [dm] { dm->RefreshViews(); };
    NameEntryForm form(m_dm.Db(), m_prompter, m_dm.Opt().CurrentFilerId(), nameTypeId, nameId,
                       std::move(hooks), m_parent);
    form.SetProposedName(proposedName);
    return form.exec() == QDialog::Accepted ? form.NameId() : -1;
}

namespace {

// Without a saved place the window ends 30 pixels inside the work area.
void PlaceNamesList(QMdiSubWindow* sub, IniFile& ini) {
    const QString section = FormPlacementSection(NamesListForm::ClassName);
    QMdiArea* area = sub->mdiArea();
    if (ini.SectionExists(section)) {
        // A place saved in a larger work area is fitted into this one.
        const QRect saved = RestoreFormPlacement(ini, NamesListForm::ClassName, 0, sub->geometry());
        // Child window positions count from the viewport's corner, so the area's rectangle starts
        // at 0,0.
        sub->setGeometry(area ? FitIntoArea(saved, QRect(QPoint(0, 0), area->viewport()->size()))
                              : saved);
        return;
    }
    if (!area)
        return;
    const QSize client = area->viewport()->size();
    QRect r = sub->geometry();
    // QRect::right() is the last pixel inside, hence the extra 1: in a viewport 1000 wide the
    // limit is 969, leaving 970 to 999 free. The min can only shrink the window.
    r.setRight(std::min(r.right(), client.width() - 30 - 1));
    r.setBottom(std::min(r.bottom(), client.height() - 30 - 1));
    sub->setGeometry(r);
}

} // namespace

void OpenNamesList(Workspace& workspace, Dm& dm, Prompter& prompter) {
    if (QWidget* open = workspace.FindChildWindow(NamesListForm::ClassName)) {
        workspace.ActivateChildWindow(open);
        return;
    }
    NamesListForm* form = nullptr;
    try {
        form = new NamesListForm(
            dm, prompter, std::make_unique<NameWindows>(dm, prompter, workspace.MainWindow()));
    } catch (const DatabaseError& e) {
        DbErrorEntry entry;
        entry.category = 2; // a statement failed
        entry.message = e.message();
        workspace.ShowDatabaseErrors(DbEngineError{{entry}});
        // A throwing constructor leaves form null, so both handlers must return before
        // AddChildWindow.
        workspace.MainWindow()->close();
        return;
    } catch (const CivError& e) {
        prompter.Error(e.message());
        workspace.MainWindow()->close();
        return;
    }
    workspace.AddChildWindow(form, NamesListForm::ClassName, 0, form->EditMenu());
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        PlaceNamesList(sub, dm.Opt().Ini());
}

void InstallNameWindows(Workspace& workspace, Dm& dm, Prompter& prompter) {
    // The lambdas run after this function has returned, so the three objects must still exist
    // whenever the workspace calls them.
    Workspace* ws = &workspace;
    Dm* d = &dm;
    Prompter* p = &prompter;
    workspace.SetCommand(QStringLiteral("Names1"), [ws, d, p] { OpenNamesList(*ws, *d, *p); });
    Workspace::ChildWindowKind kind;
    kind.className = NamesListForm::ClassName;
    kind.open = [ws, d, p](int) { OpenNamesList(*ws, *d, *p); };
    workspace.RegisterChildWindow(kind);
}
