/*
 * Prints a register and an accounts list through the callbacks that LedgerPrintouts returns, then
 * turns the PDF files back into text to look for what was printed. The setup dialog is modal and
 * blocks the print call, so each answer has to be queued with AnswerSetup before the call that
 * opens the dialog.
 */
#include "support/FakePrompter.h"
#include "support/TempDataDir.h"
#include "support/TestDataModule.h"
#include "support/TestDatabase.h"

#include "app/LedgerPrintouts.h"
#include "datastore/Dm.h"
#include "shell/OptData.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class LedgerPrintoutsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dm = CreateTestDm(prompter, data);
    }

    // Answers the next "Report Setup" with a PDF file, or cancels it when `path` is empty.
    void AnswerSetup(const QString& path) {
        // A zero timer fires once the dialog's own event loop runs. The path is captured by value
        // because AnswerSetup has returned by then. A failed assert leaves only this lambda, not
        // the test.
        QTimer::singleShot(0, [path] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            ASSERT_EQ(dialog->objectName(), "ReportSetupDialog");
            auto* setup = qobject_cast<QDialog*>(dialog);
            if (path.isEmpty()) {
                setup->reject();
                return;
            }
            dialog->findChild<QRadioButton*>("FileRadio")->setChecked(true);
            dialog->findChild<QLineEdit*>("FileNameEdit")->setText(path);
            setup->accept();
        });
    }

    static QString PdfText(const QString& path) {
        QProcess p;
        // The final "-" sends the text to standard output, where it is read back. If the tool
        // fails, the text is empty and the caller's contains checks fail.
        p.start("pdftotext", {"-layout", path, "-"});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    TempDataDir data;
    FakePrompter prompter;
    // Declared last and so destroyed first, while the prompter and the data folder it was made
    // with still exist.
    std::unique_ptr<Dm> dm;
};

// The windows' printouts go through "Report Setup" to the engine, under the jurisdiction
// name set when the user prints.
TEST_F(LedgerPrintoutsTest, PrintoutsRunThroughTheReportSetup) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const LedgerPrinting printing = LedgerPrintouts(*dm, prompter, nullptr);
    ASSERT_TRUE(printing.printRegister && printing.printAccounts);
    // Set after the callbacks were made, and still expected below in capitals as COCHISE COUNTY:
    // the name is looked up at print time, not when the callbacks are built.
    dm->Opt().SetJurisdictionName("Cochise County");

    RegisterPrintRow row;
    row.TransDate = QDate(2018, 2, 1);
    row.Name = "SMITH, ANN";
    row.AccountName = "Contributions from Individuals";
    row.CreditAmount = "$100.00";
    row.Balance = "$100.00";
    const QString reg = data.File("register.pdf");
    AnswerSetup(reg);
    printing.printRegister({row}, "Bank Account");
    ASSERT_TRUE(QFile::exists(reg));
    const QString text = PdfText(reg);
    // The texts come from different places: the title argument, the row, the jurisdiction setting
    // and the page numbering.
    for (const char* expected : {"Bank Account", "SMITH, ANN", "$100.00",
                                 "ONLY VALID IF FILED WITH COCHISE COUNTY", "Page 1/1"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();

    // The same list is printed twice, first with the setup cancelled and then to a file. The
    // prompter must stay empty through both, so cancelling is not reported as an error.
    const QString list = data.File("accounts.pdf");
    AnswerSetup(QString());
    printing.printAccounts({{100, "Bank Account", "Bank", "$100.00"}});
    EXPECT_FALSE(QFile::exists(list));
    AnswerSetup(list);
    printing.printAccounts({{100, "Bank Account", "Bank", "$100.00"}});
    EXPECT_TRUE(PdfText(list).contains("Account List Report"));
    EXPECT_TRUE(prompter.entries.empty()) << prompter.Texts().join('\n').toStdString();
}

} // namespace
