#include "reporting/ReportData.h"

#include "datastore/Database.h"
#include "reporting/ScheduleRows.h"
#include "reporting/Summary.h"

#include <QSqlQuery>

ReportFiler ReadReportFiler(Database& db, const QString& filerId) {
    ReportFiler filer;
    filer.FilerId = filerId;
    QSqlQuery q = db.Exec(
        QStringLiteral("SELECT COMMITTEETYPEID, NAME FROM ORGS WHERE FILERID = ?"), {filerId});
    if (q.next()) {
        filer.CommitteeTypeId = q.value(0).toInt();
        filer.CommitteeName = q.value(1).toString();
    }
    return filer;
}

ReportRun BuildReportRun(Database& db, const QString& filerId, const RunParameters& params) {
    ReportRun run;
    run.Filer = ReadReportFiler(db, filerId);
    run.Parameters = params;
    if (run.Filer.CommitteeTypeId != kIndependentExpenditureCommittee)
        FillSummaryData(db, run);

    const ReportSetup setup = BuildCatalogue();
    std::vector<ScheduleListRow> list;
    FillScheduleList(setup, list);
    run.Schedules.reserve(list.size());
    std::vector<ScheduleData*> transactionSchedules;
    for (const ScheduleListRow& row : list) {
        run.Schedules.push_back({});
        run.Schedules.back().Schedule = row;
    }
    for (ScheduleData& s : run.Schedules) {
        if (s.Schedule.Name == kOutstandingDebtsSchedule)
            s = AssembleSchedule(db, filerId, params, setup, s.Schedule);
        else
            transactionSchedules.push_back(&s);
    }
    AssembleSchedules(db, filerId, params, setup, transactionSchedules);
    return run;
}
