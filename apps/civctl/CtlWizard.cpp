/*
 * Lets the menu's transaction wizards run from the command line. Each verb of the `wizard` noun is
 * a wizard name; RunWizard turns the name and its account options into a WizardCommand, then
 * either lists the outstanding items or posts one of them through OutstandingItemWizard. The
 * previous surplus has no items to pick from, so it goes through its own handler and wizard class.
 * Options are taken out of the argument list before positions are read, because the helpers count
 * on what remains.
 */
#include "Ctl.h"

#include "entry/OutstandingItemWizard.h"
#include "entry/PreviousSurplusWizard.h"
#include "ledger/LedgerContext.h"
#include "shell/OptData.h"

namespace {

// The menu command a wizard name stands for; loans and refunds also need their accounts.
const WizardCommand& FindCommand(CtlContext& ctx, const QString& name,
                                 const std::optional<QString>& loans,
                                 const std::optional<QString>& pair) {
    // With `--pair 210:100` debit becomes 210 and credit 100. Both stay 0 when no option is given,
    // so a loan or refund wizard then matches no row unless one has those zeros.
    int debit = 0, credit = 0;
    if (pair) {
        const QStringList parts = pair->split(QLatin1Char(':'));
        if (parts.size() != 2)
            throw UsageError{QStringLiteral("--pair takes DEBIT:CREDIT, e.g. 210:100")};
        debit = ctx.ParseInt(parts[0], QStringLiteral("--pair"));
        credit = ctx.ParseInt(parts[1], QStringLiteral("--pair"));
    }
    // Read after the pair, so a --loans value replaces the pair's debit.
    if (loans)
        debit = ctx.ParseInt(*loans, QStringLiteral("--loans"));
    // Tells an unknown name apart from a known name whose accounts match nothing; the two get
    // different messages.
    bool named = false;
    for (const WizardCommand& c : WizardCommands()) {
        // The previous surplus is skipped because SurplusWizard serves it without a WizardCommand.
        if (name != QLatin1String(c.ctlName) || c.kind == WizardKind::PreviousSurplus)
            continue;
        named = true;
        // Several rows may share a name and differ in accounts: `--loans 310` passes over a row
        // with debit 300 and goes on to the next.
        if (c.kind == WizardKind::LoanCredit && c.debit != debit)
            continue;
        if (c.kind == WizardKind::Refund && (c.debit != debit || c.credit != credit))
            continue;
        return c;
    }
    if (!named)
        throw UsageError{QStringLiteral("unknown wizard ") + name};
    // Reached only when a loan or refund row had the name, since a row of another kind is returned
    // at once. The name therefore decides which option is at fault.
    throw UsageError{name == QLatin1String("refund")
                         ? QStringLiteral("--pair names no refund command (210:100, 211:100, "
                                          "220:100 ... 225:100, 100:810, 100:811, 100:812)")
                         : QStringLiteral("--loans takes 300 or 310")};
}

// Builds one output row. The identifying key must agree with the first column List asks for, and
// the rest come from the same OutstandingColumns, because PrintRows finds cells by key.
QJsonObject ItemObject(const OutstandingItemWizard& w, const OutstandingItem& item) {
    QJsonObject o;
    if (w.Kind() == WizardKind::Refund)
        o[QStringLiteral("NAMEID")] = item.nameId;
    else
        o[QStringLiteral("TRANSID")] = item.transId;
    for (const OutstandingColumn& c : OutstandingColumns(w.Kind())) {
        using F = OutstandingColumn::Field;
        // Dates are handled before the money test so they carry the date mark and get the right
        // form in both JSON and text.
        if (c.field == F::Date) {
            o[c.key] = CtlContext::Date(item.date);
            continue;
        }
        if (!c.money) {
            o[c.key] = OutstandingCellText(item, c.field);
            continue;
        }
        // Balance is the fallback: a money column whose field is not named here shows the balance.
        const Currency value = c.field == F::Amount       ? item.amount
                               : c.field == F::Repayments ? item.repayments
                               : c.field == F::Interest   ? item.interest
                               : c.field == F::Payments   ? item.payments
                               : c.field == F::Credits    ? item.credits
                                                          : item.balance;
        o[c.key] = CtlContext::Money(value);
    }
    return o;
}

// Prints the headings, or an empty JSON array, and exits 0 even when the wizard has nothing to
// list.
int List(CtlContext& ctx, OutstandingItemWizard& w) {
    ctx.NoMoreArguments(0);
    QStringList columns{w.Kind() == WizardKind::Refund ? QStringLiteral("NAMEID")
                                                       : QStringLiteral("TRANSID")};
    for (const OutstandingColumn& c : OutstandingColumns(w.Kind()))
        columns << c.key;
    QList<QJsonObject> rows;
    // An empty list says so, as the window does instead of opening.
    if (w.Open())
        for (const OutstandingItem& item : w.Items())
            rows << ItemObject(w, item);
    ctx.PrintRows(columns, rows);
    return 0;
}

// Posts one item and prints the new transaction's id. The options are checked against the wizard's
// layout before it is opened, so a misused option ends in a usage error with nothing posted.
int Post(CtlContext& ctx, OutstandingItemWizard& w) {
    const OutstandingItemWizard::Layout layout = OutstandingItemWizard::LayoutOf(w.Command());
    const QDate date = CtlContext::ParseDate(ctx.Required(QStringLiteral("--date")));
    const auto amount = ctx.Option(QStringLiteral("--amount"));
    const auto memo = ctx.Option(QStringLiteral("--memo"));
    const auto ref = ctx.Option(QStringLiteral("--ref"));
    // Read after the options are gone. From `57 --date 01/02/2024` only `57` is left, wherever it
    // stood among them.
    const int id =
        ctx.ParseInt(ctx.Positional(0, w.Kind() == WizardKind::Refund ? QStringLiteral("NAMEID")
                                                                      : QStringLiteral("TRANSID")),
                     QStringLiteral("ITEM"));
    ctx.NoMoreArguments(1);
    if (amount && !layout.hasAmount)
        throw UsageError{QStringLiteral("this wizard posts the item's own amount: no --amount")};
    if (memo && !layout.hasMemo)
        throw UsageError{QStringLiteral("this wizard takes a check number: --ref, not --memo")};
    if (ref && !layout.hasCheckNo)
        throw UsageError{QStringLiteral("this wizard takes a memo: --memo, not --ref")};
    // Nothing to open means nothing to post: exit 1, with any explanation left to the wizard's own
    // message.
    if (!w.Open())
        return 1;
    // An item the list does not hold is refused by the post, with the window's message.
    w.SelectId(id);
    // The item is selected before the fields are filled, so that values from the command line
    // replace what the selection proposed.
    w.SetDate(date);
    // Without --amount the window's own proposal stands (a bill's balance), else nothing.
    if (amount)
        w.SetAmount(CtlContext::ParseAmount(*amount));
    if (memo)
        w.SetMemo(*memo);
    if (ref)
        w.SetCheckNo(*ref);
    if (!w.Process())
        return 1;
    if (ctx.json) {
        QJsonObject o;
        o[QStringLiteral("TRANSID")] = w.PostedTransId();
        ctx.PrintObject(o);
    } else {
        ctx.out << w.PostedTransId() << "\n";
    }
    return 0;
}

// Both values are parsed before the wizard exists, so bad input throws without touching it. Ok
// does the saving, and the id is read only after it succeeds.
int Surplus(CtlContext& ctx, LedgerContext& context) {
    const Currency amount = CtlContext::ParseAmount(ctx.Required(QStringLiteral("--amount")));
    const QDate date = CtlContext::ParseDate(ctx.Required(QStringLiteral("--date")));
    ctx.NoMoreArguments(0);
    PreviousSurplusWizard w(context);
    w.SetAmount(amount);
    w.SetDate(date);
    if (!w.Ok())
        return 1;
    if (ctx.json) {
        QJsonObject o;
        o[QStringLiteral("TRANSID")] = w.SavedTransId();
        ctx.PrintObject(o);
    } else {
        ctx.out << w.SavedTransId() << "\n";
    }
    return 0;
}

// wizard NAME list | post ITEM ...: the wizard a menu command opens.
int RunWizard(CtlContext& ctx, const QString& name) {
    // Taken out first so the sub-command ends up in front: `wizard --loans 300 repay-loan list`
    // arrives here as `--loans 300 list` and leaves as `list`.
    const auto loans = ctx.Option(QStringLiteral("--loans"));
    const auto pair = ctx.Option(QStringLiteral("--pair"));
    const WizardCommand& command = FindCommand(ctx, name, loans, pair);
    // Called for its check alone: it throws when no existing committee is open, before any wizard
    // is built.
    ctx.Committee();
    DmLedgerContext context(ctx.dm);
    const QString verb = ctx.Positional(0, QStringLiteral("list or post"));
    // Positional leaves the word in place. Removing it makes the item argument 0 for Post and lets
    // List insist on an empty rest.
    ctx.args.removeFirst();
    OutstandingItemWizard w(context, command, ctx.dm.Opt().CurrentCycle());
    if (verb == QLatin1String("list"))
        return List(ctx, w);
    if (verb == QLatin1String("post"))
        return Post(ctx, w);
    throw UsageError{QStringLiteral("unknown sub-command ") + verb};
}

int SurplusWizard(CtlContext& ctx) {
    ctx.Committee();
    DmLedgerContext context(ctx.dm);
    return Surplus(ctx, context);
}

// Must stay above wizardTable: objects in one source file are initialised in order, and the table
// copies this text into its rows.
const QString kItemVerbs = QStringLiteral(
    "list | post ITEM --date D [--amount X] [--memo T | --ref R]   (ITEM: the listed TRANSID; "
    "refunds: the NAMEID)");

// Makes the row for one wizard. The handler captures the name by value because it is called long
// after this function has returned. Access is Writes for the whole verb, so `list` is refused
// along with `post` when the database is not at the current revision.
CtlVerb Wizard(const char* name, const QString& arguments, const char* description) {
    const QString n = QString::fromLatin1(name);
    return {n,
            arguments,
            QString::fromLatin1(description),
            CtlAccess::Writes,
            CtlApp::Core,
            [n](CtlContext& ctx) { return RunWizard(ctx, n); }};
}

// The verbs are the wizards; each lists its items or posts one.
const CtlNounTable wizardTable(
    QStringLiteral("wizard"), QStringLiteral("the transaction wizards of the menu"),
    {
        Wizard("repay-committee-loan", kItemVerbs, "repay a loan the committee received"),
        Wizard("repay-loan", QStringLiteral("--loans 300|310 ") + kItemVerbs, "repay a loan"),
        Wizard("accrue-interest", QStringLiteral("--loans 300|310 ") + kItemVerbs,
               "accrue interest on a loan"),
        Wizard("pay-bill", kItemVerbs, "pay an unpaid bill"),
        Wizard("receive-credit", kItemVerbs, "receive a credit on a bill"),
        Wizard("pay-debt", kItemVerbs, "pay a transferred debt"),
        Wizard("refund", QStringLiteral("--pair D:C ") + kItemVerbs,
               "refund a contribution or receive a refund"),
        Wizard("expend-inkind", kItemVerbs, "expend an in-kind contribution"),
        {QStringLiteral("surplus"), QStringLiteral("--amount X --date D"),
         QStringLiteral("enter the previous surplus"), CtlAccess::Writes, CtlApp::Core,
         SurplusWizard},
    });

} // namespace
