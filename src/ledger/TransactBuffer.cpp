#include "ledger/TransactBuffer.h"

#include "datastore/Database.h"
#include "datastore/Schema.h"
#include "shell/Errors.h"

#include <utility>
#include <vector>

namespace {
using Kind = TransactCol::Kind;

Kind KindOf(ColumnType type) {
    switch (type) {
    case ColumnType::Text:
    case ColumnType::FixedText:
        return Kind::Text;
    case ColumnType::Integer:
    case ColumnType::SmallInt:
        return Kind::Integer;
    case ColumnType::Double:
        return Kind::Double;
    case ColumnType::Timestamp:
        return Kind::Timestamp;
    }
    return Kind::Text;
}

// The columns as the schema defines the table, in table order.
const std::vector<std::pair<QString, Kind>>& Columns() {
    static const std::vector<std::pair<QString, Kind>> columns = [] {
        const std::vector<TableDef> tables = Schema::Tables();
        const TableDef* transact = Schema::FindTable(tables, QStringLiteral("TRANSACT"));
        std::vector<std::pair<QString, Kind>> list;
        for (const ColumnDef& c : transact->columns)
            list.emplace_back(c.name.toUpper(), KindOf(c.type));
        return list;
    }();
    return columns;
}

const QHash<QString, Kind>& KindByName() {
    static const QHash<QString, Kind> map = [] {
        QHash<QString, Kind> m;
        for (const auto& [name, kind] : Columns())
            m.insert(name, kind);
        return m;
    }();
    return map;
}

QString Canonical(const QString& column) {
    const QString upper = column.trimmed().toUpper();
    if (!KindByName().contains(upper))
        throw CivError(QStringLiteral("TRANSACT has no column ") + column);
    return upper;
}

QVariant Normalise(Kind kind, const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (kind) {
    case Kind::Text: {
        const QString s = value.toString();
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    case Kind::Integer:
        return QVariant(value.toLongLong());
    case Kind::Double:
        return QVariant(Currency::FromVariant(value).ToDouble());
    case Kind::Timestamp:
        if (value.typeId() == QMetaType::QDate)
            return QVariant(QDateTime(value.toDate(), QTime(0, 0)));
        if (value.typeId() == QMetaType::QDateTime) {
            const QDateTime dt = value.toDateTime();
            return dt.isValid() ? QVariant(dt) : QVariant();
        }
        throw CivError(QStringLiteral("A date is expected, not ") + value.toString());
    }
    return {};
}
} // namespace

const QStringList& TransactCol::All() {
    static const QStringList list = [] {
        QStringList l;
        for (const auto& column : Columns())
            l << column.first;
        return l;
    }();
    return list;
}

bool TransactCol::Find(const QString& column, Kind* kind) {
    auto it = KindByName().constFind(column.trimmed().toUpper());
    if (it == KindByName().constEnd())
        return false;
    if (kind)
        *kind = it.value();
    return true;
}

QVariant TransactCol::Bind(Database& db, const QString& column, const QVariant& value) {
    const Kind kind = KindByName().value(column, Kind::Text);
    if (value.isValid() && !value.isNull())
        return kind == Kind::Timestamp ? db.DateTimeValue(value.toDateTime()) : value;
    switch (kind) {
    case Kind::Text:
        return QVariant(QMetaType(QMetaType::QString));
    case Kind::Integer:
        return QVariant(QMetaType(QMetaType::LongLong));
    case Kind::Double:
        return QVariant(QMetaType(QMetaType::Double));
    case Kind::Timestamp:
        return QVariant(QMetaType(QMetaType::QDateTime));
    }
    return {};
}

TransactBuffer TransactBuffer::NewRow() {
    TransactBuffer b;
    b.m_inserting = true;
    return b;
}

TransactBuffer TransactBuffer::Existing(const QHash<QString, QVariant>& values) {
    TransactBuffer b;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const QString column = Canonical(it.key());
        b.m_values.insert(column, Normalise(KindByName().value(column), it.value()));
    }
    return b;
}

QVariant TransactBuffer::Value(const QString& column) const {
    return m_values.value(Canonical(column));
}

void TransactBuffer::SetValue(const QString& column, const QVariant& value) {
    const QString name = Canonical(column);
    const QVariant v = Normalise(KindByName().value(name), value);
    const QVariant old = m_values.value(name);
    if (old.isValid() == v.isValid() && (!v.isValid() || old == v))
        return;
    m_values.insert(name, v);
    m_changed.insert(name);
}

void TransactBuffer::MarkPosted() {
    m_inserting = false;
    m_changed.clear();
}
