#include "ConsoleProgress.h"
#include "Ctl.h"

#include "datastore/DatabaseCopy.h"
#include "datastore/Schema.h"
#include "shell/Errors.h"
#include "shell/IniFile.h"

#include <QJsonArray>

namespace {

int Status(CtlContext& ctx) {
    Database& db = ctx.dm.Db();
    QJsonObject o;
    o[QStringLiteral("engine")] = db.EngineName();
    o[db.dialect().IsServer() ? QStringLiteral("server") : QStringLiteral("file")] =
        db.dialect().Location(db.Params());
    o[QStringLiteral("revision")] = Schema::ReadRevision(db);
    ctx.PrintObject(o);
    return 0;
}

int Migrate(CtlContext& ctx) {
    const ConnectionParams to = ConnectionParamsFromUrl(ctx.Required(QStringLiteral("--to")));
    Database& source = ctx.dm.Db();
    if (source.dialect().IsServer())
        throw CivError(QStringLiteral("The database is on a server already: ") +
                       source.dialect().Location(source.Params()));

    Database target(QStringLiteral("civctl-migrate"));
    try {
        target.Open(to);
    } catch (const CivError& e) {
        throw CivError(QStringLiteral("Error opening database ") + QLatin1Char('\n') + e.message());
    }
    std::vector<DatabaseCopy::TableResult> results;
    {
        ConsoleProgress progress(ctx.err);
        results = DatabaseCopy::Copy(source, target, &progress);
    }
    target.Close();

    // Only now, with every row in place and checked, does the program move to the server.
    // The password stays where the server's client library finds it.
    IniFile ini(ctx.dm.SettingsFileName());
    const QString db = QStringLiteral("db");
    ini.WriteString(db, QStringLiteral("driver"), to.driver);
    ini.WriteString(db, QStringLiteral("host"), to.host);
    ini.WriteInteger(db, QStringLiteral("port"), to.port);
    ini.WriteString(db, QStringLiteral("database"), to.database);
    ini.WriteString(db, QStringLiteral("username"), to.userName);
    ctx.dm.Log(QStringLiteral("Database copied to ") + ConnectionUrl(to));

    QList<QJsonObject> rows;
    for (const auto& r : results) {
        QJsonObject o;
        o[QStringLiteral("table")] = r.table;
        o[QStringLiteral("rows")] = double(r.target.rows);
        o[QStringLiteral("checksum")] = QString::fromLatin1(r.target.checksum);
        o[QStringLiteral("sourceRows")] = double(r.source.rows);
        o[QStringLiteral("sourceChecksum")] = QString::fromLatin1(r.source.checksum);
        rows << o;
    }
    ctx.PrintRows({QStringLiteral("table"), QStringLiteral("sourceRows"), QStringLiteral("rows"),
                   QStringLiteral("checksum")},
                  rows);
    if (!ctx.json)
        ctx.out << "Every table matches. The settings now point at " << ConnectionUrl(to) << ".\n";
    if (ini.ValueExists(db, QStringLiteral("password")))
        ctx.err << "warning: the settings hold a password (section \"db\", key \"password\"); "
                   "it will be sent to the server.\n";
    return 0;
}

int DbCommand(CtlContext& ctx) {
    const QString verb = ctx.Positional(0, QStringLiteral("a sub-command (status, migrate)"));
    ctx.args.removeFirst();
    if (verb == QLatin1String("status"))
        return Status(ctx);
    if (verb == QLatin1String("migrate"))
        return Migrate(ctx);
    throw UsageError{QStringLiteral("unknown sub-command ") + verb};
}

} // namespace

static CtlCommandRegistrar dbCommand(
    QStringLiteral("db"),
    QStringLiteral("db status | migrate --to postgres://USER@HOST:PORT/DB   engine, location, "
                   "revision; copy the data to an empty server database"),
    DbCommand, {QStringLiteral("status")});
