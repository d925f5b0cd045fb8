/*
 * Works on the current committee's ledger: adds, lists, shows and deletes transactions, pays bills
 * and debts, and prints account balances. New entries go to LedgerStore, whose AddResult comes
 * back through ReportAdd as either the new id or a refusal. Rows read from the store become JSON
 * objects keyed by column name, which ctx then prints. Bills and debts are transactions too,
 * recognised by their pair of accounts, so one function handles both.
 */
#include "Ctl.h"

#include "ledger/Accounts.h"
#include "ledger/LedgerStore.h"
#include "shell/Errors.h"

namespace {

// A field as civctl writes it: NULL as null, money and days by the output's conventions.
QJsonValue FieldJson(const QString& v) {
    // Empty text is written as null too, so a reader of the output cannot tell an empty column
    // from a NULL one.
    return v.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(v);
}
// A plain int has no null form, so 0 is written as 0. RowObject picks among these overloads by the
// member's C++ type; a column of a new type should get its own overload here.
QJsonValue FieldJson(int v) {
    return v;
}
QJsonValue FieldJson(const std::optional<int>& v) {
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}
QJsonValue FieldJson(Currency v) {
    return CtlContext::Money(v);
}
QJsonValue FieldJson(const QDate& v) {
    return CtlContext::Date(v);
}
QJsonValue FieldJson(const QDateTime& v) {
    // An invalid time becomes null; a valid one is ISO text such as 2024-03-05T14:30:00.
    return v.isValid() ? QJsonValue(v.toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
}

// One TRANSACT row as a JSON object keyed by column name.
QJsonObject RowObject(const TransactionRow& row) {
    QJsonObject o;
    // The generic lambda keeps each member's own type, which is what selects the right FieldJson
    // at compile time.
    VisitFields(row, [&](TransField f, const auto& member) {
        o[LedgerSql::Column(f)] = FieldJson(member);
    });
    return o;
}

// The store's refusals by name, with what a script's reader needs to know. A failed add has
// shown its own error already.
const struct {
    // ReportAdd uses the AddResult value as the index into this table, so the entries must stand
    // in the order of the enum. A new result needs its entry at the matching place, or refusals
    // get the wrong text.
    const char* kind;
    const char* message;
} kRefusals[] = {
    {"Added", ""},
    {"DateNotInPeriod", "DateNotInPeriod: the date is not in the current period."},
    {"ZeroAmount", "ZeroAmount: the amount is zero."},
    {"Failed", "Failed: the transaction was not saved."},
    {"InvalidAccounts", "InvalidAccounts: the accounts are equal or not in the chart."},
};

// Common ending of the commands that add a row. Success prints nothing but the new id, so a script
// can take the output as it is. Otherwise the result of Refuse becomes the exit code and transId
// is not used.
int ReportAdd(CtlContext& ctx, AddResult result, int transId) {
    if (result != AddResult::Added)
        return Refuse(ctx, QString::fromLatin1(kRefusals[int(result)].kind),
                      QString::fromLatin1(kRefusals[int(result)].message));
    if (ctx.json) {
        QJsonObject o;
        o[QStringLiteral("TRANSID")] = transId;
        ctx.PrintObject(o);
    } else {
        ctx.out << transId << "\n";
    }
    return 0;
}

// Fills a row from the options and leaves the posting rules to the store; what it refuses comes
// back as an AddResult.
int TxnAdd(CtlContext& ctx) {
    ctx.Committee();
    LedgerStore store(ctx.dm);
    TransactionRow row;
    row.debitAccountId =
        ctx.ParseInt(ctx.Required(QStringLiteral("--debit")), QStringLiteral("--debit"));
    row.creditAccountId =
        ctx.ParseInt(ctx.Required(QStringLiteral("--credit")), QStringLiteral("--credit"));
    row.transDate = CtlContext::ParseDate(ctx.Required(QStringLiteral("--date")));
    row.amount = CtlContext::ParseAmount(ctx.Required(QStringLiteral("--amount")));
    // A missing option is parsed as the text "0", so leaving out --name-id and giving 0 produce
    // the same row. --master works the same way.
    row.nameId = ctx.ParseInt(ctx.Option(QStringLiteral("--name-id")).value_or(QStringLiteral("0")),
                              QStringLiteral("--name-id"));
    row.masterTransId =
        ctx.ParseInt(ctx.Option(QStringLiteral("--master")).value_or(QStringLiteral("0")),
                     QStringLiteral("--master"));
    row.transMemo = ctx.Option(QStringLiteral("--memo")).value_or(QString());
    row.refNo = ctx.Option(QStringLiteral("--ref")).value_or(QString());
    // Stands before AddTransaction so that a mistyped option ends the command while nothing has
    // been written.
    ctx.NoMoreArguments(0);
    int transId = 0;
    AddResult r = store.AddTransaction(row, &transId);
    return ReportAdd(ctx, r, transId);
}

// Also closes the argument list, so a command with options of its own has to take them before
// calling this.
int TransIdArgument(CtlContext& ctx) {
    const int transId =
        ctx.ParseInt(ctx.Positional(0, QStringLiteral("TRANSID")), QStringLiteral("TRANSID"));
    ctx.NoMoreArguments(1);
    return transId;
}

int TxnList(CtlContext& ctx) {
    ctx.Committee();
    // Left empty to mean all accounts, which keeps "no filter" apart from an account number of 0.
    std::optional<int> account;
    if (const auto a = ctx.Option(QStringLiteral("--account")))
        account = ctx.ParseInt(*a, QStringLiteral("--account"));
    ctx.NoMoreArguments(0);
    QList<QJsonObject> rows;
    for (const TransactionRow& row : LedgerStore(ctx.dm).Rows(account))
        rows << RowObject(row);
    // These names must match the keys RowObject writes. The objects hold every column; this list
    // picks ten and sets their order.
    ctx.PrintRows({QStringLiteral("TRANSID"), QStringLiteral("TRANSDATE"), QStringLiteral("AMOUNT"),
                   QStringLiteral("DEBITACCOUNTID"), QStringLiteral("CREDITACCOUNTID"),
                   QStringLiteral("NAMEID"), QStringLiteral("MASTERTRANSID"),
                   QStringLiteral("PAID"), QStringLiteral("REFNO"), QStringLiteral("TRANSMEMO")},
                  rows);
    return 0;
}

int TxnShow(CtlContext& ctx) {
    ctx.Committee();
    const int transId = TransIdArgument(ctx);
    const std::optional<TransactBuffer> row = LedgerStore(ctx.dm).Load(transId);
    // Load gives an empty optional for an unknown id, which has to be caught before the row is
    // used below.
    if (!row)
        throw CivError(QStringLiteral("No such transaction: %1").arg(transId));
    ctx.PrintObject(RowObject(row->Row()));
    return 0;
}

// Checks that the transaction exists before asking, so nobody confirms the deletion of something
// that is not there. A refusal at the prompt and a failed deletion both give exit code 1.
int TxnDelete(CtlContext& ctx) {
    ctx.Committee();
    const int transId = TransIdArgument(ctx);
    LedgerStore store(ctx.dm);
    if (!store.ReadLink(transId))
        throw CivError(QStringLiteral("No such transaction: %1").arg(transId));
    if (!ctx.dm.prompter().Confirm(
            QStringLiteral("Are you sure you want to delete this Transaction ?"))) {
        ctx.err << "Cancelled.\n";
        return 1;
    }
    return store.DeleteEntry(transId) ? 0 : 1;
}

// bill/debt: pay ID --date --amount [--ref R] [--name-id N] [--memo T] | outstanding ID
int ItemCommand(CtlContext& ctx, bool bill, const QString& verb) {
    ctx.Committee();
    LedgerStore store(ctx.dm);
    const int id =
        ctx.ParseInt(ctx.Positional(0, bill ? QStringLiteral("BILLID") : QStringLiteral("DEBTID")),
                     QStringLiteral("id"));
    const auto link = store.ReadLink(id);
    // The link test comes first, so an unknown id never reaches the account check. An id that
    // exists but is of the other sort, such as a debt given to the bill command, gets the same "No
    // such" error as a missing one.
    const bool isItem = link && (bill ? Acct::IsBill(link->debit, link->credit)
                                      : Acct::IsTransferredDebt(link->debit, link->credit));
    if (!isItem)
        throw CivError(
            (bill ? QStringLiteral("No such bill: %1") : QStringLiteral("No such debt: %1"))
                .arg(id));
    if (verb == QLatin1String("outstanding")) {
        ctx.NoMoreArguments(1);
        // Computed by the store on each call, not read from a field of the item.
        const Currency c = bill ? store.BillOutstanding(id) : store.DebtOutstanding(id);
        if (ctx.json) {
            QJsonObject o;
            o[QStringLiteral("TRANSID")] = id;
            o[QStringLiteral("OUTSTANDING")] = CtlContext::Money(c);
            ctx.PrintObject(o);
        } else {
            ctx.out << c.Display() << "\n";
        }
        return 0;
    }
    if (verb == QLatin1String("pay")) {
        const QDate date = CtlContext::ParseDate(ctx.Required(QStringLiteral("--date")));
        const Currency amount = CtlContext::ParseAmount(ctx.Required(QStringLiteral("--amount")));
        const QString ref = ctx.Option(QStringLiteral("--ref")).value_or(QString());
        const QString memo = ctx.Option(QStringLiteral("--memo")).value_or(QString());
        const auto nameOption = ctx.Option(QStringLiteral("--name-id"));
        // Closes the arguments before the balance is read or a payment added, so a stray option
        // cannot leave a payment behind.
        ctx.NoMoreArguments(1);
        // The item's own name unless another is given.
        const int nameId = nameOption ? ctx.ParseInt(*nameOption, QStringLiteral("--name-id"))
                                      : store.Load(id)->NameId();
        // Paying the exact rest is allowed, only more is refused: with 100.00 outstanding, 100.00
        // goes through and 100.01 throws before anything is added.
        const Currency outstanding = bill ? store.BillOutstanding(id) : store.DebtOutstanding(id);
        if (amount > outstanding)
            throw CivError(QStringLiteral("The payment of %1 is more than the outstanding %2.")
                               .arg(amount.Message(), outstanding.Message()));
        int transId = 0;
        AddResult r = bill ? store.AddBillPayment(id, nameId, date, amount, memo, ref, &transId)
                           : store.AddDebtPayment(id, nameId, date, amount, memo, ref, &transId);
        return ReportAdd(ctx, r, transId);
    }
    // Not reached through the tables below, since ItemVerbs passes only "pay" and "outstanding".
    // It catches a verb added there without a branch here.
    throw UsageError{QStringLiteral("unknown sub-command ") + verb};
}

// Reads the committee's totals once and looks each account up in them, instead of querying per
// account. The chart itself is listed without a committee id; only the balances depend on the
// committee.
int AccountsCommand(CtlContext& ctx) {
    ctx.NoMoreArguments(0);
    const QString filerId = ctx.Committee();
    QList<QJsonObject> rows;
    const AccountTotals totals = ReadAccountTotals(ctx.dm.Db(), filerId);
    for (const AccountInfo& a : ListAccounts(ctx.dm.Db())) {
        QJsonObject o;
        o[QStringLiteral("ACCOUNTID")] = a.id;
        o[QStringLiteral("ACCOUNTNAME")] = a.name;
        o[QStringLiteral("ACCOUNTTYPEID")] = a.typeId;
        o[QStringLiteral("ACCOUNTTYPE")] = a.typeName;
        // An account without entries is missing from the totals, and value() then supplies a
        // default Currency. Credits come before debits in this call; both have the same type, so
        // the compiler would not notice a swap.
        const Currency balance =
            AccountBalance(a.typeId, totals.credits.value(a.id), totals.debits.value(a.id));
        o[QStringLiteral("BALANCE")] = CtlContext::Money(balance);
        rows << o;
    }
    // ACCOUNTTYPEID is in each object but not in this list of columns.
    ctx.PrintRows({QStringLiteral("ACCOUNTID"), QStringLiteral("ACCOUNTNAME"),
                   QStringLiteral("ACCOUNTTYPE"), QStringLiteral("BALANCE")},
                  rows);
    return 0;
}
using enum CtlAccess;
using enum CtlApp;
// The usage texts are written by hand, apart from the Option and Required calls in the handlers,
// so a new option has to be added in both places.
const CtlNounTable txnTable(
    QStringLiteral("txn"), QStringLiteral("the current committee's transactions, row by row"),
    {
        {QStringLiteral("add"),
         QStringLiteral("--debit D --credit C --date DATE --amount X [--name-id N] [--master M] "
                        "[--memo T] [--ref R]"),
         QStringLiteral("add a row debit -> credit under the ledger's posting rules"), Writes, Core,
         TxnAdd},
        {QStringLiteral("list"), QStringLiteral("[--account A]"),
         QStringLiteral("the rows, of one account or all, by date"), Reads, Core, TxnList},
        {QStringLiteral("show"), QStringLiteral("TRANSID"), QStringLiteral("every column of a row"),
         Reads, Core, TxnShow},
        {QStringLiteral("delete"), QStringLiteral("TRANSID [--yes]"),
         QStringLiteral("delete a transaction with the rows that hang on it"), Writes, Core,
         TxnDelete},
    });

// Builds the same two verbs for bills and debts, differing only in wording and in the flag. The
// lambdas copy bill because the parameter is gone by the time a verb runs.
std::vector<CtlVerb> ItemVerbs(bool bill) {
    const QString id = bill ? QStringLiteral("BILLID") : QStringLiteral("DEBTID");
    return {
        {QStringLiteral("pay"),
         id + QStringLiteral(" --date DATE --amount X [--ref R] [--name-id N] [--memo T]"),
         bill ? QStringLiteral("pay an unpaid bill, in part or whole")
              : QStringLiteral("pay a transferred debt, in part or whole"),
         Writes, Core,
         [bill](CtlContext& ctx) { return ItemCommand(ctx, bill, QStringLiteral("pay")); }},
        {QStringLiteral("outstanding"), id,
         bill ? QStringLiteral("what is left to pay of a bill")
              : QStringLiteral("what is left to pay of a debt"),
         Reads, Core,
         [bill](CtlContext& ctx) { return ItemCommand(ctx, bill, QStringLiteral("outstanding")); }},
    };
}
const CtlNounTable billTable(QStringLiteral("bill"), QStringLiteral("unpaid bills"),
                             ItemVerbs(true));
const CtlNounTable debtTable(QStringLiteral("debt"), QStringLiteral("transferred debts"),
                             ItemVerbs(false));
const CtlNounTable
    accountsTable(QStringLiteral("accounts"), QStringLiteral("the chart of accounts"),
                  {{QString(), QString(), QStringLiteral("every account with its balance"), Reads,
                    Core, AccountsCommand}});
} // namespace
