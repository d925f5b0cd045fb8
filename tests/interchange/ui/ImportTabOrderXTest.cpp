// The import windows as a treasurer uses them: Tab and Shift+Tab pressed on a real X server.

#include "interchange/DataModuleFixture.h"
#include "interchange/ui/ImportContributionsForm.h"
#include "interchange/ui/ImportDelimitedForm.h"
#include "interchange/ui/QuestionForm.h"
#include "support/Mnemonics.h"
#include "support/TabOrder.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLayout>
#include <QTemporaryDir>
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
        const QStringList order{"FileEdit",      "BrowseButton", "LayoutCombo",   "MapButton",
                                "KindCombo",     "OrgTypeCombo", "BatchEdit",     "VendorCombo",
                                "BatchDateEdit", "CycleCheck",   "PreviewButton", "CloseButton",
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

// The column map: a box per column of the file in the file's order, the layout's name, then the
// buttons as the desktop lays them out.
TEST_F(ImportTabOrderXTest, TheColumnMapFollowsTheFilesColumns) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gifts.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Donor,Gift,Given on\r\nSMITH,25.00,01/02/2018\r\n");
    file.close();
    ImportContributionsForm form(*dm);
    form.SetFileName(path);
    TabWalk walk;
    QStringList order;
    int shown = 0;
    form.SetDialogRunner([&](QDialog& map) {
        ++shown;
        map.show();
        map.layout()->activate();
        order = QStringList{"Column1Combo", "Column2Combo", "Column3Combo", "LayoutNameEdit"} +
                ButtonBoxOrder(map.findChild<QDialogButtonBox*>());
        walk = ShowAndWalkTabOrder(&map, order);
        return int(QDialog::Rejected);
    });
    form.findChild<QPushButton*>("MapButton")->click();
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(Chain(walk.forward), Chain(order));
    EXPECT_EQ(Chain(walk.backward), Chain(order));
}

// The names import's question in the shapes it is asked in: the buttons left to right, and
// round again to the first; no two with one letter.
TEST(QuestionTabOrderXTest, TheButtonsFollowTheReadingOrder) {
    struct Case {
        int buttons;
        QStringList order;
    };
    const Case cases[] = {
        {QuestionForm::All,
         {"YesButton", "YesToAllButton", "NoButton", "NoToAllButton", "CancelButton", "YesButton"}},
        {QuestionForm::Yes | QuestionForm::No,
         {"YesButton", "NoButton", "CancelButton", "YesButton"}},
        {QuestionForm::Yes, {"YesButton", "CancelButton", "YesButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons);
        QuestionForm form(QStringLiteral("SMITH, JOHN is on file.\nReplace it?"), c.buttons);
        const TabWalk walk = ShowAndWalkTabOrder(&form, c.order);
        EXPECT_EQ(Chain(walk.forward), Chain(c.order));
        EXPECT_EQ(Chain(walk.backward), Chain(c.order));
        EXPECT_EQ(MnemonicClashes(&form), QStringList());
    }
}

} // namespace
