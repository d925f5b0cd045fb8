/*
 * Drives the sign-in window and the filing window with simulated keys and clicks, and checks their
 * texts, their buttons and the outcome of a filing. The filing runs to its end inside the click on
 * the send button, so the tests read the status list, the progress bar and the database directly
 * afterwards, without waiting. The office's answer must therefore be chosen before the click.
 */
#include "efiling/FilingFixture.h"

#include "efiling/ui/ElectronicFilingForm.h"
#include "efiling/ui/FilingCredentialsForm.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTest>

namespace {

// Copies the texts into a plain list, so a failed comparison prints the lines.
QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

TEST(FilingCredentialsFormTest, OkOnlyWhileBothAreFilledIn) {
    FilingCredentialsForm form;
    form.show();
    EXPECT_EQ(form.windowTitle(), "Filing Credentials");
    EXPECT_EQ(form.findChild<QLabel*>("IntroLabel")->text(),
              "Enter your credentials for filing electronically for this organization.");
    EXPECT_EQ(form.OkButton()->text(), "&Ok");
    EXPECT_TRUE(form.OkButton()->isDefault());
    EXPECT_EQ(form.findChild<QPushButton*>("CancelButton")->text(), "&Cancel");
    EXPECT_EQ(form.PasswordEdit()->echoMode(), QLineEdit::Password);
    // Asks the edit's own style and passes the edit along, since a style may answer differently
    // for each widget. The hint is the character's code.
    EXPECT_EQ(form.PasswordEdit()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter,
                                                      nullptr, form.PasswordEdit()),
              '*');

    EXPECT_FALSE(form.OkButton()->isEnabled());
    QTest::keyClicks(form.UserNameEdit(), "treasurer");
    EXPECT_FALSE(form.OkButton()->isEnabled()) << "an empty password keeps Ok disabled";
    QTest::keyClicks(form.PasswordEdit(), "s");
    EXPECT_TRUE(form.OkButton()->isEnabled());
    // Removes the only character, so Ok must follow the text back to empty and not stay enabled
    // once reached.
    QTest::keyClick(form.PasswordEdit(), Qt::Key_Backspace);
    EXPECT_FALSE(form.OkButton()->isEnabled());
    QTest::keyClicks(form.PasswordEdit(), "s3cret");
    // Empties the other field while the password is filled in, which shows that either one alone
    // keeps Ok disabled.
    form.UserNameEdit()->clear();
    EXPECT_FALSE(form.OkButton()->isEnabled());
    QTest::keyClicks(form.UserNameEdit(), "treasurer");
    // Return in the edit presses the default button, which works only because both fields are
    // filled in again.
    QTest::keyClick(form.PasswordEdit(), Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Credentials().UserName, "treasurer");
    EXPECT_EQ(form.Credentials().Password, "s3cret");
}

class ElectronicFilingFormTest : public FilingFixture {
protected:
    ElectronicFilingForm& Open() {
        // Needs the data module from SetUp, so a test calls Open() in its body, after setting any
        // special answer of the office.
        form = std::make_unique<ElectronicFilingForm>(*dm, &FilingFixture::WritePdf);
        form->SetFilingData(Data());
        form->Filing().SetTimeouts(2000, 1500);
        form->show();
        // Handles the pending show and layout events before a test measures or clicks the window.
        QApplication::processEvents();
        return *form;
    }
    // Belongs to the derived class, so it is destroyed before the fixture's data module that it
    // refers to.
    std::unique_ptr<ElectronicFilingForm> form;
};

TEST_F(ElectronicFilingFormTest, AnAcceptedFilingEndsWithTheReceiptAndDone) {
    Open();
    EXPECT_EQ(form->windowTitle(), "Electronic Filing");
    EXPECT_EQ(form->size(), QSize(460, 218));
    EXPECT_FALSE(form->OnProgressPage());
    EXPECT_EQ(form->SendButton()->text(), "Send Filing >>");
    EXPECT_EQ(form->findChild<QLabel*>("ReadyLabel")->text(),
              "We're ready to file electronically.  Press continue to start filing process.  "
              "Ensure that you have internect access.");
    // Escape belongs to Done, which is not there yet.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());

    // Returns only when the filing is over, so the page, the result and the last line can be
    // checked at once.
    QTest::mouseClick(form->SendButton(), Qt::LeftButton);
    EXPECT_TRUE(form->OnProgressPage());
    EXPECT_TRUE(form->Accepted());
    EXPECT_EQ(Items(form->StatusList()).last(), "Your filing was accepted with receipt: R-1");
    EXPECT_TRUE(form->StatusList()->font().bold());
    EXPECT_EQ(form->ProgressBar()->value(), 100);
    EXPECT_TRUE(form->DoneButton()->isVisible());
    EXPECT_EQ(GenReportFlag(), "N");

    // The same key that did nothing on the first page now closes the window, because Done is there
    // to take it.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ElectronicFilingFormTest, AFailedFilingShowsWhyAndLeavesTheReminder) {
    // Replaces the office's usual answer to the verification, which must happen before the send
    // button is clicked.
    office.Answer("VerifyFilerid", QByteArray("status=Filer ID not registered\r\n"));
    Open();
    EXPECT_FALSE(form->DoneButton()->isVisible());
    QTest::mouseClick(form->SendButton(), Qt::LeftButton);
    EXPECT_FALSE(form->Accepted());
    // The whole list is compared: it ends at the rejection, and no "Transmitting Filing" follows,
    // so the upload was never begun.
    EXPECT_EQ(Items(form->StatusList()),
              (QStringList{"Generating electronic filing.", "Compressing filing.",
                           "Validating Organization Filerid",
                           "Error during account validation: Filer ID not registered"}));
    // Done appears after a failure as well; without it the treasurer could not leave the progress
    // page.
    EXPECT_TRUE(form->DoneButton()->isVisible());
    EXPECT_EQ(GenReportFlag(), "Y");
    QTest::mouseClick(form->DoneButton(), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
}

} // namespace
