/*
 * Gives tests databases of their own: SQLite files by default, or new databases on the PostgreSQL
 * server that CIVORA_TEST_PG names. CreateDatabase and DropCreated share one admin connection and
 * the list of created names, both used under Lock, and the drop is registered to run as the
 * program ends. On the server, ConfigureTestSettings also writes the settings file, so that
 * program code can open the same database. TestRole adds a login role that lasts as long as its
 * object.
 */
#include "TestDatabase.h"

#include "datastore/Database.h"
#include "shell/Errors.h"
#include "shell/IniFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <unistd.h>

namespace {

const QString kAdminConnection = QStringLiteral("civtest-admin");

// The URL is parsed on first use and kept, so a later change to the variable does not switch
// servers.
const ConnectionParams& ServerParams() {
    static const ConnectionParams params =
        ConnectionParamsFromUrl(qEnvironmentVariable("CIVORA_TEST_PG"));
    return params;
}

// This mutex is not recursive: CreateDatabase and DropCreated each take it, so neither may call
// the other.
std::mutex& Lock() {
    static std::mutex m;
    return m;
}

QStringList& Created() {
    static QStringList names;
    return names;
}

QSqlDatabase Admin() {
    if (QSqlDatabase::contains(kAdminConnection)) {
        // database() tries to reopen a closed connection. If that fails, addDatabase below
        // replaces the entry with a new one of the same name.
        QSqlDatabase db = QSqlDatabase::database(kAdminConnection);
        if (db.isOpen())
            return db;
    }
    const ConnectionParams& p = ServerParams();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), kAdminConnection);
    db.setHostName(p.host);
    db.setPort(p.port);
    db.setDatabaseName(p.database);
    db.setUserName(p.userName);
    db.setPassword(p.password);
    if (!db.open())
        throw std::runtime_error("CIVORA_TEST_PG: cannot connect to the test server: " +
                                 db.lastError().text().toStdString());
    QSqlQuery(db).exec(QStringLiteral("SET client_min_messages = warning"));
    return db;
}

void Run(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw std::runtime_error((sql + QStringLiteral(": ") + q.lastError().text()).toStdString());
}

// The drops are not checked, so one that fails does not keep the others from being tried.
// Exceptions end here because one leaving an atexit handler would terminate the process.
void DropCreated() {
    std::lock_guard guard(Lock());
    if (Created().isEmpty())
        return;
    try {
        QSqlDatabase db = Admin();
        // FORCE: a connection the test left open must not keep its database alive.
        for (const QString& name : Created())
            QSqlQuery(db).exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        Created().clear();
        db.close();
    } catch (...) {
        // The server goes away with the test run; a database left behind costs only space.
    }
    // Done outside the try block, once the local handle is gone; Qt warns when a connection is
    // removed while a handle to it exists.
    QSqlDatabase::removeDatabase(kAdminConnection);
}

QString CreateDatabase() {
    std::lock_guard guard(Lock());
    // Lock and Created have both been called by now, so their statics exist before atexit
    // registers the drop and are destroyed only after it has run.
    if (Created().isEmpty()) {
        static std::once_flag registered;
        std::call_once(registered, [] {
            // While the application object still exists, so the driver is still loaded.
            if (QCoreApplication::instance())
                qAddPostRoutine([] { DropCreated(); });
            else
                std::atexit([] { DropCreated(); });
        });
    }
    // Generated here from digits and letters only: safe as an identifier.
    const QString name = QStringLiteral("civtest_%1_%2_%3")
                             .arg(::getpid())
                             .arg(Created().size() + 1)
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    // Sorted for people (ICU, English) by default, as servers usually are, so that text that
    // must sort by character codes is seen to say so; plain where the server lacks ICU.
    QSqlQuery icu(Admin());
    // PostgreSQL accepts a locale or encoding that differs from the template's only with
    // template0. Any failure here leads to the plain attempt, whose own error is the one thrown.
    if (!icu.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' "
                                 "LOCALE_PROVIDER icu ICU_LOCALE 'en-US'")
                      .arg(name)))
        Run(Admin(),
            QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(name));
    // Listed only once it exists; the list's size also numbers the next name, so process 4242
    // starts with civtest_4242_1_ and eight hex digits.
    Created() << name;
    return name;
}

} // namespace

bool TestOnPostgres() {
    return !qEnvironmentVariableIsEmpty("CIVORA_TEST_PG");
}

ConnectionParams TestConnectionParams(const QString& sqliteFile) {
    if (!TestOnPostgres()) {
        ConnectionParams p;
        p.database = sqliteFile;
        return p;
    }
    // On the server each call creates another database, so keep the returned parameters to connect
    // to the same one again.
    ConnectionParams p = ServerParams();
    p.database = CreateDatabase();
    return p;
}

ConnectionParams ConfigureTestSettings(const QString& iniFile) {
    if (!TestOnPostgres()) {
        ConnectionParams p;
        p.database = QFileInfo(iniFile).absolutePath() + QStringLiteral("/teskdb.gdb");
        return p;
    }
    const ConnectionParams p = TestConnectionParams(QString());
    WriteTestSettings(iniFile, p);
    return p;
}

void WriteTestSettings(const QString& iniFile, const ConnectionParams& params) {
    IniFile ini(iniFile);
    const QString db = QStringLiteral("db");
    ini.WriteString(db, QStringLiteral("driver"), params.driver);
    if (params.driver == QLatin1String("postgres")) {
        ini.WriteString(db, QStringLiteral("host"), params.host);
        ini.WriteInteger(db, QStringLiteral("port"), params.port);
        ini.WriteString(db, QStringLiteral("database"), params.database);
        ini.WriteString(db, QStringLiteral("username"), params.userName);
        // Usually the password comes from PGPASSWORD, as it would for a user.
        if (!params.password.isEmpty())
            ini.WriteString(db, QStringLiteral("password"), params.password);
        return;
    }
    // Just the folder is stored for SQLite, so a file of any other name could not be found from
    // the settings.
    const QFileInfo file(params.database);
    if (file.fileName() != QLatin1String("teskdb.gdb"))
        throw std::invalid_argument("a shared SQLite test database must be named teskdb.gdb");
    ini.WriteString(db, QStringLiteral("path"), file.absolutePath());
}

namespace {
std::atomic<int> g_roles{0};
} // namespace

TestRole::TestRole(const ConnectionParams& admin) : m_admin(admin) {
    // Generated from digits and letters only: safe as an identifier and as a literal.
    m_name = QStringLiteral("civtest_role_%1_%2").arg(::getpid()).arg(++g_roles);
    // Four numbers padded to eight hex digits make 32 characters. None is a percent sign, so the
    // replacements in AsAdmin leave the password as it is.
    for (int i = 0; i < 4; ++i)
        m_password += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16,
                                               QLatin1Char('0'));
    AsAdmin(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '") + m_password + QLatin1Char('\''));
}

TestRole::~TestRole() {
    try {
        // PostgreSQL refuses to drop a role that still owns objects or holds privileges, so
        // ownership moves to the admin first, DROP OWNED clears the remaining privileges, and DROP
        // ROLE comes last.
        AsAdmin(QStringLiteral("ALTER DATABASE %2 OWNER TO ") + m_admin.userName);
        AsAdmin(QStringLiteral("REASSIGN OWNED BY %1 TO ") + m_admin.userName);
        AsAdmin(QStringLiteral("DROP OWNED BY %1"));
        AsAdmin(QStringLiteral("DROP ROLE %1"));
    } catch (const std::exception& e) {
        // Reported as a test failure, since an exception leaving a destructor would end the whole
        // test program.
        ADD_FAILURE() << "the test role " << m_name.toStdString()
                      << " was not removed: " << e.what();
    }
}

ConnectionParams TestRole::Params() const {
    ConnectionParams p = m_admin;
    p.userName = m_name;
    p.password = m_password;
    return p;
}

void TestRole::AsAdmin(const QString& sqlTemplate) const {
    // Each call opens a connection under this same name, so calls must not overlap.
    Database db(QStringLiteral("civtest-role-admin"));
    db.Open(m_admin);
    // Not QString::arg, which would give a lone %2 the role's name.
    db.Execute(QString(sqlTemplate)
                   .replace(QLatin1String("%1"), m_name)
                   .replace(QLatin1String("%2"), m_admin.database));
}
