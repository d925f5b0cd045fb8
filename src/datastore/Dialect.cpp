#include "datastore/Dialect.h"

#include "datastore/PostgresDialect.h"
#include "datastore/SqliteDialect.h"
#include "shell/Errors.h"

#include <QUrl>

std::unique_ptr<Dialect> MakeDialect(const QString& driver) {
    const QString d = driver.trimmed();
    if (d.isEmpty() || d.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0)
        return std::make_unique<SqliteDialect>();
    if (d.compare(QLatin1String("postgres"), Qt::CaseInsensitive) == 0)
        return std::make_unique<PostgresDialect>();
    return nullptr;
}

QString Dialect::JoinNames(const std::vector<QString>& names) {
    QStringList list;
    for (const QString& n : names)
        list << n;
    return list.join(QStringLiteral(", "));
}

QString Dialect::CreateTableSql(const TableDef& t) const {
    QStringList parts;
    for (const ColumnDef& c : t.columns)
        parts << c.name + QLatin1Char(' ') + ColumnTypeSql(c) +
                     (c.required ? QStringLiteral(" NOT NULL") : QString());
    if (!t.primaryKey.empty())
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(JoinNames(t.primaryKey));
    for (const ForeignKeyDef& fk : t.foreignKeys)
        parts << QStringLiteral("FOREIGN KEY (%1) REFERENCES %2 (%3)%4")
                     .arg(JoinNames(fk.columns), fk.refTable, JoinNames(fk.refColumns),
                          fk.cascadeUpdate ? QStringLiteral(" ON UPDATE CASCADE") : QString());
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)")
        .arg(t.name, parts.join(QStringLiteral(",\n  ")));
}

QString Dialect::CreateIndexSql(const IndexDef& index) const {
    return QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), index.name, index.table,
             JoinNames(index.columns));
}

namespace {
constexpr int kDefaultPostgresPort = 5432;
}

ConnectionParams ConnectionParamsFromUrl(const QString& text) {
    // QUrl's own messages may quote the address, password included: use ours.
    const QUrl url(text.trimmed(), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() ||
        (scheme != QLatin1String("postgres") && scheme != QLatin1String("postgresql")))
        throw CivError(
            QStringLiteral("Not a server address (postgres://USER@HOST:PORT/DATABASE)."));
    if (url.hasQuery() || url.hasFragment())
        throw CivError(
            QStringLiteral("Connection options in the server address are not supported."));
    ConnectionParams p;
    p.driver = QStringLiteral("postgres");
    p.host = url.host(QUrl::FullyDecoded);
    p.port = url.port(kDefaultPostgresPort);
    p.userName = url.userName(QUrl::FullyDecoded);
    p.password = url.password(QUrl::FullyDecoded);
    QString path = url.path(QUrl::FullyDecoded);
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    if (path.isEmpty() || path.contains(QLatin1Char('/')))
        throw CivError(QStringLiteral(
            "The server address names no database (postgres://USER@HOST:PORT/DATABASE)."));
    p.database = path;
    return p;
}

QString ConnectionUrl(const ConnectionParams& params) {
    QUrl url;
    url.setScheme(QStringLiteral("postgres"));
    url.setUserName(params.userName);
    url.setHost(params.host);
    url.setPort(params.port > 0 ? params.port : kDefaultPostgresPort);
    url.setPath(QLatin1Char('/') + params.database);
    return url.toString();
}
