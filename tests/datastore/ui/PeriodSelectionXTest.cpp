// The Period Selection window as a treasurer uses it: Tab and Shift+Tab pressed on a real X
// server.

#include "datastore/Database.h"
#include "datastore/Schema.h"
#include "datastore/ui/PeriodSelectionForm.h"
#include "support/TabOrder.h"
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

class PeriodSelectionXTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Open(TestConnectionParams(dir.File(QStringLiteral("teskdb.gdb"))));
        Schema::CreateNew(db);
    }

    TempDataDir dir;
    Database db{QStringLiteral("periodselectionx")};
};

TEST_F(PeriodSelectionXTest, TabFollowsTheReadingOrder) {
    PeriodSelectionForm form(db, 2018, 8, nullptr, QDate(2018, 2, 1));
    const QStringList order{"PeriodLedger", "SelectButton", "CancelButton"};
    const TabWalk walk = ShowAndWalkTabOrder(&form, order);
    EXPECT_EQ(Chain(walk.forward), Chain(order));
    EXPECT_EQ(Chain(walk.backward), Chain(order));
}

} // namespace
