#pragma once

#include "datastore/Dialect.h"

// The embedded default: one database file, WAL journal, foreign keys enforced.
class SqliteDialect : public Dialect {
public:
    ~SqliteDialect() override;
    QString EngineName() const override { return QStringLiteral("sqlite"); }
    QString QtDriver() const override { return QStringLiteral("QSQLITE"); }
    bool IsServer() const override { return false; }
    QString Location(const ConnectionParams& params) const override;
    void Configure(QSqlDatabase& db, const ConnectionParams& params) const override;
    void AfterOpen(Database& db) const override;
    bool ForwardOnlyQueries() const override { return true; }
    QString BeginSql(bool writeIntent) const override;
    QVariant DateTimeToDb(const QDateTime& value) const override;
    QDateTime DateTimeFromDb(const QVariant& value) const override;
    bool TableExists(Database& db, const QString& table) const override;
    QStringList TableNames(Database& db) const override;
    QStringList IndexNames(Database& db) const override;
    void LockCommittee(Database& db, const QString& filerId) const override;
    void LockStartup(Database& db) const override;
    void LockReferenceData(Database& db) const override;
    void UnlockStartup(Database& db) const override;
    bool IsUniqueViolation(const QSqlError& error) const override;

private:
    // Mutable because the lock methods are const; -1 means not held. Closing the descriptor
    // releases the lock, in UnlockStartup or at the latest in the destructor.
    mutable int m_startupLockFd = -1; // the start-up lock file while held

protected:
    QString ColumnTypeSql(const ColumnDef& column) const override;
};
