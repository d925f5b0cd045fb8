// The Period Selection and Filing Periods windows as a treasurer uses them: Tab and Shift+Tab
// pressed on a real X server.

#include "datastore/Database.h"
#include "datastore/Schema.h"
#include "datastore/ui/FilingPeriodsForm.h"
#include "datastore/ui/PeriodSelectionForm.h"
#include "support/FakePrompter.h"
#include "support/TabOrder.h"
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

class PeriodWindowsXTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Open(TestConnectionParams(dir.File(QStringLiteral("teskdb.gdb"))));
        Schema::CreateNew(db);
    }

    TempDataDir dir;
    Database db{QStringLiteral("periodselectionx")};
};

TEST_F(PeriodWindowsXTest, PeriodSelectionFollowsTheReadingOrder) {
    PeriodSelectionForm form(db, 2018, 8, nullptr, QDate(2018, 2, 1));
    const QStringList order{"PeriodLedger", "SelectButton", "CancelButton"};
    const TabWalk walk = ShowAndWalkTabOrder(&form, order);
    EXPECT_EQ(Chain(walk.forward), Chain(order));
    EXPECT_EQ(Chain(walk.backward), Chain(order));
}

// The list, the selected period's fields row by row, then the two rows of buttons.
TEST_F(PeriodWindowsXTest, FilingPeriodsFollowTheReadingOrder) {
    FakePrompter prompter;
    FilingPeriodsForm form(db, prompter, 2018, 8, QDate(2018, 2, 1));
    const QStringList order{
        "FilingPeriodsLedger", "CycleEdit",    "PeriodEdit",          "PeriodNameEdit",
        "BeginDateEdit",       "EndDateEdit",  "BeginFilingDateEdit", "EndFilingDateEdit",
        "SpecialCheck",        "AddButton",    "SaveButton",          "DeleteButton",
        "QuarterlyButton",     "ImportButton", "ExportButton",        "CloseButton"};
    const TabWalk walk = ShowAndWalkTabOrder(&form, order);
    EXPECT_EQ(Chain(walk.forward), Chain(order));
    EXPECT_EQ(Chain(walk.backward), Chain(order));
}

} // namespace
