#pragma once

#include "reporting/render/PageModel.h"

#include <QFont>
#include <QStringList>

// Arial, at the given size and weight. Where Arial itself is not installed the metric twin
// Liberation Sans stands in: the same widths, so lines break where they would in Arial.
// Hinting is off so that widths scale exactly with the device's resolution.
QFont ReportFont(const FontChoice& request);

// Measures in inches, independent of any device.
class TextMetrics {
public:
    static double Width(const QString& text, const FontChoice& font);
    // Distance from one line's top to the next's.
    static double LineHeight(const FontChoice& font);
    // The text's lines ("\n" separated) broken at blanks so each fits `width`; a word wider
    // than the width is broken between characters. An empty text gives no line.
    static QStringList Wrap(const QString& text, const FontChoice& font, double width);
};
