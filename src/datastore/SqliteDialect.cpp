#include "datastore/SqliteDialect.h"

#include "datastore/Database.h"
#include "shell/Errors.h"
#include "shell/PrivateFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

void SqliteDialect::Configure(QSqlDatabase& db, const ConnectionParams& params) const {
    // SQLite would create a new file with the process's default mode, readable by every
    // account; it opens an empty file as a new database, and gives its journal files the
    // database file's mode. A file that cannot be made here is reported by the open itself.
    if (!params.database.isEmpty() && params.database != QLatin1String(":memory:"))
        PrivateFiles::CreateEmpty(params.database);
    db.setDatabaseName(params.database);
    // Waiting for a lock another process holds is better than failing at once.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
}

void SqliteDialect::AfterOpen(Database& db) const {
    // A file that is not a database opens without complaint; the first read tells.
    db.Exec(QStringLiteral("PRAGMA schema_version")).finish();
    db.Exec(QStringLiteral("PRAGMA foreign_keys = ON")).finish();
    db.Exec(QStringLiteral("PRAGMA journal_mode = WAL")).finish();
    db.Exec(QStringLiteral("PRAGMA synchronous = NORMAL")).finish();
}

QString SqliteDialect::BeginSql(bool writeIntent) const {
    return writeIntent ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
}

// Stored as ISO text so that comparisons and ORDER BY work on the text.
static const QString kFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

QVariant SqliteDialect::DateTimeToDb(const QDateTime& value) const {
    // Written by hand for the years of four digits, as the reading is: QDateTime's format
    // writer reads its format anew for every value, a good part of a restore's time.
    const QDate date = value.date();
    const QTime time = value.time();
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    if (!date.isValid() || !time.isValid() || year < 1000 || year > 9999)
        return value.toString(kFormat);
    char16_t text[23];
    auto put = [&text](int at, int number, int digits) {
        for (int i = at + digits - 1; i >= at; --i, number /= 10)
            text[i] = char16_t(u'0' + number % 10);
    };
    put(0, year, 4);
    text[4] = u'-';
    put(5, month, 2);
    text[7] = u'-';
    put(8, day, 2);
    text[10] = u' ';
    put(11, time.hour(), 2);
    text[13] = u':';
    put(14, time.minute(), 2);
    text[16] = u':';
    put(17, time.second(), 2);
    text[19] = u'.';
    put(20, time.msec(), 3);
    return QString(reinterpret_cast<const QChar*>(text), 23);
}

QDateTime SqliteDialect::DateTimeFromDb(const QVariant& value) const {
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    const QString s = value.toString();
    // The form this dialect writes, read by hand: QDateTime's format parser is by far the
    // slowest step of reading a table of a million rows.
    if (s.size() == 23 && s[4] == u'-' && s[7] == u'-' && s[10] == u' ' && s[13] == u':' &&
        s[16] == u':' && s[19] == u'.') {
        auto number = [&s](int at, int digits) {
            int n = 0;
            for (int i = at; i < at + digits; ++i) {
                const char16_t c = s[i].unicode();
                if (c < u'0' || c > u'9')
                    return -1;
                n = n * 10 + (c - u'0');
            }
            return n;
        };
        const QDate date(number(0, 4), number(5, 2), number(8, 2));
        const QTime time(number(11, 2), number(14, 2), number(17, 2), number(20, 3));
        if (date.isValid() && time.isValid())
            return QDateTime(date, time);
    }
    QDateTime dt = QDateTime::fromString(s, kFormat);
    if (!dt.isValid())
        dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) {
        QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

QString SqliteDialect::ColumnTypeSql(const ColumnDef& c) const {
    // SQLite does not enforce declared sizes; the checks do.
    const QString sizeCheck =
        QStringLiteral(" CHECK (%1 IS NULL OR length(%1) <= %2)").arg(c.name).arg(c.size);
    switch (c.type) {
    case ColumnType::Text:
        return QStringLiteral("VARCHAR(%1)").arg(c.size) + sizeCheck;
    case ColumnType::FixedText:
        return QStringLiteral("CHAR(%1)").arg(c.size) + sizeCheck;
    case ColumnType::Integer:
        return QStringLiteral("INTEGER");
    case ColumnType::SmallInt:
        return QStringLiteral("SMALLINT CHECK (%1 IS NULL OR %1 BETWEEN -32768 AND 32767)")
            .arg(c.name);
    case ColumnType::Double:
        return QStringLiteral("DOUBLE PRECISION");
    case ColumnType::Timestamp:
        return QStringLiteral("TIMESTAMP");
    }
    return QString();
}

QString SqliteDialect::Location(const ConnectionParams& params) const {
    return params.database;
}

QStringList SqliteDialect::TableNames(Database& db) const {
    return db.TextColumn(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                        "name NOT LIKE 'sqlite%' ORDER BY name"));
}

QStringList SqliteDialect::IndexNames(Database& db) const {
    return db.TextColumn(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
}

bool SqliteDialect::TableExists(Database& db, const QString& table) const {
    QVariant n = db.Scalar(
        QStringLiteral(
            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND upper(name) = upper(?)"),
        {table});
    return n.toInt() > 0;
}

void SqliteDialect::LockCommittee(Database&, const QString&) const {
    // BEGIN IMMEDIATE already holds the database's single write lock.
}

void SqliteDialect::LockReferenceData(Database&) const {
    // BEGIN IMMEDIATE already holds the database's single write lock.
}

void SqliteDialect::LockStartup(Database& db) const {
    // Several programs of this machine may open the file at once (the program, civctl from a
    // scheduled job). A lock on a file beside the database lets them take turns; the system
    // drops it when its holder ends, however it ends.
    UnlockStartup(db);
    const QString file = db.Params().database;
    if (file.isEmpty() || file == QLatin1String(":memory:"))
        return;
    const QByteArray path = QFile::encodeName(file + QStringLiteral("-startlock"));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A folder that cannot hold the lock file cannot hold the database either, and opening
    // the database says so in the engine's words: go on without the lock.
    if (fd < 0)
        return;
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return;
    }
    m_startupLockFd = fd;
}

void SqliteDialect::UnlockStartup(Database&) const {
    if (m_startupLockFd >= 0) {
        ::close(m_startupLockFd);
        m_startupLockFd = -1;
    }
}

SqliteDialect::~SqliteDialect() {
    if (m_startupLockFd >= 0)
        ::close(m_startupLockFd);
}

bool SqliteDialect::IsUniqueViolation(const QSqlError& error) const {
    // SQLITE_CONSTRAINT_PRIMARYKEY (1555) and SQLITE_CONSTRAINT_UNIQUE (2067).
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("1555") || code == QLatin1String("2067") ||
           error.databaseText().contains(QLatin1String("UNIQUE constraint failed"));
}
