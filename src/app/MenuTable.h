#pragma once

#include <QList>
#include <QString>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QObject;

// Availability class of a menu item, stored on its QAction as the property "tag".
enum MenuTag {
    AlwaysAvailable = 0, // never touched when committees open or close
    CommitteeItem = 1,   // enabled while a committee is open
    DisabledItem = 2,    // disabled whenever a committee is opened
    NonCandidateItem = 3 // enabled for an open committee that is not a candidate committee
};

// One row of the main menu. Rows are listed depth first; a row with an empty parent is a
// top-level menu. A row that other rows name as parent becomes a submenu.
struct MenuItemDef {
    const char* parent;
    const char* name; // objectName of the QAction; "-" for a separator
    const char* caption;
    int tag = AlwaysAvailable;
    bool visible = true;
    const char* shortcut = "";
    int helpContext = 0;
    const char* hint = "";
    int kind = -1; // transaction kind the command opens in the entry window, -1 for none
};

namespace MenuTable {

const std::vector<MenuItemDef>& Items();

// Builds the whole tree into the menu bar: QActions named after the rows, carrying the
// properties "tag", "helpContext" and "kind". The submenus belong to the bar; each gets
// `eventFilter` installed (the window watches them for F1).
void Build(QMenuBar* bar, QObject* eventFilter = nullptr);

// Every action of the tree, depth first, submenu actions before their children.
QList<QAction*> AllActions(const QList<QAction*>& roots);
QAction* Find(const QList<QAction*>& roots, const QString& name);

int Tag(const QAction* action);
int HelpContext(const QAction* action);
// The help context of an item, or of its nearest submenu that has one; 0 when none has.
int EffectiveHelpContext(const QList<QAction*>& roots, const QAction* action);

// Enables the top-level committee menus, then applies the tag rules at every depth for a
// committee of the given type.
void ApplyMenuState(const QList<QAction*>& roots, int committeeTypeId);
// Disables the committee items of the top level and of the level directly below it; the
// deeper items stay as they are but cannot be reached.
void DisableCommitteeItems(const QList<QAction*>& roots);

} // namespace MenuTable
