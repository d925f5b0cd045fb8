/*
 * Opens a CommitteeSelectForm on three committees and checks the grid's order, the selected row
 * and the Filer ID handed back. SetUp fills the table, Open builds and shows the form, and the
 * other helpers read or click the ledger inside it, so they need Open first. Rows are read through
 * the ledger's data source, whose order is expected to change with each sort.
 */
#include "committees/ui/CommitteeSelectForm.h"
#include "committees/CommitteeFixture.h"
#include "widgets/DBLedger.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

class CommitteeSelectFormTest : public CommitteeFixture {
protected:
    void SetUp() override {
        CommitteeFixture::SetUp();
        // Insertion order differs from all four sorted orders by ID or name, ascending or
        // descending, so a sort that does nothing can't pass.
        AddCommittee("300-0001", 2, "MIDDLE PAC");
        AddCommittee("100-0001", 2, "ZEBRA PARTY");
        AddCommittee("200-0001", 2, "ACME COMMITTEE");
    }

    CommitteeSelectForm& Open(const QString& current) {
        form = std::make_unique<CommitteeSelectForm>(db, current);
        form->show();
        QApplication::processEvents();
        return *form;
    }
    DBLedger* Ledger() const { return form->Ledger(); }
    // The Filer IDs in the order the grid shows them.
    QStringList ShownIds() const {
        QStringList ids;
        // Column 0 holds the Filer ID.
        QAbstractItemModel* m = Ledger()->DataSource();
        for (int r = 0; r < m->rowCount(); ++r)
            ids << m->data(m->index(r, 0)).toString();
        return ids;
    }
    QString CurrentId() const {
        return Ledger()
            ->DataSource()
            ->data(Ledger()->DataSource()->index(Ledger()->CurrentRow(), 0))
            .toString();
    }
    void ClickHeading(int cell) {
        // Mouse events go to the viewport, since the heading rectangle is used in its coordinates.
        QTest::mouseClick(Ledger()->viewport(), Qt::LeftButton, {},
                          Ledger()->HeaderCellRect(0, cell).center());
    }

    std::unique_ptr<CommitteeSelectForm> form;
};

} // namespace

TEST_F(CommitteeSelectFormTest, OpensSortedByNameOnTheCurrentCommittee) {
    Open("100-0001");
    EXPECT_EQ(form->windowTitle(), "Committee Select");
    EXPECT_EQ(ShownIds(), (QStringList{"200-0001", "300-0001", "100-0001"}));
    EXPECT_EQ(CurrentId(), "100-0001");
    EXPECT_EQ(Ledger()->CellDef(0, 0).DispName, "ID#");
    EXPECT_EQ(Ledger()->CellDef(0, 1).DispName, "Name");
    EXPECT_EQ(Ledger()->CellDef(0, 1).SortState(), DBLedgerCellDefItem::SortAscending);

    // Without a current committee the first row is selected.
    Open(QString());
    EXPECT_EQ(CurrentId(), "200-0001");
}

// The selection follows the committee, not the row number: 300-0001 starts on row 1, then sits on
// rows 0, 2, 1 and 1 after the four clicks. The first click on either heading gives descending
// order, even for the name column that opened ascending.
TEST_F(CommitteeSelectFormTest, HeadingsSortAsTheirMarksShowAndKeepTheSelection) {
    Open("300-0001");
    struct Step {
        int cell;
        int mark;
        QStringList ids;
    } steps[] = {
        {0, DBLedgerCellDefItem::SortDescending, {"300-0001", "200-0001", "100-0001"}},
        {0, DBLedgerCellDefItem::SortAscending, {"100-0001", "200-0001", "300-0001"}},
        {1, DBLedgerCellDefItem::SortDescending, {"100-0001", "300-0001", "200-0001"}},
        {1, DBLedgerCellDefItem::SortAscending, {"200-0001", "300-0001", "100-0001"}},
    };
    for (const auto& s : steps) {
        ClickHeading(s.cell);
        EXPECT_EQ(Ledger()->CellDef(0, s.cell).SortState(), s.mark);
        EXPECT_EQ(ShownIds(), s.ids);
        EXPECT_EQ(CurrentId(), "300-0001");
    }
}

TEST_F(CommitteeSelectFormTest, OkAndDoubleClickChooseCancelDoesNot) {
    Open("300-0001");
    // In name order row 0 is 200-0001 and row 2 is 100-0001. Neither is the committee the form
    // opened on, so the result must come from the user's choice.
    Ledger()->SetCurrentRow(0);
    QTest::mouseClick(form->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->ChosenFilerId(), "200-0001");

    Open("300-0001");
    const QPoint lastRow = Ledger()->RecordCellRect(2, 0, 1).center();
    QTest::mouseDClick(Ledger()->viewport(), Qt::LeftButton, {}, lastRow);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->ChosenFilerId(), "100-0001");

    Open("300-0001");
    QTest::mouseClick(form->findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Rejected);
    // Empty even though 300-0001 was the selected row when the form was cancelled.
    EXPECT_TRUE(form->ChosenFilerId().isEmpty());
}
