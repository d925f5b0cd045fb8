/*
 * Turns a report into finished output in three layers. RenderPdf builds the filing document and
 * hands it to WritePdf, which sets up the PDF writer and passes it to RenderDocument, which finds
 * the page breaks and then builds and paints one page at a time. Failures travel upwards as
 * exceptions until RenderPdf turns them into a message and a false result.
 */
#include "reporting/render/RenderOutput.h"

#include "reporting/ReportRun.h"
#include "reporting/render/PagePainter.h"
#include "reporting/render/ReportDocument.h"
#include "reporting/render/ReportLayouts.h"
#include "shell/Errors.h"
#include "shell/Prompter.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {
constexpr int kPdfResolution = 1200;
}

bool RenderDocument(ReportDocument& document, QPagedPaintDevice& device,
                    const PageProgress& progress) {
    // Pagination fills the index that BuildPage reads, so it has to come before the loop.
    const int count = document.Paginate();
    QPainter painter;
    if (!painter.begin(&device))
        throw CivError(QStringLiteral("The output device cannot be painted on."));
    const double dpiX = device.logicalDpiX();
    const double dpiY = device.logicalDpiY();
    for (int i = 0; i < count; ++i) {
        if (progress && !progress(i + 1)) {
            painter.end();
            return false;
        }
        // An active painter already has its first page, so three pages take only two calls.
        if (i > 0 && !device.newPage())
            throw CivError(QStringLiteral("A new page could not be started."));
        PagePainter::Paint(painter, document.BuildPage(i), dpiX, dpiY);
    }
    if (!painter.end())
        throw CivError(QStringLiteral("The output could not be completed."));
    return true;
}

void WritePdf(ReportDocument& document, const QString& path, const QString& title,
              const PageProgress& progress) {
    // QPdfWriter reports a file it cannot open only by refusing the painter; find out first
    // so the message names the file.
    {
        // Opening for writing creates or empties the file. The inner scope closes it again before
        // the writer opens the same path.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly))
            throw CivError(QStringLiteral("Cannot write %1: %2").arg(path, probe.errorString()));
    }
    QPdfWriter writer(path);
    writer.setResolution(kPdfResolution);
    // Zero margins keep the painter's origin at the paper's corner, from which the layouts
    // measure.
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Civora"));
    // A stop becomes an exception here, so callers see it as a failure.
    if (!RenderDocument(document, writer, progress))
        throw CivError(QStringLiteral("Cancelled."));
}

bool RenderPdf(const ReportRun& run, const QString& path, Prompter& prompter) {
    try {
        ReportDocument document = BuildFilingDocument(run);
        WritePdf(document, path, run.Parameters.ReportName);
    } catch (const std::exception& e) {
        // A file left half written would otherwise pass for a finished report.
        QFile::remove(path);
        prompter.Error(QStringLiteral("Excection generating report. ") +
                       QString::fromUtf8(e.what()));
        return false;
    }
    return QFileInfo::exists(path);
}
