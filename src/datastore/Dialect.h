#pragma once

#include "datastore/TableDef.h"

#include <QDateTime>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

class Database;
class QSqlDatabase;

struct ConnectionParams {
    QString driver = QStringLiteral("sqlite"); // "sqlite" or "postgres"
    QString database;                          // file (sqlite) or database name (postgres)
    QString host;
    int port = 0;
    QString userName;
    // Empty: the server's client library finds it itself (PGPASSWORD, the password file).
    QString password;
};

// "postgres://USER[:PASSWORD]@HOST[:PORT]/DATABASE" (also "postgresql://"); a missing port
// is 5432. Raises CivError naming what is wrong; the message never repeats the password.
ConnectionParams ConnectionParamsFromUrl(const QString& url);
// The same form without the password, for messages and logs.
QString ConnectionUrl(const ConnectionParams& params);

// A piece of SQL and the values of its placeholders, in order.
struct SqlExpression {
    QString sql;
    QVariantList values;
};

// Everything that differs between database engines lives behind this interface; the
// rest of the program writes portable SQL with bound values.
class Dialect {
public:
    virtual ~Dialect() = default;

    virtual QString EngineName() const = 0; // "sqlite", "postgres"
    virtual QString QtDriver() const = 0;
    // True when the data lives on a server rather than in a file of this machine.
    virtual bool IsServer() const = 0;
    // Where the data is, for people: the file, or the server and database (never the
    // password).
    virtual QString Location(const ConnectionParams& params) const = 0;
    // Copies the connection settings onto the Qt connection before it opens (and prepares
    // what the engine would otherwise create with the wrong mode).
    virtual void Configure(QSqlDatabase& db, const ConnectionParams& params) const = 0;
    // Per-connection setup after open (pragmas, isolation level).
    virtual void AfterOpen(Database& db) const = 0;
    // Whether a query may hand out its rows as they arrive. The PostgreSQL driver then drops
    // the rows not yet read when another statement runs on the connection meanwhile (a
    // look-up per row does that), so there every result is fetched whole first.
    virtual bool ForwardOnlyQueries() const = 0;
    // Statement that starts a transaction; writeIntent asks for the write lock up front
    // so a read-then-write transaction cannot deadlock against another writer.
    virtual QString BeginSql(bool writeIntent) const = 0;

    virtual QVariant DateTimeToDb(const QDateTime& value) const = 0;
    virtual QDateTime DateTimeFromDb(const QVariant& value) const = 0;

    // The keys and NOT NULL are written the same on both engines; a column's type (and any
    // check that enforces its size) is the dialect's.
    QString CreateTableSql(const TableDef& table) const;
    // Portable on both engines; a dialect overrides it only if its engine differs.
    virtual QString CreateIndexSql(const IndexDef& index) const;
    virtual bool TableExists(Database& db, const QString& table) const = 0;
    // Every table of the database, including ones this program did not create.
    virtual QStringList TableNames(Database& db) const = 0;
    // Every index of the database, in the engine's spelling (PostgreSQL: lower case).
    virtual QStringList IndexNames(Database& db) const = 0;

    // Serialises number allocation for one committee inside the open transaction.
    virtual void LockCommittee(Database& db, const QString& filerId) const = 0;
    // Where the engine can number a new row inside the INSERT that writes it, serialised as
    // by LockCommittee: the committee's next TRANSID as an expression for that statement.
    // Otherwise nothing, and the caller locks and reads the number first; on a server that
    // costs two round trips more.
    virtual std::optional<SqlExpression> NextTransIdExpression(const QString& filerId) const {
        Q_UNUSED(filerId);
        return std::nullopt;
    }
    // Held from after the connection opens until the start-up work (schema creation,
    // revision upgrade, office refresh) is done, so that two workstations starting together
    // take turns instead of colliding. Taken outside any transaction.
    virtual void LockStartup(Database& db) const = 0;
    // Serialises changes to the shared reference rows (periods, limits) inside the open
    // transaction with the start-up work that upgrades them, and with each other.
    virtual void LockReferenceData(Database& db) const = 0;
    virtual void UnlockStartup(Database& db) const = 0;
    virtual bool IsUniqueViolation(const QSqlError& error) const = 0;

protected:
    // The type of one column, with any clause that enforces its size.
    virtual QString ColumnTypeSql(const ColumnDef& column) const = 0;
    static QString JoinNames(const std::vector<QString>& names);
};

// The dialect of a driver name ("sqlite" or empty, "postgres"); nullptr for any other.
std::unique_ptr<Dialect> MakeDialect(const QString& driver);
