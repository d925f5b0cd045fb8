/*
 * Turns the command line of the "limits" noun into calls on the limit classes and prints what
 * comes back. The table at the end maps a verb to its handler; a handler takes its options and
 * positionals from the context, rejects what is left over with NoMoreArguments, does its work
 * through ctx.dm and returns the exit code. Listing, setting, copying and confirming go to the
 * stored limits, while check and scan go through a Limits object that weighs names against them.
 * Lookups that find nothing and scans that break off leave as CivError rather than as an exit
 * code.
 */
#include "Ctl.h"

#include "committees/NameStore.h"
#include "committees/NameTypes.h"
#include "limits/CampaignLimits.h"
#include "limits/LimitScan.h"
#include "limits/Limits.h"
#include "shell/Errors.h"
#include "shell/OptData.h"

namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators can point at a
// type added later. Until such a type gets a case it falls through to the null string, which JSON
// shows as an empty CHECK or type label.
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
    // Stays default-constructed when --amount is absent, and the same check call then runs without
    // an amount from the command line.
    Currency amount;
    if (const auto text = ctx.Option(QStringLiteral("--amount")))
        amount = CtlContext::ParseAmount(*text);
    const int nameId =
        ctx.ParseInt(ctx.Positional(0, QStringLiteral("NAMEID")), QStringLiteral("NAMEID"));
    ctx.NoMoreArguments(1);

    // An unknown id has to fail here. Without a record there would be no name type, neither check
    // below would run, and the command would answer OK with exit code 0.
    const std::optional<Record> record = NameStore(ctx.dm.Db(), filerId).Read(nameId);
    if (!record)
        throw CivError(QStringLiteral("No such name: %1").arg(nameId));
    const QString name = record->Text(QStringLiteral("NAME"));
    const int nameType = record->Value(QStringLiteral("NAMETYPEID")).toInt();

    Limits limits(ctx.dm);
    // Stays empty for a name type that is neither Individual nor Pac, since no check is run for
    // it.
    std::optional<LimitCheckResult> result;
    if (nameType == NameType::Individual)
        result = limits.CheckIndividualLimit(nameId, amount);
    else if (nameType == NameType::Pac)
        result = limits.CheckCommitteeLimit(nameId, amount);
    // Folds two cases into one: no check was run for this name type, or the check ran and reported
    // that it does not apply. Below, result is dereferenced only behind this flag, so an empty
    // optional is never read.
    const bool applies = result && result->applies;

    QJsonObject o;
    o[QStringLiteral("NAMEID")] = nameId;
    o[QStringLiteral("NAME")] = name;
    // The label comes from the result and not from the name type, because the committee check can
    // answer with a type of its own, PAC or Super PAC. Both arms are wrapped in QJsonValue to give
    // the conditional a single type.
    o[QStringLiteral("CHECK")] =
        applies ? QJsonValue(CheckName(result->type)) : QJsonValue(QJsonValue::Null);
    const auto money = &CtlContext::Money;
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
    // Printed before the exit code is worked out, so a caller that gets 1 still has the total,
    // limit and excess to show. WARNING_APPLIES is information only and has no part in the exit
    // code.
    ctx.PrintObject(o);
    // A script asks whether the amount may be taken: over the limit is a "no".
    return applies && !result->ok ? 1 : 0;
}

// limits list: every statutory limit, as Lists > Campaign Limits shows them.
int LimitsList(CtlContext& ctx) {
    ctx.NoMoreArguments(0);
    const auto money = &CtlContext::Money;
    QList<QJsonObject> rows;
    // One stored limit becomes one row, in the order ReadCampaignLimits returns them.
    // CONTRIBUTIONTYPE is the number that the set and confirm commands take as TYPE.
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
        // Asked of the record through a method and shown as a boolean, so rows made by "limits
        // copy" can be told from confirmed ones.
        o[QStringLiteral("CONFIRMED")] = l.Confirmed();
        rows << o;
    }
    // These names must match the keys filled in the loop above; nothing else ties a column to its
    // value, so a new field has to be added in both places.
    ctx.PrintRows({QStringLiteral("CYCLE"), QStringLiteral("CONTRIBUTIONTYPE"),
                   QStringLiteral("DESCRIPTION"), QStringLiteral("LOCALLIMIT"),
                   QStringLiteral("LEGLIMIT"), QStringLiteral("STATEWIDELIMIT"),
                   QStringLiteral("CCECLEGLIMIT"), QStringLiteral("CCECSTATEWIDELIMIT"),
                   QStringLiteral("STATUTES"), QStringLiteral("CONFIRMED")},
                  rows);
    return 0;
}

// Reads a dollar option. A required one goes through ctx.Required, an optional one that is absent
// gives a default Currency. The explicit std::optional is there because both arms of the
// conditional need the same type. The option's name travels with the text into ParseAmount.
Currency DollarOption(CtlContext& ctx, const QString& name, bool required) {
    const std::optional<QString> text =
        required ? std::optional<QString>(ctx.Required(name)) : ctx.Option(name);
    if (!text)
        return Currency();
    return CtlContext::ParseAmount(*text, name);
}

// limits set CYCLE TYPE --local X --statewide X --legislative X [...]: enters or changes one
// row, confirmed today, with the checks of the Campaign Limits window.
int LimitsSet(CtlContext& ctx) {
    // The record is built whole from the command line and no stored row is read first, so an
    // option left out reaches Set as a default amount or an empty text.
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
    // The confirmation date comes from the clock of dm, not straight from the system. No result is
    // looked at, so the "saved" message appears whenever Set returns without throwing.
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
    // Copy reports how many rows it made; a count of 0 is printed like any other and still exits
    // with 0.
    const int copied = CampaignLimits::Copy(ctx.dm.Db(), from, to);
    // One arg() call fills both places of %3. With 4 rows from 2024 to 2026 the text reads "4
    // limits of cycle 2024 copied to cycle 2026" and ends in "limits confirm 2026 TYPE".
    ctx.out << QStringLiteral("%1 limits of cycle %2 copied to cycle %3; confirm each against the "
                              "statute (limits confirm %3 TYPE).")
                   .arg(copied)
                   .arg(from)
                   .arg(to)
            << "\n";
    return 0;
}

// Passes only the key and today's date, no amounts, so figures are changed with "limits set" and
// merely vouched for here. After a copy this has to be run once for each contribution type.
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
    // The returned id is not used; the call is made for its own effect, ahead of the Limits
    // object, which is given only dm.
    ctx.Committee();
    ctx.NoMoreArguments(0);
    Limits limits(ctx.dm);
    // The user's setting about the violations check is handed on rather than tested here, so the
    // scan itself decides what to skip.
    LimitCheckup checkup(limits, ctx.dm.Opt().DisableLimitViolationsCheck(), false);
    QJsonArray lines;
    QJsonArray violations;
    LimitScanReport report;
    // Text lines go out while the scan runs. In JSON mode they are collected instead, because a
    // loose line on the output would spoil the single object printed at the end. The color is
    // dropped in both modes.
    report.line = [&](const QString& text, ScanColor) {
        if (ctx.json)
            lines.append(text);
        else
            ctx.out << text << "\n";
    };
    // Filled in both modes but printed only as JSON; in text mode a violation shows only through
    // the report's lines. The lambdas hold references to the local arrays, which therefore have to
    // live until Run returns.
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
    // Both outcomes are read after Run has returned. In text mode some lines may already be out by
    // then; in JSON mode nothing has been printed, so a failed scan yields no object.
    if (!checkup.Error().isEmpty())
        throw CivError(checkup.Error());
    if (!checkup.Stopped().isEmpty())
        throw CivError(checkup.Stopped());
    if (ctx.json) {
        QJsonObject o;
        o[QStringLiteral("SCANNED")] = checkup.Scanned();
        // Inverted from LimitsMissing, so that an empty VIOLATIONS list can be told from a scan
        // that had limits missing.
        o[QStringLiteral("LIMITS_RECORDED")] = !checkup.LimitsMissing();
        o[QStringLiteral("VIOLATIONS")] = violations;
        o[QStringLiteral("LINES")] = lines;
        ctx.PrintObject(o);
    }
    return 0;
}

using enum CtlAccess;
using enum CtlApp;
// A row holds the verb, its usage, its help text, the access it needs, the application and the
// handler. Handlers that change stored limits must be marked Writes. The usage text is not derived
// from the parsing code, so a new option has to be entered here as well as in its handler.
const CtlNounTable limitsTable(
    QStringLiteral("limits"), QStringLiteral("contribution limits, kept as data"),
    {
        {QStringLiteral("list"), QString(), QStringLiteral("every statutory limit"), Reads, Core,
         LimitsList},
        {QStringLiteral("check"), QStringLiteral("NAMEID [--amount X]"),
         QStringLiteral("a name's total against its limit (exit 1 when over it)"), Reads, Core,
         LimitsCheck},
        {QStringLiteral("scan"), QString(),
         QStringLiteral("the trigger and limit check over the committee"), Reads, Core, LimitsScan},
        {QStringLiteral("set"),
         QStringLiteral("CYCLE TYPE --local X --statewide X --legislative X [--ccec-statewide X] "
                        "[--ccec-legislative X] [--statutes T] [--description T]"),
         QStringLiteral("enter or change one limit, confirmed today"), Writes, Core, LimitsSet},
        {QStringLiteral("copy"), QStringLiteral("FROM TO"),
         QStringLiteral("an earlier cycle's limits as a starting point, not confirmed"), Writes,
         Core, LimitsCopy},
        {QStringLiteral("confirm"), QStringLiteral("CYCLE TYPE"),
         QStringLiteral("confirm a limit against the statute"), Writes, Core, LimitsConfirm},
    });

} // namespace
