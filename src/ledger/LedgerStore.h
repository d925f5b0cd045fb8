#pragma once

#include "datastore/Currency.h"
#include "ledger/Accounts.h"
#include "ledger/LedgerContext.h"
#include "ledger/LedgerSql.h"
#include "ledger/TransactBuffer.h"

#include <QDate>
#include <QString>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

class Dm;

// Result of the add operations. The store reports database failures itself (error box and
// log) and returns Failed, so a caller can tell a refused or failed add from a completed one.
// InvalidAccounts: the debit and credit accounts are equal or not in the chart.
enum class AddResult {
    Added = 0,
    DateNotInPeriod = 1,
    ZeroAmount = 2,
    Failed = 3,
    InvalidAccounts = 4
};

// The one way windows, civctl and imports add, save and delete TRANSACT rows. Every
// operation acts on the context's current committee, runs as one database transaction
// (all or nothing) and, after a change, re-reads the open views (RefreshViews).
//
// Masters and children: a row whose MASTERTRANSID is its own TRANSID is a master; a
// settlement (bill payment or vendor credit, debt payment, loan repayment or interest,
// repayment of a loan made, in-kind expenditure) is a child whose MASTERTRANSID is the
// item it settles. A row with children cannot be deleted before them.
//
// Bills (400 -> 700) and transferred debts (630 -> 1) carry PAID: NULL until the first
// payment, then "T" when fully settled and "F" otherwise; every payment operation and the
// register's RefreshBillPaid keep it in step.
//
// Messages go through the context's prompter with the program's texts, and every failure
// is logged with its reason; questions are not asked here. Every row written, by whatever
// path, has two different accounts of the chart (else InvalidAccounts, or false, with a
// message and nothing written). Callers check names and the statute change date.
class LedgerStore {
public:
    explicit LedgerStore(LedgerContext& context);
    // Uses the data module's settings, prompter, sounds and views.
    explicit LedgerStore(Dm& dm);
    ~LedgerStore();
    LedgerStore(const LedgerStore&) = delete;
    LedgerStore& operator=(const LedgerStore&) = delete;

    LedgerContext& Context() { return m_ctx; }

    // The next free number of `column` in `table` for the current committee (1 for the
    // first). Only ("TRANSACT", "TRANSID") and ("NAMELIST", "NAMEID") are numbered per
    // committee; anything else raises CivError. Inside a transaction it first takes the
    // committee's allocation lock, which holds until that transaction ends: a caller that
    // inserts the number must open the transaction before asking.
    int NextId(const QString& table, const QString& column);

    // Adds the row debitAccountId -> creditAccountId to the current committee. Refuses a zero
    // amount (ZeroAmount), a transDate outside the current period (DateNotInPeriod) and then a
    // pair of equal accounts or of an account not in the chart (InvalidAccounts, with its
    // message) before writing anything; a masterTransId of 0 makes the row its own master.
    // The row's committee, number and stamps are the store's to give. On Added, *newTransId
    // receives the new TRANSID; on a database failure the error is shown, nothing is written
    // and Failed is returned.
    AddResult AddTransaction(const TransactionRow& row, int* newTransId = nullptr);

    // The committee's row as an edit buffer; nullopt when there is no such row.
    std::optional<TransactBuffer> Load(int transId);
    // The committee's rows by date and number: those on either side of `account`, or all.
    std::vector<TransactionRow> Rows(std::optional<int> account = std::nullopt);

    // Saves the entry windows' buffer. A new row gets the committee, the given pair, the
    // next TRANSID (handed out through *newTransId) and its creation stamp, then is posted;
    // an existing row with changes is posted without touching its pair, TRANSID or
    // creation stamp. Returns false when there was nothing to save or posting failed.
    bool SaveEntry(TransactBuffer& buffer, int debitAccountId, int creditAccountId,
                   int* newTransId = nullptr);

    // Writes the buffer's pending changes with MODIFIED_DATE = now, MODIFIED_USER "USER",
    // DELETED "F", and MASTERTRANSID = TRANSID when it is empty or 0; a new row without a
    // number gets the committee, the next TRANSID and its creation stamp first. True when
    // there was nothing to write. On success the buffer has no pending change, the
    // confirmation sound plays and the views are re-read; on failure the error is shown,
    // the buffer is left as it was and false is returned.
    bool PostTransaction(TransactBuffer& buffer);

    // Deletes a row that has no children; a row with children is refused with a message
    // and nothing changes. Deleting a bill payment, vendor credit or debt payment keeps
    // the flag of its bill or debt in step. Returns true when a row was deleted.
    bool DeleteTransaction(int transId);

    // Sets PAID of the committee's row to "T" or "F".
    void SetPaid(int transId, bool paid);

    // Pays `amount` on a bill (row 100 -> 400 linked to it). Refuses a zero or negative
    // amount or one above the outstanding amount (ZeroAmount), then a date outside the
    // current period (DateNotInPeriod). The bill's PAID becomes "T" exactly when this
    // payment settles it, "F" otherwise.
    AddResult AddBillPayment(int billTransId, int nameId, const QDate& date, Currency amount,
                             const QString& memo, const QString& refNo, int* newTransId = nullptr);
    // Deletes a bill payment (100 -> 400) and recomputes the bill's PAID. Any other row
    // goes through DeleteTransaction and its link check. True when a row was deleted.
    bool DeleteBillPayment(int transId);

    // The same for a transferred debt (630 -> 1) and its payments (100 -> 630).
    AddResult AddDebtPayment(int debtTransId, int nameId, const QDate& date, Currency amount,
                             const QString& memo, const QString& refNo, int* newTransId = nullptr);
    bool DeleteDebtPayment(int transId);

    // The register's delete: a bill payment or a debt payment as DeleteBillPayment and
    // DeleteDebtPayment do, anything else through DeleteTransaction. False when no row
    // was deleted (refused, failed or not there).
    bool DeleteEntry(int transId);

    // Bill amount less its payments and vendor credits; 0 when the number is not a bill.
    Currency BillOutstanding(int transId);
    // Debt amount less its payments; 0 when the number is not a transferred debt.
    Currency DebtOutstanding(int transId);

    // A row's account pair and the item it settles; nullopt when the committee has no such row.
    struct RowLink {
        int debit = 0;
        int credit = 0;
        int master = 0;
    };
    std::optional<RowLink> ReadLink(int transId);

    // After the register edited a bill, bill payment or vendor credit: recomputes that
    // bill's PAID ("T" once nothing is outstanding). Other rows are left alone.
    void RefreshBillPaid(int transId);

private:
    enum class ItemKind { Bill, Debt };
    Currency Outstanding(ItemKind kind, int transId);
    void UpdatePaidFlag(ItemKind kind, int itemTransId);
    AddResult AddPayment(ItemKind kind, int itemTransId, int nameId, const QDate& date,
                         Currency amount, const QString& memo, const QString& refNo,
                         int* newTransId);
    // `only`: the kind of payment that skips the link check; nullopt: either kind.
    bool DeletePayment(std::optional<ItemKind> only, int transId);
    // Logs the failure with its reason and shows `message` (with the reason when
    // `showReason`); `logText` replaces `message` in the log where the two differ.
    void Failure(const QString& message, const std::exception& e, bool showReason = true,
                 const QString& logText = {});
    // Logs and shows why a row's account pair was refused.
    void Refused(const InvalidAccountPair& refusal);
    void WriteBuffer(TransactBuffer& buffer, bool keepIdentity);
    void AfterDelete();

    std::unique_ptr<LedgerContext> m_ownedContext;
    LedgerContext& m_ctx;
    AccountChart m_chart;
};
