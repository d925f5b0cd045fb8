#pragma once

#include "datastore/Dialect.h"

#include <QString>
#include <gtest/gtest.h>

// The database engine the tests run on. Without CIVORA_TEST_PG they use SQLite files in their
// own temporary folders. With CIVORA_TEST_PG set to a server address
// ("postgres://USER[:PASSWORD]@HOST:PORT/DATABASE", a role that may create databases; the
// password may also come from PGPASSWORD), every database a test asks for is a new, empty
// database on that server, dropped when the test program ends.

bool TestOnPostgres();

// Connection parameters of a new, empty test database: `sqliteFile` itself on SQLite.
ConnectionParams TestConnectionParams(const QString& sqliteFile);

// Points the "db" section of a settings file at a new, empty test database, for tests that
// start the data module. On SQLite it leaves the section alone: the data module's own
// default (teskdb.gdb in the settings file's folder, the data folder) is the test database.
// Returns that database's parameters, for tests that also open it directly.
ConnectionParams ConfigureTestSettings(const QString& iniFile);

// Points the "db" section at the given database, for several programs that must share one.
// A SQLite database must be a file named teskdb.gdb (the data module's file name).
void WriteTestSettings(const QString& iniFile, const ConnectionParams& params);

// A login role of the test server with a random password, for tests of a connection that
// lacks rights; made on the given test database by its superuser. When it goes, whatever the
// role owns there is handed back and the role is dropped (roles outlive databases). Server
// only.
class TestRole {
public:
    explicit TestRole(const ConnectionParams& admin);
    ~TestRole();
    TestRole(const TestRole&) = delete;
    TestRole& operator=(const TestRole&) = delete;

    const QString& Name() const { return m_name; }
    // The test database, connected to as this role.
    ConnectionParams Params() const;
    // Runs a statement as the superuser on the test database; %1 in it is the role's name,
    // %2 the database's.
    void AsAdmin(const QString& sqlTemplate) const;

private:
    ConnectionParams m_admin;
    QString m_name;
    QString m_password;
};

// For tests of what only the file database has (a file that is not a database, its folder).
#define SKIP_ON_POSTGRES(why)                                                                      \
    if (TestOnPostgres())                                                                          \
    GTEST_SKIP() << why
