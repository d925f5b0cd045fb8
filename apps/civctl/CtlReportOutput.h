#pragma once

#include <QString>

struct CtlContext;
struct ReportRun;

// Writes the filing report of `run` to `path` with a progress line; throws CivError with
// "Excection generating report. " and the reason on failure.
void WriteFilingReportPdf(CtlContext& ctx, const ReportRun& run, const QString& path);
