/*
 * Paints a strip of fixed width: a vertical colour gradient, then a sheet of paper, then an arrow
 * above it. The sheet is placed from the centre of the widget and the arrow from the sheet, so the
 * group stays together at any height.
 */
#include "efiling/ui/FilingPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

FilingPicture::FilingPicture(QWidget* parent) : QWidget(parent) {
    setFixedWidth(112);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void FilingPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    sky.setColorAt(1, QColor(0x2e, 0x86, 0x8c));
    p.fillRect(area, sky);

    // A sheet with a folded corner and a few ruled lines.
    const qreal w = 48, h = 62;
    // At 112 by 180 the centre is (56, 90), so the sheet starts at (32, 77) and ends at y 139. The
    // arrow's tip is then at y 33 and its foot at 69, 8 above the sheet.
    const QPointF topLeft(area.center().x() - w / 2, area.center().y() - h / 2 + 18);
    const qreal fold = 12;
    QPainterPath sheet;
    sheet.moveTo(topLeft);
    sheet.lineTo(topLeft + QPointF(w - fold, 0));
    sheet.lineTo(topLeft + QPointF(w, fold));
    sheet.lineTo(topLeft + QPointF(w, h));
    sheet.lineTo(topLeft + QPointF(0, h));
    sheet.closeSubpath();
    p.setPen(QPen(QColor(0xd0, 0xd8, 0xe0), 1));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.setPen(QPen(QColor(0x9a, 0xb0, 0xc4), 2));
    for (int i = 0; i < 4; ++i) {
        const qreal y = topLeft.y() + 20 + i * 10;
        // The last of the four lines stops 14 short, like the end of a paragraph.
        p.drawLine(QPointF(topLeft.x() + 8, y),
                   QPointF(topLeft.x() + w - 8 - (i == 3 ? 14 : 0), y));
    }

    // The arrow that carries it up to the office.
    const QPointF tip(area.center().x(), topLeft.y() - 44);
    QPainterPath arrow;
    arrow.moveTo(tip);
    arrow.lineTo(tip + QPointF(16, 18));
    arrow.lineTo(tip + QPointF(6, 18));
    arrow.lineTo(tip + QPointF(6, 36));
    arrow.lineTo(tip + QPointF(-6, 36));
    arrow.lineTo(tip + QPointF(-6, 18));
    arrow.lineTo(tip + QPointF(-16, 18));
    arrow.closeSubpath();
    // Otherwise the pen of the ruled lines would outline the arrow.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf2, 0xc1, 0x4e));
    p.drawPath(arrow);
}
