// The Campaign Limits window as a treasurer uses it: Tab and Shift+Tab pressed on a real X
// server.

#include "datastore/Database.h"
#include "datastore/Schema.h"
#include "limits/ui/CampaignLimitsForm.h"
#include "support/FakePrompter.h"
#include "support/TabOrder.h"
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// The list, the selected limit's fields row by row, then the buttons left to right.
TEST(CampaignLimitsXTest, TabFollowsTheReadingOrder) {
    TempDataDir dir;
    Database db{QStringLiteral("campaign-limits-x")};
    db.Open(TestConnectionParams(dir.File(QStringLiteral("teskdb.gdb"))));
    Schema::CreateNew(db);
    FakePrompter prompter;
    CampaignLimitsForm form(db, prompter, QDate(2026, 12, 17));
    const QStringList order{
        "LimitsLedger",      "CycleEdit",       "TypeEdit",      "DescriptionEdit",
        "LocalEdit",         "LegislativeEdit", "StatewideEdit", "CcecLegislativeEdit",
        "CcecStatewideEdit", "StatutesEdit",    "SaveButton",    "ConfirmButton",
        "CopyButton",        "OkButton"};
    const TabWalk walk = ShowAndWalkTabOrder(&form, order);
    EXPECT_EQ(Chain(walk.forward), Chain(order));
    EXPECT_EQ(Chain(walk.backward), Chain(order));
}

} // namespace
