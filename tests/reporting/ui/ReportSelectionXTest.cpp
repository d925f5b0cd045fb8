// The Report Selection window as a treasurer uses it: Tab and Shift+Tab pressed on a real X
// server, on the period list, on the custom report's dates and for a committee that chooses no
// period.

#include "datastore/Database.h"
#include "datastore/Schema.h"
#include "reporting/RunParameters.h"
#include "reporting/ui/ReportSelectionForm.h"
#include "reporting/ui/ReportSetupDialog.h"
#include "reporting/ui/YearTermForm.h"
#include "support/FakePrompter.h"
#include "support/Mnemonics.h"
#include "support/TabOrder.h"
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"

#include <QLayout>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

class ReportSelectionXTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Open(TestConnectionParams(dir.File(QStringLiteral("teskdb.gdb"))));
        Schema::CreateNew(db);
    }

    TempDataDir dir;
    Database db{QStringLiteral("report-selection-x")};
    FakePrompter prompter;
    const QDate today{2018, 2, 1};
};

TEST_F(ReportSelectionXTest, TabFollowsTheReadingOrder) {
    struct Case {
        const char* what;
        int committeeType;
        bool custom;
        QStringList order;
    };
    const Case cases[] = {
        {"the period list",
         2,
         false,
         {"PredefinedRadio", "PeriodLedger", "ChangeJurisdictionButton", "RunButton", "FileButton",
          "CancelButton"}},
        {"a custom report",
         2,
         true,
         {"CustomRadio", "CycleStartEdit", "FromDateEdit", "ToDateEdit", "ReportNameEdit",
          "FilingPeriodEdit", "ChangeJurisdictionButton", "RunButton", "FileButton",
          "CancelButton"}},
        {"an independent expenditure committee",
         kIndependentExpenditureCommittee,
         false,
         {"ChangeJurisdictionButton", "RunButton", "FileButton", "CancelButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportSelectionForm form(db, prompter, c.committeeType, today);
        form.SetJurisdiction(QStringLiteral("Pima County"), [](const QString&) {});
        if (c.custom)
            form.findChild<QRadioButton*>(QStringLiteral("CustomRadio"))->setChecked(true);
        const TabWalk walk = ShowAndWalkTabOrder(&form, c.order);
        EXPECT_EQ(Chain(walk.forward), Chain(c.order));
        EXPECT_EQ(Chain(walk.backward), Chain(c.order));
    }
}

// The destination chosen, then what goes with it: the printer, or the format and file name.
// "..." can always be pressed: choosing a file there makes the file the destination.
TEST_F(ReportSelectionXTest, TheReportSetupWindowFollowsTheReadingOrder) {
    struct Case {
        const char* destination;
        QStringList order;
    };
    const Case cases[] = {
        {"PreviewRadio", {"PreviewRadio", "BrowseButton"}},
        {"PrinterRadio", {"PrinterRadio", "PrinterList", "BrowseButton"}},
        {"FileRadio", {"FileRadio", "FileFormat", "FileNameEdit", "BrowseButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        ReportSetupDialog dialog({"Laser A", "Inkjet B"}, "Laser A", prompter);
        dialog.findChild<QRadioButton*>(QString::fromLatin1(c.destination))->setChecked(true);
        dialog.show();
        dialog.layout()->activate();
        const QStringList order =
            c.order + ButtonBoxOrder(dialog.findChild<QDialogButtonBox*>("Buttons"));
        const TabWalk walk = ShowAndWalkTabOrder(&dialog, order);
        EXPECT_EQ(Chain(walk.forward), Chain(order));
        EXPECT_EQ(Chain(walk.backward), Chain(order));
    }
}

// Asked before a candidate's report: the year, then the term, then the buttons.
TEST_F(ReportSelectionXTest, TheYearAndTermWindowFollowsTheReadingOrder) {
    YearTermForm form(db, 2018);
    const QStringList order{"YearSpin", "TermSpin", "OKButton", "CancelButton"};
    const TabWalk walk = ShowAndWalkTabOrder(&form, order);
    EXPECT_EQ(Chain(walk.forward), Chain(order));
    EXPECT_EQ(Chain(walk.backward), Chain(order));
    EXPECT_EQ(MnemonicClashes(&form), QStringList());
}

} // namespace
