/*
 * Draws a laid-out page on a painter by scaling its inches to device units, with separate
 * horizontal and vertical resolutions. Items are painted in list order, so later ones lie on top,
 * and the painter's state is saved first and restored at the end.
 */
#include "reporting/render/PagePainter.h"

#include "reporting/render/TextMetrics.h"

#include <QPainter>
#include <QPen>
#include <map>

namespace {

constexpr double kLinePoints = 0.75; // frames and rules

} // namespace

void PagePainter::Paint(QPainter& painter, const Page& page, double dpiX, double dpiY) {
    painter.save();
    QPen pen(Qt::black);
    // Points become inches and then device units: at 300 dpi the line is 0.75 / 72 * 300 = 3.125
    // wide.
    pen.setWidthF(kLinePoints / 72.0 * dpiX);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    auto px = [&](const QRectF& r) {
        return QRectF(r.left() * dpiX, r.top() * dpiY, r.width() * dpiX, r.height() * dpiY);
    };
    std::map<std::pair<int, bool>, QFont> fonts;
    for (const PageItem& item : page.Items) {
        switch (item.kind) {
        case PageItem::Kind::Frame:
            painter.drawRect(px(item.box));
            break;
        case PageItem::Kind::Rule: {
            const QRectF r = px(item.box);
            painter.drawLine(QPointF(r.left(), r.top()), QPointF(r.right(), r.top()));
            break;
        }
        case PageItem::Kind::Text: {
            // Hundredths of a point make a whole-number key, so 10.5 becomes 1050 and each size
            // and weight builds its font once per page.
            const auto key = std::make_pair(qRound(item.font.Size * 100), item.font.Bold);
            auto it = fonts.find(key);
            if (it == fonts.end())
                it = fonts.emplace(key, ReportFont(item.font)).first;
            painter.setFont(it->second);
            // TextDontClip lets a line wider or taller than its box print in full.
            painter.drawText(px(item.box),
                             AlignmentOf(item.align) | Qt::AlignTop | Qt::TextSingleLine |
                                 Qt::TextDontClip,
                             item.text);
            break;
        }
        }
    }
    painter.restore();
}

Qt::Alignment PagePainter::AlignmentOf(Align align) {
    switch (align) {
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft;
}
