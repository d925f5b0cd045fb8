#pragma once

#include "datastore/Currency.h"
#include "entry/TransactionKinds.h"

#include <QDate>
#include <QString>
#include <optional>

class LedgerContext;
class Limits;
class TransactBuffer;

// The controls a refused save sends the focus back to.
enum class EntryField { None, Name, Date, Amount, Candidate, Memo };

// Why a row may not be saved: the entry window's message and the field it points at.
struct EntryRefusal {
    QString message;
    EntryField field = EntryField::None;
};

// What the limit check found: the over-limit message that refuses the entry, or a notice
// that it goes on unchecked (no limits recorded, no periods to total from); both empty when
// it passed.
struct LimitVerdict {
    QString refusal;
    QString notice;
};

// The checks a save of the entry window runs, in their fixed order, without the window: the
// window shows the refusal in a box, the contributions import lists it against the row. Both
// go through these, so the two never disagree about what may be saved.
namespace EntryChecks {

// Name, amount, date (statute change date, then the context's period check) and the kind's
// own checks; nullopt when the row may be saved.
std::optional<EntryRefusal> CheckRow(LedgerContext& context, const KindInfo& kind,
                                     const TransactBuffer& row);

// The over-limit check of a candidate committee for adding `amount` to the name's total.
// `nameText` is the name as the message shows it. Inside the transaction that writes the row,
// after the committee's lock, so that two gifts saved at once are counted together.
LimitVerdict CheckLimit(LedgerContext& context, Limits& limits, const KindInfo& kind, int nameId,
                        const QString& nameText, Currency amount);

} // namespace EntryChecks
