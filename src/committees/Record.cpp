/*
 * Holds table rows as maps from column name to value, turns typed text into values of the column's
 * type, and writes rows with INSERT and UPDATE. FromMaskedText hands on to FromText, whose result
 * can be stored in a Record; ChangedFrom returns column names in the form UpdateRecord takes.
 * Table and column names put into the SQL come from the schema's definition, while values are
 * bound as parameters. Input that does not fit is reported by throwing CivError.
 */
#include "committees/Record.h"

#include "committees/FieldMasks.h"
#include "datastore/Database.h"
#include "datastore/Schema.h"
#include "shell/Errors.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// Only text can be blank by its content: "  " is blank, while the number 0 counts as a value.
bool BlankValue(const QVariant& v) {
    return v.isNull() || !v.isValid() ||
           (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// Both patterns are anchored, so a date followed by a time is refused. QDate takes year, month,
// day: 3/5/2024 becomes (2024, 3, 5). An impossible date such as 2/30/2024 gives an invalid QDate,
// just as text matching neither pattern does.
QDate ParseUserDate(const QString& text) {
    static const QRegularExpression us(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    if (auto m = us.match(text); m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    if (auto m = iso.match(text); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return {};
}
} // namespace

QVariant Record::Value(const QString& column) const {
    // A column the row does not hold gives an invalid QVariant, which reads as blank; only Has
    // tells it from a stored null.
    return m_values.value(column.toUpper());
}

QString Record::Text(const QString& column) const {
    const QVariant v = Value(column);
    return v.isNull() ? QString() : v.toString();
}

bool Record::IsEmpty(const QString& column) const {
    return BlankValue(Value(column));
}

void Record::Set(const QString& column, const QVariant& value) {
    m_values.insert(column.toUpper(), value);
}

bool Record::Has(const QString& column) const {
    return m_values.contains(column.toUpper());
}

QStringList Record::ChangedFrom(const Record& other) const {
    QStringList changed;
    // Values that are not blank are compared as text, so the integer 5 equals the string "5", but
    // "A" and "A " differ.
    auto same = [](const QVariant& a, const QVariant& b) {
        const bool blankA = BlankValue(a), blankB = BlankValue(b);
        if (blankA || blankB)
            return blankA && blankB;
        return a.toString() == b.toString();
    };
    for (auto it = m_values.begin(); it != m_values.end(); ++it)
        if (!same(it.value(), other.Value(it.key())))
            changed << it.key();
    // Finds columns that only the other row has. With {A: 1} against {A: 1, B: 2} the result is B;
    // a blank B would not be listed.
    for (auto it = other.m_values.begin(); it != other.m_values.end(); ++it)
        if (!m_values.contains(it.key()) && !BlankValue(it.value()))
            changed << it.key();
    return changed;
}

Record Record::FromQuery(const QSqlQuery& query) {
    Record r;
    const QSqlRecord rec = query.record();
    // Names and values are matched by position; if the query returns two columns of the same name,
    // the later one wins.
    for (int i = 0; i < rec.count(); ++i)
        r.Set(rec.fieldName(i), query.value(i));
    return r;
}

TableColumns::TableColumns(const QString& table) {
    // The schema's list is built on first use and shared by later objects; m_def is a copy of the
    // matching entry.
    static const std::vector<TableDef> tables = Schema::Tables();
    for (const TableDef& t : tables)
        if (t.name.compare(table, Qt::CaseInsensitive) == 0)
            m_def = t;
    if (m_def.name.isEmpty())
        throw CivError(QStringLiteral("Unknown table: ") + table);
}

// The pointer leads into m_def, so it must not outlive this TableColumns.
const ColumnDef* TableColumns::Find(const QString& column) const {
    for (const ColumnDef& c : m_def.columns)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QStringList TableColumns::Names() const {
    QStringList names;
    for (const ColumnDef& c : m_def.columns)
        names << c.name.toUpper();
    return names;
}

QVariant TableColumns::FromMaskedText(Database& db, const QString& column,
                                      const std::optional<QString>& masked, const QString& typed,
                                      int maxLength) const {
    if (!masked)
        throw CivError(FieldMasks::InvalidInputMessage(column, typed));
    // Measures the text after masking. The column's own size is checked as well in FromText, so
    // the smaller limit wins.
    if (maxLength > 0 && masked->size() > maxLength)
        throw CivError(QStringLiteral("%1 holds at most %2 characters: %3")
                           .arg(column)
                           .arg(maxLength)
                           .arg(typed));
    return FromText(db, column, *masked);
}

QVariant TableColumns::FromText(Database& db, const QString& column, const QString& text) const {
    const ColumnDef* c = Find(column);
    if (!c)
        throw CivError(QStringLiteral("Unknown column ") + column.toUpper() +
                       QStringLiteral(" of ") + m_def.name);
    const QString name = c->name.toUpper();
    const QString t = text.trimmed();
    switch (c->type) {
    case ColumnType::Text:
    case ColumnType::FixedText:
        // Tests the untrimmed text, so a single blank is kept as a value in a text column, while
        // number and date columns turn it into null. The nulls returned here still carry the
        // column's type.
        if (text.isEmpty())
            return QVariant(QMetaType(QMetaType::QString));
        if (c->size > 0 && text.size() > c->size)
            throw CivError(QStringLiteral("%1 holds at most %2 characters: %3")
                               .arg(name)
                               .arg(c->size)
                               .arg(text));
        return text;
    case ColumnType::Integer:
    case ColumnType::SmallInt: {
        if (t.isEmpty())
            return QVariant(QMetaType(QMetaType::Int));
        bool ok = false;
        const int v = t.toInt(&ok);
        // toInt already fails beyond 32 bits; the range test is for small columns, where 40000
        // converts but does not fit.
        if (!ok || (c->type == ColumnType::SmallInt && (v < -32768 || v > 32767)))
            throw CivError(QStringLiteral("'%1' is not a valid integer value for %2").arg(t, name));
        return v;
    }
    case ColumnType::Double: {
        if (t.isEmpty())
            return QVariant(QMetaType(QMetaType::Double));
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok)
            throw CivError(QStringLiteral("'%1' is not a valid number for %2").arg(t, name));
        return v;
    }
    case ColumnType::Timestamp: {
        if (t.isEmpty())
            return QVariant(QMetaType(QMetaType::QDateTime));
        const QDate d = ParseUserDate(t);
        if (!d.isValid())
            throw CivError(
                QStringLiteral("'%1' is not a valid date for %2 (mm/dd/yyyy)").arg(t, name));
        return db.DateValue(d);
    }
    }
    return text;
}

QString TableColumns::DisplayText(Database& db, const ColumnDef& column, const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return QString();
    if (column.type == ColumnType::Timestamp) {
        const QDateTime dt = db.ReadDateTime(value);
        if (!dt.isValid())
            return value.toString();
        // Midnight is taken to mean a date without a time, so a moment stored at exactly 00:00:00
        // shows only its date.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("MM/dd/yyyy"));
        return dt.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
    }
    return value.toString();
}

void InsertRecord(Database& db, const TableColumns& table, const Record& row) {
    QStringList names, marks;
    QVariantList values;
    for (const ColumnDef& c : table.Def().columns) {
        const QVariant v = row.Value(c.name);
        // Columns left out of an INSERT get the default of the database, or null. Names, marks and
        // values grow together, so each mark meets its own value.
        if (v.isNull() || !v.isValid())
            continue;
        names << c.name;
        marks << QStringLiteral("?");
        values << v;
    }
    db.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(table.Def().name, names.join(QStringLiteral(", ")),
                        marks.join(QStringLiteral(", "))),
               values);
}

int UpdateRecord(Database& db, const TableColumns& table, const Record& row,
                 const QStringList& columns, const QStringList& keyColumns,
                 const QVariantList& keyValues) {
    QStringList sets, where;
    QVariantList values;
    for (const QString& col : columns) {
        const ColumnDef* c = table.Find(col);
        if (!c)
            throw CivError(QStringLiteral("Unknown column ") + col + QStringLiteral(" of ") +
                           table.Def().name);
        sets << c->name + QStringLiteral(" = ?");
        // Unlike InsertRecord, nulls are written too, which lets an edit clear a column.
        values << row.Value(c->name);
    }
    // A SET without columns is not valid SQL, so nothing is sent and no row counts as changed.
    if (sets.isEmpty())
        return 0;
    for (const QString& k : keyColumns) {
        const ColumnDef* c = table.Find(k);
        if (!c)
            throw CivError(QStringLiteral("Unknown column ") + k);
        where << c->name + QStringLiteral(" = ?");
    }
    // Marks are filled from left to right, so key values must follow the SET values: with two
    // columns and one key, the key is the third value. keyValues must match keyColumns in number
    // and order.
    values << keyValues;
    return db.Execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                          .arg(table.Def().name, sets.join(QStringLiteral(", ")),
                               where.join(QStringLiteral(" AND "))),
                      values);
}

void CheckRequired(const Record& row, const QStringList& labels) {
    // A column missing from the row counts as empty too.
    for (const QString& label : labels)
        if (row.IsEmpty(label))
            throw CivError(QStringLiteral("Field '%1' must have a value").arg(label));
}
