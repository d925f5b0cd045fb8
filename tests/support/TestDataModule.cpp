/*
 * Prepares a data module for a test: TestDmOptions keeps its folders inside the temporary
 * directory, CreateTestDm sets up the database and creates the module, and AddTestCommittee
 * inserts a committee to work with.
 */
#include "support/TestDataModule.h"

#include "support/TempDataDir.h"
#include "support/TestDatabase.h"

#include "datastore/Database.h"

Dm::Options TestDmOptions(const TempDataDir& data) {
    Dm::Options o;
    o.dataFolder = data.Path();
    o.tempFolder = data.File(QStringLiteral("tmp/"));
    o.programFolder = data.Path();
    o.exeName = QStringLiteral("civdesk");
    o.startLogPurge = false;
    return o;
}

std::unique_ptr<Dm> CreateTestDm(Prompter& prompter, const TempDataDir& data) {
    return CreateTestDm(prompter, data, TestDmOptions(data));
}

std::unique_ptr<Dm> CreateTestDm(Prompter& prompter, const TempDataDir& data,
                                 const Dm::Options& options) {
    // The settings must be in place before the module is created. With SQLite this call writes
    // nothing; on the test server it creates a database and stores its connection.
    ConfigureTestSettings(data.File(QStringLiteral("civdesk.ini")));
    auto dm = std::make_unique<Dm>(prompter, options);
    dm->Create();
    return dm;
}

void AddTestCommittee(Database& db, const QString& filerId, const QDateTime& modified) {
    // Just the filer ID and the time are bound; columns not listed are left to the table.
    db.Execute(QStringLiteral("INSERT INTO ORGS (FILERID, COMMITTEETYPEID, NAME, ADDRESS1, CITY, "
                              "STATE, ZIP, CHNAME, TRNAME, MODIFIED_DATE, MODIFIED_USER) VALUES "
                              "(?, 1, 'FRIENDS OF PAT LEE', '1 MAIN ST', 'TUCSON', 'AZ', "
                              "'85701', 'LEE, PAT', 'DOE, JO', ?, 'USER')"),
               {filerId, db.DateTimeValue(modified)});
}
