/*
 * Posts the rows of a contributions file as transactions of the open committee, adds the names
 * they need, and books the fees as one expense. Preview and Import run the same code inside one
 * database transaction; only Import writes a log and commits, while a preview lets everything roll
 * back. Each row goes through the receipt test, parsing, name matching, the entry checks and the
 * limit check before it is posted. RowRefused ends a single row with a note, whereas other
 * exceptions leave Run and undo the whole import. Known names, receipts and the next row number
 * are read under the committee's lock and kept up to date in memory, so later rows see what
 * earlier ones added.
 */
#include "interchange/ContributionsImport.h"

#include "committees/NameStore.h"
#include "committees/NameTypes.h"
#include "committees/Record.h"
#include "datastore/Database.h"
#include "datastore/Dm.h"
#include "datastore/Periods.h"
#include "entry/EntryChecks.h"
#include "interchange/DelimitedReader.h"
#include "ledger/Accounts.h"
#include "ledger/LedgerContext.h"
#include "ledger/LedgerSql.h"
#include "ledger/TransactBuffer.h"
#include "ledger/TransactionRow.h"
#include "limits/Limits.h"
#include "shell/Errors.h"
#include "shell/OptData.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QSqlQuery>

namespace {

// The entry window's period check, or the wider one the user chose for the import. Views are
// re-read once the import is done, not after each row.
class ImportContext : public DmLedgerContext {
public:
    ImportContext(Dm& dm, const ContributionsImportOptions& options)
        : DmLedgerContext(dm), m_dm(dm), m_options(options) {}

    // Decides by the range chosen in the options. EntryChecks gets at it through the context, so
    // the contribution rows and the fee row are held to the same range.
    bool IsDateInCurrentPeriod(const QDate& date) override {
        const OptData& opt = m_dm.Opt();
        switch (m_options.dates) {
        case ContributionsImportOptions::Dates::CurrentPeriod:
            return DmLedgerContext::IsDateInCurrentPeriod(date);
        case ContributionsImportOptions::Dates::Period:
            // The period's days read once, not once per row.
            return m_periodCheck.IsDateInCurrentPeriod(m_dm.Db(), m_options.cycle, m_options.period,
                                                       opt.DisablePeriodCheck(), date);
        case ContributionsImportOptions::Dates::Cycle:
            if (opt.DisablePeriodCheck())
                return true;
            // The flag, not the validity of the dates, says that the look-up was done, so a cycle
            // without dates is not read again for each row. Both ends count as inside the cycle,
            // and without valid dates every day is refused.
            if (!m_cycleRead) {
                m_begin = CycleBeginDate(m_dm.Db(), Cycle());
                m_end = CycleEndDate(m_dm.Db(), Cycle());
                m_cycleRead = true;
            }
            return m_begin.isValid() && m_end.isValid() && date >= m_begin && date <= m_end;
        }
        return false;
    }
    // Built on the first call and kept, because the options stay the same for the life of the
    // context. A file full of wrong dates then costs one look-up for the message.
    QString DateNotInPeriodText() override {
        if (m_periodText.isEmpty()) {
            switch (m_options.dates) {
            case ContributionsImportOptions::Dates::CurrentPeriod:
                m_periodText = DmLedgerContext::DateNotInPeriodText();
                break;
            case ContributionsImportOptions::Dates::Period:
                m_periodText = DateNotInPeriodMessage(m_dm.Db(), m_options.cycle, m_options.period);
                break;
            case ContributionsImportOptions::Dates::Cycle:
                m_periodText = QStringLiteral("Date not in cycle %1").arg(Cycle());
                break;
            }
        }
        return m_periodText;
    }
    // Deliberately empty, so that nothing is refreshed for rows that may still roll back. Run
    // calls the base class's version by its qualified name after the commit.
    void RefreshViews() override {}
    void ConfirmSound() override {}

private:
    // A cycle of zero or less in the options stands for the committee's current one.
    int Cycle() const { return m_options.cycle > 0 ? m_options.cycle : m_dm.Opt().CurrentCycle(); }

    Dm& m_dm;
    // A reference, not a copy: the options must outlive the context. Run passes its object's own
    // member, which does.
    const ContributionsImportOptions& m_options;
    QString m_periodText;
    CurrentPeriodCheck m_periodCheck;
    bool m_cycleRead = false;
    QDate m_begin, m_end;
};

// A name of the committee as the matching rule sees it.
struct KnownName {
    int nameId = 0;
    // Already cut down by Zip5, so it can be compared directly with a row's value.
    QString zip5;
    QString address1;
};

// The type is written as digits, so the first tab always ends it and two different pairs cannot
// share a key.
QString NameKey(int type, const QString& name) {
    return QString::number(type) + QLatin1Char('\t') + name;
}

// Collects digits and skips everything else: "12345-6789" gives "12345". With fewer than five
// digits it returns those it found, and with none an empty string, which SamePlace takes as no
// ZIP.
QString Zip5(const QString& zip) {
    QString digits;
    for (QChar c : zip)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += c;
            if (digits.size() == 5)
                break;
        }
    return digits;
}

// The same person or organisation: type and name agree (the caller's key), and so do the
// first five digits of the ZIP or the first address line. A name with neither is the same
// as another with neither.
bool SamePlace(const KnownName& known, const QString& zip5, const QString& address1) {
    // Empty values are kept out of both comparisons; otherwise two people of the same name without
    // a ZIP would match although their addresses differ.
    if (!zip5.isEmpty() && known.zip5 == zip5)
        return true;
    if (!address1.isEmpty() && known.address1 == address1)
        return true;
    // Both sides must lack both values. A row without ZIP and address does not match a stored name
    // that has either, and so leads to a new name.
    return zip5.isEmpty() && address1.isEmpty() && known.zip5.isEmpty() && known.address1.isEmpty();
}

// The one place rows of the import are written: the house's row writer, with the receipt, the
// batch and the event in the typed row, under the number `transId`.
void PostRow(Database& db, AccountChart& chart, const QString& filerId, int transId,
             TransactionRow row, const QString& receiptId, const QString& batch,
             const QString& event, const QDateTime& now) {
    // `row` is the function's own copy, so the caller's row keeps its values. Whatever the caller
    // put into these three fields is replaced.
    row.receiptNo = receiptId;
    row.depositBatch = batch;
    row.eventCode = event;
    LedgerSql::InsertRow(db, chart, filerId, transId, row, now);
}

// The name columns a row fills, with the field that feeds each.
const std::pair<ImportField, const char*> kNameColumns[] = {
    {ImportField::Address1, "ADDRESS1"}, {ImportField::Address2, "ADDRESS2"},
    {ImportField::City, "CITY"},         {ImportField::State, "STATE"},
    {ImportField::Zip, "ZIP"},           {ImportField::Occupation, "OCCUPATION"},
    {ImportField::Employer, "EMPLOYER"}, {ImportField::Email, "EMAIL"},
    {ImportField::Phone, "PHONE"},
};

// Ends one row, not the import. It has no base class, so the handlers for CivError inside the row
// loop let it pass, and the handler at the end of the row takes nothing else.
class RowRefused {
public:
    explicit RowRefused(QString message) : m_message(std::move(message)) {}
    const QString& Message() const { return m_message; }

private:
    QString m_message;
};

} // namespace

// The kinds Run accepts for rows of a file; a kind left out here makes the import stop before it
// reads a row.
const std::vector<TransactionKind>& ContributionsImport::ImportKinds() {
    static const std::vector<TransactionKind> kinds = {TransactionKind::ReceiveIndividual,
                                                       TransactionKind::ReceivePac,
                                                       TransactionKind::ReceiveCandidateCommittee,
                                                       TransactionKind::ReceiveCandidateFamily,
                                                       TransactionKind::ReceiveParty,
                                                       TransactionKind::ReceivePartnership,
                                                       TransactionKind::ReceiveCorporation,
                                                       TransactionKind::ReceiveLaborOrganization,
                                                       TransactionKind::OtherReceipt};
    return kinds;
}

QString ContributionsImport::DefaultBatch(Database& db, const QString& filerId, const QDate& date) {
    // The batch column holds ten characters: "I", the day and a number.
    const QString prefix =
        QStringLiteral("I") + date.toString(QStringLiteral("yyMMdd")) + QLatin1Char('-');
    // Takes the lowest free number, not the highest plus one. For 2024-03-05 with "I240305-1" and
    // "I240305-3" in use, the result is "I240305-2".
    QSet<QString> used;
    QSqlQuery q = db.Exec(QStringLiteral("SELECT DISTINCT DEPOSITBATCH FROM TRANSACT WHERE "
                                         "FILERID = ? AND DEPOSITBATCH LIKE ?"),
                          {filerId, prefix + QLatin1Char('%')});
    while (q.next())
        used.insert(q.value(0).toString());
    int n = 1;
    while (used.contains(prefix + QString::number(n)))
        ++n;
    return prefix + QString::number(n);
}

ContributionsImport::ContributionsImport(Dm& dm, ContributionsImportOptions options, Hooks hooks)
    : m_dm(dm), m_options(std::move(options)), m_hooks(std::move(hooks)) {}

ImportSummary ContributionsImport::Preview(const QString& path) {
    return Run(path, false);
}

ImportSummary ContributionsImport::Import(const QString& path) {
    return Run(path, true);
}

// Both modes insert for real, so a preview meets the same checks and limits as the import. They
// differ at the end: a problem with the fee row is only reported in `feeProblem` by a preview, but
// thrown by an import.
ImportSummary ContributionsImport::Run(const QString& path, bool write) {
    ImportSummary s;
    Database& db = m_dm.Db();
    const QString filerId = m_dm.Opt().CurrentFilerId();
    if (filerId.isEmpty())
        throw CivError(QStringLiteral("No committee is open."));
    QFile file(path);
    if (!file.exists())
        throw CivError(QStringLiteral("File doesn't exist."));
    if (!file.open(QIODevice::ReadOnly))
        throw CivError(QStringLiteral("File error: ") + file.errorString());
    DelimitedReader reader(file);
    QStringList fields;
    if (!reader.Next(&fields))
        throw InvalidImport(QStringLiteral("The file is empty."));
    QString missing;
    // The first record is the header row. The column indexes found here hold for all the rows that
    // follow.
    const std::optional<ContributionLayout::Columns> columns =
        m_options.layout.Resolve(fields, &missing);
    if (!columns)
        throw InvalidImport(QStringLiteral("The file has no column for ") + missing +
                            QStringLiteral(" (layout \"") + m_options.layout.Name() +
                            QStringLiteral("\")."));

    // One moment for the whole run: the rows and the names added carry the same time, however long
    // the file takes.
    const QDateTime now = m_dm.Now();
    // The default name is settled before any row is read, so it uses today when no batch date was
    // chosen. The date of the fee row is decided after the loop and may be a different day.
    s.batch = m_options.batch.trimmed().isEmpty()
                  ? DefaultBatch(db, filerId,
                                 m_options.batchDate.isValid() ? m_options.batchDate : now.date())
                  : m_options.batch.trimmed();
    if (s.batch.size() > kBatchWidth)
        throw CivError(
            QStringLiteral("The batch name holds at most %1 characters.").arg(kBatchWidth));
    // Both kinds are checked in advance, even if the file turns out to hold only persons or only
    // organisations.
    for (TransactionKind k : {m_options.kind, m_options.orgKind})
        if (std::find(ImportKinds().begin(), ImportKinds().end(), k) == ImportKinds().end())
            throw CivError(QStringLiteral("Rows cannot be imported as ") +
                           KindCatalogue::Of(k).caption);

    ImportContext context(m_dm, m_options);
    Limits limits(m_dm);
    limits.CarryTotals();
    NameStore names(db, filerId, [&] { return now; });
    AccountChart chart;

    // Everything of the import, names included, goes in together or not at all. The
    // committee's lock is held throughout, as the entry window holds it around its limit check
    // and insert: no gift saved elsewhere meanwhile escapes the totals the rows are checked on.
    Transaction tx(db);
    db.dialect().LockCommittee(db, filerId);
    // Nobody else numbers the committee's rows while the lock is held: the rows are numbered
    // on from one look-up instead of one per row.
    int nextTransId = LedgerSql::NextTransId(db, filerId);

    // The committee's names of each type and name the file mentions, read on first mention
    // (by the index on type and name) and kept with the names the file adds: a committee may
    // hold a hundred thousand names, of which a payout file touches a few hundred.
    QHash<QString, std::vector<KnownName>> known;
    // The reference is good only until the next call, which may insert into the hash and move its
    // entries. Names that were not found are kept too, as an empty list, so they are not looked up
    // again.
    auto namesOf = [&](int type, const QString& name) -> std::vector<KnownName>& {
        const QString key = NameKey(type, name);
        auto it = known.find(key);
        if (it != known.end())
            return it.value();
        std::vector<KnownName> found;
        QSqlQuery& q = db.ExecCached(QStringLiteral("SELECT NAMEID, ZIP, ADDRESS1 FROM NAMELIST "
                                                    "WHERE FILERID = ? AND NAMETYPEID = ? AND "
                                                    "NAME = ?"),
                                     {filerId, type, name});
        while (q.next())
            found.push_back(
                {q.value(0).toInt(), Zip5(q.value(1).toString()), q.value(2).toString()});
        // The query belongs to the database's cache and does not end with this function, so its
        // result is released here.
        q.finish();
        return known.insert(key, std::move(found)).value();
    };
    // Receipt numbers of the whole committee, not of one batch, so importing a file a second time
    // skips the rows posted the first time.
    QSet<QString> receipts;
    {
        QSqlQuery q = db.Exec(QStringLiteral("SELECT DISTINCT RECEIPTNO FROM TRANSACT WHERE "
                                             "FILERID = ? AND RECEIPTNO IS NOT NULL"),
                              {filerId});
        while (q.next())
            receipts.insert(q.value(0).toString());
    }
    // Sets, because a contributor with several rows counts as one name in the summary.
    QSet<int> matched;
    QSet<int> added;
    // A platform pays out after the last gift of the file; the latest posted day is the
    // nearest to that payout which the rows' own period check has already accepted, where
    // today would fail for every file of an earlier period.
    QDate latestPosted;

    // At least 1, as the progress percentage divides by it.
    const qint64 size = qMax<qint64>(1, file.size());
    // Gives an empty string both for a column the file does not have and for a record that ends
    // early, so the code below needs to handle only empty text.
    auto get = [&](ImportField f) {
        const int i = (*columns)[f];
        return i >= 0 && i < fields.size() ? fields[i].trimmed() : QString();
    };

    while (reader.Next(&fields)) {
        // Returning without a commit rolls back everything posted so far. The summary keeps the
        // counts up to this row, but `written` stays false and no log is made.
        if (m_hooks.cancelRequested && m_hooks.cancelRequested()) {
            s.cancelled = true;
            return s;
        }
        ++s.rowsRead;
        ImportRowNote note;
        note.line = reader.LineNumber();
        note.receiptId = get(ImportField::ReceiptId);
        try {
            const bool skipped = !note.receiptId.isEmpty() && receipts.contains(note.receiptId);
            if (skipped) {
                // Set before the throw, because the handler uses it to count the row as skipped
                // and not as refused.
                note.skipped = true;
                throw RowRefused(kAlreadyImported);
            }
            if (note.receiptId.size() > kReceiptWidth)
                throw RowRefused(QStringLiteral("The receipt ID holds at most %1 characters")
                                     .arg(kReceiptWidth));

            // Who gave.
            const QString entityText = get(ImportField::Entity);
            std::optional<bool> organisation = ImportValues::IsOrganisation(entityText);
            if (!organisation)
                throw RowRefused(QStringLiteral("Entity \"") + entityText +
                                 QStringLiteral("\" is neither an individual nor an "
                                                "organization"));
            const QString last = get(ImportField::LastName);
            const QString orgName = get(ImportField::Name);
            // An empty entity reads as a person. If the row fills only the organisation's name,
            // that decides the matter; an entity given in the file is not overruled.
            if (entityText.isEmpty() && last.isEmpty() && !orgName.isEmpty())
                organisation = true;
            // A person without a last name falls back on the NAME column: entity "IND" with the
            // name "Ann Lee" gives the person "ANN LEE". With both empty the result is empty too,
            // and no name is looked up.
            const QString composed =
                *organisation || last.isEmpty()
                    ? orgName.toUpper()
                    : ImportValues::PersonName(last, get(ImportField::FirstName),
                                               get(ImportField::MiddleName),
                                               get(ImportField::Suffix));
            note.name = composed;
            const int type = *organisation ? m_options.orgNameType : NameType::Individual;
            const KindInfo& kind =
                KindCatalogue::Of(*organisation ? m_options.orgKind : m_options.kind);

            // How much, and when.
            const QString amountText = get(ImportField::Amount);
            std::optional<Currency> amount;
            // Text that cannot be read is refused here with the text quoted. A missing amount is
            // left at zero for CheckRow to judge, and a missing date is likewise left unset.
            if (!amountText.isEmpty()) {
                amount = ImportValues::ParseAmount(amountText);
                if (!amount)
                    throw RowRefused(QStringLiteral("Amount \"") + amountText +
                                     QStringLiteral("\" is not an amount"));
            }
            // A negative amount is a refund. From here on the sign lives in `refund` and `value`
            // is never negative: "-25.00" becomes a refund of 25.00.
            const bool refund = amount && *amount < Currency();
            const Currency value = amount ? (refund ? -*amount : *amount) : Currency();
            const QString dateText = get(ImportField::Date);
            std::optional<QDate> date;
            if (!dateText.isEmpty()) {
                date = ImportValues::ParseDate(dateText);
                if (!date)
                    throw RowRefused(QStringLiteral("Date \"") + dateText +
                                     QStringLiteral("\" is not a date"));
            }
            const QString feeText = get(ImportField::Fee);
            Currency fee;
            if (!feeText.isEmpty()) {
                const std::optional<Currency> f = ImportValues::ParseAmount(feeText);
                if (!f)
                    throw RowRefused(QStringLiteral("Fee \"") + feeText +
                                     QStringLiteral("\" is not an amount"));
                // Files write fees with either sign, and both mean a cost: "-1.50" and "1.50" each
                // add 1.50 to the total.
                fee = *f < Currency() ? -*f : *f;
            }
            const QString memo = get(ImportField::Memo);
            const QString event = get(ImportField::Event);
            if (memo.size() > 70)
                throw RowRefused(QStringLiteral("The memo holds at most 70 characters"));
            if (event.size() > 10)
                throw RowRefused(QStringLiteral("The event holds at most 10 characters"));

            // The name as it would be stored, through the name entry's own rules.
            Record person = names.NewRecord(type);
            QString nameValue;
            try {
                nameValue =
                    composed.isEmpty()
                        ? QString()
                        : NameStore::InputValue(db, QStringLiteral("NAME"), composed).toString();
                // An empty value keeps what a new name starts with (the state).
                for (const auto& [field, column] : kNameColumns) {
                    const QString text = get(field);
                    if (!text.isEmpty())
                        person.Set(QString::fromLatin1(column),
                                   NameStore::InputValue(db, QString::fromLatin1(column), text));
                }
            } catch (const CivError& e) {
                // A value the name rules reject costs only this row. Left as a CivError it would
                // end the whole import.
                throw RowRefused(e.message());
            }
            person.Set(QStringLiteral("NAME"), nameValue);
            // Taken from the record, not from the file's text, so that the values are compared in
            // the form in which they would be stored.
            const QString zip5 = Zip5(person.Text(QStringLiteral("ZIP")));
            const QString address1 = person.Text(QStringLiteral("ADDRESS1"));

            int nameId = 0;
            // Remains null when the row has no name. Adding to it further down relies on CheckRow
            // having refused such a row.
            std::vector<KnownName>* same = nullptr;
            if (!nameValue.isEmpty()) {
                same = &namesOf(type, nameValue);
                QList<int> ids;
                for (const KnownName& k : *same)
                    if (SamePlace(k, zip5, address1) && !ids.contains(k.nameId))
                        ids << k.nameId;
                // This can happen when the ZIP fits one stored name and the address another.
                // Posting to either would be a guess, so the row is left to the user.
                if (ids.size() > 1) {
                    QStringList numbers;
                    for (int id : ids)
                        numbers << QString::number(id);
                    throw RowRefused(QStringLiteral("Matches more than one name (NAMEID ") +
                                     numbers.join(QStringLiteral(", ")) +
                                     QStringLiteral("); enter it by hand"));
                }
                if (ids.size() == 1)
                    nameId = ids.front();
            }

            // The entry window's checks, in its order, on the row as it would be saved.
            TransactBuffer row = TransactBuffer::NewRow();
            // A name still to be added passes the name check; it is added only once the
            // date checks pass.
            row.SetNameId(nameValue.isEmpty() ? 0 : (nameId > 0 ? nameId : -1));
            // The amount without its sign, for refunds too; the checks see a refund as a positive
            // amount.
            row.SetAmount(value);
            if (date)
                row.SetTransDate(*date);
            row.SetMemo(memo);
            // Comes before the name is inserted, so a refusal here leaves nothing to undo.
            if (const std::optional<EntryRefusal> r = EntryChecks::CheckRow(context, kind, row))
                throw RowRefused(r->message);

            // A new name goes in with its row or not at all. The limit check needs the name
            // stored, so a name whose row it refuses is deleted again. Not a savepoint per
            // row: SQLite copies every page a savepoint's statements touch into its
            // statement journal, which cost as much as the rows themselves. Any other fault
            // from here on ends the whole import, which rolls back.
            const bool isNew = nameId == 0;
            if (isNew) {
                try {
                    nameId = names.Insert(person);
                } catch (const DatabaseError&) {
                    // Must stay ahead of the CivError handler: a database fault has to end the
                    // import and not pass for one bad row.
                    throw;
                } catch (const CivError& e) {
                    throw RowRefused(e.message());
                }
            }
            // Refunds are not checked against the limits, but they do lower the carried total
            // below, which makes room for later gifts in the file.
            if (!refund) {
                const LimitVerdict verdict =
                    EntryChecks::CheckLimit(context, limits, kind, nameId, nameValue, value);
                if (!verdict.refusal.isEmpty()) {
                    // Only a name this row added is removed; a matched one was there before.
                    // Forget drops what the limit check holds under the number, so no total
                    // remains for a deleted name.
                    if (isNew) {
                        names.Delete(nameId);
                        limits.Forget(nameId);
                    }
                    throw RowRefused(verdict.refusal);
                }
                // The same notice may come up for many rows and is shown once.
                if (!verdict.notice.isEmpty() && !s.notices.contains(verdict.notice))
                    s.notices << verdict.notice;
            }
            TransactionRow posted;
            posted.nameId = nameId;
            // A refund swaps the two accounts and keeps the amount positive, so it reverses the
            // original entry.
            posted.debitAccountId = refund ? kind.credit : kind.debit;
            posted.creditAccountId = refund ? kind.debit : kind.credit;
            // Needs a date: CheckRow must have turned away a row without one before this point.
            posted.transDate = *date;
            posted.amount = value;
            posted.transMemo = memo;
            // The number advances only for rows that are posted, so refused rows leave no gaps.
            // `note.receiptId` may be empty here.
            PostRow(db, chart, filerId, nextTransId++, posted, note.receiptId, s.batch, event,
                    now);
            // The limit check carries each contributor's total forward rather than read it
            // again for the next row.
            if (kind.limitCheck != LimitCheck::None)
                limits.Posted(nameId, *date, refund ? -value : value);

            if (isNew) {
                // Without this the contributor's next row would not find the name and would insert
                // it a second time.
                same->push_back({nameId, zip5, address1});
                // Later rows that find this name fall through both branches, so a name counts as
                // new or as matched, never as both.
                added.insert(nameId);
            } else if (!added.contains(nameId)) {
                matched.insert(nameId);
            }
            // Catches a receipt that appears twice in one file. It is done only after posting, so
            // when a row is refused, a later row with the same receipt still gets its chance.
            if (!note.receiptId.isEmpty())
                receipts.insert(note.receiptId);
            if (!latestPosted.isValid() || *date > latestPosted)
                latestPosted = *date;
            if (refund) {
                ++s.refunds;
                // Gross is what remains after refunds: gifts of 100 and 50 and a refund of 25 make
                // 125.
                s.gross -= value;
            } else {
                ++s.contributions;
                s.gross += value;
            }
            // Reached only by posted rows, so the fees of skipped and refused rows stay out of the
            // expense.
            s.fees += fee;
        } catch (const RowRefused& r) {
            // The refusal ends here and the loop goes on. Posted rows leave no note, so the notes
            // list just the rows that were not imported.
            note.message = r.Message();
            if (note.skipped)
                ++s.skipped;
            else
                ++s.refused;
            s.notes.push_back(std::move(note));
        }
        // Reached for posted, skipped and refused rows alike. Progress goes by the position in the
        // file, as the number of rows is not known in advance.
        if (m_hooks.progress)
            m_hooks.progress(int(reader.Position() * 100 / size));
        if (m_hooks.rowDone)
            m_hooks.rowDone(s.rowsRead);
    }
    s.namesMatched = int(matched.size());
    s.namesNew = int(added.size());
    // The user's date comes first, then the latest posted day, and today only if no row was
    // posted.
    const QDate batchDate = m_options.batchDate.isValid() ? m_options.batchDate
                            : latestPosted.isValid()      ? latestPosted
                                                          : now.date();
    s.batchDate = batchDate;

    // The processor's fees: one expense of the batch, dated the batch date.
    if (s.fees > Currency()) {
        // A vendor number in the options takes precedence over a vendor name. It is checked
        // against the open committee, since it may come from another one.
        int vendor = m_options.feeVendorId;
        if (vendor > 0) {
            if (db.Scalar(QStringLiteral("SELECT COUNT(*) FROM NAMELIST WHERE FILERID = ? AND "
                                         "NAMEID = ?"),
                          {filerId, vendor})
                    .toInt() == 0)
                s.feeProblem =
                    QStringLiteral("The committee has no name %1 for the fees.").arg(vendor);
        } else if (!m_options.feeVendorName.trimmed().isEmpty()) {
            // Upper case like the names composed for the rows, because the look-up compares the
            // text exactly.
            const QString wanted = m_options.feeVendorName.trimmed().toUpper();
            // By the type-and-name index: asked for MIN(NAMEID), SQLite walks the committee's
            // names in NAMEID order instead.
            vendor = 0;
            // If several vendors share the name, the one with the lowest number is taken. That
            // keeps the choice the same from one import to the next, whatever order the query
            // returns.
            for (const KnownName& k : namesOf(NameType::Vendor, wanted))
                if (vendor <= 0 || k.nameId < vendor)
                    vendor = k.nameId;
            if (vendor <= 0)
                s.feeProblem = QStringLiteral("No vendor is named \"") + wanted +
                               QStringLiteral("\": add the processor to the names list first.");
        } else {
            s.feeProblem = QStringLiteral("The file has fees of ") + s.fees.Display() +
                           QStringLiteral(": choose the processor's vendor name.");
        }
        const KindInfo& expense = KindCatalogue::Of(TransactionKind::CashExpense);
        if (s.feeProblem.isEmpty()) {
            TransactBuffer row = TransactBuffer::NewRow();
            row.SetNameId(vendor);
            row.SetAmount(s.fees);
            row.SetTransDate(batchDate);
            // The fee row has to pass the entry checks like any other. A batch date the user chose
            // may lie outside the allowed range even though every gift is inside it.
            if (const std::optional<EntryRefusal> r = EntryChecks::CheckRow(context, expense, row))
                s.feeProblem = QStringLiteral("The fee row of ") +
                               batchDate.toString(QStringLiteral("MM/dd/yyyy")) +
                               QStringLiteral(": ") + r->message;
        }
        // Tested again because the check just above may have found a problem.
        if (s.feeProblem.isEmpty()) {
            TransactionRow fees;
            fees.nameId = vendor;
            fees.debitAccountId = expense.debit;
            fees.creditAccountId = expense.credit;
            fees.transDate = batchDate;
            fees.amount = s.fees;
            // The batch name in the memo ties the expense to its gifts; the row has no receipt
            // number of its own.
            fees.transMemo = QStringLiteral("Processing fees ") + s.batch;
            PostRow(db, chart, filerId, nextTransId++, fees, QString(), s.batch, QString(),
                    now);
            // Filled in only when the fee row was posted, so the caller can tell which vendor was
            // used.
            s.feeVendorId = vendor;
        } else if (write) {
            // An import does not go in without its fees: the exception rolls back the gifts as
            // well. A preview goes on and returns the problem, so that the user can choose a
            // vendor first.
            throw CivError(s.feeProblem);
        }
    }

    if (!write)
        return s; // the transaction rolls everything back
    // The log comes before the commit, so an import whose log cannot be written is not kept.
    WriteLog(path, s);
    try {
        tx.Commit();
    } catch (...) {
        // The commit failed and nothing was imported, so the log that says otherwise has to go,
        // and its path with it.
        QFile::remove(s.logPath);
        s.logPath.clear();
        throw;
    }
    s.written = true;
    // The qualified call bypasses ImportContext's empty override. It waits for the commit so that
    // the views read the final rows.
    context.DmLedgerContext::RefreshViews();
    return s;
}

// Also the body of the log, so a line added here appears there as well.
QStringList ContributionsImport::SummaryLines(const ImportSummary& s) {
    QStringList lines{QStringLiteral("Rows read: %1").arg(s.rowsRead),
                      QStringLiteral("Names matched: %1").arg(s.namesMatched),
                      QStringLiteral("Names new: %1").arg(s.namesNew),
                      QStringLiteral("Contributions: %1").arg(s.contributions),
                      QStringLiteral("Refunds: %1").arg(s.refunds),
                      QStringLiteral("Skipped (already imported): %1").arg(s.skipped),
                      QStringLiteral("Refused: %1").arg(s.refused),
                      QStringLiteral("Gross: ") + s.gross.Display(),
                      QStringLiteral("Fees: ") + s.fees.Display(),
                      QStringLiteral("Net: ") + s.Net().Display(),
                      QStringLiteral("Batch: ") + s.batch};
    // Without fees there is no expense row for the date to describe.
    if (s.fees > Currency() && s.batchDate.isValid())
        lines << QStringLiteral("Fees dated: ") +
                     s.batchDate.toString(QStringLiteral("MM/dd/yyyy"));
    return lines + s.notices;
}

QString ContributionsImport::NoteLine(const ImportRowNote& n) {
    QString line = QStringLiteral("Line %1").arg(n.line);
    if (!n.receiptId.isEmpty())
        line += QStringLiteral(" (receipt ") + n.receiptId + QLatin1Char(')');
    if (!n.name.isEmpty())
        line += QLatin1Char(' ') + n.name;
    return line + QStringLiteral(": ") + n.message;
}

// Called before the commit, so what it writes holds only if the commit succeeds; Run removes the
// file otherwise.
void ContributionsImport::WriteLog(const QString& path, ImportSummary& s) {
    const QString folder = m_dm.LogFolder();
    // The result is not tested: if the folder cannot be made, opening the log fails and gives the
    // error.
    QDir().mkpath(folder);
    const QString name =
        QDir(folder).filePath(QStringLiteral("ImportContributions-") +
                              m_dm.Now().toString(QStringLiteral("yyyyMMdd-hhmmss")) +
                              QStringLiteral("-") + s.batch + QStringLiteral(".log"));
    QSaveFile log(name);
    if (!log.open(QIODevice::WriteOnly))
        throw CivError(QStringLiteral("Cannot write the import log: ") + log.errorString());
    QStringList lines{QStringLiteral("Import of contributions from ") + path,
                      QStringLiteral("Committee: ") + m_dm.Opt().CurrentFilerId(),
                      QStringLiteral("Layout: ") + m_options.layout.Name(), QString()};
    lines += SummaryLines(s);
    if (!s.notes.empty())
        lines << QString();
    for (const ImportRowNote& n : s.notes)
        lines << NoteLine(n);
    // A failed write shows up in commit(), which then returns false and leaves no partial log.
    log.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    if (!log.commit())
        throw CivError(QStringLiteral("Cannot write the import log: ") + log.errorString());
    // Set last, so the path names a log that really exists.
    s.logPath = name;
}
