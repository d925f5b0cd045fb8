#include "committees/NameStore.h"
#include "committees/NameTypes.h"
#include "interchange/DataModuleFixture.h"
#include "interchange/ui/ImportContributionsForm.h"
#include "interchange/ui/InterchangeCommands.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The Import Contributions window as a treasurer uses it: the menu command opens it, the file
// is typed, Preview and Import are clicked.
class ImportContributionsXTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        dm->Opt().SetCurrentFilerId("100-0001");
        dm->Opt().SetCurrentCycle(2018);
        dm->Opt().SetCurrentPeriod(8); // 01/01/2018 - 03/31/2018
        commands = std::make_unique<InterchangeCommands>(*dm, *workspace);
        commands->Install();
        QFile f(data.File("gifts.csv"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RECEIPTID,DATE,AMOUNT,FIRSTNAME,LASTNAME,ADDRESS1,CITY,STATE,ZIP\r\n"
                "W1,03/01/2018,100.00,Ann,Smith,2 Elm St,Tucson,AZ,85701\r\n"
                "W2,04/15/2018,50.00,Bob,Jones,3 Oak St,Tucson,AZ,85702\r\n"
                "W3,03/02/2018,-25.00,Ann,Smith,2 Elm St,Tucson,AZ,85701\r\n");
    }
    // Shows the window and waits until it has the keyboard.
    static void Activate(QDialog& form) {
        form.show();
        // Asked of the window manager, as a click on the window would; a busy machine may take
        // a while to answer.
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form, 20000));
    }
    int Rows(const char* receipt) {
        return dm->Db()
            .Scalar("SELECT COUNT(*) FROM TRANSACT WHERE FILERID = ? AND RECEIPTNO = ?",
                    {QString("100-0001"), QString(receipt)})
            .toInt();
    }

    std::unique_ptr<InterchangeCommands> commands;
};

TEST_F(ImportContributionsXTest, PreviewThenImportWithARefusedRowShown) {
    ASSERT_TRUE(workspace->commands.contains("ImportContributions1"));
    bool ran = false;
    commands->SetDialogRunner([&](QDialog& dialog) -> int {
        auto& form = static_cast<ImportContributionsForm&>(dialog);
        Activate(form);
        auto* file = form.findChild<QLineEdit*>("FileEdit");
        auto* import = form.findChild<QPushButton*>("ImportButton");
        auto* grid = form.findChild<QTableWidget*>("RefusedGrid");
        // The file box has the focus first; Import waits for a preview.
        EXPECT_EQ(QApplication::focusWidget(), file);
        EXPECT_FALSE(import->isEnabled());
        QTest::keyClicks(file, data.File("gifts.csv"));

        QTest::mouseClick(form.findChild<QPushButton*>("PreviewButton"), Qt::LeftButton);
        EXPECT_TRUE(form.SummaryText().contains("Contributions: 1"))
            << form.MessageText().toStdString() << " / " << file->text().toStdString()
            << form.SummaryText().toStdString();
        EXPECT_TRUE(form.SummaryText().contains("Refunds: 1"));
        EXPECT_TRUE(form.SummaryText().contains("Refused: 1"));
        EXPECT_TRUE(form.SummaryText().contains("Gross: $75.00"));
        EXPECT_EQ(grid->rowCount(), 1);
        if (grid->rowCount() != 1)
            return 0;
        EXPECT_EQ(grid->item(0, 1)->text(), "W2");
        EXPECT_TRUE(grid->item(0, 3)->text().startsWith("Date not in period"));
        EXPECT_EQ(Rows("W1"), 0); // the preview writes nothing
        EXPECT_TRUE(import->isEnabled());

        QTest::mouseClick(import, Qt::LeftButton);
        EXPECT_TRUE(form.MessageText().startsWith("Import Complete."))
            << form.MessageText().toStdString();
        EXPECT_EQ(Rows("W1"), 1);
        EXPECT_EQ(Rows("W3"), 1);
        EXPECT_EQ(Rows("W2"), 0);
        EXPECT_EQ(grid->rowCount(), 1);
        EXPECT_FALSE(import->isEnabled()); // once is enough

        // Changing the file wants a new preview; the same file again skips every row.
        QTest::keyClick(file, Qt::Key_End);
        QTest::keyClick(file, Qt::Key_Space);
        QTest::keyClick(file, Qt::Key_Backspace);
        QTest::mouseClick(form.findChild<QPushButton*>("PreviewButton"), Qt::LeftButton);
        EXPECT_TRUE(form.SummaryText().contains("Skipped (already imported): 2"));
        QTest::keyClick(&form, Qt::Key_Escape);
        ran = true;
        return 0;
    });
    workspace->commands["ImportContributions1"]();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(workspace->calls.contains("RefreshViews"));
}

// A file with fees: without the processor's vendor the preview names the problem and Import
// stays off; with it, the fee row takes the latest date of the rows unless the user types
// another date in the batch date box.
TEST_F(ImportContributionsXTest, TheFeesNeedAVendorAndTakeTheBatchDate) {
    {
        NameStore store(dm->Db(), "100-0001");
        Record r = store.NewRecord(NameType::Vendor);
        r.Set("NAME", "CARD PROCESSOR");
        r.Set("ADDRESS1", "5 PAY WAY");
        r.Set("CITY", "TUCSON");
        r.Set("ZIP", "85001");
        store.Insert(r);
    }
    QFile f(data.File("fees.csv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("RECEIPTID,DATE,AMOUNT,FEE,FIRSTNAME,LASTNAME,ADDRESS1,CITY,STATE,ZIP\r\n"
            "F1,03/02/2018,100.00,3.20,Ann,Smith,2 Elm St,Tucson,AZ,85701\r\n"
            "F2,02/10/2018,50.00,1.75,Bob,Jones,3 Oak St,Tucson,AZ,85702\r\n"
            "F3,04/20/2018,80.00,2.00,Cy,Young,4 Ash St,Tucson,AZ,85703\r\n"); // refused
    f.close();
    auto feeRow = [this] {
        QSqlQuery q = dm->Db().Exec("SELECT TRANSDATE, AMOUNT FROM TRANSACT WHERE FILERID = ? AND "
                                    "DEBITACCOUNTID = 100 AND CREDITACCOUNTID = 700",
                                    {QString("100-0001")});
        return q.next() ? dm->Db().ReadDateTime(q.value(0)).date().toString("MM/dd/yyyy") + " " +
                              Currency::FromVariant(q.value(1)).Plain()
                        : QString("none");
    };
    bool ran = false;
    commands->SetDialogRunner([&](QDialog& dialog) -> int {
        auto& form = static_cast<ImportContributionsForm&>(dialog);
        Activate(form);
        auto* import = form.findChild<QPushButton*>("ImportButton");
        auto* preview = form.findChild<QPushButton*>("PreviewButton");
        auto* date = form.findChild<QLineEdit*>("BatchDateEdit");
        auto* vendor = form.findChild<QComboBox*>("VendorCombo");
        EXPECT_TRUE(date && vendor);
        if (!date || !vendor)
            return 0;
        QTest::keyClicks(form.findChild<QLineEdit*>("FileEdit"), data.File("fees.csv"));

        // No vendor: the preview says so and Import is not offered.
        QTest::mouseClick(preview, Qt::LeftButton);
        EXPECT_EQ(form.MessageText(),
                  "The file has fees of $4.95: choose the processor's vendor name.");
        EXPECT_FALSE(import->isEnabled());

        // With the vendor the fee row takes the latest date of the rows posted (not the
        // refused row's), and the box shows it.
        vendor->setCurrentIndex(vendor->findText("CARD PROCESSOR"));
        EXPECT_FALSE(import->isEnabled());
        QTest::mouseClick(preview, Qt::LeftButton);
        EXPECT_TRUE(import->isEnabled()) << form.MessageText().toStdString();
        EXPECT_EQ(date->text(), "03/02/2018");
        EXPECT_TRUE(form.SummaryText().contains("Fees dated: 03/02/2018"))
            << form.SummaryText().toStdString();

        // A date typed by the user wants a new preview; one outside the period is the fee
        // row's problem, found by the preview.
        auto type = [&](const char* digits) {
            QTest::mouseClick(date, Qt::LeftButton);
            date->selectAll();
            QTest::keyClick(date, Qt::Key_Delete);
            QTest::keyClicks(date, digits);
        };
        type("04202018");
        EXPECT_FALSE(import->isEnabled());
        QTest::mouseClick(preview, Qt::LeftButton);
        EXPECT_TRUE(form.MessageText().startsWith("The fee row of 04/20/2018: Date not in period"))
            << form.MessageText().toStdString();
        EXPECT_FALSE(import->isEnabled());
        EXPECT_EQ(date->text(), "04/20/2018");
        type("03152018");
        EXPECT_EQ(date->text(), "03/15/2018");
        EXPECT_FALSE(import->isEnabled());
        QTest::mouseClick(preview, Qt::LeftButton);
        EXPECT_TRUE(import->isEnabled()) << form.MessageText().toStdString();
        EXPECT_EQ(date->text(), "03/15/2018");
        QTest::mouseClick(import, Qt::LeftButton);
        EXPECT_TRUE(form.MessageText().startsWith("Import Complete."))
            << form.MessageText().toStdString();
        EXPECT_EQ(feeRow(), "03/15/2018 4.95");

        QTest::keyClick(&form, Qt::Key_Escape);
        ran = true;
        return 0;
    });
    workspace->commands["ImportContributions1"]();
    EXPECT_TRUE(ran);
}

} // namespace
