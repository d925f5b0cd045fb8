#pragma once

#include <QString>
#include <QStringList>

// Where a report goes: the setup dialog's choice.
enum class ReportDestination { Preview, Printer, File };

struct ReportSetupChoice {
    ReportDestination Destination = ReportDestination::Preview; // preselected
    QString Printer;                                            // empty: the system's default
    QString FileName;                                           // file output: a PDF file
};

// The texts of the report engine.
namespace ReportEngineText {
inline const QString SetupCaption = QStringLiteral("Report Setup");
inline const QString StatusCaption = QStringLiteral("Report status");
inline const QString PreviewCaption = QStringLiteral("Report Preview");
inline const QString Generating = QStringLiteral("Generating page %p");
inline const QString Printing = QStringLiteral("Printing page %p");
inline const QString PrintJobTitle = QStringLiteral("Tesk Report");
inline const QString PdfFormat = QStringLiteral("Adobe Acrobat (PDF)");
inline const QString PdfExtension = QStringLiteral("*.pdf");
inline const QString NoPrinters = QStringLiteral(
    "No Printers intalled.  Setup at least one printer in Windows and select a default.");
} // namespace ReportEngineText

// The checks of the setup dialog's OK. Only paper needs a printer: preview and PDF work on
// a workstation without one. Returns the message to show, empty when the choice can run.
QString CheckReportSetup(const ReportSetupChoice& choice, const QStringList& installedPrinters);

// The file name as written: ".pdf" added when the name has no extension.
QString PdfFileName(const QString& typed);

// "Generating page 3".
QString StatusText(const QString& pattern, int page);
