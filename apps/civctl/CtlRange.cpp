/*
 * Turns the range options of a command line into a checked report choice and then into the
 * parameters a filing run needs. TakeRangeOptions comes first and settles on a custom range, a
 * calendar period or the run's default choice; RangeParameters then uses that range with the same
 * run. Year and term travel between the two as plain text and are parsed only if the run asks for
 * them.
 */
#include "CtlRange.h"

#include "reporting/ReportSelection.h"
#include "shell/Errors.h"
#include "shell/OptData.h"

CtlRange TakeRangeOptions(CtlContext& ctx, const FilingRun& run) {
    CtlRange range;
    const std::optional<QString> period = ctx.Option(QStringLiteral("--period"));
    const bool custom = ctx.Flag(QStringLiteral("--custom"));
    range.year = ctx.Option(QStringLiteral("--year"));
    range.term = ctx.Option(QStringLiteral("--term"));
    if (period && custom)
        throw UsageError{QStringLiteral("give either --period or --custom")};
    if (custom) {
        CustomReportRange r;
        r.CycleStart = CtlContext::ParseDate(ctx.Required(QStringLiteral("--cycle-start")));
        r.FromDate = CtlContext::ParseDate(ctx.Required(QStringLiteral("--from")));
        r.ToDate = CtlContext::ParseDate(ctx.Required(QStringLiteral("--to")));
        r.ReportName = ctx.Option(QStringLiteral("--name")).value_or(DefaultCustomReportName());
        r.FilingPeriodDescription =
            ctx.Option(QStringLiteral("--filing-period")).value_or(QString());
        range.choice = r;
    } else if (period) {
        const QStringList parts = period->split(QLatin1Char(':'));
        // Exactly one colon is accepted: "2024:3" splits into cycle 2024 and period 3, while
        // "2024" gives one part and "2024:3:1" gives three, and both are refused.
        if (parts.size() != 2)
            throw UsageError{QStringLiteral("--period needs CYCLE:PERIODID: ") + *period};
        const int cycle = ctx.ParseInt(parts[0], QStringLiteral("CYCLE"));
        const int id = ctx.ParseInt(parts[1], QStringLiteral("PERIODID"));
        const std::optional<PeriodRecord> found = run.FindPeriod(cycle, id);
        if (!found)
            throw CivError(QStringLiteral("There is no period %1 in cycle %2.").arg(id).arg(cycle));
        range.choice = *found;
    } else if (run.ChoosesPeriod()) {
        // Reached with neither option given, and only for a run that lets the user choose a
        // period. For other runs the choice stays default-constructed and goes on to the check
        // below.
        throw UsageError{QStringLiteral("--period CYCLE:PERIODID or --custom is required")};
    }
    if (const auto problem = run.Check(range.choice))
        throw CivError(problem->Message);
    return range;
}

std::optional<RunParameters> RangeParameters(CtlContext& ctx, const FilingRun& run,
                                             const CtlRange& range) {
    // Set by the callback, because a nullopt from Parameters does not tell why the run ended. Only
    // missing options lead to the exception; an abandoned run for another reason is returned as
    // nullopt.
    bool missing = false;
    // Called by the run when it needs year and term. Both must be present; one without the other
    // counts as missing.
    const AskYearTerm ask = [&]() -> std::optional<YearTerm> {
        if (!range.year || !range.term) {
            missing = true;
            return std::nullopt;
        }
        return YearTerm{double(ctx.ParseInt(*range.year, QStringLiteral("--year"))),
                        double(ctx.ParseInt(*range.term, QStringLiteral("--term")))};
    };
    std::optional<RunParameters> params = run.Parameters(ctx.dm.prompter(), ask, range.choice);
    if (!params && missing)
        throw CivError(QStringLiteral("The committee's record names no election year and "
                                      "office: give --year and --term."));
    return params;
}

FilingRun CurrentFilingRun(CtlContext& ctx) {
    return FilingRun(ctx.dm.Db(), ctx.Committee(), ctx.dm.Opt().CurrentCycle(),
                     ctx.dm.Now().date());
}
