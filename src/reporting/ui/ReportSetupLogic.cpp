/*
 * Widget-free functions that judge a report destination, complete a typed PDF name and put a page
 * number into a status text; they share no state.
 */
#include "reporting/ui/ReportSetupLogic.h"

#include <QFileInfo>

QString CheckReportSetup(const ReportSetupChoice& choice, const QStringList& installedPrinters) {
    switch (choice.Destination) {
    case ReportDestination::Printer:
        if (installedPrinters.isEmpty())
            return ReportEngineText::NoPrinters;
        break;
    case ReportDestination::File:
        if (choice.FileName.trimmed().isEmpty())
            return QStringLiteral("Enter the name of the file to write.");
        break;
    case ReportDestination::Preview:
        break;
    }
    return {};
}

QString PdfFileName(const QString& typed) {
    const QString name = typed.trimmed();
    // Whatever suffix is typed counts as the extension: "report.txt" stays, "report" becomes
    // "report.pdf", and blank input comes back empty.
    if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    return name + QStringLiteral(".pdf");
}

QString StatusText(const QString& pattern, int page) {
    QString text = pattern;
    return text.replace(QStringLiteral("%p"), QString::number(page));
}
