/*
 * Reads and writes the names of one committee in NAMELIST; the filer ID given at construction
 * limits each query and is forced into each row written. Insert and Update work on their own copy
 * of the row: they trim its texts, set the program's columns, check the required fields and write
 * in a transaction. Numbers are given per committee by Insert and never changed by Update. The
 * static methods hold the column rules, which InputValue applies to typed text before it reaches a
 * row.
 */
#include "committees/NameStore.h"

#include "committees/FieldMasks.h"
#include "datastore/Database.h"
#include "shell/Errors.h"

#include <QSqlQuery>

namespace {
const QString kUser = QStringLiteral("USER");
}

NameStore::NameStore(Database& db, const QString& filerId, std::function<QDateTime()> clock)
    : m_db(db), m_filerId(filerId), m_clock(std::move(clock)) {}

// Without a clock from the caller the system time is used.
QDateTime NameStore::Now() const {
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

// A number that belongs to another committee finds nothing, as the filer ID is part of the
// condition.
std::optional<Record> NameStore::Read(int nameId) {
    QSqlQuery q =
        m_db.Exec(QStringLiteral("SELECT * FROM NAMELIST WHERE FILERID = ? AND NAMEID = ?"),
                  {m_filerId, nameId});
    if (!q.next())
        return std::nullopt;
    return Record::FromQuery(q);
}

bool IsDuplicateName(Database& db, const QString& filerId, const QString& name, int nameTypeId,
                     int ownNameId) {
    // Names are compared without the blanks around them, so a twin stored before names were
    // trimmed is found too.
    return db.Scalar(QStringLiteral("SELECT count(*) FROM NAMELIST WHERE FILERID = ? AND "
                                    "TRIM(NAME) = ? AND NAMETYPEID = ? AND NAMEID <> ?"),
                     {filerId, name.trimmed(), nameTypeId, ownNameId})
               .toInt() > 0;
}

bool NameStore::IsDuplicateName(const QString& name, int nameTypeId, int ownNameId) {
    return ::IsDuplicateName(m_db, m_filerId, name, nameTypeId, ownNameId);
}

// This row is not ready to be saved: Insert adds the number and the stamps, and the user has to
// supply the name and address.
Record NameStore::NewRecord(int nameTypeId) const {
    Record r;
    r.Set(QStringLiteral("FILERID"), m_filerId);
    r.Set(QStringLiteral("NAMETYPEID"), nameTypeId);
    r.Set(QStringLiteral("STATE"), QStringLiteral("AZ"));
    return r;
}

void NameStore::TrimTexts(Record& row) {
    for (const ColumnDef& c : Columns().Def().columns) {
        if (c.type != ColumnType::Text && c.type != ColumnType::FixedText)
            continue;
        const QVariant v = row.Value(c.name);
        // Null stays null instead of turning into an empty text, and values that are not strings
        // are left alone.
        if (v.isNull() || v.typeId() != QMetaType::QString)
            continue;
        const QString trimmed = v.toString().trimmed();
        if (trimmed != v.toString())
            row.Set(c.name, trimmed);
    }
}

int NameStore::Insert(Record row) {
    TrimTexts(row);
    // One reading of the clock serves both columns, so a new name starts with NAMETS equal to
    // MODIFIED_DATE.
    const QVariant now = m_db.DateTimeValue(Now());
    row.Set(QStringLiteral("FILERID"), m_filerId);
    row.Set(QStringLiteral("DELETED"), QStringLiteral("F"));
    row.Set(QStringLiteral("NAMETS"), now);
    row.Set(QStringLiteral("MODIFIED_DATE"), now);
    row.Set(QStringLiteral("MODIFIED_USER"), kUser);
    // Checked before the transaction begins: a name refused inside it would leave a caller's
    // enclosing transaction (an import) fit only for rolling back. The number comes below.
    static const QStringList required = [] {
        QStringList fields = RequiredFields();
        fields.removeOne(QStringLiteral("NAMEID"));
        return fields;
    }();
    CheckRequired(row, required);
    // Other workstations number names of the same committee: the lock holds them off from
    // reading the maximum until this row is in.
    Transaction tx(m_db);
    m_db.dialect().LockCommittee(m_db, m_filerId);
    // The first name of a committee gets 1, and a highest number of 41 gives 42. When the name
    // with the highest number has been deleted, its number is given out again.
    const int nameId =
        m_db.Scalar(QStringLiteral("SELECT COALESCE(MAX(NAMEID), 0) + 1 FROM NAMELIST WHERE "
                                   "FILERID = ?"),
                    {m_filerId})
            .toInt();
    row.Set(QStringLiteral("NAMEID"), nameId);
    InsertRecord(m_db, Columns(), row);
    tx.Commit();
    // The row was passed by value, so the return value is how the caller learns the number.
    return nameId;
}

void NameStore::Update(const Record& original, Record row) {
    // Trimming before the comparison means that a stored "SMITH " differs from the trimmed "SMITH"
    // and is written back without the blank, even if the user changed something else.
    TrimTexts(row);
    const QVariant nameId = original.Value(QStringLiteral("NAMEID"));
    // The key is put back from the store and the original, so edits in `row` cannot move the name
    // to another number or committee.
    row.Set(QStringLiteral("FILERID"), m_filerId);
    row.Set(QStringLiteral("NAMEID"), nameId);
    QStringList columns = row.ChangedFrom(original);
    row.Set(QStringLiteral("MODIFIED_DATE"), m_db.DateTimeValue(Now()));
    row.Set(QStringLiteral("MODIFIED_USER"), kUser);
    // The full list applies here, NAMEID and NAMETS included, so `row` has to be a whole record as
    // Read returns it and not just the changed columns.
    CheckRequired(row, RequiredFields());
    columns << QStringLiteral("MODIFIED_DATE") << QStringLiteral("MODIFIED_USER");
    // The caller's row may already differ in the stamp columns, and each column may be set only
    // once.
    columns.removeDuplicates();
    Transaction tx(m_db);
    // A result other than 1 means the name was not there to update, for instance because it was
    // deleted after it was read; the exception skips the commit.
    if (UpdateRecord(m_db, Columns(), row, columns,
                     {QStringLiteral("FILERID"), QStringLiteral("NAMEID")},
                     {m_filerId, nameId}) != 1)
        throw CivError(QStringLiteral("The name no longer exists."));
    tx.Commit();
}

// The three conditions are joined by OR within one row, so a transaction that names the same
// person as party and candidate counts once.
int NameStore::UseCount(int nameId) {
    // A name is used as the party of a transaction, as the candidate an independent
    // expenditure concerns and as the solicitor of a qualifying contribution.
    return m_db
        .Scalar(QStringLiteral("SELECT COUNT(TRANSID) FROM TRANSACT WHERE FILERID = ? AND "
                               "(NAMEID = ? OR CANDIDATEID = ? OR CECSOLICITORNAMEID = ?)"),
                {m_filerId, nameId, nameId, nameId})
        .toInt();
}

// Deletes without asking UseCount, so a caller that wants to keep names in use has to ask first. A
// number that does not exist raises nothing here.
void NameStore::Delete(int nameId) {
    m_db.Execute(QStringLiteral("DELETE FROM NAMELIST WHERE FILERID = ? AND NAMEID = ?"),
                 {m_filerId, nameId});
}

const TableColumns& NameStore::Columns() {
    static const TableColumns columns(QStringLiteral("NAMELIST"));
    return columns;
}

// Insert takes NAMEID out of a copy of this list because it checks before numbering; Update uses
// the list as it is.
const QStringList& NameStore::RequiredFields() {
    static const QStringList fields = {
        QStringLiteral("FILERID"),       QStringLiteral("NAMEID"),       QStringLiteral("NAMETS"),
        QStringLiteral("NAMETYPEID"),    QStringLiteral("NAME"),         QStringLiteral("ADDRESS1"),
        QStringLiteral("CITY"),          QStringLiteral("STATE"),        QStringLiteral("ZIP"),
        QStringLiteral("MODIFIED_DATE"), QStringLiteral("MODIFIED_USER")};
    return fields;
}

// False for a column that NAMELIST does not have as well as for those the program fills in, so
// callers that need to tell the two apart must look the column up themselves.
bool NameStore::IsEditable(const QString& column) {
    static const QStringList fixed = {
        QStringLiteral("FILERID"),       QStringLiteral("NAMEID"),
        QStringLiteral("NAMETS"),        QStringLiteral("NAMETYPEID"),
        QStringLiteral("MODIFIED_DATE"), QStringLiteral("MODIFIED_USER"),
        QStringLiteral("DELETED")};
    return Columns().Find(column) && !fixed.contains(column.toUpper());
}

// Columns left out, such as EMAIL and USER1, keep the case they were typed in. For ZIP and PHONE
// the masks in InputValue take the place of this rule.
bool NameStore::IsUpperCase(const QString& column) {
    static const QStringList upper = {
        QStringLiteral("NAME"),        QStringLiteral("ADDRESS1"),   QStringLiteral("ADDRESS2"),
        QStringLiteral("CITY"),        QStringLiteral("STATE"),      QStringLiteral("ZIP"),
        QStringLiteral("PHONE"),       QStringLiteral("OCCUPATION"), QStringLiteral("EMPLOYER"),
        QStringLiteral("AFFILIATION"), QStringLiteral("FAXPHONE"),   QStringLiteral("PACID")};
    return upper.contains(column.toUpper());
}

// PHONE allows for the punctuated form, as "(602)555-1234" has 13 characters. ZIP has no case here
// and uses its column size; unknown and non-text columns give 0.
int NameStore::MaxLength(const QString& column) {
    const QString c = column.toUpper();
    if (c == QLatin1String("PACID"))
        return 10;
    if (c == QLatin1String("PHONE"))
        return 13;
    const ColumnDef* def = Columns().Find(c);
    return def && (def->type == ColumnType::Text || def->type == ColumnType::FixedText) ? def->size
                                                                                        : 0;
}

QVariant NameStore::InputValue(Database& db, const QString& column, const QString& text) {
    const ColumnDef* def = Columns().Find(column);
    if (!def)
        throw CivError(QStringLiteral("Unknown column ") + column.toUpper() +
                       QStringLiteral(" of NAMELIST"));
    const QString c = def->name.toUpper();
    // Starts as the plain or upper-case text and is replaced for the two masked columns: ZIP
    // "850011234" becomes "85001-1234", while "850" becomes nullopt and is passed on as refused.
    // FAXPHONE is only put in upper case, not masked.
    std::optional<QString> masked = IsUpperCase(c) ? text.toUpper() : text;
    if (c == QLatin1String("ZIP"))
        masked = FieldMasks::NameZip(text);
    else if (c == QLatin1String("PHONE"))
        masked = FieldMasks::NamePhone(text);
    return Columns().FromMaskedText(db, c, masked, text, MaxLength(c));
}
