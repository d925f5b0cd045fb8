/*
 * Carries out the ledger operations on the current committee's rows: adding, loading, listing,
 * saving and deleting entries, and paying bills and debts. The add, save and delete operations
 * write inside a Transaction, report a failure to the log and the user, and return a result
 * instead of letting the exception out. A payment points at its bill or debt through
 * MASTERTRANSID. What is still owed is worked out from those linked rows each time, while PAID is
 * a stored copy of the answer, so it has to be set again in the same transaction whenever a
 * settlement is added or removed.
 */
#include "ledger/LedgerStore.h"

#include "datastore/Database.h"
#include "ledger/Accounts.h"
#include "shell/Errors.h"
#include "shell/Prompter.h"

#include <QSqlQuery>
#include <QStringList>

namespace {
const QString kUser = QStringLiteral("USER");
} // namespace

LedgerStore::LedgerStore(LedgerContext& context) : m_ctx(context) {}

void LedgerStore::Failure(const QString& message, const std::exception& e, bool showReason,
                          const QString& logText) {
    // The log gets the text and the reason on one line, with `logText` in place of the message
    // when given. The user sees the reason on a second line, or not at all when `showReason` is
    // false; the log has it either way.
    const QString reason = ErrorMessage(e);
    m_ctx.Log((logText.isEmpty() ? message : logText) + QLatin1Char(' ') + reason);
    m_ctx.prompter().Error(showReason ? message + QLatin1Char('\n') + reason : message);
}

void LedgerStore::Refused(const InvalidAccountPair& refusal) {
    // The refusal's own text already says what is wrong with the pair, so it is shown without a
    // general error line before it.
    m_ctx.Log(refusal.message());
    m_ctx.prompter().Error(refusal.message());
}

LedgerStore::~LedgerStore() = default;

int LedgerStore::NextId(const QString& table, const QString& column) {
    const QString t = table.trimmed().toUpper();
    const QString c = column.trimmed().toUpper();
    QString sql;
    // The statement is chosen from two fixed texts; the caller's names are compared and quoted in
    // the error, but never become part of the SQL.
    if (t == QLatin1String("TRANSACT") && c == QLatin1String("TRANSID"))
        sql = QStringLiteral("SELECT MAX(TRANSID) FROM TRANSACT WHERE FILERID = ?");
    else if (t == QLatin1String("NAMELIST") && c == QLatin1String("NAMEID"))
        sql = QStringLiteral("SELECT MAX(NAMEID) FROM NAMELIST WHERE FILERID = ?");
    else
        throw CivError(QStringLiteral("No numbers are allocated for ") + table + QLatin1Char('.') +
                       column);
    Database& db = m_ctx.Db();
    const QString filerId = m_ctx.CurrentFilerId();
    // Inside a transaction the lock comes before MAX is read, so the number can be used for the
    // insert that follows. Outside one no lock is taken, and the number is not reserved.
    if (db.InTransaction())
        db.dialect().LockCommittee(db, filerId);
    return db.Scalar(sql, {filerId}).toInt() + 1;
}

AddResult LedgerStore::AddTransaction(const TransactionRow& row, int* newTransId) {
    // Cleared first, so that after each refusal or failure the caller finds 0.
    if (newTransId)
        *newTransId = 0;
    // The first check that fails decides the result: a zero amount with a bad date reports
    // ZeroAmount. A negative amount passes.
    if (row.amount.IsZero())
        return AddResult::ZeroAmount;
    if (!row.transDate.isValid() || !m_ctx.IsDateInCurrentPeriod(row.transDate))
        return AddResult::DateNotInPeriod;

    Database& db = m_ctx.Db();
    const QString filerId = m_ctx.CurrentFilerId();
    int id = 0;
    try {
        // Insert checks the pair again, but a refusal there would end in the general handler below
        // and come back as Failed. Checking here lets the caller get InvalidAccounts.
        LedgerSql::CheckPair(db, m_chart, row.debitAccountId, row.creditAccountId);
    } catch (const InvalidAccountPair& e) {
        Refused(e);
        return AddResult::InvalidAccounts;
    } catch (const std::exception& e) {
        Failure(QStringLiteral("Error adding transaction."), e);
        return AddResult::Failed;
    }
    try {
        Transaction tx(db);
        id = LedgerSql::InsertNextRow(db, m_chart, filerId, row, m_ctx.Now());
        tx.Commit();
    } catch (const std::exception& e) {
        Failure(QStringLiteral("Error adding transaction."), e);
        return AddResult::Failed;
    }
    // Handed out only after the commit, so the caller never holds the number of a row that was not
    // kept.
    if (newTransId)
        *newTransId = id;
    m_ctx.RefreshViews();
    return AddResult::Added;
}

std::optional<TransactBuffer> LedgerStore::Load(int transId) {
    Database& db = m_ctx.Db();
    // ExecCached returns a reference to a query that is used again, so finish() ends the result on
    // both paths, and the row is copied out before that.
    QSqlQuery& q =
        db.ExecCached(QStringLiteral("SELECT ") + LedgerSql::AllColumns() +
                          QStringLiteral(" FROM TRANSACT WHERE FILERID = ? AND TRANSID = ?"),
                      {m_ctx.CurrentFilerId(), transId});
    if (!q.next()) {
        q.finish();
        return std::nullopt;
    }
    const TransactionRow row = LedgerSql::ReadRow(db, q);
    q.finish();
    return TransactBuffer::Existing(row);
}

std::vector<TransactionRow> LedgerStore::Rows(std::optional<int> account) {
    Database& db = m_ctx.Db();
    QString sql = QStringLiteral("SELECT ") + LedgerSql::AllColumns() +
                  QStringLiteral(" FROM TRANSACT WHERE FILERID = ?");
    QVariantList params{m_ctx.CurrentFilerId()};
    // An account's rows are those with it on either side, hence the same number bound twice.
    if (account) {
        sql += QStringLiteral(" AND (DEBITACCOUNTID = ? OR CREDITACCOUNTID = ?)");
        params << *account << *account;
    }
    // TRANSID settles the order of rows of the same day, so the list comes out the same each time.
    QSqlQuery q = db.Exec(sql + QStringLiteral(" ORDER BY TRANSDATE, TRANSID"), params);
    std::vector<TransactionRow> rows;
    while (q.next())
        rows.push_back(LedgerSql::ReadRow(db, q));
    return rows;
}

// Writes the buffer as a new row or as changes to an existing one, and raises on failure. The
// caller holds the transaction and passes a copy, because the buffer is stamped and numbered here
// even if the write then fails. With `keepIdentity` an existing row keeps its accounts and its
// creation stamp, whatever the buffer holds.
void LedgerStore::WriteBuffer(TransactBuffer& b, bool keepIdentity) {
    Database& db = m_ctx.Db();
    const QDateTime now = m_ctx.Now();
    if (b.IsInserting()) {
        if (b.FilerId().isEmpty())
            b.SetFilerId(m_ctx.CurrentFilerId());
        if (!b.Row().transTs.isValid())
            b.SetTransTs(now);
    }
    b.SetModified(now, kUser);
    b.SetText(TransField::Deleted, QStringLiteral("F"));
    // An existing row without a master is made its own, the same form a new unlinked row gets.
    if (!b.IsInserting() && b.MasterTransId() == 0)
        b.SetMasterTransId(b.TransId());

    if (b.IsInserting()) {
        // A new row with number 0 and master 0 is its own master; with number 0 and master 17 it
        // stays linked to row 17.
        const bool ownMaster = b.MasterTransId() == 0 || b.MasterTransId() == b.TransId();
        const int id = LedgerSql::Insert(db, m_chart, b.FilerId(), b.TransId(), b.Row(),
                                         LedgerSql::NonNull(b.Row()), ownMaster);
        // The buffer learns the number Insert gave, which SaveEntry then reads back from it.
        b.SetTransId(id);
        if (ownMaster)
            b.SetMasterTransId(id);
        return;
    }

    const TransFields pair{TransField::DebitAccountId, TransField::CreditAccountId};
    // The pair is checked only when it changed and will be written. An older row whose accounts
    // the chart now refuses can therefore still have its other columns edited.
    if (!keepIdentity && b.Changed().HasAny(pair))
        LedgerSql::CheckPair(db, m_chart, b.DebitAccountId(), b.CreditAccountId());

    // The key never changes; SaveEntry also keeps the pair and the creation stamp.
    TransFields fields = b.Changed();
    if (keepIdentity)
        fields.Remove(
            {TransField::TransTs, TransField::DebitAccountId, TransField::CreditAccountId});
    const QString filerId = b.FilerId().isEmpty() ? m_ctx.CurrentFilerId() : b.FilerId();
    // No row matched the key, so the row is gone. Raising keeps the caller from committing and
    // from marking the buffer as posted.
    if (LedgerSql::Update(db, filerId, b.Row(), fields) == 0)
        throw DatabaseError(QStringLiteral("Transaction %1 no longer exists.").arg(b.TransId()));
}

bool LedgerStore::SaveEntry(TransactBuffer& buffer, int debitAccountId, int creditAccountId,
                            int* newTransId) {
    if (newTransId)
        *newTransId = 0;
    // An unchanged buffer gives false here, while PostTransaction answers true for it.
    if (!buffer.IsModified())
        return false;
    // The work is done on a copy, so after a failure the caller's buffer still holds its changes
    // and can be saved again.
    TransactBuffer work = buffer;
    const bool inserting = work.IsInserting();
    if (inserting) {
        work.SetDebitAccountId(debitAccountId);
        work.SetCreditAccountId(creditAccountId);
        // The committee and the number of a new row are the store's to give.
        work.SetFilerId(m_ctx.CurrentFilerId());
        // With 0, Insert gives the next number, even if the buffer already carried one.
        work.SetTransId(0);
        work.SetTransTs(m_ctx.Now());
    }
    try {
        Transaction tx(m_ctx.Db());
        // For an existing row keepIdentity is true, and the two account arguments are not used.
        WriteBuffer(work, !inserting);
        tx.Commit();
    } catch (const InvalidAccountPair& e) {
        Refused(e);
        return false;
    } catch (const std::exception& e) {
        Failure(QStringLiteral("Error posting transaction !"), e);
        return false;
    }
    if (inserting && newTransId)
        *newTransId = work.TransId();
    // Follows the commit, since a buffer marked as posted earlier would lose its changes if the
    // commit failed.
    work.MarkPosted();
    buffer = work;
    m_ctx.ConfirmSound();
    m_ctx.RefreshViews();
    return true;
}

bool LedgerStore::PostTransaction(TransactBuffer& buffer) {
    if (!buffer.IsModified())
        return true;
    TransactBuffer work = buffer;
    try {
        Transaction tx(m_ctx.Db());
        // Without keepIdentity, changes to the accounts and the creation stamp are written too,
        // and a changed pair is checked.
        WriteBuffer(work, false);
        tx.Commit();
    } catch (const InvalidAccountPair& e) {
        Refused(e);
        return false;
    } catch (const std::exception& e) {
        Failure(QStringLiteral("Error posting transaction !"), e);
        return false;
    }
    work.MarkPosted();
    buffer = work;
    m_ctx.ConfirmSound();
    m_ctx.RefreshViews();
    return true;
}

std::optional<LedgerStore::RowLink> LedgerStore::ReadLink(int transId) {
    // A NULL master reads as 0, while a row that does not exist gives no link at all.
    QSqlQuery& q = m_ctx.Db().ExecCached(
        QStringLiteral("SELECT DEBITACCOUNTID, CREDITACCOUNTID, MASTERTRANSID FROM TRANSACT "
                       "WHERE FILERID = ? AND TRANSID = ?"),
        {m_ctx.CurrentFilerId(), transId});
    std::optional<RowLink> link;
    if (q.next())
        link = RowLink{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()};
    q.finish();
    return link;
}

void LedgerStore::AfterDelete() {
    // A deleted row leaves no MODIFIED_DATE behind; moving the run start back makes the
    // committee count as changed during this run.
    m_ctx.SetRunStart(QDateTime(QDate(1960, 1, 1), QTime(0, 0)));
    m_ctx.NoticeSound();
    m_ctx.RefreshViews();
}

bool LedgerStore::DeleteTransaction(int transId) {
    Database& db = m_ctx.Db();
    const QString filerId = m_ctx.CurrentFilerId();
    bool deleted = false;
    try {
        Transaction tx(db);
        // A row that is its own master matches its own number, so it is left out of the count. Row
        // 42 alone counts 0; with a payment 57 whose master is 42 it counts 1 and may not be
        // deleted.
        const int children =
            db.Scalar(QStringLiteral("SELECT COUNT(*) FROM TRANSACT WHERE FILERID = ? AND "
                                     "MASTERTRANSID = ? AND TRANSID <> ?"),
                      {filerId, transId, transId})
                .toInt();
        if (children > 0) {
            // Nothing was written; the transaction is ended before the message is shown.
            tx.Commit();
            m_ctx.prompter().Error(QStringLiteral(
                "Transaction linked to another transaction.\nDelete linked transaction first !"));
            return false;
        }
        // Read before the delete, as the accounts and the master cannot be looked up afterwards.
        const std::optional<RowLink> link = ReadLink(transId);
        deleted =
            db.Execute(QStringLiteral("DELETE FROM TRANSACT WHERE FILERID = ? AND TRANSID = ?"),
                       {filerId, transId}) > 0;
        // A settlement removed here must not leave its bill or debt marked paid.
        if (deleted && link && link->master != transId) {
            // Runs after the delete and before the commit, so the removed settlement no longer
            // counts and the flag changes together with it.
            if (Acct::IsBillSettlement(link->debit, link->credit))
                UpdatePaidFlag(ItemKind::Bill, link->master);
            else if (Acct::IsDebtPayment(link->debit, link->credit))
                UpdatePaidFlag(ItemKind::Debt, link->master);
        }
        tx.Commit();
    } catch (const std::exception& e) {
        // The delete may have worked before a later step raised. Without the commit it does not
        // count.
        deleted = false;
        Failure(QStringLiteral("Error deleting transaction !"), e, false);
    }
    // Also reached after a failure, so the views are reloaded then too. The refusal for linked
    // rows returns before this.
    AfterDelete();
    return deleted;
}

void LedgerStore::SetPaid(int transId, bool paid) {
    m_ctx.Db().Execute(
        QStringLiteral("UPDATE TRANSACT SET PAID = ? WHERE FILERID = ? AND TRANSID = ?"),
        {paid ? QStringLiteral("T") : QStringLiteral("F"), m_ctx.CurrentFilerId(), transId});
}

Currency LedgerStore::Outstanding(ItemKind kind, int transId) {
    Database& db = m_ctx.Db();
    const QString filerId = m_ctx.CurrentFilerId();
    const bool bill = kind == ItemKind::Bill;
    // The account pair is part of the search, so the number of a row that is not a bill, or not a
    // debt, finds no amount and nothing is owed on it.
    const QVariant amount = db.Scalar(
        QStringLiteral("SELECT AMOUNT FROM TRANSACT WHERE FILERID = ? AND TRANSID = ? AND "
                       "DEBITACCOUNTID = ? AND CREDITACCOUNTID = ?"),
        {filerId, transId, bill ? Acct::BillsPayable : Acct::TransferredDebts,
         bill ? Acct::Expenses : Acct::PreviousDebtOffset});
    if (!amount.isValid())
        return {};
    Currency result = Currency::FromVariant(amount);
    // Only the link column is searched: on the account columns as well, the planner would
    // have to guess between three indexes, and all of an account's rows are many more than
    // one item's few settlements. The settlement pairs are picked out here, summed exactly.
    QSqlQuery& q = db.ExecCached(QStringLiteral("SELECT DEBITACCOUNTID, CREDITACCOUNTID, AMOUNT "
                                                "FROM TRANSACT WHERE FILERID = ? AND "
                                                "MASTERTRANSID = ?"),
                                 {filerId, transId});
    while (q.next()) {
        const int debit = q.value(0).toInt();
        const int credit = q.value(1).toInt();
        const bool settles =
            bill ? Acct::IsBillSettlement(debit, credit) : Acct::IsDebtPayment(debit, credit);
        // An item of 100.00 with settlements of 60.00 and 15.00 leaves 25.00. More settled than
        // owed gives a negative result.
        if (settles)
            result -= Currency::FromVariant(q.value(2));
    }
    q.finish();
    return result;
}

Currency LedgerStore::BillOutstanding(int transId) {
    return Outstanding(ItemKind::Bill, transId);
}

Currency LedgerStore::DebtOutstanding(int transId) {
    return Outstanding(ItemKind::Debt, transId);
}

void LedgerStore::UpdatePaidFlag(ItemKind kind, int itemTransId) {
    // Works out PAID again from the rows as they stand, so it has to follow the insert or delete
    // of a settlement.
    const std::optional<RowLink> item = ReadLink(itemTransId);
    const bool isItem =
        item && (kind == ItemKind::Bill ? Acct::IsBill(item->debit, item->credit)
                                        : Acct::IsTransferredDebt(item->debit, item->credit));
    // A broken link must not flag some unrelated row.
    if (!isItem)
        return;
    // Nothing left or an overpaid item sets "T"; anything still owed sets "F", which also takes
    // back an earlier "T".
    SetPaid(itemTransId, Outstanding(kind, itemTransId) <= Currency());
}

void LedgerStore::RefreshBillPaid(int transId) {
    const std::optional<RowLink> row = ReadLink(transId);
    if (!row)
        return;
    // The number may be that of the bill or of one of its settlements; for a settlement the bill
    // is found through its master. Other rows are left alone.
    if (Acct::IsBill(row->debit, row->credit))
        UpdatePaidFlag(ItemKind::Bill, transId);
    else if (Acct::IsBillSettlement(row->debit, row->credit))
        UpdatePaidFlag(ItemKind::Bill, row->master);
}

AddResult LedgerStore::AddPayment(ItemKind kind, int itemTransId, int nameId, const QDate& date,
                                  Currency amount, const QString& memo, const QString& refNo,
                                  int* newTransId) {
    if (newTransId)
        *newTransId = 0;
    // A negative payment would raise what is owed instead of settling it.
    if (amount <= Currency())
        return AddResult::ZeroAmount;
    Database& db = m_ctx.Db();
    const QString filerId = m_ctx.CurrentFilerId();
    const bool bill = kind == ItemKind::Bill;
    int id = 0;
    try {
        Transaction tx(db);
        // Taken before the balance is read. Otherwise two workstations could each see 100.00 owed,
        // both accept a payment of 60.00 and settle more than the item.
        db.dialect().LockCommittee(db, filerId);
        const Currency outstanding = Outstanding(kind, itemTransId);
        // A refusal has written nothing; ending the transaction normally keeps a caller's
        // enclosing transaction usable.
        if (amount > outstanding) {
            tx.Commit();
            return AddResult::ZeroAmount;
        }
        if (!date.isValid() || !m_ctx.IsDateInCurrentPeriod(date)) {
            tx.Commit();
            return AddResult::DateNotInPeriod;
        }
        TransactionRow row;
        row.nameId = nameId;
        row.debitAccountId = Acct::Bank;
        // The payment credits the account that the bill or debt itself debits, and the bank takes
        // the other side.
        row.creditAccountId = bill ? Acct::BillsPayable : Acct::TransferredDebts;
        row.transDate = date;
        row.amount = amount;
        // This link lets Outstanding find the payment. Being set, it also keeps InsertNextRow from
        // making the row its own master.
        row.masterTransId = itemTransId;
        row.transMemo = memo;
        row.refNo = refNo;
        // An empty text binds as NULL, so a payment has no DELETED value, unlike the "F" that
        // WriteBuffer sets.
        row.deleted.clear();
        id = LedgerSql::InsertNextRow(db, m_chart, filerId, row, m_ctx.Now());
        // A larger amount was refused above, so equality means fully settled: with 100.00 owed,
        // 40.00 writes "F" and 100.00 writes "T", without reading the balance again.
        SetPaid(itemTransId, amount == outstanding);
        tx.Commit();
    } catch (const std::exception& e) {
        if (bill)
            Failure(QStringLiteral("Error adding bill paymenent transaction."), e, true,
                    QStringLiteral("Error adding bill payment transaction."));
        else
            Failure(QStringLiteral("Error adding transaction."), e);
        return AddResult::Failed;
    }
    if (newTransId)
        *newTransId = id;
    m_ctx.RefreshViews();
    return AddResult::Added;
}

AddResult LedgerStore::AddBillPayment(int billTransId, int nameId, const QDate& date,
                                      Currency amount, const QString& memo, const QString& refNo,
                                      int* newTransId) {
    return AddPayment(ItemKind::Bill, billTransId, nameId, date, amount, memo, refNo, newTransId);
}

AddResult LedgerStore::AddDebtPayment(int debtTransId, int nameId, const QDate& date,
                                      Currency amount, const QString& memo, const QString& refNo,
                                      int* newTransId) {
    return AddPayment(ItemKind::Debt, debtTransId, nameId, date, amount, memo, refNo, newTransId);
}

// Deletes a payment of the kind `only` names, or of either kind when it is empty, and brings the
// item's PAID flag up to date. Other rows go to DeleteTransaction, with its check for linked rows.
bool LedgerStore::DeletePayment(std::optional<ItemKind> only, int transId) {
    std::optional<RowLink> link;
    try {
        link = ReadLink(transId);
    } catch (const std::exception& e) {
        Failure(QStringLiteral("Error deleting transaction !"), e, false);
        AfterDelete();
        return false;
    }
    // A row that is not there ends quietly, with no message, sound or refresh.
    if (!link)
        return false;
    std::optional<ItemKind> kind;
    // This asks for a payment, not for just any settlement. A settlement that is not a payment
    // takes the ordinary delete, which updates the flag itself.
    if (Acct::IsBillPayment(link->debit, link->credit))
        kind = ItemKind::Bill;
    else if (Acct::IsDebtPayment(link->debit, link->credit))
        kind = ItemKind::Debt;
    // Only a payment skips the link check; anything else is an ordinary delete.
    if (!kind || (only && *only != *kind))
        return DeleteTransaction(transId);

    Database& db = m_ctx.Db();
    bool deleted = false;
    try {
        Transaction tx(db);
        deleted =
            db.Execute(QStringLiteral("DELETE FROM TRANSACT WHERE FILERID = ? AND TRANSID = ?"),
                       {m_ctx.CurrentFilerId(), transId}) > 0;
        // Recomputed after the delete in the same transaction: removing a 40.00 payment from a
        // fully paid item leaves 40.00 owed and turns "T" into "F".
        UpdatePaidFlag(*kind, link->master);
        tx.Commit();
    } catch (const std::exception& e) {
        deleted = false;
        Failure(QStringLiteral("Error deleting transaction !"), e, false);
    }
    AfterDelete();
    return deleted;
}

bool LedgerStore::DeleteBillPayment(int transId) {
    // A debt payment passed here is still deleted, but by way of DeleteTransaction.
    return DeletePayment(ItemKind::Bill, transId);
}

bool LedgerStore::DeleteDebtPayment(int transId) {
    return DeletePayment(ItemKind::Debt, transId);
}

bool LedgerStore::DeleteEntry(int transId) {
    // With no kind named, a bill payment and a debt payment are both taken as payments, so callers
    // need not know which one the row is.
    return DeletePayment(std::nullopt, transId);
}
