// The filing office's sign-in window and the filing window as a treasurer uses them: Tab and
// Shift+Tab pressed on a real X server.

#include "efiling/FilingFixture.h"
#include "efiling/ui/ElectronicFilingForm.h"
#include "efiling/ui/FilingCredentialsForm.h"
#include "support/Mnemonics.h"
#include "support/TabOrder.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(FilingCredentialsXTest, TabFollowsTheReadingOrder) {
    FilingCredentialsForm form;
    // Ok waits for both to be filled in.
    QTest::keyClicks(form.findChild<QLineEdit*>("UserNameEdit"), "treasurer");
    QTest::keyClicks(form.findChild<QLineEdit*>("PasswordEdit"), "secret");
    const QStringList order{"UserNameEdit", "PasswordEdit", "OkButton", "CancelButton"};
    const TabWalk walk = ShowAndWalkTabOrder(&form, order);
    EXPECT_EQ(Chain(walk.forward), Chain(order));
    EXPECT_EQ(Chain(walk.backward), Chain(order));
    EXPECT_EQ(MnemonicClashes(&form), QStringList());
}

class ElectronicFilingXTest : public FilingFixture {};

// One button a page: Tab stays on it (the picture, the text, the status list and the progress
// bar take no focus), before the filing and after it.
TEST_F(ElectronicFilingXTest, TabStaysOnEachPagesButton) {
    ElectronicFilingForm form(*dm, &FilingFixture::WritePdf);
    form.SetFilingData(Data());
    form.Filing().SetTimeouts(2000, 1500);
    const QStringList start{"SendButton", "SendButton", "SendButton"};
    TabWalk walk = ShowAndWalkTabOrder(&form, start);
    EXPECT_EQ(Chain(walk.forward), Chain(start));
    EXPECT_EQ(Chain(walk.backward), Chain(start));
    EXPECT_EQ(MnemonicClashes(&form), QStringList());

    QTest::mouseClick(form.SendButton(), Qt::LeftButton);
    ASSERT_TRUE(form.OnProgressPage());
    const QStringList done{"DoneButton", "DoneButton", "DoneButton"};
    walk = WalkTabOrder(&form, done);
    EXPECT_EQ(Chain(walk.forward), Chain(done));
    EXPECT_EQ(Chain(walk.backward), Chain(done));
}

} // namespace
