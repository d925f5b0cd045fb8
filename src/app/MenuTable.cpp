/*
 * Turns a flat table into the menu bar and later switches its items on or off to suit the open
 * committee. Build goes through kItems once from top to bottom, so a parent's row has to come
 * before the rows of its children. It puts a row's name, tag and help context on the QAction it
 * makes, and the functions that search or switch items work from those and the root actions they
 * are given, not from the table. ApplyMenuState sets the items for a committee type, and
 * DisableCommitteeItems turns them off when no committee is open.
 */
#include "app/MenuTable.h"

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

// Stands in the visible column of kItems. A hidden row is still built, so Find returns it and
// ApplyTag still reaches it; it is merely not shown.
constexpr bool Hidden = false;

// clang-format off
const std::vector<MenuItemDef> kItems = {
    {"", "FileMenu", "&File", AlwaysAvailable, true, "", 1000},
    {"FileMenu", "NewOrganizationMenu", "&New Committee", AlwaysAvailable, true, "", 1020},
    {"FileMenu", "OpenOrganizationMenu", "&Open Committee", AlwaysAvailable, true, "", 1030},
    {"FileMenu", "DeleteOrganization1", "&Delete Committee", AlwaysAvailable, true, "", 1040},
    {"FileMenu", "OrganizationInfoMenu", "Co&mmittee Properties", CommitteeItem, true, "", 1045},
    {"FileMenu", "CommitteeActivitiesMenuItem", "Committee &Actions", CommitteeItem, true, "", 1050},
    {"CommitteeActivitiesMenuItem", "Export2", "E&xport", AlwaysAvailable, true, "", 1052},
    {"Export2", "Export1", "Names", CommitteeItem, true, "", 1052, "Export All Data from Database"},
    {"Export2", "ContributorswithTotals1", "Contributors with Totals", AlwaysAvailable, true, "", 1052},
    {"Export2", "ExportFiltered1", "Filtered", AlwaysAvailable, true, "", 1052},
    {"Export2", "N5Contributions1", "$5 Contributions", AlwaysAvailable, Hidden},
    {"CommitteeActivitiesMenuItem", "Import2", "I&mport", AlwaysAvailable, true, "", 1052},
    {"Import2", "Import1", "&Import Names", CommitteeItem, true, "", 1052, "Import Data Into Database"},
    {"Import2", "ImportContributions1", "Import &Contributions", CommitteeItem, true, "", 1053, "Import contributions from a donation platform's file"},
    {"Import2", "Import5Contributions1", "Import $5 &Contributions", AlwaysAvailable, Hidden},
    {"CommitteeActivitiesMenuItem", "ChangeFilerid1", "Correct &Filer ID", AlwaysAvailable, true, "", 1050},
    {"CommitteeActivitiesMenuItem", "ClearAllTransactions1", "Clear All &Transactions", AlwaysAvailable, true, "", 1050},
    {"CommitteeActivitiesMenuItem", "ClearAllNamesTransactions1", "Clear All Names && Transactions", AlwaysAvailable, true, "", 1050},
    {"CommitteeActivitiesMenuItem", "TerminateCommittee1", "&Terminate", CommitteeItem, Hidden, "", 1050},
    {"CommitteeActivitiesMenuItem", "ClearTriggers1", "Clear Triggers", AlwaysAvailable, Hidden, "", 1050},
    {"CommitteeActivitiesMenuItem", "ConvertExploratoryMenuItem", "Convert Exploratory to Candidate Committee", DisabledItem, Hidden, "", 1050},
    {"CommitteeActivitiesMenuItem", "-", ""},
    {"CommitteeActivitiesMenuItem", "TriggerandLimitCheck1", "Trigger and Limit Check", AlwaysAvailable, true, "", 1050},
    {"FileMenu", "-", ""},
    {"FileMenu", "OpenClosedPeriod1", "&Set current period ...", AlwaysAvailable, true, "", 1065},
    {"FileMenu", "Preferences1", "&Preferences", AlwaysAvailable, true, "", 1070},
    {"FileMenu", "DatabaseMenuItem", "Data&base", AlwaysAvailable, true, "", 1060},
    {"DatabaseMenuItem", "Backup1", "&Backup ...", AlwaysAvailable, true, "", 1060},
    {"DatabaseMenuItem", "RestoreData1", "&Restore ...", AlwaysAvailable, true, "", 1060},
    {"FileMenu", "-", ""},
    {"FileMenu", "Exit1", "E&xit", AlwaysAvailable, true, "Alt+F4"},

    {"", "ListsMenu", "&Lists", CommitteeItem, true, "", 2000},
    {"ListsMenu", "Accounts1", "&Accounts", CommitteeItem, true, "", 2030},
    {"ListsMenu", "Names1", "&Names", CommitteeItem, true, "", 2020},
    {"ListsMenu", "DisplayLimits1", "&Campaign Limits", AlwaysAvailable, true, "", 2040},
    {"ListsMenu", "FilingPeriods1", "&Filing Periods", AlwaysAvailable, true, "", 2050},

    {"", "ActivitiesMenu", "&Transactions", CommitteeItem, true, "", 3000},
    {"ActivitiesMenu", "PreviousCommittee1", "&Previous Committee", AlwaysAvailable, true, "", 3020},
    {"PreviousCommittee1", "Surplus1", "Set Previous Campaign &Surplus", AlwaysAvailable, true, "", 3020},
    {"PreviousCommittee1", "EnterDebt", "&Enter Previous Debt(s)", AlwaysAvailable, true, "", 3020, "", 14},
    {"PreviousCommittee1", "PayDebt1", "&Pay on Previous Debt(s)", AlwaysAvailable, true, "", 3020},
    {"ActivitiesMenu", "Contributions1", "&Contributions From", AlwaysAvailable, true, "", 3030},
    {"Contributions1", "Individual1", "Individual"},
    {"Individual1", "IndividualReceive", "Receive", AlwaysAvailable, true, "", 0, "", 0},
    {"Individual1", "IndividualRefund", "Refund"},
    {"Contributions1", "Candidate1", "Candidate/Family"},
    {"Candidate1", "CandidateFamilyReceive", "Receive", AlwaysAvailable, true, "", 0, "", 30},
    {"Candidate1", "CandidateFamilyRefund", "Refund"},
    {"Contributions1", "CandidateCommittee1", "Candidate Committee"},
    {"CandidateCommittee1", "Receive1", "Receive", AlwaysAvailable, true, "", 0, "", 28},
    {"CandidateCommittee1", "Refund1", "Refund"},
    {"Contributions1", "PAC2", "PAC"},
    {"PAC2", "ReceivePACContribution", "Receive", AlwaysAvailable, true, "", 0, "", 3},
    {"PAC2", "RefundPACContribution", "Refund"},
    {"Contributions1", "Party1", "Party"},
    {"Party1", "Receive3", "Receive", AlwaysAvailable, true, "", 0, "", 32},
    {"Party1", "Refund3", "Refund"},
    {"Contributions1", "Partnership1", "Partnership"},
    {"Partnership1", "Receive5", "Receive", AlwaysAvailable, true, "", 0, "", 34},
    {"Partnership1", "Refund4", "Refund"},
    {"Contributions1", "CorporationLLC1", "Corporation/LLC"},
    {"CorporationLLC1", "Receive6", "Receive", AlwaysAvailable, true, "", 0, "", 36},
    {"CorporationLLC1", "Refund5", "Refund"},
    {"Contributions1", "LaborOrganization1", "Labor Organization"},
    {"LaborOrganization1", "LaborOrgnanizationReceive", "Receive", AlwaysAvailable, true, "", 0, "", 38},
    {"LaborOrganization1", "LaborOrgnaizationRefund", "Refund"},
    {"Contributions1", "ReceiveSmallContributions", "&Small (Aggregate $100 or less)", AlwaysAvailable, true, "", 3033, "", 2},
    {"Contributions1", "ReceiveInKind", "In-&Kind Contribution", AlwaysAvailable, true, "", 3034, "", 5},
    {"ActivitiesMenu", "ContributeTo4", "Contributions To"},
    {"ContributeTo4", "ContributeTo", "&Contribute to ...", AlwaysAvailable, Hidden, "", 3035},
    {"ContributeTo4", "CandidateCommittee2", "Candidate Committee"},
    {"CandidateCommittee2", "ContributeToCandiateCommittee1", "Contribute To", AlwaysAvailable, true, "", 0, "", 42},
    {"CandidateCommittee2", "RefundFromCandidateCommittee1", "Refund From"},
    {"ContributeTo4", "PAC1", "PAC"},
    {"PAC1", "ContributeToPAC1", "Contribute To", AlwaysAvailable, true, "", 0, "", 44},
    {"PAC1", "RefundFromPAC1", "Refund From"},
    {"ContributeTo4", "Party2", "Party"},
    {"Party2", "ContributeToParty1", "Contribute To", AlwaysAvailable, true, "", 0, "", 46},
    {"Party2", "RefundFromParty1", "Refund From"},
    {"ActivitiesMenu", "OperatingExpenses1", "&Expenditures"},
    {"OperatingExpenses1", "RecordExpenditure", "Cash Operating Expense", AlwaysAvailable, true, "", 3049, "", 27},
    {"OperatingExpenses1", "ReceiveGoodsServices", "Operating Expense on Credit", AlwaysAvailable, true, "", 3041, "", 21},
    {"OperatingExpenses1", "PayBill", "&Pay Bill", AlwaysAvailable, true, "", 3042},
    {"OperatingExpenses1", "ReceiveCreditfromVendor", "Receive &Credit from Vendor", AlwaysAvailable, true, "", 3043},
    {"OperatingExpenses1", "ReceiveRebatesRefunds1", "&Receive Rebates or Refunds", AlwaysAvailable, true, "", 3044, "", 16},
    {"OperatingExpenses1", "ExpendInKind", "In-&Kind Expenditure", AlwaysAvailable, true, "", 3045},
    {"OperatingExpenses1", "SmallExpenditures1", "Small Expenditures", AlwaysAvailable, true, "", 0, "", 48},
    {"OperatingExpenses1", "IndependentExpenditure1", "In&dependent Expenditure", AlwaysAvailable, true, "", 3090, "", 7},
    {"OperatingExpenses1", "BallotMeasureExpenditure1", "Ballot Measure Expenditure", AlwaysAvailable, true, "", 0, "", 40},
    {"OperatingExpenses1", "RecallElectionExpenditures1", "Recall Election Expenditure", AlwaysAvailable, true, "", 0, "", 41},
    {"ActivitiesMenu", "Loans1", "&Loans"},
    {"Loans1", "Receive4", "&Campaign Expense Loan", AlwaysAvailable, true, "", 3051},
    {"Receive4", "CandidateLoanReceive", "&Receive", AlwaysAvailable, true, "", 3051, "", 8},
    {"Receive4", "CandidateLoanRepay", "Re&pay", AlwaysAvailable, true, "", 3051},
    {"Receive4", "CandidateLoanInterest", "&Accrue Interest", AlwaysAvailable, true, "", 3051},
    {"Loans1", "Repay1", "&Non Campaign Expense Loan", AlwaysAvailable, true, "", 3052},
    {"Repay1", "OtherLoanReceive", "&Receive", AlwaysAvailable, true, "", 3052, "", 11},
    {"Repay1", "OtherLoanRepay", "Re&pay", AlwaysAvailable, true, "", 3052},
    {"Repay1", "OtherLoanInterest", "&Accrue Interest", AlwaysAvailable, true, "", 3052},
    {"Loans1", "Committee1", "Committee Loan", AlwaysAvailable, true, "", 3053},
    {"Committee1", "MakeLoan1", "&Make Loan", AlwaysAvailable, true, "", 3053, "", 20},
    {"Committee1", "ReceiveLoanRepayment1", "Receive Repayment", AlwaysAvailable, true, "", 3053},
    {"ActivitiesMenu", "Transfers", "&Transfers", AlwaysAvailable, true, "", 3061},
    {"Transfers", "TransferFromPreviousCommittee", "&From Another Committee ID", AlwaysAvailable, true, "", 3061, "", 24},
    {"Transfers", "TransferToAnotherCommittee", "&To Another Committee ID", AlwaysAvailable, true, "", 3061, "", 25},
    {"ActivitiesMenu", "Other1", "&Other", AlwaysAvailable, true, "", 3081},
    {"Other1", "OtherReceipts", "Non-Contribution Receipts", AlwaysAvailable, true, "", 3081, "", 26},
    {"Other1", "OtherDisbursement", "&Disbursements", AlwaysAvailable, true, "", 3081, "", 18},
    {"ActivitiesMenu", "DividendsandInterest1", "&Interest", AlwaysAvailable, true, "", 3070, "", 17},

    {"", "ReportMenu", "&Reports", CommitteeItem, true, "", 4000},
    {"ReportMenu", "StatementofOrganization1", "&Statement of Organization", AlwaysAvailable, true, "", 4000},
    {"ReportMenu", "Names3", "&Names Report", AlwaysAvailable, Hidden, "", 4000},
    {"ReportMenu", "Name1", "Names &Find", AlwaysAvailable, Hidden, "", 4000},
    {"ReportMenu", "ReviewPeriodReport", "&Report for Filing", AlwaysAvailable, true, "", 4000},

    {"", "WindowsMenu", "&Window", AlwaysAvailable, true, "", 7000},
    {"WindowsMenu", "Cascade1", "&Cascade", AlwaysAvailable, true, "", 7000},
    {"WindowsMenu", "Tile1", "&Tile", AlwaysAvailable, true, "", 7000},
    {"WindowsMenu", "ArrangeIcons1", "Arrange &Icons", AlwaysAvailable, true, "", 7000},
    {"WindowsMenu", "CloseAll", "Close &All", AlwaysAvailable, true, "", 7000},

    {"", "Internet1", "&Online", AlwaysAvailable, true, "", 5000},
    {"Internet1", "DravikWebSiteLink", "&Dravik Web Site", AlwaysAvailable, true, "", 5000},
    {"Internet1", "CheckforUpdate1", "Check for &Update", AlwaysAvailable, true, "", 5000},

    {"", "HelpMenu", "&Help", AlwaysAvailable, true, "", 8000},
    // The contents page is offered in the menu too, not only through F1.
    {"HelpMenu", "HelpContentsItem", "&Contents", AlwaysAvailable, true},
    {"HelpMenu", "HelpSearchItem", "&Search for Help On...", AlwaysAvailable, Hidden},
    {"HelpMenu", "HelpHowToUseItem", "&How to Use Help", AlwaysAvailable, Hidden},
    {"HelpMenu", "OnlineHandbook1", "&Online Handbook"},
    {"HelpMenu", "-", ""},
    {"HelpMenu", "HelpAboutItem", "&About..."},
};
// clang-format on

void Walk(const QList<QAction*>& actions, QList<QAction*>& out) {
    // Each action comes before those of its submenu, so a search in the list meets a parent first.
    // Separators are in the list too, with neither name nor tag, and Tag gives 0 for them.
    for (QAction* a : actions) {
        out << a;
        if (a->menu())
            Walk(a->menu()->actions(), out);
    }
}

// Sets the enabled state from the tag alone, or from the tag and the type for NonCandidateItem.
// Visibility is not touched, so a hidden item stays hidden.
void ApplyTag(QAction* a, int committeeTypeId) {
    switch (MenuTable::Tag(a)) {
    case CommitteeItem:
        a->setEnabled(true);
        break;
    // Such an item stays off whatever the type, for example ConvertExploratoryMenuItem.
    case DisabledItem:
        a->setEnabled(false);
        break;
    // Type 1 switches the item off; 2 switches it on, and so does 0, which MainFormLogic passes
    // when it finds no committee.
    case NonCandidateItem:
        a->setEnabled(committeeTypeId != 1);
        break;
    // Other tags leave the action as it is, so a new tag has no effect here until it gets a case
    // of its own.
    default:
        break;
    }
}

} // namespace

namespace MenuTable {

// The reference stays valid for the whole run. The table is filled during the static
// initialisation of this source file, so static initialisers elsewhere must not rely on it.
const std::vector<MenuItemDef>& Items() {
    return kItems;
}

// Expects a bar without these menus, since a second call would add them all again. The bar owns
// the menus and submenus, and each menu owns its plain actions, so they go away with the bar.
void Build(QMenuBar* bar, QObject* eventFilter) {
    QHash<QString, QMenu*> menus;
    QHash<QString, int> childCount;
    // Children are counted before anything is built, because a row has to become a menu or a plain
    // action before its children are reached. Export2 is named as parent by four rows and becomes
    // a menu; Export1 is named by none and becomes an action.
    for (const MenuItemDef& d : kItems)
        ++childCount[QString::fromLatin1(d.parent)];

    for (const MenuItemDef& d : kItems) {
        const QString parent = QString::fromLatin1(d.parent);
        const QString name = QString::fromLatin1(d.name);
        // parentMenu is null in two cases: a top-level row, which goes to the bar, and a row whose
        // parent has not been built, which the next test skips. The children of a skipped row are
        // then skipped too.
        QMenu* parentMenu = parent.isEmpty() ? nullptr : menus.value(parent);
        if (!parent.isEmpty() && !parentMenu)
            continue; // a table row out of order; the tree test catches it
        // parentMenu is used without a test here, so a separator row must name a parent.
        // Separators get no name, tag or help context.
        if (name == QLatin1String("-")) {
            parentMenu->addSeparator();
            continue;
        }
        // An & marks the next letter as the keyboard mnemonic and && shows a single &, as in
        // "Clear All Names && Transactions".
        const QString caption = QString::fromUtf8(d.caption);
        QAction* action = nullptr;
        if (parent.isEmpty() || childCount.value(name) > 0) {
            auto* menu = new QMenu(caption, bar);
            if (eventFilter)
                menu->installEventFilter(eventFilter);
            menus.insert(name, menu);
            // menuAction is the entry that stands for a submenu in its parent. Using it lets
            // submenus get their name, tag and help context from the same lines as plain actions.
            action = menu->menuAction();
            if (parent.isEmpty())
                bar->addAction(action);
            else
                parentMenu->addAction(action);
        } else {
            action = parentMenu->addAction(caption);
        }
        action->setObjectName(name);
        // These are dynamic properties, found again by their text: Tag and HelpContext must use
        // the same spelling, otherwise they would read 0 without any error.
        action->setProperty("tag", d.tag);
        action->setProperty("helpContext", d.helpContext);
        action->setProperty("kind", d.kind);
        action->setVisible(d.visible);
        // The first character is tested, so an unused shortcut or hint must be an empty string and
        // not a null pointer.
        if (*d.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(d.shortcut)));
        if (*d.hint) {
            action->setStatusTip(QString::fromUtf8(d.hint));
            action->setToolTip(QString::fromUtf8(d.hint));
        }
    }
}

QList<QAction*> AllActions(const QList<QAction*>& roots) {
    QList<QAction*> out;
    Walk(roots, out);
    return out;
}

// Compares the whole name, case included, and returns the first match in tree order, or null. Two
// items with the same name would leave the second one out of reach.
QAction* Find(const QList<QAction*>& roots, const QString& name) {
    for (QAction* a : AllActions(roots))
        if (a->objectName() == name)
            return a;
    return nullptr;
}

int Tag(const QAction* action) {
    return action->property("tag").toInt();
}

// 0 also means that the item has no help context of its own; EffectiveHelpContext then asks its
// parents.
int HelpContext(const QAction* action) {
    return action->property("helpContext").toInt();
}

// Climbs from the action to the nearest ancestor with a help context other than 0.
// IndividualReceive has 0; the search goes on to Individual1 and, if that has 0 too, to
// Contributions1, which gives 3030.
int EffectiveHelpContext(const QList<QAction*>& roots, const QAction* action) {
    // Parents are found by searching the tree: an action may sit in several menus, but
    // every action of this menu sits in exactly one.
    const QAction* current = action;
    while (current) {
        if (int n = HelpContext(current))
            return n;
        const QAction* parent = nullptr;
        // The parent is the action whose own submenu lists current directly. The const_cast only
        // fits the parameter type of contains; the action is not changed.
        for (QAction* a : AllActions(roots))
            if (a->menu() && a->menu()->actions().contains(const_cast<QAction*>(current))) {
                parent = a;
                break;
            }
        // A top-level action appears in no submenu, so parent stays null, the loop ends and the
        // result is 0.
        current = parent;
    }
    return 0;
}

// Undoes DisableCommitteeItems as far as ApplyTag has a case for the tag: a tag above 0 without
// one would stay switched off. NonCandidateItem depends on the type, so this has to run again when
// the type changes.
void ApplyMenuState(const QList<QAction*>& roots, int committeeTypeId) {
    for (QAction* a : roots)
        if (Tag(a) == CommitteeItem)
            a->setEnabled(true);
    for (QAction* a : AllActions(roots))
        ApplyTag(a, committeeTypeId);
}

// Relies on the tags that depend on a committee being above 0. Only the bar and the first level of
// each menu are visited. Deeper items keep their own state and are out of reach when the submenu
// that leads to them is off: with CommitteeActivitiesMenuItem disabled, Export1 below it cannot be
// reached through the menu.
void DisableCommitteeItems(const QList<QAction*>& roots) {
    for (QAction* top : roots) {
        if (Tag(top) > 0)
            top->setEnabled(false);
        if (!top->menu())
            continue;
        for (QAction* a : top->menu()->actions())
            if (Tag(a) > 0)
                a->setEnabled(false);
    }
}

} // namespace MenuTable
