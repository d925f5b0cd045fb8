#include "Ctl.h"

#include "committees/NameTypes.h"
#include "limits/CampaignLimits.h"
#include "limits/LimitScan.h"
#include "limits/Limits.h"
#include "shell/Errors.h"
#include "shell/OptData.h"

#include <QSqlQuery>

namespace {

QString CheckName(ContributionType type) {
    switch (type) {
    case ContributionType::Individual:
        return QStringLiteral("Individual");
    case ContributionType::Pac:
        return QStringLiteral("PAC");
    case ContributionType::SuperPac:
        return QStringLiteral("Super PAC");
    }
    return QString();
}

// limits check NAMEID [--amount X]: the check the entry window runs for the name (individual
// for an individual, the committee check for a PAC), with the amount as if being entered.
int LimitsCheck(CtlContext& ctx) {
    const QString filerId = ctx.Committee();
    Currency amount;
    if (const auto text = ctx.Option(QStringLiteral("--amount"))) {
        bool ok = false;
        amount = Currency::Parse(*text, &ok);
        if (!ok)
            throw UsageError{QStringLiteral("not an amount: ") + *text};
    }
    const int nameId =
        ctx.ParseInt(ctx.Positional(0, QStringLiteral("NAMEID")), QStringLiteral("NAMEID"));
    ctx.NoMoreArguments(1);

    QSqlQuery q = ctx.dm.Db().Exec(
        QStringLiteral("SELECT NAME, NAMETYPEID FROM NAMELIST WHERE FILERID = ? AND NAMEID = ?"),
        {filerId, nameId});
    if (!q.next())
        throw CivError(QStringLiteral("No such name: %1").arg(nameId));
    const QString name = q.value(0).toString();
    const int nameType = q.value(1).toInt();
    q.finish();

    Limits limits(ctx.dm);
    std::optional<LimitCheckResult> result;
    if (nameType == NameType::Individual)
        result = limits.CheckIndividualLimit(nameId, amount);
    else if (nameType == NameType::Pac)
        result = limits.CheckCommitteeLimit(nameId, amount);
    const bool applies = result && result->applies;

    QJsonObject o;
    o[QStringLiteral("NAMEID")] = nameId;
    o[QStringLiteral("NAME")] = name;
    o[QStringLiteral("CHECK")] =
        applies ? QJsonValue(CheckName(result->type)) : QJsonValue(QJsonValue::Null);
    auto money = [&](Currency c) {
        return ctx.json ? CtlContext::Money(c) : QJsonValue(c.Display());
    };
    if (applies) {
        o[QStringLiteral("TOTAL")] = money(result->total);
        // A limit that is not recorded is unknown, not 0: no limit and no excess.
        o[QStringLiteral("RECORDED")] = result->recorded;
        o[QStringLiteral("LIMIT")] =
            result->recorded ? money(result->limit) : QJsonValue(QJsonValue::Null);
        o[QStringLiteral("EXCESS")] =
            result->recorded ? money(result->excess) : QJsonValue(QJsonValue::Null);
        o[QStringLiteral("OK")] = result->ok;
    } else {
        // No limit holds this name; say so rather than show a total nobody is held to.
        o[QStringLiteral("OK")] = true;
    }
    // Whether the entry window would warn at all: only candidate committees, and only while
    // the warning is not switched off.
    o[QStringLiteral("WARNING_APPLIES")] = limits.OverLimitWarningApplies();
    ctx.PrintObject(o);
    return 0;
}

// limits list: every statutory limit, as Lists > Campaign Limits shows them.
int LimitsList(CtlContext& ctx) {
    ctx.NoMoreArguments(0);
    auto money = [&](Currency c) {
        return ctx.json ? CtlContext::Money(c) : QJsonValue(c.Display());
    };
    QList<QJsonObject> rows;
    for (const CampaignLimit& l : ReadCampaignLimits(ctx.dm.Db())) {
        QJsonObject o;
        o[QStringLiteral("CYCLE")] = l.cycle;
        o[QStringLiteral("CONTRIBUTIONTYPE")] = l.contributionType;
        o[QStringLiteral("DESCRIPTION")] = l.description;
        o[QStringLiteral("LOCALLIMIT")] = money(l.local);
        o[QStringLiteral("LEGLIMIT")] = money(l.legislative);
        o[QStringLiteral("STATEWIDELIMIT")] = money(l.statewide);
        o[QStringLiteral("CCECLEGLIMIT")] = money(l.ccecLegislative);
        o[QStringLiteral("CCECSTATEWIDELIMIT")] = money(l.ccecStatewide);
        o[QStringLiteral("STATUTES")] = l.statutes;
        o[QStringLiteral("CONFIRMED")] = l.Confirmed();
        rows << o;
    }
    ctx.PrintRows({QStringLiteral("CYCLE"), QStringLiteral("CONTRIBUTIONTYPE"),
                   QStringLiteral("DESCRIPTION"), QStringLiteral("LOCALLIMIT"),
                   QStringLiteral("LEGLIMIT"), QStringLiteral("STATEWIDELIMIT"),
                   QStringLiteral("CCECLEGLIMIT"), QStringLiteral("CCECSTATEWIDELIMIT"),
                   QStringLiteral("STATUTES"), QStringLiteral("CONFIRMED")},
                  rows);
    return 0;
}

Currency DollarOption(CtlContext& ctx, const QString& name, bool required) {
    const std::optional<QString> text =
        required ? std::optional<QString>(ctx.Required(name)) : ctx.Option(name);
    if (!text)
        return Currency();
    bool ok = false;
    const Currency amount = Currency::Parse(*text, &ok);
    if (!ok)
        throw UsageError{QStringLiteral("not an amount: ") + *text};
    return amount;
}

// limits set CYCLE TYPE --local X --statewide X --legislative X [...]: enters or changes one
// row, confirmed today, with the checks of the Campaign Limits window.
int LimitsSet(CtlContext& ctx) {
    CampaignLimit l;
    l.local = DollarOption(ctx, QStringLiteral("--local"), true);
    l.statewide = DollarOption(ctx, QStringLiteral("--statewide"), true);
    l.legislative = DollarOption(ctx, QStringLiteral("--legislative"), true);
    l.ccecStatewide = DollarOption(ctx, QStringLiteral("--ccec-statewide"), false);
    l.ccecLegislative = DollarOption(ctx, QStringLiteral("--ccec-legislative"), false);
    l.statutes = ctx.Option(QStringLiteral("--statutes")).value_or(QString());
    l.description = ctx.Option(QStringLiteral("--description")).value_or(QString());
    l.cycle = ctx.ParseInt(ctx.Positional(0, QStringLiteral("CYCLE")), QStringLiteral("CYCLE"));
    l.contributionType =
        ctx.ParseInt(ctx.Positional(1, QStringLiteral("TYPE")), QStringLiteral("TYPE"));
    ctx.NoMoreArguments(2);
    CampaignLimits::Set(ctx.dm.Db(), l, ctx.dm.Now().date());
    ctx.out
        << QStringLiteral("Limits of cycle %1, type %2 saved.").arg(l.cycle).arg(l.contributionType)
        << "\n";
    return 0;
}

// limits copy FROM TO: the rows of an earlier cycle as a starting point, not confirmed.
int LimitsCopy(CtlContext& ctx) {
    const int from =
        ctx.ParseInt(ctx.Positional(0, QStringLiteral("FROM")), QStringLiteral("FROM"));
    const int to = ctx.ParseInt(ctx.Positional(1, QStringLiteral("TO")), QStringLiteral("TO"));
    ctx.NoMoreArguments(2);
    const int copied = CampaignLimits::Copy(ctx.dm.Db(), from, to);
    ctx.out << QStringLiteral("%1 limits of cycle %2 copied to cycle %3; confirm each against the "
                              "statute (limits confirm %3 TYPE).")
                   .arg(copied)
                   .arg(from)
                   .arg(to)
            << "\n";
    return 0;
}

int LimitsConfirm(CtlContext& ctx) {
    const int cycle =
        ctx.ParseInt(ctx.Positional(0, QStringLiteral("CYCLE")), QStringLiteral("CYCLE"));
    const int type =
        ctx.ParseInt(ctx.Positional(1, QStringLiteral("TYPE")), QStringLiteral("TYPE"));
    ctx.NoMoreArguments(2);
    CampaignLimits::Confirm(ctx.dm.Db(), cycle, type, ctx.dm.Now().date());
    ctx.out << QStringLiteral("Limits of cycle %1, type %2 confirmed.").arg(cycle).arg(type)
            << "\n";
    return 0;
}

// limits scan: File > Committee Actions > Trigger and Limit Check. The lines go out as the
// window shows them; finding violations is not a failure.
int LimitsScan(CtlContext& ctx) {
    ctx.Committee();
    ctx.NoMoreArguments(0);
    Limits limits(ctx.dm);
    LimitCheckup checkup(limits, ctx.dm.Opt().DisableLimitViolationsCheck(), false);
    QJsonArray lines;
    QJsonArray violations;
    LimitScanReport report;
    report.line = [&](const QString& text, ScanColor) {
        if (ctx.json)
            lines.append(text);
        else
            ctx.out << text << "\n";
    };
    report.violation = [&](const LimitViolation& v) {
        QJsonObject o;
        o[QStringLiteral("NAMEID")] = v.nameId;
        o[QStringLiteral("NAME")] = v.name;
        o[QStringLiteral("CONTRIBUTIONTYPE")] = int(v.type);
        o[QStringLiteral("CHECK")] = CheckName(v.type);
        o[QStringLiteral("TOTAL")] = CtlContext::Money(v.total);
        o[QStringLiteral("LIMIT")] = CtlContext::Money(v.limit);
        o[QStringLiteral("EXCESS")] = CtlContext::Money(v.excess);
        violations.append(o);
    };
    checkup.Run(report);
    if (!checkup.Error().isEmpty())
        throw CivError(checkup.Error());
    if (!checkup.Stopped().isEmpty())
        throw CivError(checkup.Stopped());
    if (ctx.json) {
        QJsonObject o;
        o[QStringLiteral("SCANNED")] = checkup.Scanned();
        o[QStringLiteral("LIMITS_RECORDED")] = !checkup.LimitsMissing();
        o[QStringLiteral("VIOLATIONS")] = violations;
        o[QStringLiteral("LINES")] = lines;
        ctx.PrintObject(o);
    }
    return 0;
}

int LimitsCommand(CtlContext& ctx) {
    const QString verb =
        ctx.Positional(0, QStringLiteral("a sub-command (list, check, scan, set, copy, confirm)"));
    ctx.args.removeFirst();
    if (verb == QLatin1String("check"))
        return LimitsCheck(ctx);
    if (verb == QLatin1String("list"))
        return LimitsList(ctx);
    if (verb == QLatin1String("scan"))
        return LimitsScan(ctx);
    if (verb == QLatin1String("set"))
        return LimitsSet(ctx);
    if (verb == QLatin1String("copy"))
        return LimitsCopy(ctx);
    if (verb == QLatin1String("confirm"))
        return LimitsConfirm(ctx);
    throw UsageError{QStringLiteral("unknown sub-command ") + verb};
}

} // namespace

static CtlCommandRegistrar limitsCommand(
    QStringLiteral("limits"),
    QStringLiteral("limits list | check NAMEID [--amount X] | scan | set CYCLE TYPE --local X "
                   "--statewide X --legislative X [--ccec-statewide X] [--ccec-legislative X] "
                   "[--statutes T] [--description T] | copy FROM TO | confirm CYCLE TYPE   "
                   "limits, a name's total against its limit, the violation scan, keeping the "
                   "limits"),
    LimitsCommand, {QStringLiteral("list"), QStringLiteral("check"), QStringLiteral("scan")});
