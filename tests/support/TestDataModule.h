#pragma once

#include "datastore/Dm.h"

#include <QDateTime>
#include <memory>

class Database;
class Prompter;
class TempDataDir;

// The data module as the program's tests start it: data, temporary and program folders in
// `data`, named "civdesk", and no log purge thread outliving the test.
Dm::Options TestDmOptions(const TempDataDir& data);

// The settings file of `data` pointed at a new test database, then the data module on it,
// created.
std::unique_ptr<Dm> CreateTestDm(Prompter& prompter, const TempDataDir& data);
std::unique_ptr<Dm> CreateTestDm(Prompter& prompter, const TempDataDir& data,
                                 const Dm::Options& options);

// The candidate committee the window tests work in: "FRIENDS OF PAT LEE" of Tucson, chairman
// LEE, PAT, treasurer DOE, JO; last changed at `modified`.
void AddTestCommittee(Database& db, const QString& filerId,
                      const QDateTime& modified = QDateTime::currentDateTime());
