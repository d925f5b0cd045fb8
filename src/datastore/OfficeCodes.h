#pragma once

#include "datastore/ReferenceData.h"

#include <QString>
#include <functional>
#include <vector>

class Database;

// The county's own offices (numbers from 5000 up) are replaced at every start, so a
// corrected list reaches every workstation with the next program version.
constexpr int kFirstCountyOffice = 5000;

// The 85 county office rows.
std::vector<ReferenceData::OfficeRow> CountyOffices();

// Deletes every office from 5000 up and inserts CountyOffices(), all or nothing: when a
// statement fails the previous rows stay and the failure is logged, not raised.
void RefreshOfficeCodes(Database& db, const std::function<void(const QString&)>& log);
