#pragma once

#include <QRect>
#include <QString>

enum DBLedgerWidthType { laFixed, laVariable };
enum DBLedgerAlignment { taLeftJustify, taRightJustify, taCenter };

// One cell of a ledger line: which field it shows, how wide it is and how its header
// behaves. The control keeps the run-time half (rectangle, bound column, pressed flag,
// sort state) up to date; windows set only the definition half.
class DBLedgerCellDefItem {
public:
    // Sort states shown by the header icon.
    static constexpr int SortNone = 0;
    static constexpr int SortAscending = 1;
    static constexpr int SortDescending = 2;

    DBLedgerCellDefItem() = default;
    DBLedgerCellDefItem(const QString& fieldName, const QString& dispName,
                        DBLedgerWidthType widthType, int width,
                        DBLedgerAlignment alignment = taLeftJustify)
        : FieldName(fieldName), DispName(dispName), WidthType(widthType), Width(width),
          Alignment(alignment) {}

    QString FieldName;
    QString DispName;
    DBLedgerWidthType WidthType = laVariable;
    // Pixels for a fixed cell; weight and minimum width for a variable one.
    int Width = 64;
    DBLedgerAlignment Alignment = taLeftJustify;
    bool Visible = true;
    bool AllowClickTitle = false;
    bool ShowSortIcon = false;

    // Run-time state, kept by the control.
    QRect Rect() const { return m_rect; } // within one record, origin at the record's top left
    int Field() const { return m_field; } // model column, -1 while the field is not bound
    bool Pressed() const { return m_pressed; }
    int SortState() const { return m_sortState; }

private:
    friend class DBLedger;
    QRect m_rect;
    int m_field = -1;
    bool m_pressed = false;
    int m_sortState = SortNone;
};
