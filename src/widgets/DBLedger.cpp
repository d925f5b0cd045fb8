/*
 * Shows the records of an item model as equal bands, each made of one or more lines of cells, and
 * lets the user move through them. The view is led by the current record: keys, wheel, mouse and
 * scroll bar all end in MoveTo(), which sets m_current, lets AdjustTop() derive the first visible
 * record m_top, then updates the bar and repaints. Relayout() turns the row definitions and the
 * viewport size into cell rectangles, which drawing positions and hit tests share. Models that
 * load rows in portions are fetched from when a move needs more.
 */
#include "widgets/DBLedger.h"

#include "widgets/WaitCursor.h"

#include <QAbstractItemModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

DBLedger::DBLedger(QWidget* parent) : QAbstractScrollArea(parent) {
    // The control draws its own border, so the frame of the scroll area stays off.
    setFrameStyle(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    // Promises Qt that painting covers every pixel of the viewport, as the background is no longer
    // erased first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_upArrow = QPixmap(QStringLiteral(":/widgets/UP_ARROW"));
    m_downArrow = QPixmap(QStringLiteral(":/widgets/DOWN_ARROW"));
    m_dot = QPixmap(QStringLiteral(":/widgets/DOT"));
    // The user's actions are taken instead of value changes, because UpdateScrollBar() also sets
    // the value and each action has to become a move of the current record.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            &DBLedger::ScrollBarAction);
    Relayout();
}

const QPixmap& DBLedger::SortIcon(int sortState) const {
    return sortState == DBLedgerCellDefItem::SortAscending    ? m_upArrow
           : sortState == DBLedgerCellDefItem::SortDescending ? m_downArrow
                                                              : m_dot;
}

DBLedger::~DBLedger() = default;

// Connections to the old model are cut first, so its signals no longer reach the control. Row
// changes go to ModelRowsChanged(), while column and header changes only bind the cells to their
// columns again. If the model is destroyed, the control falls back to having none. Null is allowed
// and shows no records.
void DBLedger::SetDataSource(QAbstractItemModel* model) {
    for (const auto& c : std::as_const(m_modelConnections))
        disconnect(c);
    m_modelConnections.clear();
    m_model = model;
    if (model) {
        auto rows = [this] { ModelRowsChanged(); };
        auto fields = [this] {
            BindFields();
            viewport()->update();
        };
        m_modelConnections << connect(model, &QAbstractItemModel::modelReset, this,
                                      &DBLedger::ModelReset)
                           << connect(model, &QAbstractItemModel::rowsInserted, this, rows)
                           << connect(model, &QAbstractItemModel::rowsRemoved, this, rows)
                           << connect(model, &QAbstractItemModel::rowsMoved, this, rows)
                           << connect(model, &QAbstractItemModel::layoutChanged, this, rows)
                           << connect(model, &QAbstractItemModel::dataChanged, this, rows)
                           << connect(model, &QAbstractItemModel::headerDataChanged, this, fields)
                           << connect(model, &QAbstractItemModel::columnsInserted, this, fields)
                           << connect(model, &QAbstractItemModel::columnsRemoved, this, fields)
                           << connect(model, &QAbstractItemModel::columnsMoved, this, fields)
                           << connect(model, &QObject::destroyed, this,
                                      [this] { SetDataSource(nullptr); });
    }
    ModelReset();
}

void DBLedger::SetRowDefs(const QList<DBLedgerRowDefItem>& rowDefs) {
    m_rowDefs = rowDefs;
    // A title still held down is remembered by its indexes, which mean nothing in the new
    // definitions.
    m_pressedRowDef = m_pressedCellDef = -1;
    BindFields();
    Relayout();
}

// Both indexes must exist, as they are not checked here. Other cells keep their sort state, unlike
// after a click on a title.
void DBLedger::SetSortState(int rowDef, int cellDef, int state) {
    m_rowDefs[rowDef].CellDefs[cellDef].m_sortState = state;
    viewport()->update();
}

void DBLedger::SetRowHeight(int value) {
    // Heights outside 10 to 30 are ignored, not clamped.
    if (value < 10 || value > 30 || value == m_rowHeight)
        return;
    m_rowHeight = value;
    Relayout();
}

void DBLedger::SetHorizontalLines(bool on) {
    m_horizontalLines = on;
    Relayout();
}

void DBLedger::SetVerticalLines(bool on) {
    m_verticalLines = on;
    Relayout();
}

void DBLedger::SetIndicatorWidth(int value) {
    m_indicatorWidth = value;
    viewport()->update();
}

void DBLedger::SetIndicatorColor(const QColor& color) {
    m_indicatorColor = color;
    viewport()->update();
}

void DBLedger::SetBorderStyle(enum BorderStyle style) {
    m_borderStyle = style;
    viewport()->update();
}

void DBLedger::SetShowHeader(bool on) {
    m_showHeader = on;
    Relayout();
}

void DBLedger::SetEditing(bool on) {
    m_editing = on;
    viewport()->update();
}

// Has to run after any change to the definitions, the row height, the header or the viewport size.
// The rectangles are copied into the cells because the hit test and the rectangle methods read
// them there. The number of visible records may have changed too, so the top record and the scroll
// bar are worked out again afterwards.
void DBLedger::Relayout() {
    m_layout = LayOutLedger(m_rowDefs, m_rowHeight, viewport()->size(), m_showHeader);
    for (int r = 0; r < m_rowDefs.size(); ++r)
        for (int c = 0; c < m_rowDefs[r].CellDefs.size(); ++c)
            m_rowDefs[r].CellDefs[c].m_rect = m_layout.Cells[r][c];
    verticalScrollBar()->setSingleStep(1);
    AdjustTop(m_top);
    UpdateScrollBar();
    viewport()->update();
}

// Finds the model column for each cell by name, ignoring case. The first match wins, and a cell
// without one gets -1. A column's name comes from FieldNameRole or, failing that, from its
// displayed header.
void DBLedger::BindFields() {
    QStringList names;
    if (m_model) {
        for (int c = 0; c < m_model->columnCount(); ++c) {
            QVariant name = m_model->headerData(c, Qt::Horizontal, FieldNameRole);
            if (!name.isValid())
                name = m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole);
            names << name.toString();
        }
    }
    for (auto& rowDef : m_rowDefs) {
        for (auto& cell : rowDef.CellDefs) {
            cell.m_field = -1;
            for (int c = 0; c < names.size(); ++c) {
                if (names[c].compare(cell.FieldName, Qt::CaseInsensitive) == 0) {
                    cell.m_field = c;
                    break;
                }
            }
        }
    }
}

int DBLedger::RecordCount() const {
    return m_model ? m_model->rowCount() : 0;
}

// The row count is final only once the model has nothing more to fetch. Having no model counts as
// known, with zero records.
bool DBLedger::KnowsRecordCount() const {
    return !m_model || !m_model->canFetchMore({});
}

void DBLedger::FetchAll() {
    while (m_model && m_model->canFetchMore({}))
        m_model->fetchMore({});
}

// Goes back to the first record, or to -1 when there is none.
void DBLedger::ModelReset() {
    BindFields();
    const int previous = m_current;
    m_top = 0;
    m_current = RecordCount() > 0 ? 0 : -1;
    m_currentIndex = m_current >= 0 ? QPersistentModelIndex(m_model->index(m_current, 0))
                                    : QPersistentModelIndex();
    UpdateScrollBar();
    viewport()->update();
    // After a reset, row 0 may hold another record, so the signal is sent for it even when the
    // number has not changed.
    if (previous != m_current || m_current == 0)
        emit CurrentRowChanged(m_current);
}

// The persistent index keeps the selection on the same record: if row 5 is current and two rows
// are inserted above it, it becomes row 7. If the current row itself was removed, the old number
// is kept and clamped, so removing the last of five rows moves from 4 to 3. When the first rows
// arrive, -1 is clamped to 0.
void DBLedger::ModelRowsChanged() {
    const int previous = m_current;
    const int count = RecordCount();
    if (m_currentIndex.isValid())
        m_current = m_currentIndex.row();
    m_current = count == 0 ? -1 : std::clamp(m_current, 0, count - 1);
    m_currentIndex = m_current >= 0 ? QPersistentModelIndex(m_model->index(m_current, 0))
                                    : QPersistentModelIndex();
    AdjustTop(m_top);
    UpdateScrollBar();
    viewport()->update();
    if (previous != m_current)
        emit CurrentRowChanged(m_current);
}

void DBLedger::SetCurrentRow(int row) {
    MoveTo(row);
}

void DBLedger::First() {
    MoveTo(0);
}

void DBLedger::Last() {
    // Only rows already loaded are counted, so the rest must be fetched before the last one is
    // known.
    FetchAll();
    MoveTo(RecordCount() - 1);
}

void DBLedger::MoveBy(int delta) {
    if (m_current < 0)
        return;
    const int target = m_current + delta;
    // Fetches just until the target row exists or the model runs out. MoveTo() then clamps a
    // target beyond either end.
    while (target >= RecordCount() && m_model->canFetchMore({}))
        m_model->fetchMore({});
    MoveTo(target);
}

// Every move of the current record by the user comes through here. The old top and current row are
// kept because the repaint needs both, and the signal goes out last, when the control's state is
// consistent again.
void DBLedger::MoveTo(int row) {
    const int count = RecordCount();
    if (count == 0)
        return;
    row = std::clamp(row, 0, count - 1);
    const int previousTop = m_top;
    const int previousCurrent = m_current;
    m_current = row;
    m_currentIndex = QPersistentModelIndex(m_model->index(row, 0));
    AdjustTop(previousTop);
    UpdateScrollBar();
    RepaintAfterMove(previousTop, previousCurrent);
    if (previousCurrent != m_current)
        emit CurrentRowChanged(m_current);
}

// Scrolls as little as needed to keep the current record in view, and keeps the window
// full when the records end above its bottom.
void DBLedger::AdjustTop(int previousTop) {
    const int v = m_layout.VisibleRecords;
    const int count = RecordCount();
    int top = previousTop;
    // With 5 visible records and top 0, moving to record 7 gives top 7-5+1 = 3. With 10 records, a
    // top of 8 is pulled back to 5 so that the window stays full. If not even one whole record
    // fits, the current one becomes the top.
    if (m_current >= 0 && v > 0) {
        if (m_current < top)
            top = m_current;
        else if (m_current >= top + v)
            top = m_current - v + 1;
        top = std::min(top, std::max(0, count - v));
    } else if (m_current >= 0) {
        top = m_current;
    }
    m_top = std::max(0, top);
}

void DBLedger::RepaintAfterMove(int previousTop, int previousCurrent) {
    const int d = m_top - previousTop;
    const int v = m_layout.VisibleRecords;
    const int h = m_layout.RecordHeight;
    // After a jump of nearly a page or more, hardly any band could be reused, so everything is
    // drawn again.
    if (d != 0 && std::abs(d) >= v - 1) {
        viewport()->update();
        return;
    }
    if (d != 0) {
        // Move the bands still on screen and draw only the ones uncovered.
        const QRect bands(0, BandTop(0), viewport()->width(), v * h);
        viewport()->scroll(0, -d * h, bands);
    }
    // Counted from the new top, because the bands have already been shifted. If the top goes from
    // 0 to 1, old record 4 is now in band 3, where its frame must be removed.
    const int oldBand = previousCurrent - m_top;
    if (oldBand >= 0 && oldBand < v)
        viewport()->update(QRect(0, BandTop(oldBand), viewport()->width(), h + 1));
    viewport()->update(CurrentFrameRect());
}

void DBLedger::UpdateScrollBar() {
    QScrollBar* bar = verticalScrollBar();
    // ScrollBarAction() returns at once while this is set, so adjusting the bar cannot move the
    // current record.
    m_updatingScrollBar = true;
    const int v = std::max(1, m_layout.VisibleRecords);
    if (KnowsRecordCount()) {
        // Qt's maximum is the top of the thumb: positions 1..count with a page of V
        // records stand for a range of 1..count + V - 1 with that page.
        bar->setRange(1, std::max(1, RecordCount()));
        bar->setPageStep(v);
        bar->setValue(m_current >= 0 ? m_current + 1 : 1);
    } else {
        // Without a record count only beginning (0), somewhere in between (2) and end (4)
        // can be told; the end is never reached while more rows can be fetched.
        bar->setRange(0, 4);
        bar->setPageStep(1);
        bar->setValue(m_current <= 0 ? 0 : 2);
    }
    m_updatingScrollBar = false;
}

void DBLedger::ScrollBarAction(int action) {
    if (m_updatingScrollBar || m_current < 0)
        return;
    QScrollBar* bar = verticalScrollBar();
    const int v = m_layout.VisibleRecords;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        MoveBy(1);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        MoveBy(-1);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        MoveBy(v);
        break;
    case QAbstractSlider::SliderPageStepSub:
        MoveBy(-v);
        break;
    case QAbstractSlider::SliderToMinimum:
        First();
        break;
    case QAbstractSlider::SliderToMaximum:
        Last();
        break;
    case QAbstractSlider::SliderMove: {
        // The bar's value has not changed yet at this point, so the slider position is read. With
        // a known count it starts at 1, so position 8 means row 7.
        const int pos = bar->sliderPosition();
        if (KnowsRecordCount()) {
            if (pos <= 1)
                First();
            else if (pos >= RecordCount())
                Last();
            else
                MoveTo(pos - 1);
        } else if (pos <= 0) {
            First();
        } else if (pos >= 4) {
            Last();
        } else {
            MoveBy(v);
        }
        break;
    }
    default:
        return;
    }
    // The bar applies its slider position once this returns: make it the record's.
    UpdateScrollBar();
    bar->setSliderPosition(bar->value());
}

void DBLedger::scrollContentsBy(int, int) {
    // The records scroll through the current record, never through the bar's value.
}

// The header takes up a whole band. With a record height of 42 and the header shown, band 0 starts
// at 42 and band 2 at 126, while band -1 is the header itself at 0.
int DBLedger::BandTop(int band) const {
    return (band + (m_showHeader ? 1 : 0)) * m_layout.RecordHeight;
}

QRect DBLedger::RecordBandRect(int k) const {
    return QRect(0, BandTop(k), viewport()->width(), m_layout.RecordHeight);
}

QRect DBLedger::HeaderCellRect(int rowDef, int cellDef) const {
    return m_rowDefs[rowDef].CellDefs[cellDef].m_rect;
}

// Cell rectangles are stored relative to the top of a band, so one layout serves all records. The
// header uses them unshifted.
QRect DBLedger::RecordCellRect(int k, int rowDef, int cellDef) const {
    return m_rowDefs[rowDef].CellDefs[cellDef].m_rect.translated(0, BandTop(k));
}

QRect DBLedger::CurrentFrameRect() const {
    // When the current record is outside the visible bands the rectangle is empty and there is no
    // frame to repaint.
    const int band = m_current - m_top;
    if (m_current < 0 || band < 0 || band >= m_layout.VisibleRecords)
        return {};
    // The frame includes the separator below the band, which belongs to the next record.
    return QRect(0, BandTop(band), viewport()->width(), m_layout.RecordHeight + 1);
}

DBLedger::Hit DBLedger::HitTest(const QPoint& pos) const {
    Hit hit;
    const int h = m_layout.RecordHeight;
    if (h <= 0 || pos.y() < 0)
        return hit;
    int band = pos.y() / h - (m_showHeader ? 1 : 0);
    if (band >= m_layout.VisibleRecords)
        return hit;
    hit.band = band;
    const int localY = pos.y() - (band + (m_showHeader ? 1 : 0)) * h;
    const int line = localY / (m_rowHeight + 1);
    if (line >= m_rowDefs.size())
        return hit;
    const auto& cells = m_rowDefs[line].CellDefs;
    for (int c = 0; c < cells.size(); ++c) {
        const QRect r = cells[c].m_rect;
        // The separator left of a cell counts as part of it.
        if (cells[c].Visible && !r.isEmpty() && pos.x() >= r.left() - 1 && pos.x() <= r.right()) {
            hit.rowDef = line;
            hit.cellDef = c;
            break;
        }
    }
    return hit;
}

void DBLedger::keyPressEvent(QKeyEvent* event) {
    // Key events arrive accepted, so the flag is cleared first. A listener that accepts the event
    // has thereby claimed the key, and the control does nothing more with it.
    event->ignore();
    emit OnKeyDown(event);
    if (event->isAccepted())
        return;
    // With no current record, the key is left to the parent widget.
    if (!m_model || m_current < 0) {
        event->ignore();
        return;
    }
    const int v = m_layout.VisibleRecords;
    event->accept();
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        MoveBy(-1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        MoveBy(1);
        break;
    case Qt::Key_PageUp: {
        // Paging may have to fetch more rows from the model. The braces end this object together
        // with its case.
        WaitCursor wait;
        MoveBy(-v);
        break;
    }
    case Qt::Key_PageDown: {
        WaitCursor wait;
        MoveBy(v);
        break;
    }
    case Qt::Key_Home: {
        WaitCursor wait;
        First();
        break;
    }
    case Qt::Key_End: {
        WaitCursor wait;
        Last();
        break;
    }
    default:
        // Enter, Escape and the rest belong to the window.
        event->ignore();
    }
}

void DBLedger::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const Hit hit = HitTest(event->position().toPoint());
    if (hit.band == -1) {
        // Pressing a title only marks it. The click takes effect in ReleasePressed() when the
        // button comes up.
        if (hit.cellDef >= 0 && m_rowDefs[hit.rowDef].CellDefs[hit.cellDef].AllowClickTitle) {
            m_pressedRowDef = hit.rowDef;
            m_pressedCellDef = hit.cellDef;
            m_rowDefs[hit.rowDef].CellDefs[hit.cellDef].m_pressed = true;
            viewport()->update();
        }
        return;
    }
    if (hit.band >= 0) {
        setFocus(Qt::MouseFocusReason);
        const int row = m_top + hit.band;
        if (row < RecordCount())
            MoveTo(row);
    }
}

// Call only while a title is marked as pressed, since the stored indexes are used directly.
void DBLedger::ReleasePressed() {
    auto& cell = m_rowDefs[m_pressedRowDef].CellDefs[m_pressedCellDef];
    m_pressedRowDef = m_pressedCellDef = -1;
    cell.m_pressed = false;
    // Only one cell shows a sort order at a time, so the others are cleared. The clicked one goes
    // from unsorted to descending, then alternates between ascending and descending.
    if (cell.ShowSortIcon) {
        for (auto& rowDef : m_rowDefs)
            for (auto& other : rowDef.CellDefs)
                if (&other != &cell)
                    other.m_sortState = DBLedgerCellDefItem::SortNone;
        cell.m_sortState = cell.m_sortState == DBLedgerCellDefItem::SortDescending
                               ? DBLedgerCellDefItem::SortAscending
                               : DBLedgerCellDefItem::SortDescending;
    }
    viewport()->update();
    emit OnClickTitle(cell);
}

void DBLedger::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // A release that ends a press on a title belongs to that title, so it is never reported as a
    // click on a cell as well.
    if (m_pressedRowDef >= 0) {
        ReleasePressed();
        return;
    }
    const Hit hit = HitTest(event->position().toPoint());
    // A click below the last record would act on a record the user did not point at.
    if (hit.band >= 0 && hit.cellDef >= 0 && m_top + hit.band < RecordCount())
        emit OnClickCell(hit.band + 1, m_rowDefs[hit.rowDef].CellDefs[hit.cellDef]);
}

void DBLedger::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // The second press of a double click arrives as this event only.
    mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    // The outermost pixel on each side is left out, so a double click on the border opens nothing.
    const QRect inside = viewport()->rect().adjusted(1, 1, -1, -1);
    const Hit hit = HitTest(pos);
    if (inside.contains(pos) && hit.band >= 0 && m_top + hit.band < RecordCount())
        emit OnDblClick();
}

void DBLedger::wheelEvent(QWheelEvent* event) {
    // A wheel notch is 120 units and turning away from the user is positive, hence the minus sign:
    // 240 moves two records up.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        MoveBy(-steps);
    event->accept();
}

void DBLedger::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The number of visible records and the cell rectangles depend on the viewport size, so both
    // are worked out again.
    Relayout();
}

void DBLedger::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void DBLedger::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
