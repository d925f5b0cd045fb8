#include "Ctl.h"

#include "datastore/Periods.h"
#include "shell/Errors.h"
#include "shell/IniFile.h"
#include "shell/OptData.h"

namespace {
QJsonObject PeriodObject(const PeriodRecord& p) {
    QJsonObject o;
    o[QStringLiteral("CYCLE")] = p.cycle;
    o[QStringLiteral("PERIODID")] = p.periodId;
    o[QStringLiteral("PERIODNAME")] = p.name;
    o[QStringLiteral("BEGINDATE")] = CtlContext::Date(p.begin);
    o[QStringLiteral("ENDDATE")] = CtlContext::Date(p.end);
    o[QStringLiteral("BEGINFILINGDATE")] = CtlContext::Date(p.beginFiling);
    o[QStringLiteral("ENDFILINGDATE")] = CtlContext::Date(p.endFiling);
    o[QStringLiteral("SPECIALREPORT")] = p.specialReport;
    return o;
}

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

int List(CtlContext& ctx) {
    ctx.NoMoreArguments(0);
    QList<QJsonObject> rows;
    for (const PeriodRecord& p : ReadPeriods(ctx.dm.Db(), PeriodOrder::ByCycle))
        rows << PeriodObject(p);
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
    CyclePeriod cp = FindPeriodOfDate(ctx.dm.Db(), date);
    return PrintPeriod(ctx, cp.cycle, cp.period);
}

int Current(CtlContext& ctx) {
    ctx.NoMoreArguments(0);
    return PrintPeriod(ctx, ctx.dm.Opt().CurrentCycle(), ctx.dm.Opt().CurrentPeriod());
}

int Set(CtlContext& ctx) {
    Database& db = ctx.dm.Db();
    const int cycle =
        ctx.ParseInt(ctx.Positional(0, QStringLiteral("CYCLE")), QStringLiteral("CYCLE"));
    const int period =
        ctx.ParseInt(ctx.Positional(1, QStringLiteral("PERIOD")), QStringLiteral("PERIOD"));
    ctx.NoMoreArguments(2);
    if (!ReadPeriod(db, cycle, period))
        throw CivError(QStringLiteral("No such period: %1 %2").arg(cycle).arg(period));
    ctx.dm.Opt().SetCurrentCycle(cycle);
    ctx.dm.Opt().SetCurrentPeriod(period);
    // Only the two keys change; the rest of the file stays as the program left it.
    IniFile ini(ctx.dm.SettingsFileName());
    ini.WriteInteger(QStringLiteral("General"), QStringLiteral("CurrentCycle"), cycle);
    ini.WriteInteger(QStringLiteral("General"), QStringLiteral("CurrentPeriod"), period);
    return PrintPeriod(ctx, cycle, period);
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
using enum CtlAccess;
using enum CtlApp;
// Setting the current period writes the settings file only.
const CtlNounTable
    periodsTable(QStringLiteral("periods"), QStringLiteral("the reporting periods"),
                 {
                     {QStringLiteral("list"), QString(), QStringLiteral("every reporting period"),
                      Reads, Core, List},
                     {QStringLiteral("find"), QStringLiteral("DATE"),
                      QStringLiteral("the cycle and period a date falls in"), Reads, Core, Find},
                     {QStringLiteral("current"), QString(),
                      QStringLiteral("the current cycle and period"), Reads, Core, Current},
                     {QStringLiteral("set"), QStringLiteral("CYCLE PERIOD"),
                      QStringLiteral("make a period the current one"), Reads, Core, Set},
                 });
const CtlNounTable
    sumTable(QStringLiteral("sum"), QStringLiteral("a total of the committee's transactions"),
             {{QString(), QStringLiteral("[--debit D] [--credit C] --from DATE --to DATE"),
               QStringLiteral("total of the committee's transactions"), Reads, Core, SumCommand}});
} // namespace
