/*
 * Holds the editing state of one existing transaction: Load fills it, the setters change it in
 * memory, Ok posts it and Cancel goes back. m_row is the working buffer and m_loaded the last
 * stored state, while the amount also exists as typed text that reaches a buffer only in Ok. Load,
 * Ok and Cancel therefore set the buffers, the text and the pending flag together. Posting goes
 * through a LedgerStore built on QuietContext.
 */
#include "ledger/ui/GeneralTransaction.h"

#include "datastore/Database.h"
#include "ledger/LedgerContext.h"
#include "ledger/LedgerStore.h"
#include "shell/Prompter.h"
#include "widgets/CalcAmountEdit.h"

#include <QSqlQuery>

// This window answers an OK with the notice sound and re-reads the views once it has
// closed, so the store's own confirmation sound and refresh are held back while it posts.
class GeneralTransaction::QuietContext : public LedgerContext {
public:
    // Only a reference is kept, so the wrapped context must outlive this object. The prompter and
    // the log pass through, so a failed post is still shown and logged.
    explicit QuietContext(LedgerContext& inner) : m_inner(inner) {}
    Database& Db() override { return m_inner.Db(); }
    Prompter& prompter() override { return m_inner.prompter(); }
    QString CurrentFilerId() override { return m_inner.CurrentFilerId(); }
    bool IsDateInCurrentPeriod(const QDate& date) override {
        return m_inner.IsDateInCurrentPeriod(date);
    }
    QDateTime Now() override { return m_inner.Now(); }
    void SetRunStart(const QDateTime& value) override { m_inner.SetRunStart(value); }
    void RefreshViews() override {}
    void ConfirmSound() override {}
    void NoticeSound() override { m_inner.NoticeSound(); }
    void Log(const QString& message) override { m_inner.Log(message); }

private:
    LedgerContext& m_inner;
};

namespace {

QString Limited(const QString& text, int maxLength) {
    return text.left(maxLength);
}

} // namespace

// The store keeps a reference to the quiet context, so m_quiet must be declared before m_store: it
// is then built first and destroyed last.
GeneralTransaction::GeneralTransaction(LedgerContext& context)
    : m_ctx(context), m_quiet(std::make_unique<QuietContext>(context)),
      m_store(std::make_unique<LedgerStore>(*m_quiet)) {}

GeneralTransaction::~GeneralTransaction() = default;

// Names and accounts are replaced before the row is looked up. When the row is not there, false is
// returned with the new lists in place but the previous row, amount text and pending flag
// untouched.
bool GeneralTransaction::Load(int transId) {
    Database& db = m_ctx.Db();
    m_names.clear();
    // The left join keeps names that have no type, and NAMEID gives equal names a fixed order.
    QSqlQuery q = db.Exec(QStringLiteral("SELECT N.NAMEID, N.NAME, NT.NAMETYPE FROM NAMELIST N "
                                         "LEFT JOIN NAMETYPE NT ON N.NAMETYPEID = NT.NAMETYPEID "
                                         "WHERE N.FILERID = ? ORDER BY N.NAME, N.NAMEID"),
                          {m_ctx.CurrentFilerId()});
    while (q.next())
        m_names.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
    m_accounts = ListAccounts(db, AccountOrder::ByName);

    const std::optional<TransactBuffer> row = m_store->Load(transId);
    if (!row)
        return false;
    m_loaded = *row;
    m_row = *row;
    m_amountText = CalcAmountEdit::Format(m_row.Amount());
    m_amountPending = false;
    return true;
}

// Gives -1 for an id that is not in the list, so check the result before indexing m_names.
int GeneralTransaction::NameIndex(int nameId) const {
    for (size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i].NameId == nameId)
            return int(i);
    return -1;
}

int GeneralTransaction::AccountIndex(int accountId) const {
    for (size_t i = 0; i < m_accounts.size(); ++i)
        if (m_accounts[i].id == accountId)
            return int(i);
    return -1;
}

void GeneralTransaction::SetNameId(int nameId) {
    m_row.SetNameId(nameId);
}

// An invalid date is ignored and the earlier one stays, so the date cannot be emptied here.
void GeneralTransaction::SetTransDate(const QDate& date) {
    if (date.isValid())
        m_row.SetTransDate(date);
}

// The text is kept unevaluated, so a half-typed amount is no error yet; until Ok, m_row still
// carries the old amount.
void GeneralTransaction::SetAmountText(const QString& text) {
    m_amountText = Limited(text, AmountMaxLength);
    m_amountPending = true;
}

QString GeneralTransaction::AmountText() const {
    return m_amountText;
}

void GeneralTransaction::SetRefNo(const QString& refNo) {
    m_row.SetRefNo(Limited(refNo, RefNoMaxLength));
}

void GeneralTransaction::SetMemo(const QString& memo) {
    m_row.SetMemo(Limited(memo, MemoMaxLength));
}

// Zero or a negative id is stored as NULL, which SolicitorNameId reads back as 0.
void GeneralTransaction::SetSolicitorNameId(int nameId) {
    m_row.SetCecSolicitorNameId(nameId > 0 ? std::optional<int>(nameId) : std::nullopt);
}

int GeneralTransaction::SolicitorNameId() const {
    return m_row.Row().cecSolicitorNameId.value_or(0);
}

// Other values, the empty text included, are ignored, so a benefit once set cannot be cleared
// here.
void GeneralTransaction::SetBenefit(const QString& benefit) {
    if (benefit == QLatin1String("B") || benefit == QLatin1String("O"))
        m_row.SetText(TransField::Benefit, benefit);
}

void GeneralTransaction::SetReceiptNo(const QString& receiptNo) {
    m_row.SetText(TransField::ReceiptNo, Limited(receiptNo, ReceiptNoMaxLength));
}

void GeneralTransaction::SetEventCode(const QString& eventCode) {
    m_row.SetText(TransField::EventCode, Limited(eventCode, EventCodeMaxLength));
}

// The buffer never unmarks a field: a memo changed from A to B and back to A still counts as
// modified. A retyped amount counts only if its value differs or it cannot be evaluated.
bool GeneralTransaction::IsModified() const {
    if (m_row.IsModified())
        return true;
    if (!m_amountPending)
        return false;
    const std::optional<Currency> amount = CalcAmountEdit::Evaluate(m_amountText);
    return !amount || *amount != m_row.Amount();
}

bool GeneralTransaction::Ok() {
    // Work is done on a copy, so after a bad amount or a failed post the edits and the typed text
    // are still there for another try.
    TransactBuffer work = m_row;
    if (m_amountPending) {
        const std::optional<Currency> amount = CalcAmountEdit::Evaluate(m_amountText);
        if (!amount) {
            m_ctx.prompter().Error(QStringLiteral("'") + m_amountText +
                                   QStringLiteral("' is not a valid amount."));
            return false;
        }
        work.SetAmount(*amount);
    }
    // Posting also returns true when nothing has changed, so an OK without edits succeeds and
    // sounds the notice.
    if (!m_store->PostTransaction(work))
        return false;
    m_row = work;
    // The posted buffer has no pending changes; a later Cancel returns to this state, not to the
    // one first loaded.
    m_loaded = work;
    m_amountText = CalcAmountEdit::Format(m_row.Amount());
    m_amountPending = false;
    m_ctx.NoticeSound();
    return true;
}

void GeneralTransaction::Cancel() {
    m_row = m_loaded;
    m_amountText = CalcAmountEdit::Format(m_row.Amount());
    m_amountPending = false;
}
