#include "Ctl.h"

#include "ledger/Accounts.h"
#include "ledger/LedgerStore.h"
#include "shell/Errors.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {
Currency ParseAmount(const QString& text) {
    bool ok = false;
    Currency c = Currency::Parse(text, &ok);
    if (!ok)
        throw UsageError{QStringLiteral("not an amount: ") + text};
    return c;
}

QString DateText(const QDateTime& d) {
    return d.isValid() ? d.date().toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

// One TRANSACT row as a JSON object keyed by column name.
QJsonObject RowObject(Database& db, const QSqlQuery& q) {
    QJsonObject o;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) {
        const QString col = r.fieldName(i).toUpper();
        const QVariant v = q.value(i);
        if (v.isNull())
            o[col] = QJsonValue::Null;
        else if (col == QLatin1String("TRANSDATE") || col == QLatin1String("EVENTDATE") ||
                 col == QLatin1String("STARTDATE") || col == QLatin1String("ENDDATE"))
            o[col] = DateText(db.ReadDateTime(v));
        else if (col == QLatin1String("TRANSTS") || col == QLatin1String("MODIFIED_DATE"))
            o[col] = db.ReadDateTime(v).toString(Qt::ISODate);
        else if (col == QLatin1String("AMOUNT"))
            o[col] = CtlContext::Money(Currency::FromVariant(v));
        else if (v.typeId() == QMetaType::QString)
            o[col] = v.toString();
        else
            o[col] = QJsonValue::fromVariant(v);
    }
    return o;
}

const QString kRefusals[] = {QStringLiteral("Added"), QStringLiteral("DateNotInPeriod"),
                             QStringLiteral("ZeroAmount"), QStringLiteral("Failed"),
                             QStringLiteral("InvalidAccounts")};

int ReportAdd(CtlContext& ctx, AddResult result, int transId) {
    if (result != AddResult::Added) {
        ctx.err << kRefusals[int(result)] << "\n";
        return 1;
    }
    if (ctx.json) {
        QJsonObject o;
        o[QStringLiteral("TRANSID")] = transId;
        ctx.PrintObject(o);
    } else {
        ctx.out << transId << "\n";
    }
    return 0;
}

int TxnAdd(CtlContext& ctx, LedgerStore& store) {
    const int debit =
        ctx.ParseInt(ctx.Required(QStringLiteral("--debit")), QStringLiteral("--debit"));
    const int credit =
        ctx.ParseInt(ctx.Required(QStringLiteral("--credit")), QStringLiteral("--credit"));
    const QDate date = CtlContext::ParseDate(ctx.Required(QStringLiteral("--date")));
    const Currency amount = ParseAmount(ctx.Required(QStringLiteral("--amount")));
    const int nameId =
        ctx.ParseInt(ctx.Option(QStringLiteral("--name-id")).value_or(QStringLiteral("0")),
                     QStringLiteral("--name-id"));
    const int master =
        ctx.ParseInt(ctx.Option(QStringLiteral("--master")).value_or(QStringLiteral("0")),
                     QStringLiteral("--master"));
    const QString memo = ctx.Option(QStringLiteral("--memo")).value_or(QString());
    const QString ref = ctx.Option(QStringLiteral("--ref")).value_or(QString());
    int transId = 0;
    AddResult r =
        store.AddTransaction(nameId, debit, credit, date, amount, master, memo, ref, &transId);
    return ReportAdd(ctx, r, transId);
}

int TxnList(CtlContext& ctx, const QString& filerId) {
    Database& db = ctx.dm.Db();
    const auto account = ctx.Option(QStringLiteral("--account"));
    QSqlQuery q;
    const QString select = QStringLiteral("SELECT TRANSID, TRANSDATE, AMOUNT, DEBITACCOUNTID, "
                                          "CREDITACCOUNTID, NAMEID, MASTERTRANSID, "
                                          "PAID, REFNO, TRANSMEMO FROM TRANSACT WHERE FILERID = ?");
    if (account) {
        const int a = ctx.ParseInt(*account, QStringLiteral("--account"));
        q = db.Exec(select + QStringLiteral(" AND (DEBITACCOUNTID = ? OR CREDITACCOUNTID = ?) "
                                            "ORDER BY TRANSDATE, TRANSID"),
                    {filerId, a, a});
    } else {
        q = db.Exec(select + QStringLiteral(" ORDER BY TRANSDATE, TRANSID"), {filerId});
    }
    QList<QJsonObject> rows;
    while (q.next())
        rows << RowObject(db, q);
    ctx.PrintRows({QStringLiteral("TRANSID"), QStringLiteral("TRANSDATE"), QStringLiteral("AMOUNT"),
                   QStringLiteral("DEBITACCOUNTID"), QStringLiteral("CREDITACCOUNTID"),
                   QStringLiteral("NAMEID"), QStringLiteral("MASTERTRANSID"),
                   QStringLiteral("PAID"), QStringLiteral("REFNO"), QStringLiteral("TRANSMEMO")},
                  rows);
    return 0;
}

int TxnShow(CtlContext& ctx, const QString& filerId, int transId) {
    Database& db = ctx.dm.Db();
    QSqlQuery q =
        db.Exec(QStringLiteral("SELECT * FROM TRANSACT WHERE FILERID = ? AND TRANSID = ?"),
                {filerId, transId});
    if (!q.next())
        throw CivError(QStringLiteral("No such transaction: %1").arg(transId));
    ctx.PrintObject(RowObject(db, q));
    return 0;
}

int TxnDelete(CtlContext& ctx, LedgerStore& store, int transId) {
    if (!store.ReadLink(transId))
        throw CivError(QStringLiteral("No such transaction: %1").arg(transId));
    if (!ctx.dm.prompter().Confirm(
            QStringLiteral("Are you sure you want to delete this Transaction ?"))) {
        ctx.err << "Cancelled.\n";
        return 1;
    }
    return store.DeleteEntry(transId) ? 0 : 1;
}

int TxnCommand(CtlContext& ctx) {
    const QString verb =
        ctx.Positional(0, QStringLiteral("a sub-command (add, list, show, delete)"));
    ctx.args.removeFirst();
    const QString filerId = ctx.Committee();
    LedgerStore store(ctx.dm);
    if (verb == QLatin1String("add"))
        return TxnAdd(ctx, store);
    if (verb == QLatin1String("list"))
        return TxnList(ctx, filerId);
    if (verb == QLatin1String("show"))
        return TxnShow(
            ctx, filerId,
            ctx.ParseInt(ctx.Positional(0, QStringLiteral("TRANSID")), QStringLiteral("TRANSID")));
    if (verb == QLatin1String("delete"))
        return TxnDelete(
            ctx, store,
            ctx.ParseInt(ctx.Positional(0, QStringLiteral("TRANSID")), QStringLiteral("TRANSID")));
    throw UsageError{QStringLiteral("unknown sub-command ") + verb};
}

// bill/debt: pay ID --date --amount [--ref R] [--name-id N] [--memo T] | outstanding ID
int ItemCommand(CtlContext& ctx, bool bill) {
    const QString verb = ctx.Positional(0, QStringLiteral("a sub-command (pay, outstanding)"));
    ctx.args.removeFirst();
    const QString filerId = ctx.Committee();
    LedgerStore store(ctx.dm);
    const int id =
        ctx.ParseInt(ctx.Positional(0, bill ? QStringLiteral("BILLID") : QStringLiteral("DEBTID")),
                     QStringLiteral("id"));
    const auto link = store.ReadLink(id);
    const bool isItem = link && (bill ? Acct::IsBill(link->debit, link->credit)
                                      : Acct::IsTransferredDebt(link->debit, link->credit));
    if (!isItem)
        throw CivError(
            (bill ? QStringLiteral("No such bill: %1") : QStringLiteral("No such debt: %1"))
                .arg(id));
    if (verb == QLatin1String("outstanding")) {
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
        const Currency amount = ParseAmount(ctx.Required(QStringLiteral("--amount")));
        const QString ref = ctx.Option(QStringLiteral("--ref")).value_or(QString());
        const QString memo = ctx.Option(QStringLiteral("--memo")).value_or(QString());
        int nameId = 0;
        if (auto n = ctx.Option(QStringLiteral("--name-id")))
            nameId = ctx.ParseInt(*n, QStringLiteral("--name-id"));
        else
            nameId =
                ctx.dm.Db()
                    .Scalar(QStringLiteral(
                                "SELECT NAMEID FROM TRANSACT WHERE FILERID = ? AND TRANSID = ?"),
                            {filerId, id})
                    .toInt();
        const Currency outstanding = bill ? store.BillOutstanding(id) : store.DebtOutstanding(id);
        if (amount > outstanding)
            throw CivError(QStringLiteral("The payment of %1 is more than the outstanding %2.")
                               .arg(amount.Message(), outstanding.Message()));
        int transId = 0;
        AddResult r = bill ? store.AddBillPayment(id, nameId, date, amount, memo, ref, &transId)
                           : store.AddDebtPayment(id, nameId, date, amount, memo, ref, &transId);
        return ReportAdd(ctx, r, transId);
    }
    throw UsageError{QStringLiteral("unknown sub-command ") + verb};
}

int AccountsCommand(CtlContext& ctx) {
    const QString filerId = ctx.Committee();
    QList<QJsonObject> rows;
    const AccountTotals totals = ReadAccountTotals(ctx.dm.Db(), filerId);
    for (const AccountInfo& a : ListAccounts(ctx.dm.Db())) {
        QJsonObject o;
        o[QStringLiteral("ACCOUNTID")] = a.id;
        o[QStringLiteral("ACCOUNTNAME")] = a.name;
        o[QStringLiteral("ACCOUNTTYPEID")] = a.typeId;
        o[QStringLiteral("ACCOUNTTYPE")] = a.typeName;
        const Currency balance =
            AccountBalance(a.typeId, totals.credits.value(a.id), totals.debits.value(a.id));
        o[QStringLiteral("BALANCE")] =
            ctx.json ? CtlContext::Money(balance) : QJsonValue(balance.Display());
        rows << o;
    }
    ctx.PrintRows({QStringLiteral("ACCOUNTID"), QStringLiteral("ACCOUNTNAME"),
                   QStringLiteral("ACCOUNTTYPE"), QStringLiteral("BALANCE")},
                  rows);
    return 0;
}
} // namespace

static CtlCommandRegistrar txnCommand(
    QStringLiteral("txn"),
    QStringLiteral(
        "txn add --debit D --credit C --date DATE --amount X [--name-id N] [--master M] "
        "[--memo T] [--ref R] | list [--account A] | show TRANSID | delete TRANSID [--yes]"),
    TxnCommand, {QStringLiteral("list"), QStringLiteral("show")});
static CtlCommandRegistrar billCommand(
    QStringLiteral("bill"),
    QStringLiteral("bill pay BILLID --date DATE --amount X [--ref R] | outstanding BILLID"),
    [](CtlContext& ctx) { return ItemCommand(ctx, true); }, {QStringLiteral("outstanding")});
static CtlCommandRegistrar debtCommand(
    QStringLiteral("debt"),
    QStringLiteral("debt pay DEBTID --date DATE --amount X [--ref R] | outstanding DEBTID"),
    [](CtlContext& ctx) { return ItemCommand(ctx, false); }, {QStringLiteral("outstanding")});
static CtlCommandRegistrar
    accountsCommand(QStringLiteral("accounts"),
                    QStringLiteral("accounts                  every account with its balance"),
                    AccountsCommand, {QStringLiteral("*")});
