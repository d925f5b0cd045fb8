#pragma once

#include <QString>

#include "reporting/PrintRows.h"

#include <vector>

class Database;
struct ReportRun;
class Prompter;
class QWidget;
class ReportDocument;

// Runs a document through the report engine: the "Report Setup" dialog, then the preview
// (over `mainWindow`, with its position and size), the printer or a PDF file, with the
// "Report status" window while pages are made. False when cancelled or failed; failures
// are shown as "Excection generating report. " and the reason.
bool RunReport(ReportDocument& document, const QString& title, QWidget* mainWindow,
               Prompter& prompter);

// Reports › "&Statement of Organization": the statement, or the registration of an
// independent-expenditure committee, through the engine. No update or printer check.
void PrintStatementOfOrganization(Database& db, const QString& filerId,
                                  const QString& jurisdictionName, QWidget* mainWindow,
                                  Prompter& prompter);

// The filing report of a run (its texts set by the caller) through the engine.
bool PrintFilingReport(const ReportRun& run, QWidget* mainWindow, Prompter& prompter);

// The register and accounts list printouts, rows as the window shows them; `caption` is the
// register window's caption. Their footers repeat the notice inside the version text.
bool PrintRegister(const std::vector<RegisterPrintRow>& rows, const QString& caption,
                   const QString& jurisdictionName, QWidget* mainWindow, Prompter& prompter);
bool PrintAccounts(const std::vector<AccountPrintRow>& rows, const QString& jurisdictionName,
                   QWidget* mainWindow, Prompter& prompter);
