#include "Ctl.h"

#include "datastore/PeriodCalendar.h"
#include "datastore/Periods.h"
#include "shell/Errors.h"
#include "shell/IniFile.h"
#include "shell/OptData.h"

#include <QFile>
#include <QSaveFile>
#include <QSqlQuery>

namespace {
QString DateText(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

QJsonObject PeriodObject(Database& db, const QSqlQuery& q) {
    QJsonObject o;
    o[QStringLiteral("CYCLE")] = q.value(0).toInt();
    o[QStringLiteral("PERIODID")] = q.value(1).toInt();
    o[QStringLiteral("PERIODNAME")] = q.value(2).toString();
    o[QStringLiteral("BEGINDATE")] = DateText(db.ReadDateTime(q.value(3)).date());
    o[QStringLiteral("ENDDATE")] = DateText(db.ReadDateTime(q.value(4)).date());
    o[QStringLiteral("BEGINFILINGDATE")] = DateText(db.ReadDateTime(q.value(5)).date());
    o[QStringLiteral("ENDFILINGDATE")] = DateText(db.ReadDateTime(q.value(6)).date());
    o[QStringLiteral("SPECIALREPORT")] = q.value(7).toString();
    return o;
}

const QString kPeriodColumns = QStringLiteral(
    "SELECT CYCLE, PERIODID, PERIODNAME, BEGINDATE, ENDDATE, BEGINFILINGDATE, ENDFILINGDATE, "
    "SPECIALREPORT FROM PERIODS");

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
    Database& db = ctx.dm.Db();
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
    const bool notSpecial = !add && ctx.Flag(QStringLiteral("--not-special"));
    std::optional<QString> newCycle, newPeriod;
    if (!add) {
        newCycle = ctx.Option(QStringLiteral("--cycle"));
        newPeriod = ctx.Option(QStringLiteral("--period"));
    }
    const int cycle =
        ctx.ParseInt(ctx.Positional(1, QStringLiteral("CYCLE")), QStringLiteral("CYCLE"));
    const int periodId =
        ctx.ParseInt(ctx.Positional(2, QStringLiteral("PERIODID")), QStringLiteral("PERIODID"));
    ctx.NoMoreArguments(3);

    PeriodRecord p;
    if (add) {
        p.cycle = cycle;
        p.periodId = periodId;
    } else {
        const std::optional<PeriodRecord> stored = PeriodCalendar::Read(db, cycle, periodId);
        if (!stored)
            throw CivError(QStringLiteral("Cycle %1 has no period %2.").arg(cycle).arg(periodId));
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
    if (special)
        p.special = true;
    if (notSpecial)
        p.special = false;
    if (add)
        PeriodCalendar::Add(db, p);
    else
        PeriodCalendar::Edit(db, cycle, periodId, p);
    return PrintPeriod(ctx, p.cycle, p.periodId);
}

// periods import FILE [--existing yes-all|no-all]: without --existing, periods of the file that
// differ from the stored ones are kept as stored (the safe answer).
int PeriodsImport(CtlContext& ctx) {
    PeriodCalendar::ExistingAnswer existing = PeriodCalendar::ExistingAnswer::NoToAll;
    if (const auto choice = ctx.Option(QStringLiteral("--existing"))) {
        if (*choice == QLatin1String("yes-all"))
            existing = PeriodCalendar::ExistingAnswer::YesToAll;
        else if (*choice != QLatin1String("no-all"))
            throw UsageError{QStringLiteral("--existing takes yes-all or no-all")};
    }
    const QString path = ctx.Positional(1, QStringLiteral("FILE"));
    ctx.NoMoreArguments(2);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CivError(QStringLiteral("File error: ") + file.errorString());
    const QByteArray bytes = file.readAll();
    const PeriodCalendar::ImportResult result = PeriodCalendar::ImportCsv(
        ctx.dm.Db(), bytes, [&](const PeriodRecord&, const PeriodRecord&) { return existing; });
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

int PeriodsCommand(CtlContext& ctx) {
    const QString verb = ctx.Positional(
        0, QStringLiteral(
               "a sub-command (list, find, current, set, add, edit, delete, generate, import, "
               "export)"));
    Database& db = ctx.dm.Db();
    if (verb == QLatin1String("list")) {
        QSqlQuery q = db.Exec(kPeriodColumns + QStringLiteral(" ORDER BY CYCLE, PERIODID"));
        QList<QJsonObject> rows;
        while (q.next())
            rows << PeriodObject(db, q);
        ctx.PrintRows({QStringLiteral("CYCLE"), QStringLiteral("PERIODID"),
                       QStringLiteral("PERIODNAME"), QStringLiteral("BEGINDATE"),
                       QStringLiteral("ENDDATE"), QStringLiteral("BEGINFILINGDATE"),
                       QStringLiteral("ENDFILINGDATE"), QStringLiteral("SPECIALREPORT")},
                      rows);
        return 0;
    }
    if (verb == QLatin1String("find")) {
        const QDate date = CtlContext::ParseDate(ctx.Positional(1, QStringLiteral("DATE")));
        CyclePeriod cp = FindPeriodOfDate(db, date);
        return PrintPeriod(ctx, cp.cycle, cp.period);
    }
    if (verb == QLatin1String("current"))
        return PrintPeriod(ctx, ctx.dm.Opt().CurrentCycle(), ctx.dm.Opt().CurrentPeriod());
    if (verb == QLatin1String("set")) {
        const int cycle =
            ctx.ParseInt(ctx.Positional(1, QStringLiteral("CYCLE")), QStringLiteral("CYCLE"));
        const int period =
            ctx.ParseInt(ctx.Positional(2, QStringLiteral("PERIOD")), QStringLiteral("PERIOD"));
        if (PeriodName(db, cycle, period).isNull() &&
            db.Scalar(
                  QStringLiteral("SELECT count(*) FROM PERIODS WHERE CYCLE = ? AND PERIODID = ?"),
                  {cycle, period})
                    .toInt() == 0)
            throw CivError(QStringLiteral("No such period: %1 %2").arg(cycle).arg(period));
        ctx.dm.Opt().SetCurrentCycle(cycle);
        ctx.dm.Opt().SetCurrentPeriod(period);
        // Only the two keys change; the rest of the file stays as the program left it.
        IniFile ini(ctx.dm.SettingsFileName());
        ini.WriteInteger(QStringLiteral("General"), QStringLiteral("CurrentCycle"), cycle);
        ini.WriteInteger(QStringLiteral("General"), QStringLiteral("CurrentPeriod"), period);
        return PrintPeriod(ctx, cycle, period);
    }
    if (verb == QLatin1String("add") || verb == QLatin1String("edit"))
        return PeriodsAddOrEdit(ctx, verb == QLatin1String("add"));
    if (verb == QLatin1String("delete")) {
        const int cycle =
            ctx.ParseInt(ctx.Positional(1, QStringLiteral("CYCLE")), QStringLiteral("CYCLE"));
        const int period =
            ctx.ParseInt(ctx.Positional(2, QStringLiteral("PERIODID")), QStringLiteral("PERIODID"));
        ctx.NoMoreArguments(3);
        PeriodCalendar::Delete(db, cycle, period, ctx.dm.Opt().CurrentCycle(),
                               ctx.dm.Opt().CurrentPeriod());
        ctx.out << QStringLiteral("Period %1 of cycle %2 deleted.").arg(period).arg(cycle) << "\n";
        return 0;
    }
    if (verb == QLatin1String("generate")) {
        const int cycle =
            ctx.ParseInt(ctx.Positional(1, QStringLiteral("CYCLE")), QStringLiteral("CYCLE"));
        ctx.NoMoreArguments(2);
        const int added = PeriodCalendar::AddQuarterlyReports(db, cycle);
        ctx.out << QStringLiteral("%1 quarterly reports of cycle %2 added.").arg(added).arg(cycle)
                << "\n";
        return 0;
    }
    if (verb == QLatin1String("import"))
        return PeriodsImport(ctx);
    if (verb == QLatin1String("export")) {
        const QString path = ctx.Positional(1, QStringLiteral("FILE"));
        ctx.NoMoreArguments(2);
        QSaveFile file(path);
        const QByteArray bytes = PeriodCalendar::ExportCsv(db);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throw CivError(QStringLiteral("File error: ") + file.errorString());
        ctx.out << QStringLiteral("Calendar written to %1.").arg(path) << "\n";
        return 0;
    }
    throw UsageError{QStringLiteral("unknown sub-command ") + verb};
}

int SumCommand(CtlContext& ctx) {
    const int debit =
        ctx.ParseInt(ctx.Option(QStringLiteral("--debit")).value_or(QStringLiteral("0")),
                     QStringLiteral("--debit"));
    const int credit =
        ctx.ParseInt(ctx.Option(QStringLiteral("--credit")).value_or(QStringLiteral("0")),
                     QStringLiteral("--credit"));
    const QDate from = CtlContext::ParseDate(ctx.Required(QStringLiteral("--from")));
    const QDate to = CtlContext::ParseDate(ctx.Required(QStringLiteral("--to")));
    const QString filerId = ctx.Committee();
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
} // namespace

static CtlCommandRegistrar
    periodsCommand(QStringLiteral("periods"),
                   QStringLiteral("periods list | find DATE | current | set CYCLE PERIOD | add "
                                  "CYCLE PERIODID --name T --from D --to D --filing-from D "
                                  "--filing-to D [--special] | edit CYCLE PERIODID [...] | delete "
                                  "CYCLE PERIODID | generate CYCLE | import FILE [--existing "
                                  "yes-all|no-all] | export FILE"),
                   PeriodsCommand,
                   {QStringLiteral("list"), QStringLiteral("find"), QStringLiteral("current"),
                    QStringLiteral("set"), QStringLiteral("export")});
static CtlCommandRegistrar
    sumCommand(QStringLiteral("sum"),
               QStringLiteral("sum [--debit D] [--credit C] --from DATE --to DATE   total of the "
                              "committee's transactions"),
               SumCommand, {QStringLiteral("*")});
