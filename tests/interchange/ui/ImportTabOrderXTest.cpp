// The import windows as a treasurer uses them: Tab and Shift+Tab pressed on a real X server.

#include "interchange/DataModuleFixture.h"
#include "interchange/ui/ImportContributionsForm.h"
#include "interchange/ui/ImportDelimitedForm.h"
#include "support/TabOrder.h"

#include <gtest/gtest.h>

namespace {

class ImportTabOrderXTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        dm->Opt().SetCurrentFilerId("100-0001");
    }
};

// The file, then the choices row by row, then the buttons and what the run shows; buttons that
// cannot be pressed yet (Import before a preview, Cancel before a run) are passed over.
TEST_F(ImportTabOrderXTest, BothImportWindowsFollowTheReadingOrder) {
    {
        SCOPED_TRACE("Import Contributions");
        ImportContributionsForm form(*dm);
        const QStringList order{"FileEdit",    "BrowseButton", "LayoutCombo",   "MapButton",
                                "KindCombo",   "OrgTypeCombo", "BatchEdit",     "BatchDateEdit",
                                "VendorCombo", "CycleCheck",   "PreviewButton", "CloseButton",
                                "RefusedGrid"};
        const TabWalk walk = ShowAndWalkTabOrder(&form, order);
        EXPECT_EQ(Chain(walk.forward), Chain(order));
        EXPECT_EQ(Chain(walk.backward), Chain(order));
    }
    {
        SCOPED_TRACE("Import Tab Delimited Names File");
        ImportDelimitedForm form(*dm, [] { return true; });
        const QStringList order{"FileEdit", "BrowseButton", "ImportButton", "CloseButton",
                                "LogList"};
        const TabWalk walk = ShowAndWalkTabOrder(&form, order);
        EXPECT_EQ(Chain(walk.forward), Chain(order));
        EXPECT_EQ(Chain(walk.backward), Chain(order));
    }
}

} // namespace
