#pragma once

#include "reporting/ReportRun.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

class Database;

// The two summary pages' figures: the cover's equity lines, the eleven receipt lines and the
// fourteen disbursement lines, each for the period (A) and the cycle to date (B), from the
// committee's account sums. Exact: every sum is taken in whole ten-thousandths and combined
// as Currency.

// Every line, labels included (receipt line 12 stays empty, as the pages expect).
SummaryData ComputeSummary(Database& db, const QString& filerId, const RunParameters& params);

// ComputeSummary into the run's summary record.
void FillSummaryData(Database& db, ReportRun& run);

// The texts the cover page prints beside cover lines 1 to 7.
const std::array<QString, 7>& CoverLineTexts();

// One field of the summary record the pages read.
struct SummaryField {
    enum class Kind { Money, Text, Date };
    QString Name; // "SummaryData1A", "ReportName", "SummaryP2_R1T", ...
    Kind Type = Kind::Money;
    std::optional<Currency> Money; // nullopt: a field no line sets (receipt line 12)
    QString Text;
    QDate Date;
};

// The record's fields in record order: cover lines, run parameters, receipt and
// disbursement values, then the labels.
std::vector<SummaryField> SummaryRecord(const SummaryData& summary, const RunParameters& params);
