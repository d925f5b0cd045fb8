/*
 * Turns row definitions and a client size into the record height, the number of whole records that
 * fit and one rectangle per cell. Each line is laid out on its own, so the cells of stacked lines
 * need not align. Widths are settled first, then a left-to-right pass places the cells with a
 * separator pixel between them.
 */
#include "widgets/DBLedgerLayout.h"

#include <algorithm>

namespace {

QList<int> CellWidths(const QList<DBLedgerCellDefItem>& cells, int clientWidth) {
    int visible = 0, fixedSum = 0, weightSum = 0, lastVariable = -1;
    for (int i = 0; i < cells.size(); ++i) {
        const auto& c = cells[i];
        if (!c.Visible)
            continue;
        ++visible;
        if (c.WidthType == laFixed) {
            fixedSum += c.Width;
        } else {
            weightSum += c.Width;
            lastVariable = i;
        }
    }
    // With 305 pixels, a fixed cell of 60 and weights 100 and 50, free is 305 - 4 - 60 = 241. The
    // shares round down to 160 and 80, and the last variable cell gets the spare pixel, making 81.
    const int free = clientWidth - (visible + 1) - fixedSum;

    QList<int> widths(cells.size(), 0);
    int shared = 0;
    for (int i = 0; i < cells.size(); ++i) {
        const auto& c = cells[i];
        if (!c.Visible)
            continue;
        if (c.WidthType == laFixed) {
            widths[i] = c.Width;
            continue;
        }
        // Weights that add up to nothing would divide by zero: such cells share nothing
        // and the last one takes the free space.
        const int share = weightSum > 0 ? int(qint64(free) * c.Width / weightSum) : 0;
        // When free is below the weight sum, or even negative, variable cells keep their weights
        // and the line runs past the client's right edge.
        widths[i] = std::max(share, c.Width);
        shared += widths[i];
    }
    if (lastVariable >= 0 && free - shared > 0)
        widths[lastVariable] += free - shared;
    return widths;
}

} // namespace

DBLedgerLayout LayOutLedger(const QList<DBLedgerRowDefItem>& rowDefs, int rowHeight,
                            const QSize& clientSize, bool showHeader) {
    DBLedgerLayout out;
    const int lines = std::max<qsizetype>(rowDefs.size(), 1);
    const int lineHeight = rowHeight + 1;
    out.RecordHeight = lines * lineHeight;
    // The header takes one whole record band: a height of 200 with two 16-pixel lines gives 197 /
    // 32 = 6, less 1 = 5.
    out.VisibleRecords = (clientSize.height() - 3) / out.RecordHeight - (showHeader ? 1 : 0);
    if (out.VisibleRecords < 0)
        out.VisibleRecords = 0;

    for (int line = 0; line < rowDefs.size(); ++line) {
        const auto& cells = rowDefs[line].CellDefs;
        const QList<int> widths = CellWidths(cells, clientSize.width());
        QList<QRect> rects(cells.size());
        int x = 0;
        for (int i = 0; i < cells.size(); ++i) {
            if (!cells[i].Visible)
                continue;
            rects[i] = QRect(x + 1, line * lineHeight + 1, widths[i], rowHeight);
            x += widths[i] + 1;
        }
        out.Cells.append(rects);
    }
    return out;
}
