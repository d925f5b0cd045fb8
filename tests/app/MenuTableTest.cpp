/*
 * Checks the application menu that MenuTable builds on a QMenuBar: its tree, captions, properties,
 * enabled state and help contexts. The fixture's tests look items up by object name and compare
 * what the QActions report with tables written out here. One test walks the paths of KindCatalogue
 * through the built menu, then checks the other way round. The last test needs no menu bar: it
 * reads the table's rows and looks for help files on disk.
 */
#include "app/MenuTable.h"
#include "entry/TransactionKinds.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Google Test constructs a new fixture for each test, so an item disabled or added in one test is
// gone in the next. The bar is a widget, so a QApplication must exist before these tests run.
class MenuTableTest : public ::testing::Test {
protected:
    void SetUp() override { MenuTable::Build(&bar); }

    // A missing name is recorded as a failure but does not stop the test. Null comes back, so
    // loops over many names check the result and go on to the next.
    QAction* Item(const char* name) {
        QAction* a = MenuTable::Find(bar.actions(), QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }

    // The submenu an item sits in, by the submenu's item name; empty at the top level.
    QString ParentOf(const QAction* item) {
        // The const_cast is needed because the list holds non-const pointers; the item is only
        // compared.
        if (bar.actions().contains(const_cast<QAction*>(item)))
            return QString();
        // Looks for the action whose own submenu lists the item directly, so the answer is the
        // nearest parent: Individual1 for IndividualReceive, not Contributions1 or ActivitiesMenu.
        for (QAction* a : MenuTable::AllActions(bar.actions()))
            if (a->menu() && a->menu()->actions().contains(const_cast<QAction*>(item)))
                return a->objectName();
        // Differs from the empty string, so an item found in no submenu cannot pass for a
        // top-level one.
        return QStringLiteral("<nowhere>");
    }

    QMenuBar bar;
};

// The menu as the user knows it, written out independently of the table: every item under
// its submenu. A row lost from the table or put under the wrong submenu shows up here.
TEST_F(MenuTableTest, EveryItemSitsUnderItsSubmenu) {
    // Each entry pairs a submenu with its direct children. A child that has a submenu comes back
    // as a parent: Export2 is listed under CommitteeActivitiesMenuItem and then holds Export1. A
    // new menu row needs a name here too, or the set comparison at the end fails.
    const std::vector<std::pair<const char*, std::vector<const char*>>> tree = {
        {"",
         {"FileMenu", "ListsMenu", "ActivitiesMenu", "ReportMenu", "WindowsMenu", "Internet1",
          "HelpMenu"}},
        {"FileMenu",
         {"NewOrganizationMenu", "OpenOrganizationMenu", "DeleteOrganization1",
          "OrganizationInfoMenu", "CommitteeActivitiesMenuItem", "OpenClosedPeriod1",
          "Preferences1", "DatabaseMenuItem", "Exit1"}},
        {"CommitteeActivitiesMenuItem",
         {"Export2", "Import2", "ChangeFilerid1", "ClearAllTransactions1",
          "ClearAllNamesTransactions1", "TerminateCommittee1", "ClearTriggers1",
          "ConvertExploratoryMenuItem", "TriggerandLimitCheck1"}},
        {"Export2", {"Export1", "ContributorswithTotals1", "ExportFiltered1", "N5Contributions1"}},
        {"Import2", {"Import1", "ImportContributions1", "Import5Contributions1"}},
        {"DatabaseMenuItem", {"Backup1", "RestoreData1"}},
        {"ListsMenu", {"Accounts1", "Names1", "DisplayLimits1", "FilingPeriods1"}},
        {"ActivitiesMenu",
         {"PreviousCommittee1", "Contributions1", "ContributeTo4", "OperatingExpenses1", "Loans1",
          "Transfers", "Other1", "DividendsandInterest1"}},
        {"PreviousCommittee1", {"Surplus1", "EnterDebt", "PayDebt1"}},
        {"Contributions1",
         {"Individual1", "Candidate1", "CandidateCommittee1", "PAC2", "Party1", "Partnership1",
          "CorporationLLC1", "LaborOrganization1", "ReceiveSmallContributions", "ReceiveInKind"}},
        {"Individual1", {"IndividualReceive", "IndividualRefund"}},
        {"Candidate1", {"CandidateFamilyReceive", "CandidateFamilyRefund"}},
        {"CandidateCommittee1", {"Receive1", "Refund1"}},
        {"PAC2", {"ReceivePACContribution", "RefundPACContribution"}},
        {"Party1", {"Receive3", "Refund3"}},
        {"Partnership1", {"Receive5", "Refund4"}},
        {"CorporationLLC1", {"Receive6", "Refund5"}},
        {"LaborOrganization1", {"LaborOrgnanizationReceive", "LaborOrgnaizationRefund"}},
        {"ContributeTo4", {"ContributeTo", "CandidateCommittee2", "PAC1", "Party2"}},
        {"CandidateCommittee2",
         {"ContributeToCandiateCommittee1", "RefundFromCandidateCommittee1"}},
        {"PAC1", {"ContributeToPAC1", "RefundFromPAC1"}},
        {"Party2", {"ContributeToParty1", "RefundFromParty1"}},
        {"OperatingExpenses1",
         {"RecordExpenditure", "ReceiveGoodsServices", "PayBill", "ReceiveCreditfromVendor",
          "ReceiveRebatesRefunds1", "ExpendInKind", "SmallExpenditures1", "IndependentExpenditure1",
          "BallotMeasureExpenditure1", "RecallElectionExpenditures1"}},
        {"Loans1", {"Receive4", "Repay1", "Committee1"}},
        {"Receive4", {"CandidateLoanReceive", "CandidateLoanRepay", "CandidateLoanInterest"}},
        {"Repay1", {"OtherLoanReceive", "OtherLoanRepay", "OtherLoanInterest"}},
        {"Committee1", {"MakeLoan1", "ReceiveLoanRepayment1"}},
        {"Transfers", {"TransferFromPreviousCommittee", "TransferToAnotherCommittee"}},
        {"Other1", {"OtherReceipts", "OtherDisbursement"}},
        {"ReportMenu", {"StatementofOrganization1", "Names3", "Name1", "ReviewPeriodReport"}},
        {"WindowsMenu", {"Cascade1", "Tile1", "ArrangeIcons1", "CloseAll"}},
        {"Internet1", {"DravikWebSiteLink", "CheckforUpdate1"}},
        {"HelpMenu",
         {"HelpContentsItem", "HelpSearchItem", "HelpHowToUseItem", "OnlineHandbook1",
          "HelpAboutItem"}},
    };
    QSet<QString> expected;
    for (const auto& [parent, children] : tree)
        for (const char* child : children) {
            expected << QString::fromLatin1(child);
            if (QAction* a = Item(child)) {
                EXPECT_EQ(ParentOf(a), QString::fromLatin1(parent)) << child;
            }
        }
    // The loop above finds missing and misplaced items; this set also finds items that were built
    // but are not in the tree. Sets ignore order, so the sequence inside a submenu is not tested.
    QSet<QString> built;
    for (QAction* a : MenuTable::AllActions(bar.actions()))
        if (!a->isSeparator())
            built << a->objectName();
    EXPECT_EQ(built, expected);
}

// The cases give each item's own values, before any fallback: HelpAboutItem has help 0 here, while
// the help context test expects 8000 for it. Captions are compared raw, so a single & marks the
// access key and && is a literal ampersand.
TEST_F(MenuTableTest, ItemsCarryCaptionTagVisibilityHelpAndHint) {
    struct Case {
        const char* name;
        const char* caption;
        int tag;
        bool visible;
        int help;
        const char* hint;
    } cases[] = {
        {"FileMenu", "&File", 0, true, 1000, ""},
        {"OrganizationInfoMenu", "Co&mmittee Properties", 1, true, 1045, ""},
        {"CommitteeActivitiesMenuItem", "Committee &Actions", 1, true, 1050, ""},
        {"Export1", "Names", 1, true, 1052, "Export All Data from Database"},
        {"N5Contributions1", "$5 Contributions", 0, false, 0, ""},
        {"Import1", "&Import Names", 1, true, 1052, "Import Data Into Database"},
        {"ClearAllNamesTransactions1", "Clear All Names && Transactions", 0, true, 1050, ""},
        {"TerminateCommittee1", "&Terminate", 1, false, 1050, ""},
        {"ClearTriggers1", "Clear Triggers", 0, false, 1050, ""},
        {"ConvertExploratoryMenuItem", "Convert Exploratory to Candidate Committee", 2, false, 1050,
         ""},
        {"OpenClosedPeriod1", "&Set current period ...", 0, true, 1065, ""},
        {"ListsMenu", "&Lists", 1, true, 2000, ""},
        {"Accounts1", "&Accounts", 1, true, 2030, ""},
        {"Names1", "&Names", 1, true, 2020, ""},
        {"DisplayLimits1", "&Campaign Limits", 0, true, 2040, ""},
        {"FilingPeriods1", "&Filing Periods", 0, true, 2050, ""},
        {"ActivitiesMenu", "&Transactions", 1, true, 3000, ""},
        {"ReceiveSmallContributions", "&Small (Aggregate $100 or less)", 0, true, 3033, ""},
        {"ContributeTo", "&Contribute to ...", 0, false, 3035, ""},
        {"Repay1", "&Non Campaign Expense Loan", 0, true, 3052, ""},
        {"ReportMenu", "&Reports", 1, true, 4000, ""},
        {"Names3", "&Names Report", 0, false, 4000, ""},
        {"ArrangeIcons1", "Arrange &Icons", 0, true, 7000, ""},
        {"CheckforUpdate1", "Check for &Update", 0, true, 5000, ""},
        {"HelpSearchItem", "&Search for Help On...", 0, false, 0, ""},
        {"HelpAboutItem", "&About...", 0, true, 0, ""},
    };
    for (const Case& c : cases) {
        QAction* a = Item(c.name);
        if (!a)
            continue;
        EXPECT_EQ(a->text(), QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(MenuTable::Tag(a), c.tag) << c.name;
        EXPECT_EQ(a->isVisible(), c.visible) << c.name;
        EXPECT_EQ(MenuTable::HelpContext(a), c.help) << c.name;
        EXPECT_EQ(a->statusTip(), QString::fromUtf8(c.hint)) << c.name;
        // QAction::toolTip falls back to the caption when no tooltip is set, so it is compared
        // only where there is a hint. The status tip has no such fallback and is compared even
        // when empty.
        if (*c.hint) {
            EXPECT_EQ(a->toolTip(), QString::fromUtf8(c.hint)) << c.name;
        }
    }
    EXPECT_EQ(Item("Exit1")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
    for (QAction* a : MenuTable::AllActions(bar.actions()))
        if (a->objectName() != QLatin1String("Exit1")) {
            EXPECT_TRUE(a->shortcut().isEmpty()) << a->objectName().toStdString();
        }
}

// A value of -1 marks an item that opens no kind. It has to be stored explicitly, since toInt on a
// property that was never set gives 0, which is the kind of IndividualReceive.
TEST_F(MenuTableTest, TransactionItemsNameTheirKind) {
    const std::pair<const char*, int> kinds[] = {
        {"IndividualReceive", 0},
        {"ReceivePACContribution", 3},
        {"LaborOrgnanizationReceive", 38},
        {"EnterDebt", 14},
        {"ReceiveInKind", 5},
        {"ContributeToParty1", 46},
        {"SmallExpenditures1", 48},
        {"OtherLoanReceive", 11},
        {"OtherDisbursement", 18},
        {"DividendsandInterest1", 17},
        {"IndividualRefund", -1},
        {"PayBill", -1},
    };
    for (const auto& [name, kind] : kinds)
        if (QAction* a = Item(name)) {
            EXPECT_EQ(a->property("kind").toInt(), kind) << name;
        }
}

// The menu and the catalogue of kinds are two tables: each command the catalogue names must
// sit at its path under "&Transactions" and open its kind, and no other item opens a kind.
TEST_F(MenuTableTest, TheCatalogueAndTheMenuAgreeOnEveryEntryCommand) {
    QAction* transactions = Item("ActivitiesMenu");
    ASSERT_TRUE(transactions && transactions->menu());
    QSet<QAction*> reached;
    for (const KindInfo& k : KindCatalogue::All()) {
        if (!k.menu)
            continue;
        SCOPED_TRACE(k.name);
        // One caption is followed per level: menu is the submenu being searched, item the match
        // found in it. A null menu after the last caption is fine, as a leaf has no submenu. With
        // captions left, it means the path runs on below a leaf, and the assertion ends the test.
        QMenu* menu = transactions->menu();
        QAction* item = nullptr;
        for (const QString& caption : k.menu->path) {
            ASSERT_NE(menu, nullptr) << caption.toStdString();
            // Cleared at each level, so a missing caption cannot be covered by the item matched
            // one level up.
            item = nullptr;
            for (QAction* a : menu->actions())
                if (a->text() == caption)
                    item = a;
            ASSERT_NE(item, nullptr) << caption.toStdString();
            menu = item->menu();
        }
        EXPECT_EQ(item->property("kind").toInt(), k.Code());
        reached.insert(item);
    }
    // The other direction: an item that has a kind but was reached by no catalogue path fails.
    // Separators are skipped because a property they lack would read as 0 and look like a kind.
    for (QAction* a : MenuTable::AllActions(bar.actions()))
        if (!a->isSeparator() && a->property("kind").toInt() >= 0) {
            EXPECT_TRUE(reached.contains(a)) << a->objectName().toStdString();
        }
}

// Closing a committee touches only the top two levels; opening one applies the tags at
// every depth. Items of class 0 keep whatever state they had.
TEST_F(MenuTableTest, CommitteeStateAtEveryDepth) {
    QAction* deepCommitteeItem = Item("Export1"); // File > Committee Actions > Export > Names
    QAction* plainItem = Item("DisplayLimits1");
    // Disabled by hand, so that a later call which wrongly enables items of class 0 shows up.
    plainItem->setEnabled(false);

    MenuTable::DisableCommitteeItems(bar.actions());
    for (const char* name : {"ListsMenu", "ActivitiesMenu", "ReportMenu", "OrganizationInfoMenu",
                             "CommitteeActivitiesMenuItem", "Accounts1", "Names1"})
        EXPECT_FALSE(Item(name)->isEnabled()) << name;
    // Export1 is on the fourth level, below the two that closing touches. Its own flag stays on,
    // but the user cannot reach it while CommitteeActivitiesMenuItem above it is disabled.
    EXPECT_TRUE(deepCommitteeItem->isEnabled());
    EXPECT_TRUE(Item("NewOrganizationMenu")->isEnabled());
    EXPECT_TRUE(Item("FileMenu")->isEnabled());
    EXPECT_FALSE(plainItem->isEnabled());

    // The deep item kept its enabled flag through closing. Unless it is turned off first, the
    // check after ApplyMenuState would pass even if that call did nothing at this depth.
    deepCommitteeItem->setEnabled(false);
    Item("ConvertExploratoryMenuItem")->setEnabled(true);
    MenuTable::ApplyMenuState(bar.actions(), 2);
    // Hidden items report disabled whatever their state; they are never shown anyway.
    for (QAction* a : MenuTable::AllActions(bar.actions()))
        if (MenuTable::Tag(a) == CommitteeItem && a->isVisible()) {
            EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        }
    EXPECT_TRUE(deepCommitteeItem->isEnabled());
    EXPECT_FALSE(Item("ConvertExploratoryMenuItem")->isEnabled());
    EXPECT_FALSE(plainItem->isEnabled());
    EXPECT_TRUE(Item("IndividualReceive")->isEnabled());
}

// The added action carries its class only in the tag property. It is visible, since a hidden one
// would report disabled and could not show the change. Type 1 must turn it off and type 3 must
// turn the same item on again.
TEST_F(MenuTableTest, NonCandidateItemsFollowTheCommitteeType) {
    QAction* extra = Item("ReportMenu")->menu()->addAction(QStringLiteral("Extra"));
    extra->setProperty("tag", int(NonCandidateItem));
    MenuTable::ApplyMenuState(bar.actions(), 1);
    EXPECT_FALSE(extra->isEnabled());
    MenuTable::ApplyMenuState(bar.actions(), 3);
    EXPECT_TRUE(extra->isEnabled());
}

// HelpAboutItem has no context of its own, so its 8000 has to come from HelpMenu. Export1 has 1052
// itself and keeps it, whatever the submenus above it carry.
TEST_F(MenuTableTest, HelpContextFallsBackToTheSubmenu) {
    const std::pair<const char*, int> cases[] = {
        {"IndividualReceive", 3030},  {"RecordExpenditure", 3049},
        {"SmallExpenditures1", 3000}, {"Exit1", 1000},
        {"HelpAboutItem", 8000},      {"Export1", 1052},
    };
    for (const auto& [name, context] : cases)
        EXPECT_EQ(MenuTable::EffectiveHelpContext(bar.actions(), Item(name)), context) << name;
}

TEST(HelpTopics, EveryHelpContextOfTheMenuHasATopic) {
    // The source tree's help folder, named by the build: __FILE__ is relative to the build
    // folder when ccache rewrites paths, and the tests run elsewhere.
    const QDir help(QStringLiteral(CIVORA_HELP_DIR));
    // Stops at once and prints the folder if the path is wrong, instead of reporting every topic
    // as missing.
    ASSERT_TRUE(help.exists(QStringLiteral("index.html"))) << help.absolutePath().toStdString();
    // Rows with context 0 have no topic of their own and are skipped. The file name is the plain
    // number: ReceiveSmallContributions, with 3033, needs 3033.html.
    for (const MenuItemDef& d : MenuTable::Items())
        if (d.helpContext) {
            EXPECT_TRUE(help.exists(QString::number(d.helpContext) + QStringLiteral(".html")))
                << d.helpContext;
        }
    EXPECT_TRUE(help.exists(QStringLiteral("1080.html"))); // the Preferences dialog
}

} // namespace
