// Speed and memory of the report pages, without a database: the layout engine and its
// painter against a bare loop that draws the same texts, frames and rules at the same places
// straight onto QPdfWriter; and the peak memory of a report of 1,000 rows against one of
// 10,000 (pages are laid out and painted one at a time, so it must barely grow).
//
//   civbench-render time ROWS          layout+paint and bare loop, seconds, pages, ratio
//   civbench-render memory ROWS        peak resident memory (KiB) after writing the report
#include "SampleReports.h"

#include "reporting/render/PagePainter.h"
#include "reporting/render/RenderOutput.h"
#include "reporting/render/ReportLayouts.h"
#include "reporting/render/TextMetrics.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

// About `rows` schedule rows over A-2 and D-1 (the sample has about a hundred of its own).
ReportRun Run(int rows) {
    return SampleFilingRun(rows / 2);
}

double Ours(const ReportRun& run, const QString& path, int* pages) {
    QElapsedTimer t;
    t.start();
    ReportDocument doc = BuildFilingDocument(run);
    WritePdf(doc, path, QStringLiteral("bench"));
    *pages = doc.PageCount();
    return t.nsecsElapsed() / 1e9;
}

// The same items, laid out beforehand (not timed), drawn with nothing but QPainter calls.
double Bare(const ReportRun& run, const QString& path) {
    ReportDocument doc = BuildFilingDocument(run);
    const int count = doc.Paginate();
    std::vector<Page> pages;
    for (int i = 0; i < count; ++i)
        pages.push_back(doc.BuildPage(i));
    QElapsedTimer t;
    t.start();
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    const double dpi = 1200;
    const QFont fonts[2] = {ReportFont({9, false}), ReportFont({9, true})};
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            writer.newPage();
        for (const PageItem& item : pages[static_cast<size_t>(i)].Items) {
            const QRectF r(item.box.left() * dpi, item.box.top() * dpi, item.box.width() * dpi,
                           item.box.height() * dpi);
            if (item.kind == PageItem::Kind::Frame) {
                painter.drawRect(r);
            } else if (item.kind == PageItem::Kind::Rule) {
                painter.drawLine(r.topLeft(), r.topRight());
            } else {
                painter.setFont(fonts[item.font.Bold ? 1 : 0]);
                painter.drawText(r, Qt::AlignLeft | Qt::AlignTop, item.text);
            }
        }
    }
    painter.end();
    return t.nsecsElapsed() / 1e9;
}

long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: civbench-render time|memory ROWS\n");
        return 2;
    }
    const QString mode = QString::fromLatin1(argv[1]);
    const int rows = QString::fromLatin1(argv[2]).toInt();
    QTemporaryDir dir;
    const ReportRun run = Run(rows);
    int pages = 0;
    if (mode == QLatin1String("memory")) {
        Ours(run, dir.filePath(QStringLiteral("r.pdf")), &pages);
        std::printf("%d rows, %d pages: peak %ld KiB\n", rows, pages, PeakKiB());
        return 0;
    }
    double ours = 1e9, bare = 1e9;
    for (int i = 0; i < 3; ++i) { // best of three
        ours = std::min(ours, Ours(run, dir.filePath(QStringLiteral("ours.pdf")), &pages));
        bare = std::min(bare, Bare(run, dir.filePath(QStringLiteral("bare.pdf"))));
    }
    std::printf("%d rows, %d pages: layout+paint %.3f s, bare QPdfWriter loop %.3f s, ratio %.2f\n",
                rows, pages, ours, bare, ours / bare);
    return ours <= 2 * bare ? 0 : 1;
}
