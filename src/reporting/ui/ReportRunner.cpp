/*
 * Takes a report from its data to a preview, a printer or a PDF file. Each Print function builds a
 * ReportDocument as a local variable and passes it by reference to RunReport, which asks for the
 * destination and then has the pages made. The dialogs run modally inside that call, so the
 * document outlives the windows that refer to it. Errors thrown while pages are made become a
 * message in RunReport; those thrown while a document is being built reach the caller.
 */
#include "reporting/ui/ReportRunner.h"

#include "reporting/ReportOrg.h"
#include "reporting/ReportRun.h"
#include "reporting/ReportTexts.h"
#include "reporting/RunParameters.h"
#include "reporting/render/RenderOutput.h"
#include "reporting/render/ReportDocument.h"
#include "reporting/render/ReportLayouts.h"
#include "reporting/ui/ReportPreview.h"
#include "reporting/ui/ReportSetupDialog.h"
#include "reporting/ui/ReportPageStatus.h"
#include "shell/Prompter.h"
#include "shell/Workspace.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
const QString kFailure = QStringLiteral("Excection generating report. ");
}

// The title goes only to WritePdf; a print job carries the fixed PrintJobTitle instead. The setup
// dialog runs before the try block, so only errors from the chosen destination are turned into a
// message.
bool RunReport(ReportDocument& document, const QString& title, QWidget* mainWindow,
               Prompter& prompter) {
    ReportSetupDialog setup(QPrinterInfo::availablePrinterNames(),
                            QPrinterInfo::defaultPrinterName(), prompter, mainWindow);
    if (setup.exec() != QDialog::Accepted)
        return false;
    const ReportSetupChoice choice = setup.Choice();
    try {
        switch (choice.Destination) {
        case ReportDestination::Preview: {
            {
                // The inner block destroys the status window before the preview opens; without it
                // the window would stay up for as long as the preview does.
                ReportPageStatus status(ReportEngineText::Generating, mainWindow);
                status.show();
                document.Paginate([&status](int page) { status.Page(page); });
            }
            ReportPreview preview(document, mainWindow);
            if (mainWindow)
                preview.setGeometry(mainWindow->geometry());
            preview.exec();
            return true;
        }
        case ReportDestination::Printer: {
            QPrinter printer(QPrinter::HighResolution);
            printer.setPrinterName(choice.Printer);
            printer.setDocName(ReportEngineText::PrintJobTitle);
            // Full page mode puts the origin at the corner of the paper, not of the printable
            // area, so positions do not shift with a printer's own margins.
            printer.setFullPage(true);
            printer.setPageSize(QPageSize(QPageSize::Letter));
            ReportPageStatus status(ReportEngineText::Printing, mainWindow);
            status.show();
            return RenderDocument(document, printer,
                                  [&status](int page) { return status.Page(page); });
        }
        case ReportDestination::File: {
            ReportPageStatus status(ReportEngineText::Generating, mainWindow);
            status.show();
            WritePdf(document, choice.FileName, title,
                     [&status](int page) { return status.Page(page); });
            // The file is written without a window of its own: the status bar says where.
            if (auto* workspace = dynamic_cast<Workspace*>(mainWindow))
                workspace->ShowStatusMessage(QStringLiteral("Report written to ") +
                                             QDir::toNativeSeparators(choice.FileName));
            return true;
        }
        }
    } catch (const std::exception& e) {
        // Unwinding has already destroyed the status window when this message appears. Control
        // then falls through to the false below.
        prompter.Error(kFailure + QString::fromUtf8(e.what()));
    }
    return false;
}

void PrintStatementOfOrganization(Database& db, const QString& filerId,
                                  const QString& jurisdictionName, QWidget* mainWindow,
                                  Prompter& prompter) {
    const ReportOrg org = ReadReportOrg(db, filerId);
    ReportDocument document = BuildStatementDocument(org, StandardReportTexts(jurisdictionName));
    RunReport(document,
              org.CommitteeTypeId == kIndependentExpenditureCommittee
                  ? QStringLiteral("Registration")
                  : QStringLiteral("Statement of Organization"),
              mainWindow, prompter);
}

bool PrintFilingReport(const ReportRun& run, QWidget* mainWindow, Prompter& prompter) {
    ReportDocument document = BuildFilingDocument(run);
    return RunReport(document, run.Parameters.ReportName, mainWindow, prompter);
}

bool PrintRegister(const std::vector<RegisterPrintRow>& rows, const QString& caption,
                   const QString& jurisdictionName, QWidget* mainWindow, Prompter& prompter) {
    ReportTexts texts = StandardReportTexts(jurisdictionName, true);
    // The caption serves twice, as the heading in the texts and as the PDF title. It has to be set
    // before the document is built from those texts.
    texts.ReportTitle = caption;
    ReportDocument document = BuildRegisterDocument(rows, texts);
    return RunReport(document, caption, mainWindow, prompter);
}

bool PrintAccounts(const std::vector<AccountPrintRow>& rows, const QString& jurisdictionName,
                   QWidget* mainWindow, Prompter& prompter) {
    ReportDocument document =
        BuildAccountsDocument(rows, StandardReportTexts(jurisdictionName, true));
    return RunReport(document, QStringLiteral("Account List Report"), mainWindow, prompter);
}
