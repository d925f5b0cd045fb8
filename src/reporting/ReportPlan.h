#pragma once

#include <vector>

struct ReportRun;

// The reports a filing-report document is made of, in the order they print.
enum class ReportLayout {
    PeriodReport,    // the cover and the detailed summary page
    IndExpReport,    // the independent-expenditure cover
    ScheduleReport,  // one schedule's pages
    ScheduleF3Report // the outstanding debts
};

struct PlannedReport {
    ReportLayout Layout = ReportLayout::PeriodReport;
    int Schedule = -1; // index into ReportRun::Schedules for the schedule layouts
};

// Independent-expenditure committees: their cover, then D-1 when it has rows. Everyone else:
// the two summary pages, then every schedule with rows in the list's order (empty ones print
// nothing).
std::vector<PlannedReport> PrintReports(const ReportRun& run);
