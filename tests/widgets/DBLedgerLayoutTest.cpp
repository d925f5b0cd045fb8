/*
 * Checks the pure geometry behind the ledger: LayOutLedger turns row definitions, a row height and
 * a client size into cell rectangles, a record height and a count of visible records, with no
 * widget involved. The tests take widths, heights and the stacking of lines in turn, then the
 * conversion of stored colour numbers. Expected values count the one-pixel separators as well as
 * the cells.
 */
#include "widgets/DBLedgerLayout.h"

#include <gtest/gtest.h>

namespace {

DBLedgerCellDefItem Cell(DBLedgerWidthType type, int width, bool visible = true) {
    DBLedgerCellDefItem c(QStringLiteral("F"), QString(), type, width);
    c.Visible = visible;
    return c;
}

} // namespace

TEST(DBLedgerLayout, SharesTheFreeWidthAmongVariableCells) {
    // One pixel goes before the first cell and one after each visible cell; what the fixed cells
    // leave is shared by weight. With 300 pixels and fixed cells of 40 and 40 that is 300 - 4 - 80
    // = 216. Shares round down and the last variable cell takes the rest, so 100 pixels among
    // three equal cells give 33, 33 and 34.
    struct Case {
        const char* what;
        int clientWidth;
        QList<DBLedgerCellDefItem> cells;
        QList<int> widths;
        QList<int> lefts;
    } cases[] = {
        {"two fixed of 40 and one variable in 300 pixels",
         300,
         {Cell(laFixed, 40), Cell(laFixed, 40), Cell(laVariable, 100)},
         {40, 40, 216},
         {1, 42, 83}},
        {"equal weights with 201 free pixels: the last takes the odd pixel",
         204,
         {Cell(laVariable, 100), Cell(laVariable, 100)},
         {100, 101},
         {1, 102}},
        {"rounding remainder goes to the last variable cell, not to a later fixed one",
         105,
         {Cell(laVariable, 1), Cell(laVariable, 1), Cell(laVariable, 1), Cell(laFixed, 0)},
         {33, 33, 34, 0},
         {1, 35, 69, 104}},
        {"a narrow control never shrinks a variable cell below its weight",
         100,
         {Cell(laFixed, 60), Cell(laVariable, 50), Cell(laVariable, 30)},
         {60, 50, 30},
         {1, 62, 113}},
        {"hidden cells take neither space nor a separator",
         300,
         {Cell(laFixed, 40), Cell(laFixed, 70, false), Cell(laVariable, 100)},
         {40, 0, 257},
         {1, 0, 42}},
        {"variable cells of weight 0 do not divide by zero",
         50,
         {Cell(laVariable, 0), Cell(laVariable, 0)},
         {0, 47},
         {1, 2}},
        {"only fixed cells: nothing is stretched",
         300,
         {Cell(laFixed, 40), Cell(laFixed, 80)},
         {40, 80},
         {1, 42}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DBLedgerLayout l = LayOutLedger({DBLedgerRowDefItem(QColor(), c.cells)}, 15,
                                              QSize(c.clientWidth, 200), true);
        ASSERT_EQ(l.Cells.size(), 1);
        ASSERT_EQ(l.Cells[0].size(), c.cells.size());
        for (int i = 0; i < c.cells.size(); ++i) {
            EXPECT_EQ(l.Cells[0][i].width(), c.widths[i]) << "cell " << i;
            // A cell without width has no meaningful position, so the left edges listed for such
            // cells are placeholders.
            if (c.widths[i] > 0) {
                EXPECT_EQ(l.Cells[0][i].left(), c.lefts[i]) << "cell " << i;
            }
        }
    }
}

TEST(DBLedgerLayout, RecordHeightAndVisibleRecords) {
    const DBLedgerRowDefItem line(QColor(), {Cell(laVariable, 100)});
    // A record takes its line count, at least 1, times the row height plus 1. Three pixels are set
    // aside, the rest is divided by the record height, and the header uses up one of the bands.
    // For two lines of 15 in 194 pixels: 191 / 32 gives 5 bands, less the header leaves 4. The
    // result never drops below 0.
    struct Case {
        const char* what;
        int lines;
        int rowHeight;
        int clientHeight;
        bool showHeader;
        int recordHeight;
        int visible;
    } cases[] = {
        {"header and one record fit exactly", 1, 15, 3 + 2 * 16, true, 16, 1},
        {"less than two record heights with a header shows no records", 1, 15, 2 + 2 * 16, true, 16,
         0},
        {"without the header the band holds a record", 1, 15, 2 + 2 * 16, false, 16, 1},
        {"two lines a record", 2, 15, 3 + 5 * 32 + 31, true, 32, 4},
        {"no row definitions still count as one line", 0, 20, 3 + 10 * 21, false, 21, 10},
        {"a control too small for anything", 1, 15, 2, true, 16, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DBLedgerLayout l = LayOutLedger(QList<DBLedgerRowDefItem>(c.lines, line), c.rowHeight,
                                              QSize(200, c.clientHeight), c.showHeader);
        EXPECT_EQ(l.RecordHeight, c.recordHeight);
        EXPECT_EQ(l.VisibleRecords, c.visible);
    }
}

TEST(DBLedgerLayout, LinesOfARecordStackWithOnePixelSeparators) {
    const QList<DBLedgerRowDefItem> defs = {
        DBLedgerRowDefItem(QColor(), {Cell(laFixed, 50), Cell(laVariable, 10)}),
        DBLedgerRowDefItem(QColor(), {Cell(laVariable, 10)}),
    };
    const DBLedgerLayout l = LayOutLedger(defs, 12, QSize(120, 300), true);
    // The second line starts at 1 + 12 + 1 = 14. Each line shares out its width by itself, so the
    // single cell below gets 120 - 2 = 118 pixels whatever the first line holds.
    EXPECT_EQ(l.Cells[0][0], QRect(1, 1, 50, 12));
    EXPECT_EQ(l.Cells[0][1], QRect(52, 1, 120 - 3 - 50, 12));
    EXPECT_EQ(l.Cells[1][0], QRect(1, 14, 118, 12));
}

TEST(DBLedgerRowDefItem, StoredColoursKeepBlueInTheHighByte) {
    // Red sits in the low byte, so 0x00112233 reads as red 0x33, green 0x22, blue 0x11. The
    // decimal case below has equal red and blue and could not reveal a swap by itself.
    EXPECT_EQ(DBLedgerRowDefItem::ColorFromBgr(0x00112233), QColor(0x33, 0x22, 0x11));
    EXPECT_EQ(DBLedgerRowDefItem::ColorFromBgr(13695184), QColor(0xD0, 0xF8, 0xD0));
}
