#pragma once

#include "datastore/Currency.h"
#include "reporting/ReportSetup.h"
#include "reporting/RunParameters.h"

#include <QDate>
#include <QString>
#include <array>
#include <vector>

// What one run of the filing report prints, computed before the first page is laid out:
// the pages read these records and nothing else, so they can be drawn (and tested) without a
// database.

// One printed row of a schedule other than F-3.
struct ScheduleRow {
    int TransId = 0;
    int NameId = 0;
    QDate TransDate;
    Currency Amount;
    bool HasBalance = false; // only schedules with a total line carry the aggregate to date
    Currency Balance;        // the name's aggregate to date under the schedule's pairs
    QString AddressML;       // the row description, lines separated by "\n", at most 240
};

// One outstanding debt of schedule F-3.
struct F3Row {
    int TransId = 0;
    int NameId = 0;
    QDate TransDate;
    Currency Amount; // the debt's full amount: what the footer total adds up
    QString Name;
    QString AddressML;
    Currency PriorBalance;
    Currency ThisPeriod;
    Currency Payments;
    Currency Balance;
};

// One schedule as it prints: its list row, its rows in print order and its footer total.
struct ScheduleData {
    ScheduleListRow Schedule;
    std::vector<ScheduleRow> Rows; // every schedule but F-3
    std::vector<F3Row> F3Rows;     // F-3 only
    Currency SumTotal;             // the footer total
    bool HasRows() const { return !Rows.empty() || !F3Rows.empty(); }
};

// One line of the summary pages: column A this period, column B to date.
struct SummaryLine {
    QString Label;
    Currency A;
    Currency B;
};

// The one-row record the two summary pages print. Arrays are indexed from 0 for line 1.
struct SummaryData {
    std::array<SummaryLine, 7> Cover;          // SummaryData1A ... SummaryData7B
    std::array<SummaryLine, 12> Receipts;      // SummaryP2_R1 ... R12 (line 12 never set)
    std::array<SummaryLine, 14> Disbursements; // SummaryP2_D1 ... D14
    Currency PreviousCommitteeDebt;
};

// The committee facts printed on the pages' boxes.
struct ReportFiler {
    QString FilerId;
    int CommitteeTypeId = 0;
    QString CommitteeName;
};

struct ReportRun {
    ReportFiler Filer;
    RunParameters Parameters;
    SummaryData Summary;               // not filled for an independent-expenditure committee
    std::vector<ScheduleData> Schedules; // in printed (Name) order, empty schedules included
};
