#include "ledger/TransactBuffer.h"

#include "shell/Errors.h"

namespace {
using Kind = TransactCol::Kind;

struct ColumnSpec {
    const char* name;
    Kind kind;
};

constexpr ColumnSpec kColumns[] = {
    {"FILERID", Kind::Text},
    {"TRANSID", Kind::Integer},
    {"TRANSTS", Kind::Timestamp},
    {"MASTERTRANSID", Kind::Integer},
    {"TRANSDATE", Kind::Timestamp},
    {"AMOUNT", Kind::Double},
    {"NAMEID", Kind::Integer},
    {"CREDITACCOUNTID", Kind::Integer},
    {"DEBITACCOUNTID", Kind::Integer},
    {"BENEFIT", Kind::Text},
    {"REFNO", Kind::Text},
    {"RECEIPTNO", Kind::Text},
    {"PAID", Kind::Text},
    {"EVENTCODE", Kind::Text},
    {"EVENTDATE", Kind::Timestamp},
    {"TRANSMEMO", Kind::Text},
    {"CECSOLICITORNAMEID", Kind::Integer},
    {"DEPOSITBATCH", Kind::Text},
    {"MODIFIED_DATE", Kind::Timestamp},
    {"MODIFIED_USER", Kind::Text},
    {"CLEARED", Kind::Text},
    {"DELETED", Kind::Text},
    {"CANDIDATEID", Kind::Integer},
    {"STARTDATE", Kind::Timestamp},
    {"ENDDATE", Kind::Timestamp},
    {"MEDIATYPE", Kind::Text},
    {"ENTITYID", Kind::Text},
};

const QHash<QString, Kind>& KindByName() {
    static const QHash<QString, Kind> map = [] {
        QHash<QString, Kind> m;
        for (const ColumnSpec& c : kColumns)
            m.insert(QString::fromLatin1(c.name), c.kind);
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
        for (const ColumnSpec& c : kColumns)
            l << QString::fromLatin1(c.name);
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
