#pragma once

#include "datastore/Currency.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class Database;

// One LIMITS row as the Campaign Limits window and `civctl limits list` show it. A limit
// column that is empty reads as 0, as the checks read it.
struct CampaignLimit {
    int cycle = 0;
    int contributionType = 0;
    QString description;
    QString statutes;
    Currency local;
    Currency legislative;
    Currency statewide;
    Currency ccecLegislative;
    Currency ccecStatewide;
    // The day the limit was entered or confirmed; none on a row copied from an earlier cycle
    // that nobody has confirmed yet.
    QDate revised;
    bool Confirmed() const { return revised.isValid(); }
};

// Every limit, the latest cycle first, then by contribution type.
std::vector<CampaignLimit> ReadCampaignLimits(Database& db);
std::optional<CampaignLimit> ReadCampaignLimit(Database& db, int cycle, int contributionType);

// The limits are law the treasurer enters from the statute: these keep the shared LIMITS rows
// under the lock the start-up upgrade of the reference rows takes, each in one transaction.
// A refused change raises CivError with the message to show and changes nothing.
namespace CampaignLimits {

constexpr int kDescriptionMaxLength = 90;
constexpr int kStatutesMaxLength = 60;

// Why the row cannot be stored; empty when it can.
QString Problem(const CampaignLimit& limit);

// Adds the row or replaces the one of its cycle and type, confirmed on `today`. An empty
// description or statute text keeps the stored one, or takes that of the type's latest
// earlier cycle.
void Set(Database& db, CampaignLimit limit, const QDate& today);
// Copies the rows of cycle `from` whose type cycle `to` does not have yet, each marked not
// confirmed. Returns how many were copied.
int Copy(Database& db, int from, int to);
// Marks a copied row as checked against the statute.
void Confirm(Database& db, int cycle, int contributionType, const QDate& today);

} // namespace CampaignLimits
