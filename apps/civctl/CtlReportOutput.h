#pragma once

#include <QCoreApplication>
#include <QString>
#include <memory>
#include <optional>

struct CtlContext;
struct ReportRun;

// The application object civctl runs in. A command that writes report pages needs Qt's fonts
// and painting, so with --pdf on the command line it gets a GUI application on the offscreen
// platform: no display is ever needed.
std::unique_ptr<QCoreApplication> CreateCtlApplication(int& argc, char** argv);

// The "report" sub-commands that write pages; nullopt when `verb` is none of them.
std::optional<int> ReportOutputCommand(CtlContext& ctx, const QString& verb);
inline const QString kReportOutputUsage = QStringLiteral(
    "\n  report statement --pdf FILE  the Statement of Organization (or registration) as PDF"
    "\n  report accounts --pdf FILE   the accounts list printout as PDF"
    "\n  report register ACCOUNT [--filter 'SMITH*'] --pdf FILE"
    "\n                               the account's register printout as PDF");

// Writes the filing report of `run` to `path` with a progress line; throws CivError with
// "Excection generating report. " and the reason on failure.
void WriteFilingReportPdf(CtlContext& ctx, const ReportRun& run, const QString& path);
