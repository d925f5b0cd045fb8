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
    o[QStringLiteral("check")] =
        applies ? QJsonValue(CheckName(result->type)) : QJsonValue(QJsonValue::Null);
    auto money = [&](Currency c) {
        return ctx.json ? CtlContext::Money(c) : QJsonValue(c.Display());
    };
    if (applies) {
        o[QStringLiteral("total")] = money(result->total);
        o[QStringLiteral("limit")] = money(result->limit);
        o[QStringLiteral("excess")] = money(result->excess);
        o[QStringLiteral("ok")] = result->ok;
    } else {
        // No limit holds this name; say so rather than show a total nobody is held to.
        o[QStringLiteral("ok")] = true;
    }
    // Whether the entry window would warn at all: only candidate committees, and only while
    // the warning is not switched off.
    o[QStringLiteral("warningApplies")] = limits.OverLimitWarningApplies();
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
        rows << o;
    }
    ctx.PrintRows({QStringLiteral("CYCLE"), QStringLiteral("CONTRIBUTIONTYPE"),
                   QStringLiteral("DESCRIPTION"), QStringLiteral("LOCALLIMIT"),
                   QStringLiteral("LEGLIMIT"), QStringLiteral("STATEWIDELIMIT"),
                   QStringLiteral("CCECLEGLIMIT"), QStringLiteral("CCECSTATEWIDELIMIT"),
                   QStringLiteral("STATUTES")},
                  rows);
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
    if (ctx.json) {
        QJsonObject o;
        o[QStringLiteral("SCANNED")] = checkup.Scanned();
        o[QStringLiteral("VIOLATIONS")] = violations;
        o[QStringLiteral("LINES")] = lines;
        ctx.PrintObject(o);
    }
    return 0;
}

int LimitsCommand(CtlContext& ctx) {
    const QString verb = ctx.Positional(0, QStringLiteral("a sub-command (list, check, scan)"));
    ctx.args.removeFirst();
    if (verb == QLatin1String("check"))
        return LimitsCheck(ctx);
    if (verb == QLatin1String("list"))
        return LimitsList(ctx);
    if (verb == QLatin1String("scan"))
        return LimitsScan(ctx);
    throw UsageError{QStringLiteral("unknown sub-command ") + verb};
}

} // namespace

static CtlCommandRegistrar limitsCommand(
    QStringLiteral("limits"),
    QStringLiteral("limits list | check NAMEID [--amount X] | scan   limits, a name's total "
                   "against its limit, the violation scan"),
    LimitsCommand, {QStringLiteral("list"), QStringLiteral("check"), QStringLiteral("scan")});
