// The database error browser as a person answers it: Tab and Shift+Tab pressed on a real X
// server.

#include "app/DbErrorBrowserForm.h"
#include "datastore/DbEngineError.h"
#include "support/TabOrder.h"

#include <gtest/gtest.h>

namespace {

// Two errors, so that both Prev and Next have somewhere to go; the labels take no focus.
TEST(DbErrorBrowserXTest, TabGoesThroughTheButtonsLeftToRight) {
    DbEngineError error;
    error.entries.push_back({1, 5, 0, QStringLiteral("5"), QStringLiteral("database is locked")});
    error.entries.push_back({2, 19, 8, QStringLiteral("2067"), QStringLiteral("UNIQUE failed")});
    DbErrorBrowserForm form(error);
    const QStringList order{"PrevButton", "NextButton", "QuitButton", "PrevButton"};
    const TabWalk walk = ShowAndWalkTabOrder(&form, order);
    EXPECT_EQ(Chain(walk.forward), Chain(order));
    EXPECT_EQ(Chain(walk.backward), Chain(order));
}

} // namespace
