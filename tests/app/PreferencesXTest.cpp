// The Preferences window as a treasurer uses it: Tab and Shift+Tab pressed on a real X server,
// page by page.

#include "app/PreferencesForm.h"
#include "shell/OptData.h"
#include "support/TabOrder.h"

#include <QDialogButtonBox>
#include <QLayout>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The page tabs, the page's settings from the top down, then the window's buttons as they stand
// left to right.
TEST(PreferencesXTest, EveryPageFollowsTheReadingOrder) {
    QTemporaryDir dir;
    OptData::Hooks printers;
    printers.installedPrinters = [] { return QStringList{"Laser A", "Inkjet B"}; };
    printers.defaultPrinter = [] { return QStringLiteral("Laser A"); };
    OptData opt(dir.filePath("civdesk.ini"), printers);
    PreferencesForm form(opt);
    auto* tabs = form.findChild<QTabWidget*>("PageControl");
    auto* box = form.findChild<QDialogButtonBox*>("Buttons");
    ASSERT_TRUE(tabs && box);
    form.show();
    form.layout()->activate();
    const QStringList tail = ButtonBoxOrder(box);
    ASSERT_EQ(tail.size(), 2);

    const QStringList pages[] = {
        {"ShowStatusBarCheck", "ShowBalancesInLedgerCheck", "ShowBalancesInAccountsCheck",
         "SoundsCheck"},
        {"PrinterCombo"},
        {"ShowSplashCheck", "RestoreWindowsCheck"},
        {"DisableOverlimitWarningCheck", "DisablePeriodCheckCheck",
         "DisableLimitViolationsCheckCheck"},
        {"FilingURLEdit", "JurisdictionNameEdit"},
    };
    bool shown = false;
    for (int page = 0; page < int(std::size(pages)); ++page) {
        SCOPED_TRACE(tabs->tabText(page).toStdString());
        tabs->setCurrentIndex(page);
        const QStringList order = QStringList{"PageControl"} + pages[page] + tail;
        const TabWalk walk = shown ? WalkTabOrder(&form, order) : ShowAndWalkTabOrder(&form, order);
        shown = true;
        EXPECT_EQ(Chain(walk.forward), Chain(order));
        EXPECT_EQ(Chain(walk.backward), Chain(order));
    }
}

} // namespace
