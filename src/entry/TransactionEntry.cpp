/*
 * Runs the entry of one ledger row: Open fills the name lists and the row, the setters change the
 * row and raise the modified flag, and Save checks it and writes it. The text of the name and
 * candidate boxes is kept beside the row, which holds just the ids, so a change of text looks the
 * id up again. Open must come first, since the lists and the opening amount are set there. Save
 * does its limit check and its writes in one transaction, then starts a fresh row or keeps the
 * edited one.
 */
#include "entry/TransactionEntry.h"

#include "entry/EntryChecks.h"

#include "committees/AddName.h"
#include "committees/NameTypes.h"
#include "datastore/Database.h"
#include "datastore/Dm.h"
#include "datastore/Periods.h"
#include "ledger/Accounts.h"
#include "ledger/LedgerContext.h"
#include "ledger/LedgerStore.h"
#include "ledger/StatuteChange.h"
#include "limits/Limits.h"
#include "shell/Errors.h"
#include "shell/Prompter.h"

#include <QSqlQuery>
#include <QStringList>

namespace {
// The first match in list order wins, so of two equal names with different types the one whose
// type sorts first is chosen. The result points into the list and is void once ReadNames has
// refilled it.
const TransactionEntry::NameItem* FindByText(const std::vector<TransactionEntry::NameItem>& list,
                                             const QString& text) {
    // "SMITH, JOHN " is the listed "SMITH, JOHN", never a new name beside it.
    const QString wanted = text.trimmed();
    for (const auto& item : list)
        if (item.name.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return &item;
    return nullptr;
}

const TransactionEntry::NameItem* FindById(const std::vector<TransactionEntry::NameItem>& list,
                                           int nameId) {
    for (const auto& item : list)
        if (item.nameId == nameId)
            return &item;
    return nullptr;
}

// Nobody is stored either as null or as 0, so both count as empty.
bool IsEmptyId(std::optional<int> id) {
    return !id || *id == 0;
}
} // namespace

// Reads nothing from the database yet; m_kind refers to the catalogue's own row, not to a copy.
TransactionEntry::TransactionEntry(LedgerContext& context, Limits& limits, NameDialogs& dialogs,
                                   const EntryRequest& request)
    : m_ctx(context), m_limits(limits), m_dialogs(dialogs), m_request(request),
      m_kind(KindCatalogue::Of(request.kind)), m_store(std::make_unique<LedgerStore>(context)) {}

// Stands here because the header only declares LedgerStore, and unique_ptr needs the complete type
// to delete it.
TransactionEntry::~TransactionEntry() = default;

// An empty type list means no filter, not an empty result.
std::vector<TransactionEntry::NameItem>
TransactionEntry::ReadNameList(const std::vector<int>& types) const {
    QString sql = QStringLiteral("SELECT N.NAMEID, N.NAME, T.NAMETYPE FROM NAMELIST N JOIN "
                                 "NAMETYPE T ON T.NAMETYPEID = N.NAMETYPEID WHERE N.FILERID = ?");
    // The committee's id comes first because its placeholder stands first in the SQL; the types
    // follow in the order of their marks. Three types give "IN (?, ?, ?)" and four parameters in
    // all.
    QVariantList params{m_ctx.CurrentFilerId()};
    if (!types.empty()) {
        QStringList marks;
        for (int t : types) {
            marks << QStringLiteral("?");
            params << t;
        }
        sql += QStringLiteral(" AND N.NAMETYPEID IN (") + marks.join(QStringLiteral(", ")) +
               QLatin1Char(')');
    }
    sql += QStringLiteral(" ORDER BY N.NAME, T.NAMETYPE");
    std::vector<NameItem> list;
    QSqlQuery q = m_ctx.Db().Exec(sql, params);
    while (q.next())
        list.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
    return list;
}

void TransactionEntry::ReadNames() {
    m_names.clear();
    if (m_kind.HasNameRow())
        m_names = ReadNameList(m_kind.names == NameChoice::AnyType ? std::vector<int>{}
                                                                   : m_kind.nameTypes);
    // Only the kinds with the independent-expenditure group name a candidate.
    m_candidates.clear();
    if (m_kind.Shows(FieldGroup::IndependentExpenditure))
        m_candidates = ReadNameList({NameType::CandidateCommittee});
}

bool TransactionEntry::Open() {
    ReadNames();
    // An invalid date keeps whatever date NewRow gave the row.
    if (IsNew()) {
        StartNewRow(QDate(), false);
    } else {
        std::optional<TransactBuffer> row = m_store->Load(m_request.transId);
        if (!row)
            return false;
        m_row = *row;
        // A stored row may name someone the lists leave out (another type, say): the boxes
        // still show who it is.
        auto nameOf = [this](const std::vector<NameItem>& list, std::optional<int> id) {
            if (IsEmptyId(id))
                return QString();
            if (const NameItem* item = FindById(list, *id))
                return item->name;
            return m_ctx.Db()
                .Scalar(
                    QStringLiteral("SELECT NAME FROM NAMELIST WHERE FILERID = ? AND NAMEID = ?"),
                    {m_ctx.CurrentFilerId(), *id})
                .toString();
        };
        m_nameText = m_kind.HasNameRow() ? nameOf(m_names, m_row.NameId()) : QString();
        // Looked up for kinds without a candidate list too; the list is then empty and the name
        // comes from the query.
        m_candidateText = nameOf(m_candidates, m_row.Row().candidateId);
    }
    // Save measures an edit against this amount, so it is taken before the user can change the
    // row.
    m_openingAmount = IsNew() ? Currency() : m_row.Amount();
    m_unreadableAmount.clear();
    // Cleared last, so that filling the row does not count as a change.
    m_modified = false;
    m_focus = FirstField();
    return true;
}

void TransactionEntry::StartNewRow(const QDate& date, bool next) {
    m_row = TransactBuffer::NewRow();
    m_unreadableAmount.clear();
    if (date.isValid())
        m_row.SetTransDate(date);
    // Only a row that follows a save gets these presets; the first row of the window keeps what
    // NewRow gave it. The recall kind shows the same field group but is left without the "B".
    if (next) {
        m_row.SetAmount(Currency());
        if (m_kind.kind == TransactionKind::IndependentExpenditure)
            m_row.SetText(TransField::Benefit, QStringLiteral("B"));
    }
    // Cleared directly, not through the text setters, which would raise the modified flag on an
    // untouched row.
    m_nameText.clear();
    m_candidateText.clear();
}

EntryField TransactionEntry::FirstField() const {
    return m_kind.HasNameRow() ? EntryField::Name : EntryField::Date;
}

// Compares the row's values and its set of changed fields before and after the edit; a difference
// in either one counts. The flag is never lowered here, so typing 5 over 0 and then 0 again still
// leaves the entry modified.
void TransactionEntry::Change(const std::function<void(TransactBuffer&)>& edit) {
    const TransactionRow before = m_row.Row();
    const TransFields changed = m_row.Changed();
    edit(m_row);
    if (!(m_row.Row() == before) || m_row.Changed() != changed)
        m_modified = true;
}

QString TransactionEntry::Text(TransField field) const {
    return m_row.Text(field);
}

void TransactionEntry::SetText(TransField field, const QString& text) {
    Change([&](TransactBuffer& b) { b.SetText(field, text); });
}

QDate TransactionEntry::Date(TransField field) const {
    return m_row.Date(field);
}

void TransactionEntry::SetDate(TransField field, const QDate& date) {
    Change([&](TransactBuffer& b) { b.SetDate(field, date); });
}

void TransactionEntry::SetTransDate(const QDate& date) {
    SetDate(TransField::TransDate, date);
}

void TransactionEntry::SetAmount(Currency amount) {
    // Without this, CheckEntry would go on refusing the old text after a proper amount was typed.
    m_unreadableAmount.clear();
    Change([&](TransactBuffer& b) { b.SetAmount(amount); });
}

void TransactionEntry::SetNameId(int nameId) {
    Change([&](TransactBuffer& b) { b.SetNameId(nameId); });
}

void TransactionEntry::SetCandidateId(std::optional<int> nameId) {
    Change([&](TransactBuffer& b) { b.SetCandidateId(nameId); });
}

void TransactionEntry::SetUnreadableAmount(const QString& text) {
    // Drops the earlier number, so that 25 followed by "2x" leaves 0 in the row and not a stale
    // 25.
    Change([&](TransactBuffer& b) { b.SetAmount(Currency()); });
    // Text in the box is a change even where the row's amount stays nothing.
    if (m_unreadableAmount != text)
        m_modified = true;
    m_unreadableAmount = text;
}

bool TransactionEntry::SelectName(int nameId) {
    const NameItem* item = FindById(m_names, nameId);
    if (!item)
        return false;
    m_nameText = item->name;
    SetNameId(nameId);
    return true;
}

void TransactionEntry::SetNameText(const QString& text) {
    // Typed text is a change even before it names anybody: a window holding a name nobody
    // has added yet must neither close on OK without a word nor quit without asking.
    if (text != m_nameText)
        m_modified = true;
    m_nameText = text;
    const NameItem* item = FindByText(m_names, text);
    // Text that names nobody must reset the id, or the row would keep the person chosen before.
    SetNameId(item ? item->nameId : 0);
}

bool TransactionEntry::SelectCandidate(int nameId) {
    const NameItem* item = FindById(m_candidates, nameId);
    if (!item)
        return false;
    m_candidateText = item->name;
    SetCandidateId(nameId);
    return true;
}

void TransactionEntry::SetCandidateText(const QString& text) {
    if (text != m_candidateText)
        m_modified = true;
    m_candidateText = text;
    const NameItem* item = FindByText(m_candidates, text);
    // Nobody is null for a candidate, where the name uses 0.
    SetCandidateId(item ? std::optional<int>(item->nameId) : std::nullopt);
}

bool TransactionEntry::LeaveNameBox(bool cancelHasFocus) {
    return LeaveBox(false, cancelHasFocus);
}

bool TransactionEntry::LeaveCandidateBox(bool cancelHasFocus) {
    return LeaveBox(true, cancelHasFocus);
}

// Shared by both boxes; `candidate` picks the text, the list and the id to set.
bool TransactionEntry::LeaveBox(bool candidate, bool cancelHasFocus) {
    const QString text = candidate ? m_candidateText : m_nameText;
    const std::vector<NameItem>& list = candidate ? m_candidates : m_names;
    // Nothing is asked for an empty box, a listed name, or a user on the way to Cancel.
    if (text.isEmpty() || FindByText(list, text) || cancelHasFocus)
        return false;
    const int type = candidate ? NameType::CandidateCommittee : AddNameType(m_kind);
    const int nameId = ConfirmAddName(m_ctx.prompter(), m_dialogs, text, type);
    m_focus = candidate ? EntryField::Candidate : EntryField::Name;
    // No name was added: the typed text stays in the box and the row still names nobody.
    if (nameId <= 0)
        return true;
    ReadNames();
    const std::vector<NameItem>& reloaded = candidate ? m_candidates : m_names;
    // The new name can be missing from the reloaded list, for instance when its type is not one
    // the kind offers. The typed text is then kept, and the id is set all the same.
    const NameItem* added = FindById(reloaded, nameId);
    (candidate ? m_candidateText : m_nameText) = added ? added->name : text;
    if (candidate)
        SetCandidateId(nameId);
    else
        SetNameId(nameId);
    return true;
}

// Returns false so that a check can show its message, set the focus and leave in one statement.
bool TransactionEntry::Refuse(const QString& message, EntryField field) {
    m_ctx.prompter().Information(message);
    m_focus = field;
    return false;
}

bool TransactionEntry::CheckEntry() {
    // CheckRow sees just the 0 that stands in for unreadable text, so its result is held back
    // until that text has been looked at. A refusal about the name still goes first.
    std::optional<EntryRefusal> refusal = EntryChecks::CheckRow(m_ctx, m_kind, m_row);
    // Text in the amount box that is no amount is named before any later check speaks.
    if (!m_unreadableAmount.isEmpty() && (!refusal || refusal->field != EntryField::Name))
        return Refuse(Currency::NotAnAmount(m_unreadableAmount), EntryField::Amount);
    if (refusal)
        return Refuse(refusal->message, refusal->field);
    return true;
}

// Passes the text of the name box along with the id.
LimitVerdict TransactionEntry::CheckLimit(Currency amount) {
    return EntryChecks::CheckLimit(m_ctx, m_limits, m_kind, m_row.NameId(), m_nameText, amount);
}

bool TransactionEntry::Save() {
    // Taken before any check, so a refused attempt counts too; it also dates the next row after
    // m_row has been replaced.
    m_lastDate = m_row.TransDate();
    // An edit is checked with its difference alone: 100 raised to 150 gives 50, and 150 lowered to
    // 100 gives -50.
    const Currency limitAmount = IsNew() ? m_row.Amount() : m_row.Amount() - m_openingAmount;
    // Must come before CheckEntry and before the copy in `before`, so that both see the row
    // without a name.
    if (m_kind.Checks(ExtraCheck::NameNotRequired))
        SetNameId(0);
    if (!CheckEntry())
        return false;

    const bool withExpenditure =
        m_kind.kind == TransactionKind::ReceiveInKind && IsNew() && m_expended;
    // SaveEntry works on m_row itself; this copy puts the entry back when a later step fails.
    const TransactBuffer before = m_row;
    // Kept apart from m_saved until the commit, so that ids of rows that were not kept never reach
    // SavedTransIds.
    std::vector<int> written;
    LimitVerdict verdict;
    {
        // The contribution and the expenditure it brings along go in together or not at all.
        // The limit check runs inside the same transaction, after the committee's lock is
        // taken (on a file database the transaction itself holds the write lock): two
        // workstations saving gifts of one contributor at once cannot both pass on totals that
        // leave out the other's gift.
        Transaction tx(m_ctx.Db());
        m_ctx.Db().dialect().LockCommittee(m_ctx.Db(), m_ctx.CurrentFilerId());
        verdict = CheckLimit(limitAmount);
        if (!verdict.refusal.isEmpty()) {
            // Told after the transaction has ended: nobody waits on the message box.
            tx.Rollback();
            m_ctx.prompter().Message(verdict.refusal);
            m_focus = FirstField();
            return false;
        }
        int newId = 0;
        // The store has shown why; the entry stays as typed, so nothing is lost.
        if (!m_store->SaveEntry(m_row, m_kind.debit, m_kind.credit, &newId)) {
            m_focus = FirstField();
            return false;
        }
        // An edit keeps its own id; only a new row takes the one the store hands back.
        written.push_back(IsNew() ? newId : m_request.transId);
        if (withExpenditure) {
            int childId = 0;
            // The child has the contribution's name, date, amount and memo and points to it by
            // masterTransId. Bank is on the opposite side from the contribution, so for a gift of
            // 200 the two bank postings cancel out. Its pair is that of EditInKindExpenditure, the
            // kind under which it can be edited later.
            TransactionRow expended;
            expended.nameId = m_row.NameId();
            expended.debitAccountId = Acct::Bank;
            expended.creditAccountId = Acct::InKindExpended;
            expended.transDate = m_row.TransDate();
            expended.amount = m_row.Amount();
            expended.masterTransId = newId;
            expended.transMemo = m_row.Memo();
            const AddResult r = m_store->AddTransaction(expended, &childId);
            if (r != AddResult::Added) {
                m_row = before;
                m_ctx.RefreshViews();
                m_focus = FirstField();
                return false;
            }
            written.push_back(childId);
        }
        // Until Commit returns, nothing is reported as saved: the flag, m_saved and the next row
        // are all handled after it.
        try {
            tx.Commit();
        } catch (const std::exception& e) {
            m_row = before;
            m_ctx.Log(QStringLiteral("Error posting transaction ! ") + ErrorMessage(e));
            m_ctx.prompter().Error(QStringLiteral("Error posting transaction !\n") +
                                   ErrorMessage(e));
            m_ctx.RefreshViews();
            m_focus = FirstField();
            return false;
        }
    }
    m_saved.insert(m_saved.end(), written.begin(), written.end());
    m_modified = false;
    // Unlike a refusal, a notice does not stop the save; it is shown after the commit and only if
    // ShowOncePerRun agrees.
    if (!verdict.notice.isEmpty() && ShowOncePerRun(verdict.notice))
        m_ctx.prompter().Information(verdict.notice);
    // An edit keeps its row on screen. The "Expended Immediately" tick is not reset, so it carries
    // over to the next entry.
    if (IsNew())
        StartNewRow(m_lastDate, true);
    m_focus = FirstField();
    return true;
}

TransactionEntry::Outcome TransactionEntry::Ok() {
    if (!m_modified)
        return Outcome::Close;
    return Save() ? Outcome::Close : Outcome::Stay;
}

TransactionEntry::Outcome TransactionEntry::Next() {
    if (!m_modified)
        return Outcome::Close;
    // The result can be ignored: a refused entry stays as typed with its focus set, and a saved
    // one has already made room for the next.
    Save();
    return Outcome::Stay;
}

bool TransactionEntry::CanClose() {
    if (!m_modified)
        return true;
    return m_ctx.prompter().Confirm(ModifiedQuestion());
}
