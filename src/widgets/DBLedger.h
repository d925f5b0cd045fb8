#pragma once

#include "widgets/DBLedgerLayout.h"
#include "widgets/DBLedgerRowDefItem.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QList>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPointer>

class QAbstractItemModel;
class QPainter;

// The list control of every list window: one record of an item model may span several
// stacked lines (row definitions), each with its own cells; the current record is framed
// and header cells can be clicked to sort.
//
// Fields are model columns. A cell's FieldName is matched (ignoring case) against the
// column's horizontal header data for FieldNameRole, or, when the model gives none, its
// DisplayRole header (which is what QSqlQueryModel reports: the column name). The cell text
// is the model's DisplayRole data, so formats belong to the model.
//
// The model has no cursor of its own: the control keeps the current record (a model row).
// A model that can still fetch more rows does not know its record count, and the scroll
// bar then only tells beginning, middle and end apart.
class DBLedger : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int FieldNameRole = Qt::UserRole + 0x4C44;

    enum BorderStyle { bsNone, bsSingle };
    enum DrawStateFlag { ldSelected = 0x1, ldFocused = 0x2, ldFixed = 0x4 };
    Q_DECLARE_FLAGS(DrawState, DrawStateFlag)

    explicit DBLedger(QWidget* parent = nullptr);
    ~DBLedger() override;

    // The data shown (the control does not own the model).
    void SetDataSource(QAbstractItemModel* model);
    QAbstractItemModel* DataSource() const { return m_model; }

    void SetRowDefs(const QList<DBLedgerRowDefItem>& rowDefs);
    const QList<DBLedgerRowDefItem>& RowDefs() const { return m_rowDefs; }
    const DBLedgerCellDefItem& CellDef(int rowDef, int cellDef) const {
        return m_rowDefs[rowDef].CellDefs[cellDef];
    }
    void SetSortState(int rowDef, int cellDef, int state);

    int RowHeight() const { return m_rowHeight; }
    void SetRowHeight(int value); // values outside 10..30 are ignored
    bool HorizontalLines() const { return m_horizontalLines; }
    void SetHorizontalLines(bool on);
    bool VerticalLines() const { return m_verticalLines; }
    void SetVerticalLines(bool on);
    int IndicatorWidth() const { return m_indicatorWidth; }
    void SetIndicatorWidth(int value);
    QColor IndicatorColor() const { return m_indicatorColor; }
    void SetIndicatorColor(const QColor& color);
    enum BorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(enum BorderStyle style);
    bool ShowHeader() const { return m_showHeader; }
    void SetShowHeader(bool on);
    bool ShowScroller() const { return m_showScroller; }
    void SetShowScroller(bool on) { m_showScroller = on; } // kept for the windows; no effect

    // While the current record is being edited its cells are drawn blue.
    bool Editing() const { return m_editing; }
    void SetEditing(bool on);

    // The current record: a model row, -1 when there are no records.
    int CurrentRow() const { return m_current; }
    void SetCurrentRow(int row);
    int TopRow() const { return m_top; }
    void First();
    void Last();
    void MoveBy(int delta);

    // The mark a sortable heading shows for a cell's sort state (SortNone: a dot).
    const QPixmap& SortIcon(int sortState) const;

    // The font cells and headers are drawn in: the widget's font scaled so that a line of
    // text (ascent plus descent) is RowHeight - 2 pixels high and fits its line.
    QFont CellFont() const;

    int RecordHeight() const { return m_layout.RecordHeight; }
    int VisibleRecords() const { return m_layout.VisibleRecords; }
    // Rectangle of band k (0 = the first record below the header) in viewport coordinates.
    QRect RecordBandRect(int k) const;
    QRect HeaderCellRect(int rowDef, int cellDef) const;
    QRect RecordCellRect(int k, int rowDef, int cellDef) const;

signals:
    void OnClickTitle(const DBLedgerCellDefItem& cell);
    // row: the record's position among the visible records, from 1.
    void OnClickCell(int row, const DBLedgerCellDefItem& cell);
    // Lets a window draw a cell itself; it sets *handled to keep the default text away.
    // row is the record's model row.
    void OnDrawCell(QPainter* painter, int rowDefNum, int cellDefNum, int row, const QRect& rect,
                    DBLedger::DrawState state, bool* handled);
    void OnDblClick();
    // Sent before the control handles a key; a receiver that accepts the event stops the
    // control's own handling.
    void OnKeyDown(QKeyEvent* event);
    void CurrentRowChanged(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Hit {
        int band = -2; // -1 header, 0.. record band, -2 nowhere
        int rowDef = -1;
        int cellDef = -1;
    };

    void Relayout();
    void BindFields();
    int RecordCount() const;
    bool KnowsRecordCount() const;
    void FetchAll();
    void MoveTo(int row);
    void AdjustTop(int previousTop);
    void UpdateScrollBar();
    void ScrollBarAction(int action);
    Hit HitTest(const QPoint& pos) const;
    void ReleasePressed();
    void ModelReset();
    void ModelRowsChanged();
    void RepaintAfterMove(int previousTop, int previousCurrent);
    int BandTop(int band) const;
    QRect CurrentFrameRect() const;

    void PaintHeader(QPainter& p);
    void PaintRecord(QPainter& p, int band);
    void PaintFrames(QPainter& p);
    QString HeaderText(const DBLedgerCellDefItem& cell) const;
    QColor FillColor(const DBLedgerRowDefItem& rowDef, bool current) const;

    QPointer<QAbstractItemModel> m_model;
    QList<QMetaObject::Connection> m_modelConnections;
    QList<DBLedgerRowDefItem> m_rowDefs;
    DBLedgerLayout m_layout;
    int m_rowHeight = 15;
    bool m_horizontalLines = true;
    bool m_verticalLines = true;
    int m_indicatorWidth = 1;
    QColor m_indicatorColor = Qt::white;
    enum BorderStyle m_borderStyle = bsSingle;
    bool m_showHeader = true;
    bool m_showScroller = true;
    bool m_editing = false;
    int m_current = -1;
    QPersistentModelIndex m_currentIndex; // follows the record when rows move
    int m_top = 0;
    int m_pressedRowDef = -1;
    int m_pressedCellDef = -1;
    bool m_updatingScrollBar = false;
    QPixmap m_upArrow, m_downArrow, m_dot;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DBLedger::DrawState)
