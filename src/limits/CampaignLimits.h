#pragma once

#include "datastore/Currency.h"

#include <QString>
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
};

// Every limit, the latest cycle first, then by contribution type.
std::vector<CampaignLimit> ReadCampaignLimits(Database& db);
