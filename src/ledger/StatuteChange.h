#pragma once

#include <QDate>
#include <QString>

// The day the campaign-finance statute changed: the ledger starts on it. Entries and wizard
// postings dated earlier are refused with StatuteChangeViolation; the previous-surplus window
// proposes it as its date.
inline QDate StatuteChangeDate() {
    return QDate(2016, 11, 9);
}

inline QString StatuteChangeViolation() {
    return QStringLiteral("Statute Change Date Violation (date must be 11/9/2016 or later)");
}
