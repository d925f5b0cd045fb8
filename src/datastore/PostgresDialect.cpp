#include "datastore/PostgresDialect.h"

#include "datastore/Database.h"
#include "shell/Errors.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

namespace {

// Advisory locks are keyed by two numbers; the first tells this program's locks apart from
// any other application's on the same server.
constexpr qint32 kCommitteeLocks = 0x43495601; // "CIV" 1
constexpr qint32 kStartupLock = 0x43495602;    // "CIV" 2

// Timestamps travel as text: the Qt driver sends a QDateTime converted to UTC, which a
// timestamp column (no zone) stores shifted by the local offset. Text is taken as the wall
// clock time it shows, and comes back as that same local time.
const QString kFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

} // namespace

QString PostgresDialect::Location(const ConnectionParams& params) const {
    return ConnectionUrl(params);
}

void PostgresDialect::Configure(QSqlDatabase& db, const ConnectionParams& params) const {
    db.setHostName(params.host);
    db.setPort(params.port > 0 ? params.port : 5432);
    db.setDatabaseName(params.database);
    db.setUserName(params.userName);
    // Without a password the client library looks for one itself (PGPASSWORD, the user's
    // password file); an empty one would be refused by the server.
    db.setPassword(params.password);
    db.setConnectOptions(QStringLiteral("connect_timeout=15;application_name=civora"));
}

void PostgresDialect::AfterOpen(Database& db) const {
    // The server's notices ("table does not exist, skipping") are not for the user.
    db.Exec(QStringLiteral("SET client_min_messages = warning")).finish();
    // The driver reads dates only in the ISO form.
    db.Exec(QStringLiteral("SET DateStyle = 'ISO, MDY'")).finish();
    // Every statement sees what other workstations committed before it began.
    db.Exec(QStringLiteral(
                "SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL READ COMMITTED"))
        .finish();
    // Takes the committee's lock and then reads its highest number, so that an INSERT numbers
    // its row in one statement without a lock statement of its own. A sub-select would not
    // do: its snapshot dates from before the wait for the lock and misses the row of the
    // writer it waited for; each statement of a volatile function sees what is committed when
    // it starts. Temporary, so that it needs no change to the database and no rights beyond
    // the connection's.
    try {
        db.Exec(
              QStringLiteral("CREATE OR REPLACE FUNCTION pg_temp.civora_next_transid("
                             "filer VARCHAR, lock_class INTEGER, lock_key INTEGER) RETURNS INTEGER "
                             "LANGUAGE plpgsql VOLATILE AS $$ BEGIN "
                             "PERFORM pg_advisory_xact_lock(lock_class, lock_key); "
                             "RETURN (SELECT COALESCE(MAX(TRANSID), 0) + 1 FROM TRANSACT "
                             "WHERE FILERID = filer); END $$"))
            .finish();
        m_numberingFunction = true;
    } catch (const DatabaseError&) {
        // Without it the lock and the number take a statement each, as on SQLite.
        m_numberingFunction = false;
    }
}

QString PostgresDialect::BeginSql(bool writeIntent) const {
    // A reading transaction (a backup, a copy) must see every table as it stood at one
    // moment, not each statement at its own, or a name could be missing beside its
    // transactions.
    if (!writeIntent)
        return QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    // Writers that must not interleave take an advisory lock inside the transaction
    // (LockCommittee); there is no database-wide write lock to ask for up front.
    return QStringLiteral("BEGIN ISOLATION LEVEL READ COMMITTED");
}

QVariant PostgresDialect::DateTimeToDb(const QDateTime& value) const {
    return value.toString(kFormat);
}

QDateTime PostgresDialect::DateTimeFromDb(const QVariant& value) const {
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        return dt.isValid() ? QDateTime(dt.date(), dt.time()) : QDateTime();
    }
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    const QString s = value.toString();
    QDateTime dt = QDateTime::fromString(s, kFormat);
    if (!dt.isValid())
        dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt.isValid() ? QDateTime(dt.date(), dt.time()) : QDateTime();
}

QString PostgresDialect::ColumnTypeSql(const ColumnDef& c) const {
    switch (c.type) {
    case ColumnType::Text:
    // CHAR(n) would pad stored values with blanks; VARCHAR keeps them as written, as
    // the file database does.
    case ColumnType::FixedText:
        // VARCHAR(n) refuses longer values itself, counting characters. Text sorts and
        // compares by character codes, as in the file database, whatever language the
        // server was set up for: lists come out in the same order on either.
        return QStringLiteral("VARCHAR(%1) COLLATE \"C\"").arg(c.size);
    case ColumnType::Integer:
        return QStringLiteral("INTEGER");
    case ColumnType::SmallInt:
        return QStringLiteral("SMALLINT");
    case ColumnType::Double:
        return QStringLiteral("DOUBLE PRECISION");
    case ColumnType::Timestamp:
        return QStringLiteral("TIMESTAMP");
    }
    return QString();
}

bool PostgresDialect::TableExists(Database& db, const QString& table) const {
    // Unquoted names are stored in lower case.
    return db.Scalar(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_tables "
                                    "WHERE schemaname = current_schema() AND tablename = ?"),
                     {table.toLower()})
               .toInt() > 0;
}

QStringList PostgresDialect::TableNames(Database& db) const {
    return db.TextColumn(QStringLiteral("SELECT tablename FROM pg_catalog.pg_tables "
                                        "WHERE schemaname = current_schema() ORDER BY tablename"));
}

QStringList PostgresDialect::IndexNames(Database& db) const {
    return db.TextColumn(QStringLiteral("SELECT indexname FROM pg_catalog.pg_indexes "
                                        "WHERE schemaname = current_schema()"));
}

qint32 PostgresDialect::CommitteeLockKey(const QString& filerId) {
    // FNV-1a over the UTF-8 text: stable across processes, unlike qHash. Two committees
    // that share a key only wait for each other.
    quint32 h = 2166136261u;
    for (const char c : filerId.toUtf8()) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    return qint32(h);
}

void PostgresDialect::LockCommittee(Database& db, const QString& filerId) const {
    // Held until the transaction ends: the next writer of the committee reads the maximum
    // number only after this one's row is committed.
    db.Scalar(QStringLiteral("SELECT pg_advisory_xact_lock(?, ?)"),
              {kCommitteeLocks, CommitteeLockKey(filerId)});
}

std::optional<SqlExpression> PostgresDialect::NextTransIdExpression(const QString& filerId) const {
    if (!m_numberingFunction)
        return std::nullopt;
    return SqlExpression{QStringLiteral("pg_temp.civora_next_transid(?, ?, ?)"),
                         {filerId, kCommitteeLocks, CommitteeLockKey(filerId)}};
}

void PostgresDialect::LockStartup(Database& db) const {
    db.Scalar(QStringLiteral("SELECT pg_advisory_lock(?, ?)"), {kStartupLock, 0});
}

void PostgresDialect::LockReferenceData(Database& db) const {
    // The start-up lock's key, held to the end of the transaction: a workstation upgrading the
    // calendar and one editing it take turns.
    db.Scalar(QStringLiteral("SELECT pg_advisory_xact_lock(?, ?)"), {kStartupLock, 0});
}

void PostgresDialect::UnlockStartup(Database& db) const {
    db.Scalar(QStringLiteral("SELECT pg_advisory_unlock(?, ?)"), {kStartupLock, 0});
}

bool PostgresDialect::IsUniqueViolation(const QSqlError& error) const {
    return error.nativeErrorCode() == QLatin1String("23505");
}
