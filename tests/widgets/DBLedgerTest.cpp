/*
 * Drives a shown DBLedger with simulated keys, mouse and scroll bar actions and checks the current
 * record, the top record, the signals and the painted pixels. The fixture fills a model with
 * twenty rows and sizes the ledger to five visible records, and the numbers expected in the tests
 * rest on that. Tests that need a different source swap in an empty model or one that loads in
 * chunks. Painting is checked by grabbing the viewport into an image and sampling points taken
 * from the ledger's own cell rectangles.
 */
#include "widgets/DBLedger.h"

#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A model that hands out its rows in chunks, like a query still being read: it cannot
// tell its record count until everything is fetched.
class ChunkedModel : public QAbstractTableModel {
public:
    // Nothing is loaded at first, so a test that wants rows at the start calls fetchMore itself
    // before handing the model over.
    ChunkedModel(int total, int chunk) : m_total(total), m_chunk(chunk) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : m_loaded;
    }
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override {
        return role == Qt::DisplayRole ? QVariant(index.row()) : QVariant();
    }
    QVariant headerData(int, Qt::Orientation, int role) const override {
        return role == DBLedger::FieldNameRole ? QVariant(QStringLiteral("N")) : QVariant();
    }
    // This is the sign that rowCount is not final yet; it turns false once all rows are loaded,
    // and from then on the count can be relied on.
    bool canFetchMore(const QModelIndex& parent) const override {
        return !parent.isValid() && m_loaded < m_total;
    }
    // To be called only while canFetchMore is true, since the insert range needs at least one row.
    // The last chunk may be shorter: with 25 rows in chunks of 10 the calls add 10, 10 and 5.
    void fetchMore(const QModelIndex&) override {
        const int n = std::min(m_chunk, m_total - m_loaded);
        // The last index is inclusive, and m_loaded may grow only between the begin and end calls,
        // so that views see a consistent count.
        beginInsertRows({}, m_loaded, m_loaded + n - 1);
        m_loaded += n;
        endInsertRows();
    }

private:
    int m_total, m_chunk, m_loaded = 0;
};

// The paint tests compare sampled pixels with this fill, so it has to differ from the gray and
// black lines and from the indicator colours.
const QColor kRowColor(0xD0, 0xF7, 0xD0);

class DBLedgerTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.setHorizontalHeaderLabels({QStringLiteral("NAME"), QStringLiteral("AMOUNT")});
        for (int i = 0; i < 20; ++i)
            AddRow(i);
        // The field is written in lower case while the model's heading is NAME; the cell must
        // still find its column, or the test that looks for drawn text would see none.
        DBLedgerCellDefItem name(QStringLiteral("name"), QStringLiteral("Name"), laVariable, 100);
        DBLedgerCellDefItem amount(QStringLiteral("AMOUNT"), QString(), laFixed, 60,
                                   taRightJustify);
        ledger.SetRowDefs({DBLedgerRowDefItem(kRowColor, {name, amount})});
        ledger.SetDataSource(&model);
        // 16 pixels a record: header plus five records, and 3 pixels to spare.
        ledger.resize(300, 3 + 6 * 16);
        ledger.show();
        ASSERT_EQ(ledger.VisibleRecords(), 5);
        // Connected last, so the first move to record 0 is not in the list and each test starts
        // with moves empty.
        QObject::connect(&ledger, &DBLedger::CurrentRowChanged,
                         [this](int row) { moves.push_back(row); });
    }

    void AddRow(int i) {
        model.appendRow({new QStandardItem(QStringLiteral("Name %1").arg(i)),
                         new QStandardItem(QString::number(i))});
    }

    // The band counts visible records from the top of the window, not model rows: with top row 8,
    // band 0 is row 8. The rectangle comes from the layout, so a band without a record still
    // yields a point to click.
    QPoint RecordPoint(int band, int cell = 0) {
        return ledger.RecordCellRect(band, 0, cell).center();
    }

    // The image covers the viewport alone, so the rectangles from RecordCellRect index its pixels
    // without an offset. It is a snapshot and must be taken again after a change.
    QImage Grab() { return ledger.viewport()->grab().toImage(); }

    // Declared before the ledger, so it is destroyed after it and outlives the widget that reads
    // it.
    QStandardItemModel model;
    DBLedger ledger;
    std::vector<int> moves;
};

} // namespace

TEST_F(DBLedgerTest, DefaultsAndRowHeightBounds) {
    DBLedger fresh;
    EXPECT_EQ(fresh.RowHeight(), 15);
    EXPECT_TRUE(fresh.HorizontalLines());
    EXPECT_TRUE(fresh.VerticalLines());
    EXPECT_EQ(fresh.IndicatorWidth(), 1);
    EXPECT_EQ(fresh.IndicatorColor(), QColor(Qt::white));
    EXPECT_EQ(fresh.BorderStyle(), DBLedger::bsSingle);
    EXPECT_TRUE(fresh.ShowHeader());
    EXPECT_TRUE(fresh.ShowScroller());
    EXPECT_EQ(fresh.CurrentRow(), -1);

    // The cases build on each other. Heights from 10 to 30 are taken and others are ignored rather
    // than clamped, so 0 and -5 leave the 30 set just before them.
    struct Case {
        int set;
        int expected;
    } cases[] = {{9, 15}, {31, 15}, {10, 10}, {30, 30}, {0, 30}, {-5, 30}};
    for (const auto& c : cases) {
        fresh.SetRowHeight(c.set);
        EXPECT_EQ(fresh.RowHeight(), c.expected) << c.set;
    }
    // A new row height changes the record height the layout works with.
    ledger.SetRowHeight(20);
    EXPECT_EQ(ledger.RecordHeight(), 21);
}

// The sort marks come from the program's resources; a build that loses them draws bare
// headings.
TEST_F(DBLedgerTest, EverySortStateHasItsMark) {
    const int states[] = {DBLedgerCellDefItem::SortNone, DBLedgerCellDefItem::SortAscending,
                          DBLedgerCellDefItem::SortDescending};
    for (int state : states)
        EXPECT_FALSE(ledger.SortIcon(state).isNull()) << state;
    EXPECT_NE(ledger.SortIcon(DBLedgerCellDefItem::SortAscending).toImage(),
              ledger.SortIcon(DBLedgerCellDefItem::SortDescending).toImage());
}

TEST_F(DBLedgerTest, TextFitsItsLineAtEveryRowHeight) {
    for (const int height : {10, 15, 22, 30}) {
        ledger.SetRowHeight(height);
        const QFontMetrics fm(ledger.CellFont());
        // Two pixels of the line stay free. At height 10 the font may be at most 8 pixels high and
        // must be more than 4.
        EXPECT_LE(fm.height(), height - 2) << height;
        EXPECT_GT(fm.height(), (height - 2) / 2) << height << " still readable";
    }
}

TEST_F(DBLedgerTest, NavigationKeysMoveTheCurrentRecord) {
    // A page is five records, and the window scrolls no further than needed. From row 0 a page
    // down reaches row 5, which needs top row 5 - 5 + 1 = 1. From row 10 with top 6, a page up
    // goes to row 5 and pulls the top to 5.
    struct Step {
        Qt::Key key;
        int current;
        int top;
    } steps[] = {
        {Qt::Key_Down, 1, 0},      {Qt::Key_Right, 2, 0},  {Qt::Key_Left, 1, 0},
        {Qt::Key_Up, 0, 0},        {Qt::Key_Up, 0, 0},     {Qt::Key_PageDown, 5, 1},
        {Qt::Key_PageDown, 10, 6}, {Qt::Key_PageUp, 5, 5}, {Qt::Key_Down, 6, 5},
        {Qt::Key_End, 19, 15},     {Qt::Key_Down, 19, 15}, {Qt::Key_PageDown, 19, 15},
        {Qt::Key_Home, 0, 0},
    };
    ASSERT_EQ(ledger.CurrentRow(), 0);
    std::vector<int> expectedMoves;
    int previous = 0;
    for (const auto& s : steps) {
        QTest::keyClick(&ledger, s.key);
        EXPECT_EQ(ledger.CurrentRow(), s.current) << QTest::toString(s.key);
        EXPECT_EQ(ledger.TopRow(), s.top) << QTest::toString(s.key);
        // Keys that hit the first or last record must not emit CurrentRowChanged, so steps that
        // leave the row as it was add nothing here.
        if (s.current != previous)
            expectedMoves.push_back(s.current);
        previous = s.current;
    }
    EXPECT_EQ(moves, expectedMoves);
}

TEST_F(DBLedgerTest, AKeyTakenByTheWindowIsNotHandledAgain) {
    // Qt delivers key events already accepted, so the ledger can tell that a handler took one only
    // if the flag is cleared before OnKeyDown is emitted. End is left alone by the handler and
    // shows that other keys still navigate.
    QObject::connect(&ledger, &DBLedger::OnKeyDown, [](QKeyEvent* e) {
        if (e->key() == Qt::Key_Down)
            e->accept();
    });
    QTest::keyClick(&ledger, Qt::Key_Down);
    EXPECT_EQ(ledger.CurrentRow(), 0);
    QTest::keyClick(&ledger, Qt::Key_End);
    EXPECT_EQ(ledger.CurrentRow(), 19);
}

TEST_F(DBLedgerTest, WithoutRecordsKeysAndClicksChangeNothing) {
    QStandardItemModel empty;
    empty.setHorizontalHeaderLabels({QStringLiteral("NAME")});
    ledger.SetDataSource(&empty);
    // With no records there is no current row, and -1 must survive the keys and the click below.
    EXPECT_EQ(ledger.CurrentRow(), -1);
    int clicks = 0;
    QObject::connect(&ledger, &DBLedger::OnClickCell,
                     [&](int, const DBLedgerCellDefItem&) { ++clicks; });
    QTest::keyClick(&ledger, Qt::Key_Down);
    QTest::keyClick(&ledger, Qt::Key_End);
    QTest::mouseClick(ledger.viewport(), Qt::LeftButton, {}, RecordPoint(0));
    EXPECT_EQ(ledger.CurrentRow(), -1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(DBLedgerTest, SortableHeaderCyclesDescendingAscendingAndClearsTheOthers) {
    // RowDefs is copied here, so the changed flags reach the ledger only through SetRowDefs.
    auto defs = ledger.RowDefs();
    for (auto& cell : defs[0].CellDefs)
        cell.AllowClickTitle = cell.ShowSortIcon = true;
    ledger.SetRowDefs(defs);
    QStringList titles;
    QObject::connect(&ledger, &DBLedger::OnClickTitle,
                     [&](const DBLedgerCellDefItem& cell) { titles << cell.FieldName; });
    const QPoint name = ledger.HeaderCellRect(0, 0).center();
    const QPoint amount = ledger.HeaderCellRect(0, 1).center();

    QTest::mousePress(ledger.viewport(), Qt::LeftButton, {}, name);
    EXPECT_TRUE(ledger.CellDef(0, 0).Pressed());
    EXPECT_TRUE(titles.isEmpty()) << "the title fires on release";
    QTest::mouseRelease(ledger.viewport(), Qt::LeftButton, {}, name);
    EXPECT_FALSE(ledger.CellDef(0, 0).Pressed());

    // The first click on a column gives 2, and further clicks switch between 1 and 2. A return to
    // 0 happens only when the other column is clicked, and a column clicked anew starts at 2
    // again.
    struct Step {
        QPoint at;
        int name;
        int amount;
    } steps[] = {{name, 1, 0}, {name, 2, 0}, {amount, 0, 2}, {amount, 0, 1}, {name, 2, 0}};
    EXPECT_EQ(ledger.CellDef(0, 0).SortState(), 2);
    EXPECT_EQ(ledger.CellDef(0, 1).SortState(), 0);
    for (const auto& s : steps) {
        QTest::mouseClick(ledger.viewport(), Qt::LeftButton, {}, s.at);
        EXPECT_EQ(ledger.CellDef(0, 0).SortState(), s.name);
        EXPECT_EQ(ledger.CellDef(0, 1).SortState(), s.amount);
    }
    // Six entries: the separate press and release above, then the five steps.
    EXPECT_EQ(titles, QStringList({"name", "name", "name", "AMOUNT", "AMOUNT", "name"}));
    EXPECT_EQ(ledger.CurrentRow(), 0) << "header clicks do not move the record";
}

TEST_F(DBLedgerTest, HeaderClicksNeedAllowClickTitleAndSortOnlyWithTheIcon) {
    auto defs = ledger.RowDefs();
    defs[0].CellDefs[1].AllowClickTitle = true; // AMOUNT: clickable, no icon
    ledger.SetRowDefs(defs);
    QStringList titles;
    QObject::connect(&ledger, &DBLedger::OnClickTitle,
                     [&](const DBLedgerCellDefItem& cell) { titles << cell.FieldName; });
    // The first heading has neither flag set, so this click must leave no title in the list.
    QTest::mouseClick(ledger.viewport(), Qt::LeftButton, {}, ledger.HeaderCellRect(0, 0).center());
    QTest::mouseClick(ledger.viewport(), Qt::LeftButton, {}, ledger.HeaderCellRect(0, 1).center());
    EXPECT_EQ(titles, QStringList({"AMOUNT"}));
    EXPECT_EQ(ledger.CellDef(0, 1).SortState(), 0);
}

TEST_F(DBLedgerTest, ClickOnARecordMakesItCurrentAndReportsItsPositionAndCell) {
    std::vector<std::pair<int, QString>> clicks;
    QObject::connect(&ledger, &DBLedger::OnClickCell, [&](int row, const DBLedgerCellDefItem& c) {
        clicks.emplace_back(row, c.FieldName);
    });
    QTest::mouseClick(ledger.viewport(), Qt::LeftButton, {}, RecordPoint(2, 1));
    EXPECT_EQ(ledger.CurrentRow(), 2);
    EXPECT_EQ(moves, std::vector<int>({2}));

    // Positions count from the first visible record, not from the first record.
    ledger.SetCurrentRow(12);
    // Row 12 becomes the last of five visible records, so the top is 12 - 5 + 1 = 8.
    ASSERT_EQ(ledger.TopRow(), 8);
    QTest::mouseClick(ledger.viewport(), Qt::LeftButton, {}, RecordPoint(0, 0));
    EXPECT_EQ(ledger.CurrentRow(), 8);
    ASSERT_EQ(clicks.size(), 2u);
    // The reported position is the row less the top row plus 1: row 2 with top 0 gives 3, and row
    // 8 with top 8 gives 1.
    EXPECT_EQ(clicks[0], std::make_pair(3, QStringLiteral("AMOUNT")));
    EXPECT_EQ(clicks[1], std::make_pair(1, QStringLiteral("name")));

    // Below the last record there is nothing to click.
    model.removeRows(2, 18);
    ASSERT_EQ(ledger.CurrentRow(), 1);
    clicks.clear();
    QTest::mouseClick(ledger.viewport(), Qt::LeftButton, {}, RecordPoint(3));
    EXPECT_EQ(ledger.CurrentRow(), 1);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(DBLedgerTest, DoubleClickOnlyOnAnExistingRecord) {
    // Three records remain, so band 4 has none while band 2 holds the last.
    model.removeRows(3, 17);
    int doubles = 0;
    QObject::connect(&ledger, &DBLedger::OnDblClick, [&] { ++doubles; });
    QTest::mouseDClick(ledger.viewport(), Qt::LeftButton, {}, ledger.HeaderCellRect(0, 0).center());
    QTest::mouseDClick(ledger.viewport(), Qt::LeftButton, {}, RecordPoint(4));
    EXPECT_EQ(doubles, 0);
    QTest::mouseDClick(ledger.viewport(), Qt::LeftButton, {}, RecordPoint(2));
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(ledger.CurrentRow(), 2);
}

TEST_F(DBLedgerTest, ScrollBarFollowsAndMovesTheRecordWhenTheCountIsKnown) {
    QScrollBar* bar = ledger.verticalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    // With a known count the bar holds the record number counted from 1, so its value is always
    // the current row plus 1.
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 20);
    EXPECT_EQ(bar->pageStep(), 5);
    EXPECT_EQ(bar->value(), 1);

    struct Step {
        const char* what;
        QAbstractSlider::SliderAction action;
        int thumb; // for SliderMove
        int current;
    } steps[] = {
        {"page down", QAbstractSlider::SliderPageStepAdd, 0, 5},
        {"line up", QAbstractSlider::SliderSingleStepSub, 0, 4},
        {"line down", QAbstractSlider::SliderSingleStepAdd, 0, 5},
        {"page up", QAbstractSlider::SliderPageStepSub, 0, 0},
        {"bottom", QAbstractSlider::SliderToMaximum, 0, 19},
        {"top", QAbstractSlider::SliderToMinimum, 0, 0},
        {"thumb inside", QAbstractSlider::SliderMove, 8, 7},
        {"thumb at 1", QAbstractSlider::SliderMove, 1, 0},
        {"thumb at the count", QAbstractSlider::SliderMove, 20, 19},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.action == QAbstractSlider::SliderMove)
            bar->setSliderPosition(s.thumb);
        else
            bar->triggerAction(s.action);
        EXPECT_EQ(ledger.CurrentRow(), s.current);
        EXPECT_EQ(bar->value(), s.current + 1);
    }
    QTest::keyClick(&ledger, Qt::Key_Up);
    EXPECT_EQ(bar->value(), 19) << "keyboard moves update the bar";
    AddRow(20);
    EXPECT_EQ(bar->maximum(), 21) << "new rows update the bar";
}

TEST_F(DBLedgerTest, ScrollBarOnlyTellsBeginningMiddleAndEndWithoutACount) {
    ChunkedModel chunked(50, 10);
    // Ten of the fifty rows are loaded before the ledger sees the model, so it has records to show
    // but no final count.
    chunked.fetchMore({});
    ledger.SetDataSource(&chunked);
    QScrollBar* bar = ledger.verticalScrollBar();
    // The range no longer stands for records: 0 is the beginning, 4 the end, and the bar rests at
    // 2 anywhere between.
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 4);
    EXPECT_EQ(bar->value(), 0);

    QTest::keyClick(&ledger, Qt::Key_Down);
    EXPECT_EQ(bar->value(), 2);
    // From row 1 a page of five leads to row 6, and the thumb then returns to 2.
    bar->setSliderPosition(3); // the middle region pages down
    EXPECT_EQ(ledger.CurrentRow(), 6);
    EXPECT_EQ(bar->value(), 2);
    bar->setSliderPosition(0);
    EXPECT_EQ(ledger.CurrentRow(), 0);
    EXPECT_EQ(bar->value(), 0);

    // Paging past the rows read so far reads more.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&ledger, Qt::Key_PageDown);
    EXPECT_EQ(ledger.CurrentRow(), 15);
    EXPECT_EQ(chunked.rowCount(), 20);

    // The end reads everything, and then the count is known.
    bar->setSliderPosition(4);
    EXPECT_EQ(ledger.CurrentRow(), 49);
    EXPECT_EQ(bar->maximum(), 50);
    EXPECT_EQ(bar->value(), 50);
}

TEST_F(DBLedgerTest, TheCurrentRecordFollowsModelChanges) {
    ledger.SetCurrentRow(3);
    // A row inserted above shifts the current one from 3 to 4, so that the same record stays
    // current.
    model.insertRow(0, {new QStandardItem(QStringLiteral("First")), new QStandardItem("0")});
    EXPECT_EQ(ledger.CurrentRow(), 4);
    EXPECT_EQ(model.item(ledger.CurrentRow(), 0)->text(), "Name 3");

    ledger.Last();
    // Of 21 rows the last three go, the current row 20 among them. Row 17 is then the last, and a
    // full window of five starts at 13.
    model.removeRows(18, 3);
    EXPECT_EQ(ledger.CurrentRow(), 17) << "removing the current record moves to the new last";
    EXPECT_EQ(ledger.TopRow(), 13) << "the window stays full";

    model.clear();
    EXPECT_EQ(ledger.CurrentRow(), -1);
}

TEST_F(DBLedgerTest, PaintsTheCurrentRecordFramedInTheIndicatorColour) {
    const QColor indicator(255, 255, 0);
    ledger.SetIndicatorColor(indicator);
    ledger.SetCurrentRow(1);
    const QRect current = ledger.RecordCellRect(1, 0, 0);
    const QRect other = ledger.RecordCellRect(2, 0, 0);
    // Sample beside the left-aligned text, inside the cell.
    const QPoint inCurrent(current.right() - 1, current.top() + 1);
    const QPoint inOther(other.right() - 1, other.top() + 1);
    // This point lies on the separator above the record, where the first frame rectangle is drawn
    // over the gray line.
    const QPoint frameTop(current.center().x(), current.top() - 1);

    QImage image = Grab();
    EXPECT_EQ(image.pixelColor(inCurrent), indicator);
    EXPECT_EQ(image.pixelColor(inOther), kRowColor);
    EXPECT_EQ(image.pixelColor(frameTop), QColor(Qt::black));
    const QRect below = ledger.RecordCellRect(3, 0, 0);
    EXPECT_EQ(image.pixelColor(QPoint(inOther.x(), below.top() - 1)), QColor(128, 128, 128))
        << "records are separated by gray lines";

    // Without an indicator width no frame is drawn, and the gray separator shows again.
    ledger.SetIndicatorWidth(0);
    image = Grab();
    EXPECT_EQ(image.pixelColor(frameTop), QColor(128, 128, 128));

    ledger.SetIndicatorWidth(2);
    ledger.SetEditing(true);
    image = Grab();
    EXPECT_EQ(image.pixelColor(inCurrent), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(QPoint(frameTop.x(), frameTop.y() + 1)), QColor(Qt::black))
        << "the second frame rectangle lies inside the first";
}

TEST_F(DBLedgerTest, TextIsDrawnInTheInverseOfTheFill) {
    const QColor fill(0x20, 0x40, 0x60);
    // Each channel is 255 less the fill: 0x20 gives 0xDF, 0x40 gives 0xBF and 0x60 gives 0x9F.
    const QColor inverse(0xDF, 0xBF, 0x9F);
    // Full block characters give solid areas of ink, so smoothed glyph edges cannot hide the exact
    // text colour. Row 1 is used because row 0 is current and is filled with the indicator colour.
    model.setItem(1, 0, new QStandardItem(QStringLiteral("\u2588\u2588\u2588")));
    auto defs = ledger.RowDefs();
    defs[0].Color = fill;
    ledger.SetRowDefs(defs);
    ledger.SetRowHeight(30);
    ledger.resize(300, 3 + 4 * 31);
    const QRect cell = ledger.RecordCellRect(1, 0, 0);
    const QImage image = Grab();
    int inverted = 0, filled = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            // The comparison adds 1 for a match and 0 otherwise.
            inverted += image.pixelColor(x, y) == inverse;
            filled += image.pixelColor(x, y) == fill;
        }
    }
    EXPECT_GT(inverted, 50);
    EXPECT_GT(filled, 50);
}

TEST_F(DBLedgerTest, DrawCellHookReplacesTheDefaultText) {
    std::vector<std::tuple<int, int, int>> calls;
    QObject::connect(&ledger, &DBLedger::OnDrawCell,
                     [&](QPainter* p, int rowDef, int cellDef, int row, const QRect& r,
                         DBLedger::DrawState state, bool* handled) {
                         // The flags stay empty even for row 0, which is the current record.
                         EXPECT_EQ(state, DBLedger::DrawState());
                         calls.emplace_back(rowDef, cellDef, row);
                         if (row == 2 && cellDef == 0) {
                             p->fillRect(r, Qt::red);
                             *handled = true;
                         }
                     });
    model.removeRows(3, 17);
    const QImage image = Grab();
    const QRect hooked = ledger.RecordCellRect(2, 0, 0);
    EXPECT_EQ(image.pixelColor(hooked.center()), QColor(Qt::red));
    // Once for every cell of every existing record, never for the empty bands.
    EXPECT_EQ(calls.size() % 6, 0u);
    for (const auto& [rowDef, cellDef, row] : calls)
        EXPECT_LT(row, 3);
}
