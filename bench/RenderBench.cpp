// Speed and memory of the whole filing report, from the generated database to a PDF file: the
// largest committee's report of a period printing about ROWS schedule rows, read as the
// program reads it (BuildReportRun), laid out and painted by the page engine. Layout and
// painting are compared with a bare loop that draws the same texts, frames and rules at the
// same places, in the same fonts, straight onto QPdfWriter; and the peak memory of one report
// size with another's, each in its own process (pages are laid out and painted one at a time,
// so a report ten times as long must barely need more).
//
//   civbench-render time ROWS     reading, layout+paint and the bare loop (CPU seconds, best
//                                 of three), pages, ratio
//   civbench-render memory ROWS   one whole report: pages, seconds, peak resident memory
//
// Each prints one line of NAME=VALUE fields for bench/render-run, which makes the table.
#include "Bench.h"

#include "datastore/Database.h"
#include "reporting/ReportData.h"
#include "reporting/ReportTexts.h"
#include "reporting/render/PagePainter.h"
#include "reporting/render/RenderOutput.h"
#include "reporting/render/ReportDocument.h"
#include "reporting/render/ReportLayouts.h"
#include "reporting/render/TextMetrics.h"
#include "shell/Errors.h"
#include "shell/Platform.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <sys/resource.h>

namespace {

// Time of the whole process, every thread and the kernel's work for it (the file writes)
// included: on a shared machine the wall clock mostly measures the other processes.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// A fixed print time, so every run lays out the same footers.
const QDateTime kPrintedAt(QDate(2024, 1, 15), QTime(9, 30));

ReportRun ReadRun(Database& db, const bench::ReportPeriodChoice& chosen) {
    ReportRun run = BuildReportRun(db, chosen.FilerId, chosen.Params);
    run.Texts = StandardReportTexts(QStringLiteral("Pima County"));
    return run;
}

// Layout and painting of the whole report, as RenderPdf does it.
double Ours(const ReportRun& run, const QString& path, int* pages) {
    const double start = CpuSeconds();
    ReportDocument doc = BuildFilingDocument(run, kPrintedAt);
    WritePdf(doc, path, run.Parameters.ReportName);
    *pages = doc.PageCount();
    return CpuSeconds() - start;
}

// The same items, laid out beforehand (not timed), drawn with nothing but QPainter calls on
// the same writer settings and with the same pen and fonts.
double Bare(const ReportRun& run, const QString& path) {
    ReportDocument doc = BuildFilingDocument(run, kPrintedAt);
    const int count = doc.Paginate();
    std::vector<Page> pages;
    pages.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        pages.push_back(doc.BuildPage(i));
    std::map<std::pair<int, bool>, QFont> fonts;
    for (const Page& page : pages)
        for (const PageItem& item : page.Items)
            if (item.kind == PageItem::Kind::Text)
                fonts.try_emplace({qRound(item.font.Size * 100), item.font.Bold},
                                  ReportFont(item.font));

    const double start = CpuSeconds();
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    const double dpi = 1200;
    QPen pen(Qt::black);
    pen.setWidthF(0.75 / 72.0 * dpi);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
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
                painter.setFont(fonts.at({qRound(item.font.Size * 100), item.font.Bold}));
                painter.drawText(r,
                                 PagePainter::AlignmentOf(item.align) | Qt::AlignTop |
                                     Qt::TextSingleLine | Qt::TextDontClip,
                                 item.text);
            }
        }
    }
    painter.end();
    return CpuSeconds() - start;
}

long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int Main(const QString& mode, int rows) {
    Database db(QStringLiteral("render-bench"));
    bench::WorkDatabase work(db);
    work.Open(QString());
    const bench::ReportPeriodChoice chosen = bench::LargestCommitteePeriod(db, rows);
    std::fprintf(stderr, "Report of %s\n", qPrintable(chosen.Label));
    QTemporaryDir dir;
    if (mode == QLatin1String("memory")) {
        QElapsedTimer wall;
        wall.start();
        const double cpu = CpuSeconds();
        const ReportRun run = ReadRun(db, chosen);
        int pages = 0;
        Ours(run, dir.filePath(QStringLiteral("report.pdf")), &pages);
        std::printf("rows=%zu pages=%d cpu_s=%.2f wall_s=%.2f peak_kib=%ld\n", chosen.Rows, pages,
                    CpuSeconds() - cpu, wall.nsecsElapsed() / 1e9, PeakKiB());
        return 0;
    }
    double read = 1e9, ours = 1e9, bare = 1e9;
    int pages = 0;
    for (int i = 0; i < 3; ++i) { // best of three, the two loops taking turns
        const double start = CpuSeconds();
        const ReportRun run = ReadRun(db, chosen);
        read = std::min(read, CpuSeconds() - start);
        ours = std::min(ours, Ours(run, dir.filePath(QStringLiteral("ours.pdf")), &pages));
        bare = std::min(bare, Bare(run, dir.filePath(QStringLiteral("bare.pdf"))));
    }
    std::printf("rows=%zu pages=%d read_s=%.3f layout_paint_s=%.3f bare_s=%.3f ratio=%.2f\n",
                chosen.Rows, pages, read, ours, bare, ours / bare);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the program's data module does before it opens a database.
    Platform::KeepLocalTimeZone();
    QGuiApplication app(argc, argv);
    const QString mode = argc == 3 ? QString::fromLatin1(argv[1]) : QString();
    const int rows = argc == 3 ? QString::fromLatin1(argv[2]).toInt() : 0;
    if ((mode != QLatin1String("time") && mode != QLatin1String("memory")) || rows <= 0) {
        std::fprintf(stderr, "usage: civbench-render time|memory ROWS\n");
        return 2;
    }
    try {
        return Main(mode, rows);
    } catch (const CivError& err) {
        std::fprintf(stderr, "%s\n", qPrintable(err.message()));
        return 1;
    }
}
