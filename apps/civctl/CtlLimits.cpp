#include "Ctl.h"

#include "committees/NameTypes.h"
#include "limits/Limits.h"
#include "shell/Errors.h"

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

int LimitsCommand(CtlContext& ctx) {
    const QString verb = ctx.Positional(0, QStringLiteral("a sub-command (check)"));
    ctx.args.removeFirst();
    if (verb == QLatin1String("check"))
        return LimitsCheck(ctx);
    throw UsageError{QStringLiteral("unknown sub-command ") + verb};
}

} // namespace

static CtlCommandRegistrar limitsCommand(
    QStringLiteral("limits"),
    QStringLiteral("limits check NAMEID [--amount X]   the name's total against its limit"),
    LimitsCommand, {QStringLiteral("check")});
