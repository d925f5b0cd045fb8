#pragma once

#include "widgets/DBLedgerCellDefItem.h"

#include <QColor>
#include <QList>

// One stacked text line of a ledger record, with its cells left to right.
class DBLedgerRowDefItem {
public:
    DBLedgerRowDefItem() = default;
    explicit DBLedgerRowDefItem(const QColor& color, QList<DBLedgerCellDefItem> cellDefs = {})
        : Color(color), CellDefs(std::move(cellDefs)) {}

    // Background of the line's cells; an invalid colour means the window colour.
    QColor Color;
    QList<DBLedgerCellDefItem> CellDefs;

    // Colours stored as 0x00BBGGRR numbers (the form colours are kept in that order).
    static QColor ColorFromBgr(quint32 bgr) {
        return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
    }
};
