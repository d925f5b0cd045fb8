#pragma once

#include "reporting/render/PageModel.h"

class QPainter;

// Paints laid-out pages onto any device: PDF writer, printer or the preview's image. The
// painter's coordinates are the device's pixels at `dpi`, its origin the paper's corner.
class PagePainter {
public:
    static void Paint(QPainter& painter, const Page& page, double dpiX, double dpiY);
    // The horizontal alignment a text item is drawn with.
    static Qt::Alignment AlignmentOf(Align align);
};
