#include "entry/ui/OutstandingItemWizardForm.h"
#include "entry/ui/PreviousSurplusWizardForm.h"
#include "entry/ui/WizardFixture.h"
#include "ledger/Accounts.h"
#include "widgets/DateField.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The wizards' date and amount boxes as a person meets them: real key presses on a real
// X server, then what was stored.
class WizardFieldsXTest : public WizardFixture {
protected:
    void SetUp() override {
        WizardFixture::SetUp();
        Add(Acct::Bank, Acct::LoansMade, 1234.5); // a loan the committee made
        Add(Acct::Individual, Acct::Bank, 250);   // a contribution to refund
    }

    // Opens the wizard of `item` with the focus in its date box, as the window opens.
    void Open(const char* item) {
        form.reset(); // before the logic it works on
        logic = Logic(*FindWizardCommand(item));
        ASSERT_FALSE(HasFailure());
        form = std::make_unique<OutstandingItemWizardForm>(*logic);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        date = form->findChild<DateField*>("DateEdit");
        amount = form->findChild<QLineEdit*>("AmountEdit");
        ASSERT_TRUE(date && amount);
        QTest::qWait(20);
        ASSERT_EQ(QApplication::focusWidget(), date);
    }

    // Enters the date box the way a person does, with Shift+Tab and Tab, which selects it.
    void TabIntoDate() {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), date);
    }

    std::unique_ptr<OutstandingItemWizard> logic;
    std::unique_ptr<OutstandingItemWizardForm> form;
    DateField* date = nullptr;
    QLineEdit* amount = nullptr;
};

// "50" typed after Tab is the amount, never part of the date, whether the date was typed or
// the one shown was kept.
TEST_F(WizardFieldsXTest, OneTabLeavesTheDateAndTheAmountIsStoredAsTyped) {
    struct Case {
        const char* item;
        const char* dateKeys;
        QDate stored;
    } cases[] = {
        {"ReceiveLoanRepayment1", "02152018", QDate(2018, 2, 15)},
        {"IndividualRefund", "02152018", QDate(2018, 2, 15)},
        {"ReceiveLoanRepayment1", "", QDate(2018, 2, 10)},
        {"IndividualRefund", "", QDate(2018, 2, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " \"" + c.dateKeys + "\"");
        Open(c.item);
        const int rows = RowCount();
        TabIntoDate();
        QTest::keyClicks(date, QString::fromLatin1(c.dateKeys));
        QTest::keyClick(date, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), amount);
        QTest::keyClicks(amount, QStringLiteral("50"));
        QTest::keyClick(amount, Qt::Key_Return);
        EXPECT_EQ(prompter.Texts(), QStringList());
        ASSERT_EQ(RowCount(), rows + 1);
        const int id = logic->PostedTransId();
        EXPECT_EQ(Column(id, QStringLiteral("TRANSDATE")).toDateTime().date(), c.stored);
        EXPECT_EQ(Currency::FromVariant(Column(id, QStringLiteral("AMOUNT"))), Money(50));
        prompter.entries.clear();
    }
}

// An empty date box and text that is no amount are refused by name, the focus back in the box.
TEST_F(WizardFieldsXTest, AnEmptyDateAndTextThatIsNoAmountAreRefused) {
    struct Case {
        const char* item;
        const char* dateKeys; // typed into the emptied date box
        const char* amountKeys;
        const char* message;
        bool focusOnDate;
    } cases[] = {
        {"ReceiveLoanRepayment1", "", "50", "Date must be entered", true},
        {"IndividualRefund", "0215", "50", "Date must be entered", true},
        {"IndividualRefund", "02152018", "refund excess", "'refund excess' is not a valid amount",
         false},
        {"ReceiveLoanRepayment1", "02152018", "12x", "'12x' is not a valid amount", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.dateKeys + " " + c.amountKeys);
        Open(c.item);
        const int rows = RowCount();
        TabIntoDate();
        // Typing fills the box from its start over what it showed; to empty it, a person
        // selects it all and deletes.
        QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(date, Qt::Key_Delete);
        QTest::keyClicks(date, QString::fromLatin1(c.dateKeys));
        QTest::keyClick(date, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), amount);
        QTest::keyClicks(amount, QString::fromLatin1(c.amountKeys));
        QTest::keyClick(amount, Qt::Key_Return);
        EXPECT_EQ(prompter.Texts(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(RowCount(), rows);
        EXPECT_EQ(QApplication::focusWidget(),
                  c.focusOnDate ? static_cast<QWidget*>(date) : amount);
        EXPECT_TRUE(form->isVisible());
        prompter.entries.clear();
    }
}

TEST_F(WizardFieldsXTest, PreviousSurplusRefusesTextThatIsNoAmount) {
    PreviousSurplusWizardForm surplus(ctx);
    surplus.show();
    surplus.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&surplus));
    auto* amountBox = surplus.findChild<QLineEdit*>("AmountEdit");
    auto* dateBox = surplus.findChild<DateField*>("DateEdit");
    QTest::qWait(20);
    ASSERT_EQ(QApplication::focusWidget(), amountBox);
    QTest::keyClicks(amountBox, QStringLiteral("surplus"));
    QTest::keyClick(amountBox, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dateBox);
    QTest::keyClicks(dateBox, QStringLiteral("11092016"));
    QTest::keyClick(dateBox, Qt::Key_Return);
    EXPECT_EQ(prompter.Texts(), QStringList{"'surplus' is not a valid amount"});
    EXPECT_EQ(QApplication::focusWidget(), amountBox);
    EXPECT_TRUE(surplus.isVisible());
}

} // namespace
