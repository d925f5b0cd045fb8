#pragma once

#include "datastore/Dialect.h"

// A PostgreSQL server that several workstations share. Transactions are read committed;
// numbers are allocated under an advisory lock per committee and start-up work under one
// lock for the whole database, so the workstations take turns where they would collide.
class PostgresDialect : public Dialect {
public:
    QString EngineName() const override { return QStringLiteral("postgres"); }
    QString QtDriver() const override { return QStringLiteral("QPSQL"); }
    bool IsServer() const override { return true; }
    QString Location(const ConnectionParams& params) const override;
    void Configure(QSqlDatabase& db, const ConnectionParams& params) const override;
    void AfterOpen(Database& db) const override;
    bool ForwardOnlyQueries() const override { return false; }
    QString BeginSql(bool writeIntent) const override;
    QVariant DateTimeToDb(const QDateTime& value) const override;
    QDateTime DateTimeFromDb(const QVariant& value) const override;
    bool TableExists(Database& db, const QString& table) const override;
    QStringList TableNames(Database& db) const override;
    QStringList IndexNames(Database& db) const override;
    void LockCommittee(Database& db, const QString& filerId) const override;
    std::optional<SqlExpression> NextTransIdExpression(const QString& filerId) const override;
    void LockStartup(Database& db) const override;
    void LockReferenceData(Database& db) const override;
    void UnlockStartup(Database& db) const override;
    bool IsUniqueViolation(const QSqlError& error) const override;

    // The advisory-lock key of a committee: the same on every workstation and every run.
    static qint32 CommitteeLockKey(const QString& filerId);

protected:
    QString ColumnTypeSql(const ColumnDef& column) const override;

private:
    // Whether this connection has its numbering function (it may not create temporary
    // objects on a server that forbids them).
    mutable bool m_numberingFunction = false;
};
