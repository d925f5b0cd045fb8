/*
 * Gathers the data of one report run from the database: filer facts, summary figures and
 * schedules. BuildReportRun stores the filer and the parameters first, because the committee type
 * decides whether the summary is filled.
 */
#include "reporting/ReportData.h"

#include "datastore/Database.h"
#include "reporting/ReportOrg.h"
#include "reporting/ScheduleRows.h"
#include "reporting/Summary.h"

#include <QSqlQuery>

ReportFiler ReadReportFiler(Database& db, const QString& filerId) {
    ReportFiler filer;
    FillReportFiler(filer, ReadReportOrg(db, filerId));
    return filer;
}

// The outstanding debts schedule is assembled on its own; the others are collected and assembled
// in a single call, yet each keeps its place in the list.
std::vector<ScheduleData> BuildSchedules(Database& db, const QString& filerId,
                                         const RunParameters& params) {
    const ReportSetup setup = BuildCatalogue();
    std::vector<ScheduleListRow> list;
    FillScheduleList(setup, list);
    // Sized once up front, because pointers to the elements are collected below and growing the
    // vector would invalidate them.
    std::vector<ScheduleData> schedules(list.size());
    std::vector<ScheduleData*> transactionSchedules;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].Name == kOutstandingDebtsSchedule) {
            schedules[i] = AssembleSchedule(db, filerId, params, setup, list[i]);
        } else {
            schedules[i].Schedule = list[i];
            transactionSchedules.push_back(&schedules[i]);
        }
    }
    AssembleSchedules(db, filerId, params, setup, transactionSchedules);
    return schedules;
}

ReportRun BuildReportRun(Database& db, const QString& filerId, const RunParameters& params) {
    ReportRun run;
    run.Filer = ReadReportFiler(db, filerId);
    run.Parameters = params;
    if (run.Filer.CommitteeTypeId != kIndependentExpenditureCommittee)
        FillSummaryData(db, run);
    run.Schedules = BuildSchedules(db, filerId, params);
    return run;
}
