#include "limits/CampaignLimits.h"

#include "datastore/Database.h"

#include <QSqlQuery>

std::vector<CampaignLimit> ReadCampaignLimits(Database& db) {
    QSqlQuery q = db.Exec(QStringLiteral(
        "SELECT CYCLE, CONTRIBUTIONTYPE, DESCRIPTION, STATUTES, LOCALLIMIT, LEGLIMIT, "
        "STATEWIDELIMIT, CCECLEGLIMIT, CCECSTATEWIDELIMIT FROM LIMITS "
        "ORDER BY CYCLE DESC, CONTRIBUTIONTYPE"));
    std::vector<CampaignLimit> out;
    while (q.next()) {
        CampaignLimit l;
        l.cycle = q.value(0).toInt();
        l.contributionType = q.value(1).toInt();
        l.description = q.value(2).toString();
        l.statutes = q.value(3).toString();
        l.local = Currency::FromVariant(q.value(4));
        l.legislative = Currency::FromVariant(q.value(5));
        l.statewide = Currency::FromVariant(q.value(6));
        l.ccecLegislative = Currency::FromVariant(q.value(7));
        l.ccecStatewide = Currency::FromVariant(q.value(8));
        out.push_back(std::move(l));
    }
    return out;
}
