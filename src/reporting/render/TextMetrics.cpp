/*
 * Builds the report font and measures text with it in inches, so the results don't depend on the
 * screen or printer in use. Width, LineHeight and Wrap share one cache of font metrics taken at
 * kMeasureDpi, and convert between dots and inches by that same figure. A font enters the cache
 * when first asked for and stays there.
 */
#include "reporting/render/TextMetrics.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QMutex>

namespace {

constexpr int kMeasureDpi = 1200;

void InstallArialSubstitute() {
    static const bool done = [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    (void)done;
}

// Font metrics need a device to know its resolution; one small image at a fine resolution
// makes the measures device independent.
const QPaintDevice& MeasureDevice() {
    static const QImage image = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        // QImage keeps its resolution in dots per metre: 1200 / 0.0254 gives 47244.
        const int dpm = qRound(kMeasureDpi / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return image;
}

const QFontMetricsF& Metrics(const FontChoice& request) {
    static QMutex mutex;
    static QHash<quint64, QFontMetricsF*> cache;
    // Size in hundredths of a point, with the weight in the lowest bit: 10 pt bold gives 1000 * 2
    // + 1 = 2001. Sizes that round to the same hundredth share an entry.
    const quint64 key = (static_cast<quint64>(qRound(request.Size * 100)) << 1) | (request.Bold ? 1 : 0);
    QMutexLocker lock(&mutex);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, new QFontMetricsF(ReportFont(request), &MeasureDevice()));
    // The reference is used after the lock is gone. It stays valid because the hash holds pointers
    // that are never deleted, so growing the hash doesn't move the metrics.
    return **it;
}

} // namespace

QFont ReportFont(const FontChoice& request) {
    InstallArialSubstitute();
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(request.Size);
    font.setBold(request.Bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

double TextMetrics::Width(const QString& text, const FontChoice& font) {
    return Metrics(font).horizontalAdvance(text) / kMeasureDpi;
}

double TextMetrics::LineHeight(const FontChoice& font) {
    return Metrics(font).lineSpacing() / kMeasureDpi;
}

QStringList TextMetrics::Wrap(const QString& text, const FontChoice& font, double width) {
    QStringList out;
    if (text.isEmpty())
        return out;
    const QFontMetricsF& fm = Metrics(font);
    const double limit = width * kMeasureDpi;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        const QStringList words = paragraph.split(QLatin1Char(' '));
        for (const QString& word : words) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (fm.horizontalAdvance(candidate) <= limit) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                out << line;
            // A word wider than the whole width goes in pieces that fit.
            QString rest = word;
            // At least one character is taken each time, so the loop ends even when the width is
            // less than a character. The last piece becomes the current line, and the next word
            // may still join it.
            while (fm.horizontalAdvance(rest) > limit && rest.size() > 1) {
                int n = rest.size() - 1;
                while (n > 1 && fm.horizontalAdvance(rest.left(n)) > limit)
                    --n;
                out << rest.left(n);
                rest = rest.mid(n);
            }
            line = rest;
        }
        out << line;
    }
    return out;
}
