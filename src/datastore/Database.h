#pragma once

#include "datastore/Dialect.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

// The one connection to the data. Every statement goes through here with bound values
// ("?" placeholders, in order); failures raise DatabaseError with the engine's text.
class Database {
public:
    explicit Database(const QString& connectionName = QStringLiteral("teskdb"));
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the connection; raises DatabaseError with the engine's text on failure.
    void Open(const ConnectionParams& params);
    void Close();
    bool IsOpen() const;
    const ConnectionParams& Params() const { return m_params; }
    // Changes each time a connection opens, so that what a reader keeps from one database
    // is not taken for another's.
    quint64 OpenCount() const { return m_openCount; }
    const Dialect& dialect() const { return *m_dialect; }
    QSqlDatabase& Connection() { return m_db; }

    // Prepares and runs one statement. The returned query is positioned before the first row.
    QSqlQuery Exec(const QString& sql, const QVariantList& params = {});
    // Same, but hands out the rows as they arrive instead of fetching the whole result
    // first: for reading a large table once. No other statement may run on this connection
    // until every row has been read (PostgreSQL drops the rest).
    QSqlQuery ExecStream(const QString& sql, const QVariantList& params = {});
    // Same, but keeps the prepared statement for the next call with the same text: for
    // statements run many times (posting, number allocation).
    QSqlQuery& ExecCached(const QString& sql, const QVariantList& params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant Scalar(const QString& sql, const QVariantList& params = {});
    // First column of every row, as text.
    QStringList TextColumn(const QString& sql, const QVariantList& params = {});
    // Runs a statement that returns no rows; returns the number of rows affected.
    int Execute(const QString& sql, const QVariantList& params = {});

    // Transactions nest: only the outermost Begin/Commit reaches the engine, and a
    // rollback anywhere rolls back the whole transaction.
    void Begin(bool writeIntent = true);
    void Commit();
    void Rollback();
    bool InTransaction() const { return m_depth > 0; }
    // The engine's name ("sqlite", "postgres"), for messages and logs only.
    QString EngineName() const { return m_dialect ? m_dialect->EngineName() : QString(); }

    // Timestamps cross the boundary only through these two.
    QVariant DateTimeValue(const QDateTime& value) const;
    QVariant DateValue(const QDate& value) const; // midnight of the day
    QDateTime ReadDateTime(const QVariant& value) const;

    bool TableExists(const QString& table);

private:
    friend class Savepoint;
    [[noreturn]] void Fail(const QSqlQuery& q, const QString& sql) const;
    void RunControl(const QString& sql);
    void KeepUntilRollback(const QSqlQuery& q);
    QSqlQuery Run(const QString& sql, const QVariantList& params, bool forwardOnly);
    void Bind(QSqlQuery& q, const QVariantList& params) const;

    QString m_name;
    QSqlDatabase m_db;
    ConnectionParams m_params;
    std::unique_ptr<Dialect> m_dialect;
    QHash<QString, QSqlQuery> m_cache;
    std::vector<QSqlQuery> m_failed; // failed statements of the open transaction
    int m_depth = 0;
    bool m_rollbackOnly = false;
    int m_savepoints = 0; // names each savepoint uniquely for the connection
    quint64 m_openCount = 0;
};

// Commits when Commit() is called; rolls back on destruction otherwise (exception or
// early return), so a multi-statement operation is all or nothing.
class Transaction {
public:
    explicit Transaction(Database& db, bool writeIntent = true);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();
    // Ends it now, undoing its work, so that what follows runs outside it.
    void Rollback();

private:
    Database& m_db;
    bool m_done = false;
};

// Marks a point inside the open transaction that the work after it can be undone to,
// leaving the transaction usable: for a statement whose failure the caller tolerates
// (a look-up that may name a missing column), since PostgreSQL refuses every further
// statement of a transaction once one has failed. Undoes to the point on destruction unless
// Release() was called. Outside a transaction it does nothing.
class Savepoint {
public:
    explicit Savepoint(Database& db);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
    void Release();

private:
    Database& m_db;
    QString m_name;
    bool m_rollbackOnly = false;
    bool m_done = false;
};

// Held while a program does its start-up work on the database (schema, revision upgrade,
// office refresh), so that programs starting together do that work one after the other.
class StartupLock {
public:
    explicit StartupLock(Database& db);
    ~StartupLock();
    StartupLock(const StartupLock&) = delete;
    StartupLock& operator=(const StartupLock&) = delete;

private:
    Database& m_db;
};
