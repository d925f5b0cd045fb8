#pragma once

#include "datastore/Database.h"
#include "ledger/Accounts.h"
#include "ledger/LedgerSql.h"

#include <QDateTime>
#include <QString>

// Inserts many rows of one committee in one database transaction, for the data generator
// and bulk loads: the committee's allocation lock is taken once, numbers are handed out
// in order from the committee's next free TRANSID, and the insert statement is prepared
// once. Only the account pair is checked (InvalidAccountPair), not the period or the
// amount, and no view is refreshed. Without Commit()
// every row posted is rolled back when the poster goes away.
class BulkPoster {
public:
    BulkPoster(Database& db, const QString& filerId, const QDateTime& now);
    BulkPoster(const BulkPoster&) = delete;
    BulkPoster& operator=(const BulkPoster&) = delete;

    // The number the next Post() will give.
    int NextTransId() const { return m_next; }
    // Inserts the row and returns its TRANSID; a master of 0 makes it its own master.
    int Post(const TransactionRow& row);
    void Commit();

private:
    Database& m_db;
    QString m_filerId;
    QDateTime m_now;
    Transaction m_tx;
    AccountChart m_chart;
    int m_next = 1;
    bool m_committed = false;
};
