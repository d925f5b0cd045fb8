#include "ledger/TransactBuffer.h"

#include "shell/Errors.h"

#include <type_traits>

namespace {
// The member of `field` when it is of type T, found through the one list of fields; null for
// a field of another type.
template <class T, class Row> auto FieldMember(Row& row, TransField field) {
    using Pointer = std::conditional_t<std::is_const_v<Row>, const T*, T*>;
    Pointer found = nullptr;
    VisitFields(row, [&](TransField f, auto& member) {
        if constexpr (std::is_same_v<std::decay_t<decltype(member)>, T>)
            if (f == field)
                found = &member;
    });
    return found;
}

template <class T, class Row> auto RequireMember(Row& row, TransField field, const char* type) {
    auto* member = FieldMember<T>(row, field);
    if (!member)
        throw CivError(QStringLiteral("Not a %1 field of a transaction: %2")
                           .arg(QLatin1String(type))
                           .arg(int(field)));
    return member;
}
} // namespace

TransactBuffer TransactBuffer::NewRow() {
    TransactBuffer b;
    b.m_inserting = true;
    // A new row has nothing stored yet: every field is NULL until set.
    b.m_row.deleted.clear();
    return b;
}

TransactBuffer TransactBuffer::Existing(const TransactionRow& row) {
    TransactBuffer b;
    b.m_row = row;
    return b;
}

QString TransactBuffer::Text(TransField field) const {
    return *RequireMember<QString>(m_row, field, "text");
}

void TransactBuffer::SetText(TransField field, const QString& text) {
    // An empty text is NULL; the two are one value here.
    SetMember(*RequireMember<QString>(m_row, field, "text"), field,
              text.isEmpty() ? QString() : text);
}

QDate TransactBuffer::Date(TransField field) const {
    return *RequireMember<QDate>(m_row, field, "date");
}

void TransactBuffer::SetDate(TransField field, const QDate& date) {
    SetMember(*RequireMember<QDate>(m_row, field, "date"), field, date.isValid() ? date : QDate());
}

void TransactBuffer::MarkPosted() {
    m_inserting = false;
    m_changed = {};
}
