/*
 * Draws the whole ledger on every paint event: background, header panels, record bands, closing
 * line and then the frames, which must come last to lie over the cells. Positions come from the
 * rectangles held in the cells; they are relative to one record and are shifted down by the top of
 * each band. Record text is read from the model during painting, for the row m_top plus band.
 * Header and records share one routine for their separators, with band -1 standing for the header.
 */
#include "widgets/DBLedger.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QMetaMethod>
#include <QPaintEvent>
#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>

namespace {

const QColor kGray(128, 128, 128);
const QColor kSilver(192, 192, 192);

// Flips each colour channel, so white gives black and 0xC0C0C0 gives 0x3F3F3F; the mask drops the
// alpha bits.
QColor Inverse(const QColor& c) {
    return QColor::fromRgb(~c.rgb() & 0xFFFFFF);
}

// Text on the marked row: the inverse of a mid-tone highlight would be hard to read.
QColor Contrast(const QColor& c) {
    return qGray(c.rgb()) < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

int AlignmentFlags(DBLedgerAlignment a) {
    switch (a) {
    case taRightJustify:
        return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case taLeftJustify:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

// The search starts at the line height itself, 13 pixels for a row height of 15, and ends at one
// pixel if no size fits.
QFont DBLedger::CellFont() const {
    QFont f = font();
    const int lineHeight = std::max(1, m_rowHeight - 2);
    // Fonts differ in how far their line height exceeds the em size; step down until the
    // whole line fits, so descenders never touch the separators.
    for (int size = lineHeight; size >= 1; --size) {
        f.setPixelSize(size);
        if (QFontMetrics(f).height() <= lineHeight)
            break;
    }
    return f;
}

// The cell's own caption wins, then the model's label for a bound column; without either, the
// field name is shown.
QString DBLedger::HeaderText(const DBLedgerCellDefItem& cell) const {
    if (!cell.DispName.isEmpty())
        return cell.DispName;
    if (m_model && cell.m_field >= 0) {
        const QString label =
            m_model->headerData(cell.m_field, Qt::Horizontal, Qt::DisplayRole).toString();
        if (!label.isEmpty())
            return label;
    }
    return cell.FieldName;
}

// The current record's colour overrides the colours of all its lines, and editing overrides the
// indicator colour.
QColor DBLedger::FillColor(const DBLedgerRowDefItem& rowDef, bool current) const {
    if (current)
        return m_editing ? QColor(Qt::blue) : m_indicatorColor;
    return rowDef.Color.isValid() ? rowDef.Color : palette().color(QPalette::Base);
}

void DBLedger::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.setFont(CellFont());

    const QRect client = viewport()->rect();
    p.fillRect(client, palette().color(QPalette::Base));
    if (m_showHeader)
        PaintHeader(p);
    for (int k = 0; k < m_layout.VisibleRecords; ++k)
        PaintRecord(p, k);
    if (m_horizontalLines && !m_rowDefs.isEmpty()) {
        p.setPen(kGray);
        // Each band draws only the separators above its lines, so the last band needs this line to
        // close it.
        const int bottom = BandTop(m_layout.VisibleRecords);
        p.drawLine(0, bottom, client.width() - 1, bottom);
    }
    PaintFrames(p);
}

void DBLedger::PaintHeader(QPainter& p) {
    const QPalette& pal = palette();
    const QBrush face = pal.brush(QPalette::Button);
    for (const auto& rowDef : std::as_const(m_rowDefs)) {
        for (const auto& cell : rowDef.CellDefs) {
            if (!cell.Visible || cell.m_rect.isEmpty())
                continue;
            // Used without a shift, which puts the header panels at the top of the viewport.
            const QRect r = cell.m_rect;
            qDrawShadePanel(&p, r, pal, cell.m_pressed, 1, &face);
            const QString text = HeaderText(cell);
            const QRect textRect =
                r.adjusted(2, 0, 0, 0).translated(cell.m_pressed ? 1 : 0, cell.m_pressed ? 1 : 0);
            p.setPen(pal.color(QPalette::ButtonText));
            p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
            if (cell.ShowSortIcon) {
                const QPixmap& icon = SortIcon(cell.m_sortState);
                const int x = textRect.left() + p.fontMetrics().horizontalAdvance(text) + 5;
                const int y = r.top() + (r.height() - icon.height()) / 2;
                p.save();
                // The clip keeps the icon after a long heading from spilling into the next cell;
                // restore lifts it again.
                p.setClipRect(r);
                p.drawPixmap(x, y, icon);
                p.restore();
            }
        }
    }
    PaintRecord(p, -1);
}

// Band -1 is the header: only its separators are drawn here.
void DBLedger::PaintRecord(QPainter& p, int band) {
    const int top = BandTop(band);
    // For the header this is m_top - 1, which never reaches the model because the header's cells
    // are left before any data is read.
    const int row = m_top + band;
    const bool header = band < 0;
    const bool exists = !header && m_model && row < RecordCount();
    const bool current = exists && row == m_current;
    static const QMetaMethod drawCell = QMetaMethod::fromSignal(&DBLedger::OnDrawCell);
    const bool hooked = isSignalConnected(drawCell);
    const int width = viewport()->width();

    for (int i = 0; i < m_rowDefs.size(); ++i) {
        const auto& rowDef = m_rowDefs[i];
        const int lineTop = top + i * (m_rowHeight + 1);
        if (m_horizontalLines) {
            // Gray marks the start of a record, silver the lines within it.
            p.setPen(i == 0 ? kGray : kSilver);
            p.drawLine(0, lineTop, width - 1, lineTop);
        }
        for (int c = 0; c < rowDef.CellDefs.size(); ++c) {
            const auto& cell = rowDef.CellDefs[c];
            if (!cell.Visible || cell.m_rect.isEmpty())
                continue;
            const QRect r = cell.m_rect.translated(0, top);
            if (m_verticalLines) {
                p.setPen(kSilver);
                p.drawLine(r.left() - 1, r.top(), r.left() - 1, r.bottom());
                // Neighbours share this pixel column: a cell 50 wide at x = 1 ends at 50 and the
                // next starts at 52, so both draw x = 51. The right line matters for the last
                // visible cell, which has no neighbour to draw it.
                p.drawLine(r.right() + 1, r.top(), r.right() + 1, r.bottom());
            }
            if (header)
                continue;
            const QColor fill = FillColor(rowDef, current);
            // Filled before the test for a record, so bands below the last record still show their
            // line colour.
            p.fillRect(r, fill);
            if (!exists)
                continue;
            bool handled = false;
            // The signal goes out before the check for a bound column, so a window can also draw
            // cells that have no field. Save and restore keep a pen, font or clip set by the
            // receiver from leaking into later cells.
            if (hooked) {
                p.save();
                emit OnDrawCell(&p, i, c, row, r, DrawState(), &handled);
                p.restore();
            }
            if (handled || cell.m_field < 0)
                continue;
            const QString text =
                m_model->data(m_model->index(row, cell.m_field), Qt::DisplayRole).toString();
            // The blue of an edited record has a gray value of 39, so its text is white; a white
            // indicator gives black text.
            p.setPen(current ? Contrast(fill) : Inverse(fill));
            p.drawText(cell.Alignment == taRightJustify  ? r.adjusted(0, 0, -2, 0)
                       : cell.Alignment == taLeftJustify ? r.adjusted(2, 0, 0, 0)
                                                         : r,
                       AlignmentFlags(cell.Alignment), text);
        }
    }
}

void DBLedger::PaintFrames(QPainter& p) {
    const QRect client = viewport()->rect();
    if (m_borderStyle == bsSingle) {
        p.setPen(hasFocus() ? QColor(Qt::black) : kGray);
        p.setBrush(Qt::NoBrush);
        p.drawRect(client.adjusted(0, 0, -1, -1));
    }
    const QRect frame = CurrentFrameRect();
    if (m_indicatorWidth < 1 || frame.isEmpty())
        return;
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect covers one pixel more than the width and height it is given,
    // hence the extra -1. Each pass moves in by a pixel, so the frame thickens inward: a width of
    // 3 draws rings at insets 0, 1 and 2.
    for (int i = 0; i < m_indicatorWidth; ++i)
        p.drawRect(frame.adjusted(i, i, -i - 1, -i - 1));
}
