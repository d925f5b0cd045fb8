// The filing office's sign-in window as a treasurer uses it: Tab and Shift+Tab pressed on a real
// X server.

#include "efiling/ui/FilingCredentialsForm.h"
#include "support/Mnemonics.h"
#include "support/TabOrder.h"

#include <QLineEdit>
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

} // namespace
