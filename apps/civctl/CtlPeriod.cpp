#include "Ctl.h"

#include "datastore/Periods.h"
#include "shell/Errors.h"
#include "shell/IniFile.h"
#include "shell/OptData.h"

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

int PeriodsCommand(CtlContext& ctx) {
    const QString verb =
        ctx.Positional(0, QStringLiteral("a sub-command (list, find, current, set)"));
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
                   QStringLiteral("periods list | find DATE | current | set CYCLE PERIOD"),
                   PeriodsCommand, {QStringLiteral("*")});
static CtlCommandRegistrar
    sumCommand(QStringLiteral("sum"),
               QStringLiteral("sum [--debit D] [--credit C] --from DATE --to DATE   total of the "
                              "committee's transactions"),
               SumCommand, {QStringLiteral("*")});
