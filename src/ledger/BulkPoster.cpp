#include "ledger/BulkPoster.h"

#include "shell/Errors.h"

BulkPoster::BulkPoster(Database& db, const QString& filerId, const QDateTime& now)
    : m_db(db), m_filerId(filerId), m_now(now), m_tx(db) {
    m_db.dialect().LockCommittee(m_db, m_filerId);
    m_next = LedgerSql::NextTransId(m_db, m_filerId);
}

int BulkPoster::Post(const TransactionRow& row) {
    // After the commit a row would go in on its own, outside the all-or-nothing load.
    if (m_committed)
        throw CivError(QStringLiteral("The bulk load is already committed."));
    const int id = m_next;
    LedgerSql::InsertRow(m_db, m_chart, m_filerId, id, row, m_now);
    ++m_next;
    return id;
}

void BulkPoster::Commit() {
    m_tx.Commit();
    m_committed = true;
}
