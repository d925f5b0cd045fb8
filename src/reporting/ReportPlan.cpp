/*
 * Decides which layouts make up a report and in what order, by committee type and by which
 * schedules have rows.
 */
#include "reporting/ReportPlan.h"

#include "reporting/ReportRun.h"
#include "reporting/RunParameters.h"

std::vector<PlannedReport> PrintReports(const ReportRun& run) {
    std::vector<PlannedReport> plan;
    const auto& schedules = run.Schedules;
    if (run.Filer.CommitteeTypeId == kIndependentExpenditureCommittee) {
        plan.push_back({ReportLayout::IndExpReport, -1});
        // At most one schedule is added here, since the search stops at the first D-1 even when it
        // is empty.
        for (size_t i = 0; i < schedules.size(); ++i) {
            if (schedules[i].Schedule.Name == QLatin1String("D-1")) {
                if (schedules[i].HasRows())
                    plan.push_back({ReportLayout::ScheduleReport, static_cast<int>(i)});
                break;
            }
        }
        return plan;
    }
    plan.push_back({ReportLayout::PeriodReport, -1});
    // The stored index refers to the full list: with rows only in schedules 0 and 3, the plan
    // holds -1, 0, 3.
    for (size_t i = 0; i < schedules.size(); ++i) {
        if (!schedules[i].HasRows())
            continue;
        const bool f3 = schedules[i].Schedule.Name == QLatin1String("F-3");
        plan.push_back({f3 ? ReportLayout::ScheduleF3Report : ReportLayout::ScheduleReport,
                        static_cast<int>(i)});
    }
    return plan;
}
