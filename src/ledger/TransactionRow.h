#pragma once

#include "datastore/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <optional>

// The fields of a TRANSACT row, in the table's order. Only the SQL of the ledger
// (LedgerSql) knows their column names, and takes them from the schema table.
enum class TransField : std::uint8_t {
    FilerId,
    TransId,
    TransTs,
    MasterTransId,
    TransDate,
    Amount,
    NameId,
    CreditAccountId,
    DebitAccountId,
    Benefit,
    RefNo,
    ReceiptNo,
    Paid,
    EventCode,
    EventDate,
    TransMemo,
    CecSolicitorNameId,
    DepositBatch,
    ModifiedDate,
    ModifiedUser,
    Cleared,
    Deleted,
    CandidateId,
    StartDate,
    EndDate,
    MediaType,
    EntityId,
};
inline constexpr int kTransFieldCount = int(TransField::EntityId) + 1;

// A set of fields: what an edit changed, what a statement writes.
class TransFields {
public:
    constexpr TransFields() = default;
    constexpr TransFields(std::initializer_list<TransField> fields) {
        for (TransField f : fields)
            m_bits |= Bit(f);
    }
    static constexpr TransFields All() {
        TransFields all;
        all.m_bits = (std::uint32_t(1) << kTransFieldCount) - 1;
        return all;
    }
    constexpr bool Has(TransField f) const { return (m_bits & Bit(f)) != 0; }
    constexpr bool HasAny(TransFields other) const { return (m_bits & other.m_bits) != 0; }
    constexpr bool IsEmpty() const { return m_bits == 0; }
    constexpr void Add(TransField f) { m_bits |= Bit(f); }
    constexpr void Add(TransFields other) { m_bits |= other.m_bits; }
    constexpr void Remove(TransFields other) { m_bits &= ~other.m_bits; }
    constexpr bool operator==(const TransFields&) const = default;

private:
    static constexpr std::uint32_t Bit(TransField f) { return std::uint32_t(1) << int(f); }
    std::uint32_t m_bits = 0;
};

// One TRANSACT row with its values typed: money as Currency, days as QDate, moments as
// QDateTime, ids as integers. An empty text, an invalid date or an absent optional id is
// NULL in the table. Every member has its default, so that a row can be written with
// designated initializers naming only what it carries.
struct TransactionRow {
    QString filerId{};
    int transId = 0;
    QDateTime transTs{};   // creation stamp
    int masterTransId = 0; // 0: the row is its own master
    QDate transDate{};
    Currency amount{};
    int nameId = 0; // 0: the event has no name
    int creditAccountId = 0;
    int debitAccountId = 0;
    QString benefit{}; // "B" benefitted, "O" opposed
    QString refNo{};
    QString receiptNo{};
    QString paid{}; // bills and debts: "T" settled, "F" not yet; NULL before the first payment
    QString eventCode{};
    QDate eventDate{};
    QString transMemo{};
    std::optional<int> cecSolicitorNameId{};
    QString depositBatch{};
    QDateTime modifiedDate{};
    QString modifiedUser{};
    QString cleared{};
    QString deleted = QStringLiteral("F");
    std::optional<int> candidateId{};
    QDate startDate{};
    QDate endDate{};
    QString mediaType{};
    QString entityId{};

    bool operator==(const TransactionRow&) const = default;
};

// Calls visit(field, member) for every field of the row in table order, with the member as
// it is typed (a const member for a const row): the one list that pairs fields and members.
template <class Row, class Visitor> void VisitFields(Row& r, Visitor&& visit) {
    using F = TransField;
    visit(F::FilerId, r.filerId);
    visit(F::TransId, r.transId);
    visit(F::TransTs, r.transTs);
    visit(F::MasterTransId, r.masterTransId);
    visit(F::TransDate, r.transDate);
    visit(F::Amount, r.amount);
    visit(F::NameId, r.nameId);
    visit(F::CreditAccountId, r.creditAccountId);
    visit(F::DebitAccountId, r.debitAccountId);
    visit(F::Benefit, r.benefit);
    visit(F::RefNo, r.refNo);
    visit(F::ReceiptNo, r.receiptNo);
    visit(F::Paid, r.paid);
    visit(F::EventCode, r.eventCode);
    visit(F::EventDate, r.eventDate);
    visit(F::TransMemo, r.transMemo);
    visit(F::CecSolicitorNameId, r.cecSolicitorNameId);
    visit(F::DepositBatch, r.depositBatch);
    visit(F::ModifiedDate, r.modifiedDate);
    visit(F::ModifiedUser, r.modifiedUser);
    visit(F::Cleared, r.cleared);
    visit(F::Deleted, r.deleted);
    visit(F::CandidateId, r.candidateId);
    visit(F::StartDate, r.startDate);
    visit(F::EndDate, r.endDate);
    visit(F::MediaType, r.mediaType);
    visit(F::EntityId, r.entityId);
}

// Whether a member holds NULL: an empty text, an invalid date or moment, an absent id.
inline bool IsNullValue(const QString& v) {
    return v.isEmpty();
}
inline bool IsNullValue(const QDate& v) {
    return !v.isValid();
}
inline bool IsNullValue(const QDateTime& v) {
    return !v.isValid();
}
inline bool IsNullValue(const std::optional<int>& v) {
    return !v.has_value();
}
inline bool IsNullValue(int) {
    return false;
}
inline bool IsNullValue(Currency) {
    return false;
}
