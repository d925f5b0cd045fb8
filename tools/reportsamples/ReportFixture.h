#pragma once

#include "reporting/ReportRun.h"

#include <QString>

// A filing run with nothing in it yet: every schedule of the catalogue in report order, each
// empty, and the summary's receipt and disbursement lines labelled as the summary computation
// labels them, with no figures. The page tests and the report pictures each fill in their own
// committee and figures.
ReportRun BlankRun();

// The schedule of that name; throws std::logic_error when the run has none.
ScheduleData& ScheduleOf(ReportRun& run, const QString& name);
