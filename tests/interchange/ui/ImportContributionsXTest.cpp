#include "interchange/DataModuleFixture.h"
#include "interchange/ui/ImportContributionsForm.h"
#include "interchange/ui/InterchangeCommands.h"

#include <QApplication>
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
        form.show();
        // Asked of the window manager, as a click on the window would; a busy machine may take
        // a while to answer.
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form, 20000));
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

} // namespace
