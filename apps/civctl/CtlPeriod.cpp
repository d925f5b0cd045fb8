/*
 * Maintains the filing calendar and reports on it: commands list, look up, add, change, delete,
 * generate, import and export reporting periods, and one more command totals the committee's
 * transactions between two dates. Calendar changes go through PeriodCalendar, which receives whole
 * records, while the current cycle and period live in the program's options and settings file.
 * Commands that end with one period share a printing routine that also supplies their exit code. A
 * bad file or an unknown period is raised as CivError.
 */
#include "Ctl.h"

#include "datastore/PeriodCalendar.h"
#include "datastore/Periods.h"
#include "shell/Errors.h"
#include "shell/IniFile.h"
#include "shell/OptData.h"

#include <QFile>
#include <QSaveFile>

namespace {
// The keys must agree with the column list in List. Dates pass through CtlContext::Date, and the
// special mark is written as Y or N rather than as a boolean.
QJsonObject PeriodObject(const PeriodRecord& p) {
    QJsonObject o;
    o[QStringLiteral("CYCLE")] = p.cycle;
    o[QStringLiteral("PERIODID")] = p.periodId;
    o[QStringLiteral("PERIODNAME")] = p.name;
    o[QStringLiteral("BEGINDATE")] = CtlContext::Date(p.begin);
    o[QStringLiteral("ENDDATE")] = CtlContext::Date(p.end);
    o[QStringLiteral("BEGINFILINGDATE")] = CtlContext::Date(p.beginFiling);
    o[QStringLiteral("ENDFILINGDATE")] = CtlContext::Date(p.endFiling);
    o[QStringLiteral("SPECIALREPORT")] = p.special ? QStringLiteral("Y") : QStringLiteral("N");
    return o;
}

// Cycle 0 stands for "no period": the name lookup is skipped and the numbers are printed alone.
// Cycle 2024, period 3 gives 2024 3 followed by the name in quotes, while an empty result gives
// only the two numbers. The return value is 0 in both cases, so callers can return it directly.
int PrintPeriod(CtlContext& ctx, int cycle, int period) {
    const QString name = cycle == 0 ? QString() : PeriodName(ctx.dm.Db(), cycle, period);
    if (ctx.json) {
        QJsonObject o;
        o[QStringLiteral("CYCLE")] = cycle;
        o[QStringLiteral("PERIODID")] = period;
        o[QStringLiteral("PERIODNAME")] = name;
        ctx.PrintObject(o);
    } else {
        ctx.out << cycle << " " << period;
        if (!name.isEmpty())
            ctx.out << " \"" << name << "\"";
        ctx.out << "\n";
    }
    return 0;
}

// periods add CYCLE PERIODID --name T --from D --to D --filing-from D --filing-to D [--special]
// periods edit CYCLE PERIODID [the same options, each optional] [--cycle C --period P]
int PeriodsAddOrEdit(CtlContext& ctx, bool add) {
    // Both verbs share this body. For an add the name and the four dates are mandatory and the
    // record starts blank; for an edit each is optional and the record starts from the stored one.
    Database& db = ctx.dm.Db();
    // Lets the verb decide what a missing date means: on an add the option is demanded through
    // ctx.Required, on an edit nullopt comes back and the stored date is kept.
    auto date = [&](const char* option) -> std::optional<QDate> {
        if (add)
            return CtlContext::ParseDate(ctx.Required(QLatin1String(option)));
        const std::optional<QString> text = ctx.Option(QLatin1String(option));
        if (!text)
            return std::nullopt;
        return CtlContext::ParseDate(*text);
    };
    const std::optional<QString> name =
        add ? std::optional<QString>(ctx.Required(QStringLiteral("--name")))
            : ctx.Option(QStringLiteral("--name"));
    const std::optional<QDate> from = date("--from");
    const std::optional<QDate> to = date("--to");
    const std::optional<QDate> filingFrom = date("--filing-from");
    const std::optional<QDate> filingTo = date("--filing-to");
    const bool special = ctx.Flag(QStringLiteral("--special"));
    // Asked for only on an edit, like --cycle and --period below, so on an add these options are
    // not taken from the command line.
    const bool notSpecial = !add && ctx.Flag(QStringLiteral("--not-special"));
    std::optional<QString> newCycle, newPeriod;
    if (!add) {
        newCycle = ctx.Option(QStringLiteral("--cycle"));
        newPeriod = ctx.Option(QStringLiteral("--period"));
    }
    // The positionals name the row as it is stored now. They stay unchanged even if the edit gives
    // the period a new number, since Edit needs the old key to find it.
    const int cycle =
        ctx.ParseInt(ctx.Positional(0, QStringLiteral("CYCLE")), QStringLiteral("CYCLE"));
    const int periodId =
        ctx.ParseInt(ctx.Positional(1, QStringLiteral("PERIODID")), QStringLiteral("PERIODID"));
    ctx.NoMoreArguments(2);

    PeriodRecord p;
    if (add) {
        p.cycle = cycle;
        p.periodId = periodId;
    } else {
        const std::optional<PeriodRecord> stored = PeriodCalendar::Read(db, cycle, periodId);
        if (!stored)
            throw CivError(QStringLiteral("Cycle %1 has no period %2.").arg(cycle).arg(periodId));
        // Starting from a copy of the stored record is what keeps each field without an option as
        // it was; only the fields tested below are overwritten.
        p = *stored;
        if (newCycle)
            p.cycle = ctx.ParseInt(*newCycle, QStringLiteral("--cycle"));
        if (newPeriod)
            p.periodId = ctx.ParseInt(*newPeriod, QStringLiteral("--period"));
    }
    if (name)
        p.name = *name;
    if (from)
        p.begin = *from;
    if (to)
        p.end = *to;
    if (filingFrom)
        p.beginFiling = *filingFrom;
    if (filingTo)
        p.endFiling = *filingTo;
    // With neither flag given, an edit keeps the stored mark and an add keeps the record's
    // default.
    if (special)
        p.special = true;
    if (notSpecial)
        p.special = false;
    if (add)
        PeriodCalendar::Add(db, p);
    else
        PeriodCalendar::Edit(db, cycle, periodId, p);
    // Prints the key from the record, so after a renumbering the new one is shown. For "periods
    // edit 2024 3 --period 4", Edit is called with 2024 and 3 to find the row, p carries period 4,
    // and the output begins with 2024 4.
    return PrintPeriod(ctx, p.cycle, p.periodId);
}

// periods import FILE [--existing yes-all|no-all]: without --existing, periods of the file that
// differ from the stored ones are kept as stored (the safe answer).
int PeriodsImport(CtlContext& ctx) {
    // The default holds when --existing is absent. An explicit no-all leaves it in place, yes-all
    // replaces it, and any other word is a usage error before the file is opened.
    PeriodCalendar::ExistingAnswer existing = PeriodCalendar::ExistingAnswer::NoToAll;
    if (const auto choice = ctx.Option(QStringLiteral("--existing"))) {
        if (*choice == QLatin1String("yes-all"))
            existing = PeriodCalendar::ExistingAnswer::YesToAll;
        else if (*choice != QLatin1String("no-all"))
            throw UsageError{QStringLiteral("--existing takes yes-all or no-all")};
    }
    const QString path = ctx.Positional(0, QStringLiteral("FILE"));
    ctx.NoMoreArguments(1);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CivError(QStringLiteral("File error: ") + file.errorString());
    // The whole file is read into memory first, so ImportCsv works on bytes and never touches the
    // file itself.
    const QByteArray bytes = file.readAll();
    // The callback is where the import would ask about a period that differs from the stored one.
    // Here it ignores both records and gives the same answer each time, so the command runs
    // without questions.
    const PeriodCalendar::ImportResult result = PeriodCalendar::ImportCsv(
        ctx.dm.Db(), bytes, [&](const PeriodRecord&, const PeriodRecord&) { return existing; });
    // The four counts are kept apart in JSON for scripts; text mode leaves the wording to the
    // result's own Summary().
    if (ctx.json) {
        QJsonObject o;
        o[QStringLiteral("ADDED")] = result.added;
        o[QStringLiteral("UPDATED")] = result.updated;
        o[QStringLiteral("KEPT")] = result.kept;
        o[QStringLiteral("UNCHANGED")] = result.unchanged;
        ctx.PrintObject(o);
    } else {
        ctx.out << result.Summary() << "\n";
    }
    return 0;
}

int List(CtlContext& ctx) {
    ctx.NoMoreArguments(0);
    QList<QJsonObject> rows;
    for (const PeriodRecord& p : PeriodCalendar::ReadAll(ctx.dm.Db()))
        rows << PeriodObject(p);
    // The column order is fixed here and not by the objects; a key added to PeriodObject shows as
    // a column only after it is named here too.
    ctx.PrintRows({QStringLiteral("CYCLE"), QStringLiteral("PERIODID"),
                   QStringLiteral("PERIODNAME"), QStringLiteral("BEGINDATE"),
                   QStringLiteral("ENDDATE"), QStringLiteral("BEGINFILINGDATE"),
                   QStringLiteral("ENDFILINGDATE"), QStringLiteral("SPECIALREPORT")},
                  rows);
    return 0;
}

int Find(CtlContext& ctx) {
    const QDate date = CtlContext::ParseDate(ctx.Positional(0, QStringLiteral("DATE")));
    ctx.NoMoreArguments(1);
    // The lookup answers with a cycle and period pair. If its cycle is 0, PrintPeriod shows the
    // bare numbers, and the exit code is still 0.
    const CyclePeriod cp = FindPeriodOfDate(ctx.dm.Db(), date);
    return PrintPeriod(ctx, cp.cycle, cp.period);
}

int Current(CtlContext& ctx) {
    ctx.NoMoreArguments(0);
    // The numbers come from the options, not from the calendar; the database is asked only for the
    // name.
    return PrintPeriod(ctx, ctx.dm.Opt().CurrentCycle(), ctx.dm.Opt().CurrentPeriod());
}

int Set(CtlContext& ctx) {
    const int cycle =
        ctx.ParseInt(ctx.Positional(0, QStringLiteral("CYCLE")), QStringLiteral("CYCLE"));
    const int period =
        ctx.ParseInt(ctx.Positional(1, QStringLiteral("PERIOD")), QStringLiteral("PERIOD"));
    ctx.NoMoreArguments(2);
    // Checked before anything is changed, so a mistyped period leaves both the options in memory
    // and the settings file as they were.
    if (!PeriodCalendar::Read(ctx.dm.Db(), cycle, period))
        throw CivError(QStringLiteral("No such period: %1 %2").arg(cycle).arg(period));
    // The options in memory are updated as well as the file below, so the running process and
    // later runs agree on the current period.
    ctx.dm.Opt().SetCurrentCycle(cycle);
    ctx.dm.Opt().SetCurrentPeriod(period);
    // Only the two keys change; the rest of the file stays as the program left it.
    IniFile ini(ctx.dm.SettingsFileName());
    ini.WriteInteger(QStringLiteral("General"), QStringLiteral("CurrentCycle"), cycle);
    ini.WriteInteger(QStringLiteral("General"), QStringLiteral("CurrentPeriod"), period);
    return PrintPeriod(ctx, cycle, period);
}

int Delete(CtlContext& ctx) {
    const int cycle =
        ctx.ParseInt(ctx.Positional(0, QStringLiteral("CYCLE")), QStringLiteral("CYCLE"));
    const int period =
        ctx.ParseInt(ctx.Positional(1, QStringLiteral("PERIODID")), QStringLiteral("PERIODID"));
    ctx.NoMoreArguments(2);
    // The current cycle and period go along so that PeriodCalendar can compare them with the
    // period to be deleted; the test itself is not made here. The message below is reached only
    // when Delete returns without throwing.
    PeriodCalendar::Delete(ctx.dm.Db(), cycle, period, ctx.dm.Opt().CurrentCycle(),
                           ctx.dm.Opt().CurrentPeriod());
    ctx.out << QStringLiteral("Period %1 of cycle %2 deleted.").arg(period).arg(cycle) << "\n";
    return 0;
}

int Generate(CtlContext& ctx) {
    const int cycle =
        ctx.ParseInt(ctx.Positional(0, QStringLiteral("CYCLE")), QStringLiteral("CYCLE"));
    ctx.NoMoreArguments(1);
    // Returns the number of reports added, not the number the cycle has, so a cycle that already
    // has them all reports 0 and still exits with 0.
    const int added = PeriodCalendar::AddQuarterlyReports(ctx.dm.Db(), cycle);
    ctx.out << QStringLiteral("%1 quarterly reports of cycle %2 added.").arg(added).arg(cycle)
            << "\n";
    return 0;
}

int Export(CtlContext& ctx) {
    const QString path = ctx.Positional(0, QStringLiteral("FILE"));
    ctx.NoMoreArguments(1);
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // export leaves an existing file at that path intact.
    QSaveFile file(path);
    // Built before the file is opened, so a failure while reading the calendar happens before any
    // file work begins.
    const QByteArray bytes = PeriodCalendar::ExportCsv(ctx.dm.Db());
    // The order matters: the tests stop at the first failure, so a short write never reaches
    // commit(). Comparing with bytes.size() catches both an error return of -1 and a partial
    // write.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw CivError(QStringLiteral("File error: ") + file.errorString());
    ctx.out << QStringLiteral("Calendar written to %1.").arg(path) << "\n";
    return 0;
}

int SumCommand(CtlContext& ctx) {
    // An account that is not given becomes 0, put in as text so that the default and a typed value
    // go through the same parser. The dates have no default and must be given.
    const int debit =
        ctx.ParseInt(ctx.Option(QStringLiteral("--debit")).value_or(QStringLiteral("0")),
                     QStringLiteral("--debit"));
    const int credit =
        ctx.ParseInt(ctx.Option(QStringLiteral("--credit")).value_or(QStringLiteral("0")),
                     QStringLiteral("--credit"));
    const QDate from = CtlContext::ParseDate(ctx.Required(QStringLiteral("--from")));
    const QDate to = CtlContext::ParseDate(ctx.Required(QStringLiteral("--to")));
    const QString filerId = ctx.Committee();
    // The sum keeps its Currency type until it is printed: JSON takes it through CtlContext::Money
    // like other amounts, text mode uses its display form.
    Currency sum = SumTransactions(ctx.dm.Db(), filerId, debit, credit, from, to);
    if (ctx.json) {
        QJsonObject o;
        o[QStringLiteral("FILERID")] = filerId;
        o[QStringLiteral("DEBITACCOUNTID")] = debit;
        o[QStringLiteral("CREDITACCOUNTID")] = credit;
        o[QStringLiteral("SUM")] = CtlContext::Money(sum);
        ctx.PrintObject(o);
    } else {
        ctx.out << sum.Display() << "\n";
    }
    return 0;
}
// Has to be defined above the table that joins it into a usage text, because objects in one source
// file are initialized in the order they appear. The edit verb spells out its own usage, since
// there each field is optional.
const QString kPeriodFields =
    QStringLiteral("--name T --from D --to D --filing-from D --filing-to D [--special]");

using enum CtlAccess;
using enum CtlApp;
// Setting the current period and exporting the calendar write no stored data.
const CtlNounTable periodsTable(
    QStringLiteral("periods"), QStringLiteral("the filing calendar: reporting periods"),
    {
        {QStringLiteral("list"), QString(), QStringLiteral("every reporting period"), Reads, Core,
         List},
        {QStringLiteral("find"), QStringLiteral("DATE"),
         QStringLiteral("the cycle and period a date falls in"), Reads, Core, Find},
        {QStringLiteral("current"), QString(), QStringLiteral("the current cycle and period"),
         Reads, Core, Current},
        {QStringLiteral("set"), QStringLiteral("CYCLE PERIOD"),
         QStringLiteral("make a period the current one"), Reads, Core, Set},
        {QStringLiteral("add"), QStringLiteral("CYCLE PERIODID ") + kPeriodFields,
         QStringLiteral("add a period to the calendar"), Writes, Core,
         [](CtlContext& ctx) { return PeriodsAddOrEdit(ctx, true); }},
        {QStringLiteral("edit"),
         QStringLiteral("CYCLE PERIODID [--name T] [--from D] [--to D] [--filing-from D] "
                        "[--filing-to D] [--special | --not-special] [--cycle C --period P]"),
         QStringLiteral("change a period of the calendar"), Writes, Core,
         [](CtlContext& ctx) { return PeriodsAddOrEdit(ctx, false); }},
        {QStringLiteral("delete"), QStringLiteral("CYCLE PERIODID"),
         QStringLiteral("delete a period (not the current one)"), Writes, Core, Delete},
        {QStringLiteral("generate"), QStringLiteral("CYCLE"),
         QStringLiteral("add the cycle's quarterly reports that are missing"), Writes, Core,
         Generate},
        {QStringLiteral("import"), QStringLiteral("FILE [--existing yes-all|no-all]"),
         QStringLiteral("periods from a calendar file (CSV)"), Writes, Core, PeriodsImport},
        {QStringLiteral("export"), QStringLiteral("FILE"),
         QStringLiteral("the calendar as a CSV file"), Reads, Core, Export},
    });
// The single row has an empty verb, so the options follow the noun directly, as in "sum --from
// DATE --to DATE".
const CtlNounTable
    sumTable(QStringLiteral("sum"), QStringLiteral("a total of the committee's transactions"),
             {{QString(), QStringLiteral("[--debit D] [--credit C] --from DATE --to DATE"),
               QStringLiteral("total of the committee's transactions"), Reads, Core, SumCommand}});
} // namespace
