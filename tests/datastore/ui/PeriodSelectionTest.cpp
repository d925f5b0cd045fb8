/*
 * Checks how a filing period is chosen, first in PeriodSelection, which loads the PERIODS table,
 * orders it and picks a starting row, then in PeriodSelectionForm, the dialog that shows those
 * rows in a grid. The tests of PeriodSelection alone call Load before they ask for rows, while the
 * form has its rows as soon as it is constructed. Most tests use a small table of four periods
 * whose order and dates are easy to follow; one uses the calendar that Schema::CreateNew stores. A
 * choice counts only once it is confirmed, and until then the chosen pair remains the one passed
 * to the constructor.
 */
#include "datastore/PeriodSelection.h"
#include "datastore/Database.h"
#include "datastore/Schema.h"
#include "datastore/ui/PeriodSelectionForm.h"
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"
#include "widgets/DBLedger.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// SetUp only opens the database and creates no tables. Each test then calls either
// CreateSmallPeriods or Schema::CreateNew, never both, since each of them creates PERIODS.
class PeriodSelectionTest : public ::testing::Test {
protected:
    void SetUp() override { db.Open(TestConnectionParams(dir.File(QStringLiteral("teskdb.gdb")))); }

    // A few periods, stored out of order so the window has to sort them (10 after 2).
    void CreateSmallPeriods() {
        db.Execute(QStringLiteral("CREATE TABLE PERIODS (CYCLE INTEGER, PERIODID INTEGER, "
                                  "PERIODNAME VARCHAR(30), BEGINDATE TIMESTAMP, ENDDATE TIMESTAMP, "
                                  "PRIMARY KEY (CYCLE, PERIODID))"));
        // Sorted by cycle and number these become rows 0 to 3: (2018, 1), (2020, 1), (2020, 2),
        // (2020, 10). The row numbers used in the tests below refer to that order.
        struct Row {
            int cycle, period;
            const char* name;
            QDate begin, end;
        } rows[] = {
            {2020, 10, "2020 4th Quarter Report", {2020, 10, 18}, {2020, 12, 31}},
            {2018, 1, "2016 4th Quarter Report", {2016, 11, 9}, {2016, 12, 31}},
            {2020, 2, "2019 2nd Quarter Report", {2019, 4, 1}, {2019, 6, 30}},
            {2020, 1, "2019 1st Quarter Report", {2019, 1, 1}, {2019, 3, 31}},
        };
        for (const auto& r : rows)
            db.Execute(QStringLiteral("INSERT INTO PERIODS VALUES (?, ?, ?, ?, ?)"),
                       {r.cycle, r.period, QString::fromLatin1(r.name), db.DateValue(r.begin),
                        db.DateValue(r.end)});
    }

    // Needs a row that exists; with an empty table InitialRow() is -1 and must not be passed here.
    std::pair<int, int> PeriodAt(const PeriodSelection& s, int row) {
        return {s.Periods().at(row).Cycle, s.Periods().at(row).PeriodId};
    }

    // Declared before db, so the directory outlives the database object that uses a file in it.
    TempDataDir dir;
    Database db{QStringLiteral("periodselection")};
};

using Pair = std::pair<int, int>;

} // namespace

TEST_F(PeriodSelectionTest, StartsOnTheCurrentPeriodElseOnTheLast) {
    CreateSmallPeriods();
    // Cycle and number must match in the same row. For (2018, 10) both values occur in the table,
    // but in different rows, so the start falls back to the last row. No day is given here, so the
    // dates play no part in that fallback.
    struct Case {
        const char* what;
        int cycle, period;
        Pair start;
    } cases[] = {
        {"the current period", 2020, 2, {2020, 2}},
        {"the first row", 2018, 1, {2018, 1}},
        {"no current cycle", 0, 0, {2020, 10}},
        {"a period the table does not hold", 2020, 7, {2020, 10}},
        {"a period number of another cycle", 2018, 10, {2020, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PeriodSelection s(c.cycle, c.period);
        s.Load(db);
        ASSERT_EQ(s.Periods().size(), 4u);
        EXPECT_EQ(PeriodAt(s, s.InitialRow()), c.start);
    }
}

TEST_F(PeriodSelectionTest, ListsEveryPeriodByCycleAndNumber) {
    CreateSmallPeriods();
    PeriodSelection s(0, 0);
    s.Load(db);
    // Numbers must compare as integers; compared as text, 10 would come before 2.
    std::vector<Pair> order;
    for (size_t i = 0; i < s.Periods().size(); ++i)
        order.push_back(PeriodAt(s, int(i)));
    EXPECT_EQ(order, std::vector<Pair>({{2018, 1}, {2020, 1}, {2020, 2}, {2020, 10}}));
    EXPECT_EQ(s.Periods()[0].PeriodName, "2016 4th Quarter Report");
    EXPECT_EQ(s.Periods()[0].BeginDate, QDate(2016, 11, 9));
    EXPECT_EQ(s.Periods()[0].EndDate, QDate(2016, 12, 31));
}

TEST_F(PeriodSelectionTest, NothingToChooseWithoutPeriods) {
    CreateSmallPeriods();
    db.Execute(QStringLiteral("DELETE FROM PERIODS"));
    PeriodSelection s(2020, 2);
    s.Load(db);
    // Without rows there is no starting row, and confirming -1 is refused. The refusal leaves the
    // chosen pair as constructed, so a caller still reads (2020, 2).
    EXPECT_EQ(s.InitialRow(), -1);
    EXPECT_FALSE(s.Confirm(s.InitialRow()));
    EXPECT_FALSE(s.Confirmed());
    EXPECT_EQ(Pair(s.ChosenCycle(), s.ChosenPeriod()), Pair(2020, 2));
}

// The shipped calendar reaches years ahead: a new user starts on the period that began last,
// not on the last period of the list.
TEST_F(PeriodSelectionTest, WithTheShippedPeriodsANewUserStartsOnTheLatestBegunPeriod) {
    Schema::CreateNew(db);
    PeriodSelectionForm form(db, 0, 0, nullptr, QDate(2026, 12, 17));
    EXPECT_EQ(PeriodAt(form.Logic(), form.Ledger()->CurrentRow()), Pair(2026, 8));
    // A current period that is no longer in the calendar counts as none.
    PeriodSelection gone(2026, 99, QDate(2025, 2, 1));
    gone.Load(db);
    EXPECT_EQ(PeriodAt(gone, gone.InitialRow()), Pair(2026, 1));
    // Before any period begins, and without a day, the last row.
    PeriodSelection early(0, 0, QDate(2000, 1, 1));
    early.Load(db);
    EXPECT_EQ(PeriodAt(early, early.InitialRow()), Pair(2030, 8));
    PeriodSelection undated(0, 0);
    undated.Load(db);
    EXPECT_EQ(PeriodAt(undated, undated.InitialRow()), Pair(2030, 8));
}

TEST_F(PeriodSelectionTest, WindowShowsThePeriodsInTheLightGreenGrid) {
    CreateSmallPeriods();
    PeriodSelectionForm form(db, 2020, 1);
    EXPECT_EQ(form.windowTitle(), "Period Selection");
    DBLedger* ledger = form.Ledger();
    EXPECT_EQ(ledger->toolTip(), "Double click on period to select.");
    // The current period (2020, 1) sorts behind (2018, 1), hence row 1.
    EXPECT_EQ(ledger->CurrentRow(), 1);
    ASSERT_EQ(ledger->RowDefs().size(), 1);
    EXPECT_EQ(ledger->RowDefs()[0].Color, QColor(0xD0, 0xF8, 0xD0));

    QStringList headings, fields;
    // A field index below 0 would mean that the column found no field of that name in the data.
    for (const auto& cell : ledger->RowDefs()[0].CellDefs) {
        headings << cell.DispName;
        EXPECT_GE(cell.Field(), 0) << cell.FieldName.toStdString() << " is bound";
    }
    EXPECT_EQ(headings, QStringList({"Cycle", "Period", "Period Name", "Begin Date", "End Date"}));
    const QAbstractItemModel* m = ledger->DataSource();
    // The model is indexed by field, not by grid column, so the cell definition translates: cell 3
    // is the begin date and cell 4 the end date.
    EXPECT_EQ(m->index(0, ledger->CellDef(0, 3).Field()).data().toString(), "11/09/2016");
    EXPECT_EQ(m->index(3, ledger->CellDef(0, 4).Field()).data().toString(), "12/31/2020");
    EXPECT_TRUE(form.findChild<QPushButton*>("SelectButton")->isDefault());

    // Whatever the desktop font, no heading or date of a fixed column is clipped.
    const QFontMetrics fm(ledger->CellFont());
    // Column 2, the period name, is left out because it is not one of the fixed columns. Widths
    // are measured with the grid's own cell font, plus 2 pixels to spare.
    for (int c : {0, 1, 3, 4}) {
        const DBLedgerCellDefItem& cell = ledger->CellDef(0, c);
        EXPECT_GE(cell.Width, 40);
        EXPECT_GE(cell.Width, fm.horizontalAdvance(cell.DispName) + 2)
            << cell.DispName.toStdString();
        if (c >= 3) {
            EXPECT_GE(cell.Width, fm.horizontalAdvance(QStringLiteral("12/31/2020")) + 2);
        }
    }
}

// The row the window will choose stands out from the green rows in the desktop's selection
// colour, as a picked row does elsewhere, and follows the arrow keys.
TEST_F(PeriodSelectionTest, TheCurrentRowIsMarkedInTheSelectionColour) {
    CreateSmallPeriods();
    PeriodSelectionForm form(db, 2020, 1);
    form.show();
    DBLedger* ledger = form.Ledger();
    const QColor highlight = form.palette().color(QPalette::Active, QPalette::Highlight);
    const QColor green(0xD0, 0xF8, 0xD0);
    // The fill of a row's band at its right edge, clear of the text.
    const auto fillOf = [ledger](int row) {
        const QImage image = ledger->viewport()->grab().toImage();
        const QRect cell = ledger->RecordCellRect(row - ledger->TopRow(), 0, 0);
        return image.pixelColor(cell.right() - 1, cell.center().y());
    };
    // The first pass finds row 1 current, the second row 2 after the Down key, and row 0 is the
    // plain row both times. The second pass shows that the mark moves with the cursor instead of
    // staying on the starting row.
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        const int current = ledger->CurrentRow();
        const int other = current == 0 ? 1 : 0;
        EXPECT_EQ(fillOf(current), highlight);
        EXPECT_EQ(fillOf(other), green);
        QTest::keyClick(ledger, Qt::Key_Down);
    }
}

TEST_F(PeriodSelectionTest, SelectCancelAndDoubleClick) {
    CreateSmallPeriods();
    // Each case gets a new window that starts on (2020, 1), row 1. Down therefore leads to (2020,
    // 2) and Home to (2018, 1).
    struct Case {
        const char* what;
        std::function<void(PeriodSelectionForm&)> act;
        bool confirmed;
        Pair chosen;
    } cases[] = {
        {"Select takes the row under the cursor",
         [](PeriodSelectionForm& f) {
             QTest::keyClick(f.Ledger(), Qt::Key_Down);
             QTest::mouseClick(f.findChild<QPushButton*>("SelectButton"), Qt::LeftButton);
         },
         true,
         {2020, 2}},
        {"Enter in the grid presses Select",
         [](PeriodSelectionForm& f) {
             QTest::keyClick(f.Ledger(), Qt::Key_Home);
             QTest::keyClick(f.Ledger(), Qt::Key_Return);
         },
         true,
         {2018, 1}},
        {"a double click selects the row clicked",
         [](PeriodSelectionForm& f) {
             // Sent to the viewport because the cell rectangle is in its coordinates. Record 3 is
             // (2020, 10), two rows below the cursor, so the case fails if the current row were
             // taken instead of the clicked one.
             QTest::mouseDClick(f.Ledger()->viewport(), Qt::LeftButton, {},
                                f.Ledger()->RecordCellRect(3, 0, 2).center());
         },
         true,
         {2020, 10}},
        {"Cancel keeps the current period",
         [](PeriodSelectionForm& f) {
             // The cursor is moved away first, here and in the Escape case, so that an unchanged
             // (2020, 1) proves the moved cursor was ignored.
             QTest::keyClick(f.Ledger(), Qt::Key_End);
             QTest::mouseClick(f.findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
         },
         false,
         {2020, 1}},
        {"Escape is Cancel",
         [](PeriodSelectionForm& f) {
             QTest::keyClick(f.Ledger(), Qt::Key_Up);
             QTest::keyClick(f.Ledger(), Qt::Key_Escape);
         },
         false,
         {2020, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PeriodSelectionForm form(db, 2020, 1);
        // Opened with show() rather than exec(), so control returns at once and the action can be
        // sent from here; afterwards the window must have closed itself.
        form.show();
        c.act(form);
        EXPECT_FALSE(form.isVisible()) << "the window closed";
        EXPECT_EQ(form.result(), c.confirmed ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(form.Confirmed(), c.confirmed);
        EXPECT_EQ(Pair(form.ChosenCycle(), form.ChosenPeriod()), c.chosen);
    }
}
