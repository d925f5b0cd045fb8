// Tab and Shift+Tab through the wizards as a treasurer presses them: the fields in the order
// they are read, left to right along a row and then down, the buttons last.

#include "entry/OutstandingItemCommands.h"
#include "entry/OutstandingItemWizard.h"
#include "entry/ui/OutstandingItemWizardForm.h"
#include "entry/ui/PreviousSurplusWizardForm.h"
#include "entry/ui/WizardFixture.h"
#include "ledger/Accounts.h"
#include "ledger/LedgerFixture.h"
#include "support/Mnemonics.h"
#include "support/TabOrder.h"

#include <memory>

namespace {

class WizardTabOrderXTest : public WizardFixture {
protected:
    void SetUp() override {
        WizardFixture::SetUp();
        Add(Acct::Individual, Acct::Bank, 250);       // a contribution to refund
        Add(Acct::BillsPayable, Acct::Expenses, 100); // a bill to pay
        Add(Acct::InKindReceived, Acct::Bank, 40);    // an in-kind gift to expend
    }
};

// Each wizard's shape: amount and memo, amount and check number, memo alone.
TEST_F(WizardTabOrderXTest, TheOutstandingItemWizardsFollowTheReadingOrder) {
    struct Case {
        const char* item;
        QStringList order;
    };
    const Case cases[] = {
        {"IndividualRefund",
         {"ItemList", "DateEdit", "AmountEdit", "MemoEdit", "ProcessButton", "CloseButton",
          "NextButton"}},
        {"PayBill",
         {"ItemList", "DateEdit", "AmountEdit", "CheckEdit", "ProcessButton", "CloseButton",
          "NextButton"}},
        {"ExpendInKind",
         {"ItemList", "DateEdit", "MemoEdit", "ProcessButton", "CloseButton", "NextButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        OutstandingItemWizard logic(ctx, *FindWizardCommand(QString::fromLatin1(c.item)),
                                    ctx.cycle);
        ASSERT_TRUE(logic.Open()) << prompter.Texts().join('|').toStdString();
        OutstandingItemWizardForm form(logic);
        const TabWalk walk = ShowAndWalkTabOrder(&form, c.order);
        EXPECT_EQ(Chain(walk.forward), Chain(c.order));
        EXPECT_EQ(Chain(walk.backward), Chain(c.order));
        // Alt+letter too: one control per letter in each shape.
        EXPECT_EQ(MnemonicClashes(&form), QStringList());
    }
}

TEST_F(WizardTabOrderXTest, ThePreviousSurplusWizardFollowsTheReadingOrder) {
    PreviousSurplusWizardForm form(ctx);
    const QStringList order{"AmountEdit", "DateEdit", "OKButton", "CancelButton"};
    const TabWalk walk = ShowAndWalkTabOrder(&form, order);
    EXPECT_EQ(Chain(walk.forward), Chain(order));
    EXPECT_EQ(Chain(walk.backward), Chain(order));
    EXPECT_EQ(MnemonicClashes(&form), QStringList());
}

} // namespace
