/*
 * Prints one account's register, as JSON or as a text table. The handler takes its arguments,
 * loads the rows, applies the optional name filter and builds a list of JSON objects that both
 * outputs draw on. The JSON branch keeps neutral column names and returns early; the text branch
 * renames the two amount columns to the account's own captions. A static table object at the end
 * registers the command before main runs.
 */
#include "Ctl.h"

#include "ledger/AccountRegister.h"
#include "shell/Errors.h"

namespace {

// register ACCOUNT [--filter TEXT]: the account's register as the window shows it, with the
// running balance and the ending balance over every row whatever the filter.
int RegisterCommand(CtlContext& ctx) {
    const QString filerId = ctx.Committee();
    const std::optional<QString> filter = ctx.Option(QStringLiteral("--filter"));
    const int accountId =
        ctx.ParseInt(ctx.Positional(0, QStringLiteral("ACCOUNT")), QStringLiteral("ACCOUNT"));
    ctx.NoMoreArguments(1);
    // An unknown number is refused here, before a register is built for it.
    if (!FindAccount(ctx.dm.Db(), accountId))
        throw CivError(QStringLiteral("No such account: %1").arg(accountId));

    // The last argument is fixed to true, where the PDF printout passes the ledger's balance
    // setting, so that setting has no say here.
    AccountRegister reg(ctx.dm.Db(), filerId, accountId, true);
    reg.Refresh();
    if (filter)
        reg.SetFilter(filter->toUpper());

    const RegisterCaptionPair captions = reg.Captions();
    const auto money = &CtlContext::Money;
    QList<QJsonObject> rows;
    for (const RegisterRow& r : reg.Rows()) {
        QJsonObject o;
        o[QStringLiteral("TRANSID")] = r.transId;
        o[QStringLiteral("TRANSDATE")] = CtlContext::Date(r.date);
        o[QStringLiteral("NAME")] = r.name;
        o[QStringLiteral("REFNO")] = r.refNo;
        o[QStringLiteral("ACCOUNT")] = r.account;
        o[QStringLiteral("TRANSMEMO")] = r.memo;
        o[QStringLiteral("DEBITACCOUNTID")] = r.debitAccountId;
        o[QStringLiteral("CREDITACCOUNTID")] = r.creditAccountId;
        // An amount fills one of two columns and the other gets this filler: null for scripts,
        // empty text for people. A raising row of 50.00 has RAISING 50.00 and nothing in LOWERING.
        const QJsonValue none = ctx.json ? QJsonValue(QJsonValue::Null) : QJsonValue(QString());
        o[QStringLiteral("RAISING")] = r.raises ? money(r.amount) : none;
        o[QStringLiteral("LOWERING")] = r.raises ? none : money(r.amount);
        o[QStringLiteral("BALANCE")] = r.balance ? money(*r.balance) : none;
        rows << o;
    }
    if (ctx.json) {
        QJsonObject o;
        o[QStringLiteral("ACCOUNTID")] = accountId;
        o[QStringLiteral("ACCOUNTNAME")] = reg.Caption();
        o[QStringLiteral("RAISINGCAPTION")] = captions.raising;
        o[QStringLiteral("LOWERINGCAPTION")] = captions.lowering;
        o[QStringLiteral("FILTER")] =
            reg.Filtered() ? QJsonValue(reg.FilterLabel()) : QJsonValue(QJsonValue::Null);
        QJsonArray a;
        for (const QJsonObject& r : rows)
            a.append(r);
        o[QStringLiteral("ROWS")] = a;
        o[QStringLiteral("ENDINGBALANCE")] = CtlContext::Money(reg.EndingBalance());
        ctx.PrintObject(o);
        return 0;
    }
    ctx.out << reg.Caption() << "\n";
    if (reg.Filtered())
        ctx.out << reg.FilterLabel() << "\n";
    // The window's two amount columns under their captions.
    QList<QJsonObject> shown;
    // The loop variable is a copy, because take() removes the neutral key as it hands over the
    // value. The new keys must equal the captions passed to PrintRows, or the amount columns would
    // find no values.
    for (QJsonObject r : rows) {
        r[captions.raising] = r.take(QStringLiteral("RAISING"));
        r[captions.lowering] = r.take(QStringLiteral("LOWERING"));
        shown << r;
    }
    ctx.PrintRows({QStringLiteral("TRANSDATE"), QStringLiteral("TRANSID"), QStringLiteral("NAME"),
                   QStringLiteral("REFNO"), QStringLiteral("ACCOUNT"), QStringLiteral("TRANSMEMO"),
                   captions.raising, captions.lowering, QStringLiteral("BALANCE")},
                  shown);
    ctx.out << "Ending Balance: " << reg.EndingBalance().Display() << "\n";
    return 0;
}

// The verb's name is empty, so Usage leaves it out: civctl register ACCOUNT [--filter 'SMITH*'].
const CtlNounTable registerTable(QStringLiteral("register"),
                                 QStringLiteral("an account's register"),
                                 {{QString(), QStringLiteral("ACCOUNT [--filter 'SMITH*']"),
                                   QStringLiteral("the account's register and balances"),
                                   CtlAccess::Reads, CtlApp::Core, RegisterCommand}});

} // namespace
