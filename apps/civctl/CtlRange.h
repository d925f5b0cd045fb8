#pragma once

#include "Ctl.h"

#include "reporting/FilingRun.h"

#include <optional>

// The range options of the report and file commands, taken from the command line:
// --period CYCLE:PERIODID, or --custom with the custom page's fields (--cycle-start, --from,
// --to, --filing-period, --name), and --year/--term for a candidate committee whose record
// names no election year or office. The choice is checked by the filing run before it is
// returned (a custom range as the Report Selection window checks it).
struct CtlRange {
    ReportChoice choice;
    std::optional<QString> year;
    std::optional<QString> term;
};
CtlRange TakeRangeOptions(CtlContext& ctx, const FilingRun& run);

// The run's parameters for the range; nullopt when the run is abandoned (the reason is on
// stderr). CivError when the committee needs --year and --term and they are missing.
std::optional<RunParameters> RangeParameters(CtlContext& ctx, const FilingRun& run,
                                             const CtlRange& range);

// The filing run of the current committee at today's date.
FilingRun CurrentFilingRun(CtlContext& ctx);
