#pragma once

#include "datastore/TableDef.h"

#include <QDateTime>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <memory>

class Database;
class QSqlDatabase;

struct ConnectionParams {
    QString driver = QStringLiteral("sqlite"); // "sqlite" or "postgres"
    QString database;                          // file (sqlite) or database name (postgres)
    QString host;
    int port = 0;
    QString userName;
    QString password;
};

// Everything that differs between database engines lives behind this interface; the
// rest of the program writes portable SQL with bound values.
class Dialect {
public:
    virtual ~Dialect() = default;

    virtual QString EngineName() const = 0; // "sqlite", "postgres"
    virtual QString QtDriver() const = 0;
    // Copies the connection settings onto the Qt connection before it opens.
    virtual void Configure(QSqlDatabase& db, const ConnectionParams& params) const = 0;
    // Per-connection setup after open (pragmas, isolation level).
    virtual void AfterOpen(Database& db) const = 0;
    // Statement that starts a transaction; writeIntent asks for the write lock up front
    // so a read-then-write transaction cannot deadlock against another writer.
    virtual QString BeginSql(bool writeIntent) const = 0;

    virtual QVariant DateTimeToDb(const QDateTime& value) const = 0;
    virtual QDateTime DateTimeFromDb(const QVariant& value) const = 0;

    virtual QString CreateTableSql(const TableDef& table) const = 0;
    virtual QString CreateIndexSql(const IndexDef& index) const = 0;
    virtual bool TableExists(Database& db, const QString& table) const = 0;

    // Serialises number allocation for one committee inside the open transaction.
    virtual void LockCommittee(Database& db, const QString& filerId) const = 0;
    virtual bool IsUniqueViolation(const QSqlError& error) const = 0;
};

std::unique_ptr<Dialect> MakeDialect(const QString& driver);
