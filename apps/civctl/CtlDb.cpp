/*
 * Reports on the open database and moves its data from a file to a server. Migrate opens the
 * target, lets DatabaseCopy fill it while ConsoleProgress shows how far it is, and rewrites the
 * "db" section of the settings only after the copy has returned. An exception before that point
 * leaves the settings on the old database. The results are then printed table by table.
 */
#include "ConsoleProgress.h"
#include "Ctl.h"

#include "datastore/DatabaseCopy.h"
#include "datastore/Schema.h"
#include "shell/Errors.h"
#include "shell/IniFile.h"

#include <QJsonArray>

namespace {

int Status(CtlContext& ctx) {
    ctx.NoMoreArguments(0);
    Database& db = ctx.dm.Db();
    QJsonObject o;
    o[QStringLiteral("ENGINE")] = db.EngineName();
    // The key itself tells the two cases apart: SERVER for a server engine, FILE for a file.
    o[db.dialect().IsServer() ? QStringLiteral("SERVER") : QStringLiteral("FILE")] =
        db.dialect().Location(db.Params());
    o[QStringLiteral("REVISION")] = Schema::ReadRevision(db);
    ctx.PrintObject(o);
    return 0;
}

int Migrate(CtlContext& ctx) {
    const ConnectionParams to = ConnectionParamsFromUrl(ctx.Required(QStringLiteral("--to")));
    Database& source = ctx.dm.Db();
    // Only a file database can be the source, so a second migrate after a successful one stops
    // here.
    if (source.dialect().IsServer())
        throw CivError(QStringLiteral("The database is on a server already: ") +
                       source.dialect().Location(source.Params()));

    Database target(QStringLiteral("civctl-migrate"));
    try {
        // The error is caught only to put a heading line before its message; the run still fails
        // with a CivError.
        target.Open(to);
    } catch (const CivError& e) {
        throw CivError(QStringLiteral("Error opening database ") + QLatin1Char('\n') + e.message());
    }
    std::vector<DatabaseCopy::TableResult> results;
    {
        // The inner block destroys the progress object as soon as the copy ends, even by an
        // exception, so its line is finished before anything else is printed.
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
        o[QStringLiteral("TABLE")] = r.table;
        // JSON numbers are doubles, which hold row counts exactly up to 2^53.
        o[QStringLiteral("ROWS")] = double(r.target.rows);
        o[QStringLiteral("CHECKSUM")] = QString::fromLatin1(r.target.checksum);
        o[QStringLiteral("SOURCE_ROWS")] = double(r.source.rows);
        o[QStringLiteral("SOURCE_CHECKSUM")] = QString::fromLatin1(r.source.checksum);
        rows << o;
    }
    ctx.PrintRows({QStringLiteral("TABLE"), QStringLiteral("SOURCE_ROWS"), QStringLiteral("ROWS"),
                   QStringLiteral("CHECKSUM")},
                  rows);
    // Left out with --json, so that standard output holds nothing but the JSON.
    if (!ctx.json)
        ctx.out << "Every table matches. The settings now point at " << ConnectionUrl(to) << ".\n";
    // None of the writes above touches this key, so a password found here was in the settings
    // before the migration. The warning does not change the exit code.
    if (ini.ValueExists(db, QStringLiteral("password")))
        ctx.err << "warning: the settings hold a password (section \"db\", key \"password\"); "
                   "it will be sent to the server.\n";
    return 0;
}

using enum CtlAccess;
using enum CtlApp;
const CtlNounTable
    dbTable(QStringLiteral("db"), QStringLiteral("the database"),
            {
                {QStringLiteral("status"), QString(), QStringLiteral("engine, location, revision"),
                 Reads, Core, Status},
                {QStringLiteral("migrate"), QStringLiteral("--to postgres://USER@HOST:PORT/DB"),
                 QStringLiteral("copy the data to an empty server database and use it from now on"),
                 Writes, Core, Migrate},
            });

} // namespace
