#pragma once

#include <QString>
#include <functional>

class Prompter;
class QPagedPaintDevice;
class ReportDocument;
struct ReportRun;

// Reports a page as it is laid out ("Generating page %p") or painted; false stops the run.
using PageProgress = std::function<bool(int page)>;

// Paints every page of `document` (paginated here) onto `device`, one page at a time, the
// paper's corner at the origin. Throws CivError when the device cannot be painted on.
// Returns false when `progress` stopped it.
bool RenderDocument(ReportDocument& document, QPagedPaintDevice& device,
                    const PageProgress& progress = {});

// Writes `document` as a US Letter PDF at `path`. Throws CivError when it cannot.
void WritePdf(ReportDocument& document, const QString& path, const QString& title,
              const PageProgress& progress = {});

// The filing report of `run` as a PDF file, without any dialog: true when the file exists
// afterwards. A failure shows "Excection generating report. " with the reason.
bool RenderPdf(const ReportRun& run, const QString& path, Prompter& prompter);
