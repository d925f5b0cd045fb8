#pragma once

#include "reporting/PrintRows.h"
#include "reporting/ReportTexts.h"
#include "reporting/render/ReportDocument.h"

#include <QDateTime>
#include <vector>

struct ReportOrg;
struct ReportRun;

// The documents of the report project, laid out from their data alone. A document reads its
// rows when its pages are laid out: the run or row list must outlive it.

// The filing report: the summary pages (or the independent-expenditure cover) and every
// schedule with rows, in the order PrintReports gives.
ReportDocument BuildFilingDocument(const ReportRun& run,
                                   const QDateTime& printedAt = QDateTime::currentDateTime());

// The statement of organization, or the registration statement of an independent-expenditure
// committee.
ReportDocument BuildStatementDocument(const ReportOrg& org, const ReportTexts& texts,
                                      const QDateTime& printedAt = QDateTime::currentDateTime());

// A register as its window shows it; texts.ReportTitle is the window's caption. The document
// keeps its own rows, so a temporary list will do.
ReportDocument BuildRegisterDocument(std::vector<RegisterPrintRow> rows,
                                     const ReportTexts& texts,
                                     const QDateTime& printedAt = QDateTime::currentDateTime());

ReportDocument BuildAccountsDocument(std::vector<AccountPrintRow> rows,
                                     const ReportTexts& texts,
                                     const QDateTime& printedAt = QDateTime::currentDateTime());

// The labels of the cover's summary box, lines 1 to 7.
const std::vector<QString>& CoverLineLabels();
