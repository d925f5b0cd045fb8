#pragma once

#include "reporting/ReportRun.h"

#include <QString>
#include <vector>

class Database;

// Everything one run of the filing report prints, read before the first page: the committee,
// the summary record (not for an independent-expenditure committee, whose report has no
// summary pages) and every schedule of the catalogue in printed order with its rows and
// footer total, empty schedules included.
ReportRun BuildReportRun(Database& db, const QString& filerId, const RunParameters& params);

// Every schedule of the catalogue in printed order with its rows and footer total.
std::vector<ScheduleData> BuildSchedules(Database& db, const QString& filerId,
                                         const RunParameters& params);

// The committee facts the pages print.
ReportFiler ReadReportFiler(Database& db, const QString& filerId);
