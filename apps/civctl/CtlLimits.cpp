#include "Ctl.h"

#include "committees/NameStore.h"
#include "committees/NameTypes.h"
#include "limits/CampaignLimits.h"
#include "limits/LimitScan.h"
#include "limits/Limits.h"
#include "shell/Errors.h"
#include "shell/OptData.h"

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
    if (const auto text = ctx.Option(QStringLiteral("--amount")))
        amount = CtlContext::ParseAmount(*text);
    const int nameId =
        ctx.ParseInt(ctx.Positional(0, QStringLiteral("NAMEID")), QStringLiteral("NAMEID"));
    ctx.NoMoreArguments(1);

    const std::optional<Record> record = NameStore(ctx.dm.Db(), filerId).Read(nameId);
    if (!record)
        throw CivError(QStringLiteral("No such name: %1").arg(nameId));
    const QString name = record->Text(QStringLiteral("NAME"));
    const int nameType = record->Value(QStringLiteral("NAMETYPEID")).toInt();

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
    if (applies) {
        o[QStringLiteral("TOTAL")] = CtlContext::Money(result->total);
        o[QStringLiteral("LIMIT")] = CtlContext::Money(result->limit);
        o[QStringLiteral("EXCESS")] = CtlContext::Money(result->excess);
        o[QStringLiteral("OK")] = result->ok;
    } else {
        // No limit holds this name; say so rather than show a total nobody is held to.
        o[QStringLiteral("OK")] = true;
    }
    // Whether the entry window would warn at all: only candidate committees, and only while
    // the warning is not switched off.
    o[QStringLiteral("WARNING_APPLIES")] = limits.OverLimitWarningApplies();
    ctx.PrintObject(o);
    // A script asks whether the amount may be taken: over the limit is a "no".
    return applies && !result->ok ? 1 : 0;
}

// limits list: every statutory limit, as Lists > Campaign Limits shows them.
int LimitsList(CtlContext& ctx) {
    ctx.NoMoreArguments(0);
    const auto money = &CtlContext::Money;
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

using enum CtlAccess;
using enum CtlApp;
const CtlNounTable limitsTable(
    QStringLiteral("limits"), QStringLiteral("contribution limits"),
    {
        {QStringLiteral("list"), QString(), QStringLiteral("every statutory limit"), Reads, Core,
         LimitsList},
        {QStringLiteral("check"), QStringLiteral("NAMEID [--amount X]"),
         QStringLiteral("a name's total against its limit (exit 1 when over it)"), Reads, Core,
         LimitsCheck},
        {QStringLiteral("scan"), QString(),
         QStringLiteral("the trigger and limit check over the committee"), Reads, Core, LimitsScan},
    });

} // namespace
