/*
 * Checks the wizard dialogs from the outside: widgets are found by object name, driven with key
 * and mouse events, and judged by their texts and by the rows added to the ledger. For the item
 * wizards the fixture supplies an opened logic object, on which the test then builds the form. The
 * logic is declared before the form, so the form that works on it is destroyed first. Row counts
 * are compared with a count taken just before the events, so the rows the set-up adds do not
 * matter.
 */
#include "entry/ui/OutstandingItemWizardForm.h"
#include "entry/ui/PreviousSurplusWizardForm.h"
#include "entry/ui/WizardFixture.h"
#include "ledger/Accounts.h"
#include "widgets/DBLedger.h"
#include "widgets/DateField.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A committee with one open item for every wizard.
class WizardFormTest : public WizardFixture {
protected:
    void SetUp() override {
        // The base comes first because it inserts name 7, to which the added rows belong.
        WizardFixture::SetUp();
        AddAnItemForEveryWizard();
    }
};

TEST_F(WizardFormTest, EveryWizardHasTheSharedFrameWithItsOwnTexts) {
    for (const WizardCommand& command : WizardCommands()) {
        // The previous surplus has a dialog class of its own, built on the context and not on a
        // list of items, so the shared frame does not apply to it.
        if (command.kind == WizardKind::PreviousSurplus)
            continue;
        auto logic = Logic(command);
        OutstandingItemWizardForm form(*logic);
        const OutstandingItemWizard::Layout layout = OutstandingItemWizard::LayoutOf(command);
        SCOPED_TRACE(command.item);
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8(command.caption));
        auto* title = form.findChild<QLabel*>("TitleLabel");
        // This must be an ASSERT, because the next lines dereference the pointer.
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), QString::fromUtf8(command.title));
        EXPECT_TRUE(title->font().bold());
        auto* process = form.findChild<QPushButton*>("ProcessButton");
        auto* close = form.findChild<QPushButton*>("CloseButton");
        auto* next = form.findChild<QPushButton*>("NextButton");
        EXPECT_EQ(process->toolTip(), "Add this transaction and close window");
        EXPECT_EQ(close->text(), "&Close");
        EXPECT_EQ(close->toolTip(), "Cancel transaction and close window");
        EXPECT_EQ(next->text(), "Next");
        EXPECT_TRUE(next->isDefault());
        EXPECT_EQ(next->toolTip(), "Add this transaction and prepare to enter next one");
        EXPECT_EQ(form.findChild<QGroupBox*>("InputGroup")->title(), layout.groupCaption);
        EXPECT_EQ(form.findChild<DateField*>("DateEdit")->toolTip(), "Date of Transaction");
        auto* amount = form.findChild<QLineEdit*>("AmountEdit");
        // Compares presence in both directions: a layout without an amount must not have the box
        // at all. A null pointer is therefore a valid result, and the tooltip is read only when
        // the box exists.
        EXPECT_EQ(amount != nullptr, layout.hasAmount);
        if (amount) {
            EXPECT_EQ(amount->toolTip(), "Amount of Transaction");
        }
        EXPECT_EQ(form.findChild<QLineEdit*>("MemoEdit") != nullptr, layout.hasMemo);
        EXPECT_EQ(form.findChild<QLineEdit*>("CheckEdit") != nullptr, layout.hasCheckNo);
        EXPECT_EQ(form.List()->DataSource()->rowCount(), int(logic->Items().size()));
    }
}

TEST_F(WizardFormTest, EnterPressesNextFromTheListAndTheInputs) {
    const WizardCommand& loans = *FindWizardCommand("ReceiveLoanRepayment1");
    auto logic = Logic(loans);
    OutstandingItemWizardForm form(*logic);
    form.show();
    auto* amount = form.findChild<QLineEdit*>("AmountEdit");
    auto* memo = form.findChild<QLineEdit*>("MemoEdit");
    amount->setText("10.00");
    memo->setText("first");
    // Counted after the wizard is open, so the differences below are the rows the keys add.
    const int rows = RowCount();
    // Return runs Next: it stores the row and clears amount and memo, but keeps the date that
    // Logic() set.
    QTest::keyClick(amount, Qt::Key_Return);
    EXPECT_EQ(RowCount(), rows + 1);
    EXPECT_TRUE(amount->text().isEmpty());
    EXPECT_TRUE(memo->text().isEmpty());
    EXPECT_EQ(form.findChild<DateField*>("DateEdit")->Date(), QDate(2018, 2, 10));
    EXPECT_TRUE(form.isVisible());
    amount->setText("5");
    // Key_Enter is the key of the numeric pad and Key_Return the one of the main block; both have
    // to work.
    QTest::keyClick(form.List(), Qt::Key_Enter);
    EXPECT_EQ(RowCount(), rows + 2);
    amount->setText("1");
    QTest::keyClick(form.findChild<DateField*>("DateEdit"), Qt::Key_Return);
    amount->setText("1");
    QTest::keyClick(form.findChild<QPushButton*>("ProcessButton"), Qt::Key_Return);
    // Neither the date nor another button keeps Enter, and the window stays open.
    EXPECT_EQ(RowCount(), rows + 4);
    // The row count alone cannot tell Next from Process, since either adds one row. Process would
    // have closed the window, so its being visible shows that Next ran.
    EXPECT_TRUE(form.isVisible());
    // A refused step keeps the inputs and moves the focus to the field concerned.
    amount->setText("99999");
    // 99999 is above even the full 1234.50 of the loan. The message list checked next must hold
    // this one text, which also shows that the four earlier steps raised none.
    QTest::keyClick(amount, Qt::Key_Return);
    EXPECT_EQ(prompter.Texts(), QStringList{"Repayment cannot exceed balance"});
    EXPECT_EQ(amount->text(), "99999.00"); // the calculator box shows what it read
    EXPECT_EQ(RowCount(), rows + 4);
}

TEST_F(WizardFormTest, PayBillTakesTheBalanceOfTheRowSelected) {
    const int bill = Add(Acct::BillsPayable, Acct::Expenses, 100);
    // The part payment is made before the wizard opens, so that the list starts with the reduced
    // balance: 100 - 40 = 60.
    EXPECT_EQ(store.AddBillPayment(bill, 7, QDate(2018, 2, 2), Money(40), {}, {}),
              AddResult::Added);
    auto logic = Logic(*FindWizardCommand("PayBill"));
    OutstandingItemWizardForm form(*logic);
    auto* amount = form.findChild<QLineEdit*>("AmountEdit");
    // The first row is selected on opening and proposes its whole balance, the 1234.50 of a bill
    // from the fixture.
    EXPECT_EQ(amount->text(), "1234.50");
    // Rows count from 0. The fixture adds two bills, so the one added here is the third, row 2;
    // the next check confirms it before the amount is compared.
    form.List()->SetCurrentRow(2);
    EXPECT_EQ(logic->Items()[2].transId, bill);
    EXPECT_EQ(amount->text(), "60.00");
    QTest::mouseClick(form.findChild<QPushButton*>("ProcessButton"), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The 60.00 proposed and the 40 paid before make up the full 100, so the bill is marked as
    // paid.
    EXPECT_EQ(Paid(bill), "T");
}

TEST_F(WizardFormTest, PreviousSurplusWindowProposesTheStatuteDate) {
    PreviousSurplusWizardForm form(ctx);
    EXPECT_EQ(form.windowTitle(), "Enter Surplus From Previous Campaign");
    // No date is set by the test, so this one comes from the form itself.
    EXPECT_EQ(form.findChild<DateField*>("DateEdit")->Date(), QDate(2016, 11, 9));
    EXPECT_EQ(form.findChild<QGroupBox*>("SurplusGroup")->title(), "Previous Surplus");
    EXPECT_TRUE(form.findChild<QPushButton*>("OKButton")->isDefault());
    // The thousands separator is typed on purpose: the box has to accept it for the row to be
    // stored.
    form.findChild<QLineEdit*>("AmountEdit")->setText("2,500.00");
    const int rows = RowCount();
    form.show();
    QTest::keyClick(form.findChild<QLineEdit*>("AmountEdit"), Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(RowCount(), rows + 1);
}

} // namespace
