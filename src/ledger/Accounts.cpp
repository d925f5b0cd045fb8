/*
 * Reads the chart of accounts and turns one committee's TRANSACT rows into account balances.
 * AccountChart keeps the account numbers in memory so that a debit/credit pair can be refused
 * before a row is written, and reads them again when the connection changes or a number is not
 * found. For balances, the credit side and the debit side are summed separately, and
 * AccountBalance subtracts one from the other in the direction the account's type calls for.
 * AccountBalances does this for the whole chart from grouped sums, AccountBalanceOf for a single
 * account.
 */
#include "ledger/Accounts.h"

#include "datastore/Database.h"
#include "datastore/MoneySum.h"

#include <QSqlQuery>

std::optional<QString> AccountChart::PairProblem(Database& db, int debit, int credit) {
    if (debit == credit)
        return QStringLiteral("The debit and the credit account are both %1; a transaction moves "
                              "its amount from one account to another.")
            .arg(debit);
    // The debit account is tested first, so when both are missing the message names the debit one.
    for (int account : {debit, credit})
        if (!Holds(db, account))
            return QStringLiteral("Account %1 is not in the chart of accounts.").arg(account);
    return std::nullopt;
}

bool AccountChart::Holds(Database& db, int account) {
    // A miss is not final until the table has been read again: with 100 and 700 in memory, asking
    // for 710 calls Read once and the answer comes from the fresh set. A hit with the same
    // connection and open count costs no query.
    if (m_db != &db || m_openCount != db.OpenCount() || !m_ids.contains(account))
        Read(db);
    return m_ids.contains(account);
}

// Replaces the whole set and stamps it with the connection and its open count, which Holds
// compares to notice that the numbers were read under a different one.
void AccountChart::Read(Database& db) {
    m_ids.clear();
    QSqlQuery& q = db.ExecCached(QStringLiteral("SELECT ACCOUNTID FROM ACCOUNTS"));
    while (q.next())
        m_ids.insert(q.value(0).toInt());
    q.finish();
    m_db = &db;
    m_openCount = db.OpenCount();
}

bool RaisesOnCredit(int accountTypeId) {
    return accountTypeId == AcctType::Bank || accountTypeId == AcctType::Expense;
}

// For example, credits of 500 and debits of 200 give 300 for a Bank account and -300 for an Income
// one.
Currency AccountBalance(int accountTypeId, Currency credits, Currency debits) {
    return RaisesOnCredit(accountTypeId) ? credits - debits : debits - credits;
}

RegisterCaptionPair RegisterCaptions(int accountId) {
    switch (accountId) {
    case Acct::Bank:
        return {QStringLiteral("Deposit"), QStringLiteral("Payment")};
    case Acct::CampaignLoans:
    case Acct::NonCampaignLoans:
        return {QStringLiteral("Loan Amt"), QStringLiteral("Payment")};
    case Acct::BillsPayable:
        return {QStringLiteral("Billed"), QStringLiteral("Paid")};
    case Acct::SmallContributions:
    case Acct::Individual:
    case Acct::Pac:
        return {QStringLiteral("Contribution"), QStringLiteral("Refund")};
    default:
        return {QStringLiteral("Increase"), QStringLiteral("Decrease")};
    }
}

namespace {
// The LEFT JOIN keeps an account whose type row is missing; its last two columns are then NULL.
// ReadAccount picks the columns by position, so the order here and there must match.
const QString kAccountSelect =
    QStringLiteral("SELECT A.ACCOUNTID, A.ACCOUNTNAME, A.ACCOUNTTYPEID, T.ACCOUNTTYPE, "
                   "T.BALANCESHEET FROM ACCOUNTS A LEFT JOIN ACCTTYPE T "
                   "ON A.ACCOUNTTYPEID = T.ACCOUNTTYPEID");

AccountInfo ReadAccount(const QSqlQuery& q) {
    AccountInfo a;
    a.id = q.value(0).toInt();
    a.name = q.value(1).toString();
    a.typeId = q.value(2).toInt();
    a.typeName = q.value(3).toString();
    // A NULL flag reads as an empty string and so as false, while "y " counts as true.
    a.balanceSheet =
        q.value(4).toString().trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
    return a;
}

void ReadGroupedSums(Database& db, const QString& sql, const QString& filerId,
                     QHash<int, Currency>& out) {
    QSqlQuery& q = db.ExecCached(sql, {filerId});
    // insert replaces a value instead of adding to it, which works because the queries passed in
    // group by the account column.
    while (q.next())
        out.insert(q.value(0).toInt(), MoneySum::Read(q.value(1)));
    q.finish();
}
} // namespace

std::optional<AccountInfo> FindAccount(Database& db, int accountId) {
    QSqlQuery& q =
        db.ExecCached(kAccountSelect + QStringLiteral(" WHERE A.ACCOUNTID = ?"), {accountId});
    std::optional<AccountInfo> result;
    if (q.next())
        result = ReadAccount(q);
    q.finish();
    return result;
}

std::vector<AccountInfo> ListAccounts(Database& db, AccountOrder order) {
    const QString sql =
        kAccountSelect + (order == AccountOrder::ById
                              ? QStringLiteral(" ORDER BY A.ACCOUNTID")
                              : QStringLiteral(" ORDER BY A.ACCOUNTNAME, A.ACCOUNTID"));
    std::vector<AccountInfo> out;
    QSqlQuery& q = db.ExecCached(sql);
    while (q.next())
        out.push_back(ReadAccount(q));
    q.finish();
    return out;
}

// Each row counts once per side: 50 moved 210 -> 100 goes into credits[100] and into debits[210].
AccountTotals ReadAccountTotals(Database& db, const QString& filerId) {
    AccountTotals t;
    ReadGroupedSums(db,
                    QStringLiteral("SELECT CREDITACCOUNTID, ") +
                        MoneySum::Of(QStringLiteral("AMOUNT")) +
                        QStringLiteral(" FROM TRANSACT WHERE FILERID = ? GROUP BY CREDITACCOUNTID"),
                    filerId, t.credits);
    ReadGroupedSums(db,
                    QStringLiteral("SELECT DEBITACCOUNTID, ") +
                        MoneySum::Of(QStringLiteral("AMOUNT")) +
                        QStringLiteral(" FROM TRANSACT WHERE FILERID = ? GROUP BY DEBITACCOUNTID"),
                    filerId, t.debits);
    return t;
}

Currency AccountBalanceOf(Database& db, const QString& filerId, int accountId) {
    // The account is looked up first because its type decides which sum is subtracted from which.
    const std::optional<AccountInfo> account = FindAccount(db, accountId);
    if (!account)
        return {};
    const QString sum = QStringLiteral("SELECT ") + MoneySum::Of(QStringLiteral("AMOUNT")) +
                        QStringLiteral(" FROM TRANSACT WHERE FILERID = ? AND ");
    const Currency credits = MoneySum::Read(
        db.Scalar(sum + QStringLiteral("CREDITACCOUNTID = ?"), {filerId, accountId}));
    const Currency debits =
        MoneySum::Read(db.Scalar(sum + QStringLiteral("DEBITACCOUNTID = ?"), {filerId, accountId}));
    return AccountBalance(account->typeId, credits, debits);
}

std::vector<AccountBalanceLine> AccountBalances(Database& db, const QString& filerId,
                                                AccountOrder order) {
    const AccountTotals totals = ReadAccountTotals(db, filerId);
    std::vector<AccountInfo> accounts = ListAccounts(db, order);
    std::vector<AccountBalanceLine> lines;
    lines.reserve(accounts.size());
    for (AccountInfo& a : accounts) {
        AccountBalanceLine line;
        // An account without rows on a side has no entry in that hash; value() then yields a
        // default Currency.
        if (a.balanceSheet)
            line.balance =
                AccountBalance(a.typeId, totals.credits.value(a.id), totals.debits.value(a.id));
        // Moved only now, after the type, the number and the flag have been read from it.
        line.account = std::move(a);
        lines.push_back(std::move(line));
    }
    return lines;
}
