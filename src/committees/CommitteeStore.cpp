/*
 * Keeps the ORGS rows and the committee type names in memory and writes committees back through
 * transactions. Insert and Update stamp the row, check the required fields, write, commit and then
 * reload, so the cached rows come from the database again after a save. The current committee is
 * remembered by filer ID and looked up among those rows. The static methods hold the rules that
 * turn typed text into stored values, chosen by column name, while Derived builds display text
 * from a row's columns.
 */
#include "committees/CommitteeStore.h"

#include "committees/Committee.h"
#include "committees/FieldMasks.h"
#include "datastore/Database.h"
#include "shell/Errors.h"

#include <QSqlQuery>

namespace {
const QString kUser = QStringLiteral("USER");

// Address groups whose one-line forms are derived: prefix of the stored columns, prefix of
// the derived names.
struct AddressGroup {
    // Put before CITY, STATE, ZIP, ADDRESS1 and ADDRESS2 to name the stored columns: "MAIL" reads
    // MAILCITY and its fellows to fill MailAddress3 and MailAddress.
    QString columns;
    QString derived;
};
const AddressGroup kAddressGroups[] = {
    {QString(), QString()},
    {QStringLiteral("MAIL"), QStringLiteral("Mail")},
    {QStringLiteral("CH"), QStringLiteral("Ch")},
    {QStringLiteral("TR"), QStringLiteral("Tr")},
    {QStringLiteral("CAND"), QStringLiteral("Cand")},
};

// The sponsor and designee states get the default too, although kAddressGroups has no entry for
// them.
const QStringList kDefaultStateColumns = {
    QStringLiteral("STATE"),        QStringLiteral("MAILSTATE"), QStringLiteral("SPONSORSTATE"),
    QStringLiteral("CHSTATE"),      QStringLiteral("TRSTATE"),   QStringLiteral("CANDSTATE"),
    QStringLiteral("DESIGNEESTATE")};
} // namespace

CommitteeStore::CommitteeStore(Database& db, std::function<QDateTime()> clock)
    : m_db(db), m_clock(std::move(clock)) {}

QDateTime CommitteeStore::Now() const {
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

void CommitteeStore::Reload() {
    // Both queries fill locals first, so an exception in either leaves the old rows and types in
    // place.
    std::vector<Record> rows;
    QSqlQuery q = m_db.Exec(QStringLiteral("SELECT * FROM ORGS"));
    while (q.next())
        rows.push_back(Record::FromQuery(q));
    QMap<int, QString> types;
    QSqlQuery t =
        m_db.Exec(QStringLiteral("SELECT COMMITTEETYPEID, COMMITTEETYPEDESCRIPTION FROM COMTYPE"));
    while (t.next())
        types.insert(t.value(0).toInt(), t.value(1).toString());
    m_rows = std::move(rows);
    m_types = std::move(types);
    // The current committee may have gone since the last read; its ID is dropped so that
    // CurrentFilerId does not name a row that Current cannot find.
    if (!m_current.isEmpty() && !Find(m_current))
        m_current.clear();
}

// The pointer leads into m_rows and is good only until the next Reload, which a successful Insert
// or Update also runs.
const Record* CommitteeStore::Find(const QString& filerId) const {
    for (const Record& r : m_rows)
        if (r.Text(QStringLiteral("FILERID")) == filerId)
            return &r;
    return nullptr;
}

bool CommitteeStore::SetCurrent(const QString& filerId) {
    m_current = Find(filerId) ? filerId : QString();
    return !m_current.isEmpty();
}

const Record* CommitteeStore::Current() const {
    return m_current.isEmpty() ? nullptr : Find(m_current);
}

QString CommitteeStore::CurrentFilerId() const {
    return m_current;
}

Record CommitteeStore::NewRecord() const {
    Record r;
    r.Set(QStringLiteral("OUTOFSTATE"), QStringLiteral("F"));
    r.Set(QStringLiteral("CANDINCUMBANT"), QStringLiteral("F"));
    for (const QString& c : kDefaultStateColumns)
        r.Set(c, QStringLiteral("AZ"));
    r.Set(QStringLiteral("REALLOCATIONFLAG"), QStringLiteral("N"));
    return r;
}

void CommitteeStore::Stamp(Record& row) const {
    row.Set(QStringLiteral("MODIFIED_DATE"), m_db.DateTimeValue(Now()));
    row.Set(QStringLiteral("MODIFIED_USER"), kUser);
}

void CommitteeStore::Insert(Record row) {
    // The stamp comes before the check because Modified_Date and Modified_User are themselves
    // required fields.
    Stamp(row);
    CheckRequired(row, RequiredFields());
    const QString filerId = row.Text(QStringLiteral("FILERID"));
    // The look-up for an existing Filer ID and the insert share one transaction, and a refusal
    // leaves it without a commit.
    Transaction tx(m_db);
    if (FilerIdExists(m_db, filerId))
        throw CivError(QStringLiteral("FilerID '") + filerId + QStringLiteral("' already exists."));
    InsertRecord(m_db, Columns(), row);
    tx.Commit();
    Reload();
}

void CommitteeStore::Update(const Record& original, Record row) {
    const QString filerId = original.Text(QStringLiteral("FILERID"));
    // The key is changed only by renumbering, which carries the committee's rows along.
    row.Set(QStringLiteral("FILERID"), filerId);
    // Compared after FILERID is put back, so the key is not among the columns to write, and before
    // the stamp, whose two columns are added by name below.
    QStringList columns = row.ChangedFrom(original);
    Stamp(row);
    CheckRequired(row, RequiredFields());
    columns << QStringLiteral("MODIFIED_DATE") << QStringLiteral("MODIFIED_USER");
    // The stamp columns can already be in the list when the caller's row differs from the original
    // there.
    columns.removeDuplicates();
    Transaction tx(m_db);
    if (UpdateRecord(m_db, Columns(), row, columns, {QStringLiteral("FILERID")}, {filerId}) != 1)
        throw CivError(QStringLiteral("The committee '") + filerId +
                       QStringLiteral("' no longer exists."));
    tx.Commit();
    // `original` may refer to a row inside m_rows, as Find returns it, so it must not be read once
    // this has run.
    Reload();
}

const QStringList& CommitteeStore::DerivedFields() {
    // Built once: two names for each of the five groups plus CommitteeType, 11 in all. Derived
    // inserts the same keys, so a new derived value has to be added in both places.
    static const QStringList fields = [] {
        QStringList f;
        for (const AddressGroup& g : kAddressGroups)
            f << g.derived + QStringLiteral("Address3") << g.derived + QStringLiteral("Address");
        f << QStringLiteral("CommitteeType");
        return f;
    }();
    return fields;
}

QMap<QString, QString> CommitteeStore::Derived(const Record& row) const {
    QMap<QString, QString> d;
    for (const AddressGroup& g : kAddressGroups) {
        // The city line is a value of its own and also the last part of the one-line address, so
        // it is built once for both.
        const QString city = CityLine(row.Text(g.columns + QStringLiteral("CITY")),
                                      row.Text(g.columns + QStringLiteral("STATE")),
                                      row.Text(g.columns + QStringLiteral("ZIP")));
        d.insert(g.derived + QStringLiteral("Address3"), city);
        d.insert(g.derived + QStringLiteral("Address"),
                 OneLineAddress(row.Text(g.columns + QStringLiteral("ADDRESS1")),
                                row.Text(g.columns + QStringLiteral("ADDRESS2")), city));
    }
    // A null type ID reads as 0, and an ID that COMTYPE does not list gives an empty description.
    d.insert(QStringLiteral("CommitteeType"),
             CommitteeTypeDescription(row.Value(QStringLiteral("COMMITTEETYPEID")).toInt()));
    return d;
}

QString CommitteeStore::CommitteeTypeDescription(int committeeTypeId) const {
    return m_types.value(committeeTypeId);
}

const TableColumns& CommitteeStore::Columns() {
    static const TableColumns columns(QStringLiteral("ORGS"));
    return columns;
}

const QStringList& CommitteeStore::RequiredFields() {
    static const QStringList fields = {
        QStringLiteral("FilerID"),      QStringLiteral("CommitteeTypeID"),
        QStringLiteral("Name"),         QStringLiteral("Address1"),
        QStringLiteral("City"),         QStringLiteral("State"),
        QStringLiteral("Zip"),          QStringLiteral("ChName"),
        QStringLiteral("TrName"),       QStringLiteral("Modified_Date"),
        QStringLiteral("Modified_User")};
    return fields;
}

// Matching by ending lets prefixed columns such as MAILCITY or CHADDRESS1 follow one rule.
// OUTOFSTATE ends in STATE and matches too, which is why InputValue tests for flags before it asks
// here.
bool CommitteeStore::IsUpperCase(const QString& column) {
    static const QStringList exact = {QStringLiteral("NAME"),         QStringLiteral("CHNAME"),
                                      QStringLiteral("TRNAME"),       QStringLiteral("CANDNAME"),
                                      QStringLiteral("DESIGNEENAME"), QStringLiteral("CANDPARTY")};
    const QString c = column.toUpper();
    if (exact.contains(c) || c.startsWith(QLatin1String("SPONSOR")))
        return true;
    for (const char* end : {"ADDRESS1", "ADDRESS2", "CITY", "STATE", "OCCUPATION", "EMPLOYER"})
        if (c.endsWith(QLatin1String(end)))
            return true;
    return false;
}

bool CommitteeStore::IsZip(const QString& column) {
    return column.toUpper().endsWith(QLatin1String("ZIP"));
}

bool CommitteeStore::IsPhone(const QString& column) {
    return column.toUpper().endsWith(QLatin1String("PHONE"));
}

// The fixed lengths leave room for typed punctuation: "123-4567" has 8 characters, "(602)555-1234"
// has 13 and "85001-1234" has 10, although ZIP and phone are stored as bare digits. Other text
// columns use their defined size; 0 comes back for an unknown or non-text column.
int CommitteeStore::MaxLength(const QString& column) {
    if (column.compare(QLatin1String("FILERID"), Qt::CaseInsensitive) == 0)
        return 8;
    if (IsPhone(column))
        return 13;
    if (IsZip(column))
        return 10;
    const ColumnDef* c = Columns().Find(column);
    return c && (c->type == ColumnType::Text || c->type == ColumnType::FixedText) ? c->size : 0;
}

const QStringList& CommitteeStore::FlagColumns() {
    static const QStringList flags = {QStringLiteral("OUTOFSTATE"), QStringLiteral("CANDINCUMBANT"),
                                      QStringLiteral("REALLOCATIONFLAG")};
    return flags;
}

// Blanks and case do not matter, so "y " counts as set; a null value becomes empty text and counts
// as clear.
bool CommitteeStore::IsChecked(const QVariant& value) {
    const QString v = value.toString().trimmed().toUpper();
    return v == QLatin1String("Y") || v == QLatin1String("T");
}

QString CommitteeStore::CheckValue(const QString& column, bool checked) {
    if (column.compare(QLatin1String("OUTOFSTATE"), Qt::CaseInsensitive) == 0)
        return checked ? QStringLiteral("Y") : QStringLiteral("N");
    return checked ? QStringLiteral("T") : QStringLiteral("F");
}

QVariant CommitteeStore::InputValue(Database& db, const QString& column, const QString& text) {
    const ColumnDef* def = Columns().Find(column);
    if (!def)
        throw CivError(QStringLiteral("Unknown column ") + column.toUpper() +
                       QStringLiteral(" of ORGS"));
    // The name from the definition, in upper case, makes the comparisons below independent of how
    // the caller wrote the column.
    const QString c = def->name.toUpper();
    std::optional<QString> masked = text;
    if (c == QLatin1String("FILERID"))
        masked = FieldMasks::FilerId(text);
    else if (IsZip(c))
        masked = FieldMasks::CommitteeZip(text);
    else if (IsPhone(c))
        masked = FieldMasks::CommitteePhone(text);
    else if (FlagColumns().contains(c)) {
        // Either pair of letters is accepted and turned into the pair of the column: "y" is stored
        // as "Y" in OUTOFSTATE but as "T" in CANDINCUMBANT. Blank text clears the flag, and
        // anything else, such as "x", is refused with nullopt.
        const QString v = text.trimmed().toUpper();
        if (v.isEmpty())
            masked = QString();
        else if (v == QLatin1String("Y") || v == QLatin1String("T"))
            masked = CheckValue(c, true);
        else if (v == QLatin1String("N") || v == QLatin1String("F"))
            masked = CheckValue(c, false);
        else
            masked = std::nullopt;
    } else if (IsUpperCase(c))
        masked = text.toUpper();
    // A refused entry arrives here as nullopt, with the typed text beside it.
    return Columns().FromMaskedText(db, c, masked, text, MaxLength(c));
}
