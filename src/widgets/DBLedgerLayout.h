#pragma once

#include "widgets/DBLedgerRowDefItem.h"

#include <QList>
#include <QRect>
#include <QSize>

// Where a ledger's cells go for a given client size. Kept free of the widget so the
// arithmetic can be checked on its own.
struct DBLedgerLayout {
    int RecordHeight = 0;   // all lines of one record, each with its separator
    int VisibleRecords = 0; // whole records that fit below the header band
    // Per row definition, per cell definition: the cell's text area within one record (the
    // one-pixel separator to its left and above it is not part of it); empty for hidden cells.
    QList<QList<QRect>> Cells;
};

// Line i of a record spans y = i * (rowHeight + 1) .. (i + 1) * (rowHeight + 1), its first
// pixel row being the separator. Across, every cell is preceded by a one-pixel separator
// starting at x = 0, so n cells use n + 1 separator pixels. Fixed cells get their width;
// variable cells share what is left in proportion to their weights, never below their
// weight, and the last variable cell takes any rounding remainder.
DBLedgerLayout LayOutLedger(const QList<DBLedgerRowDefItem>& rowDefs, int rowHeight,
                            const QSize& clientSize, bool showHeader);
