#pragma once

#include "limits/CampaignLimits.h"

#include <QDate>
#include <QString>
#include <vector>

class Database;
class Prompter;

// What the Lists › Campaign Limits window does, without the window: the limits in the grid
// and the treasurer's changes to them, each refused change shown through the prompter.
class CampaignLimitsList {
public:
    CampaignLimitsList(Database& db, Prompter& prompter, const QDate& today);

    void Load();
    const std::vector<CampaignLimit>& Rows() const { return m_rows; }
    int RowOf(int cycle, int contributionType) const;

    // Each returns true when the limits changed; the rows are then read again.
    bool Save(const CampaignLimit& limit);
    bool Confirm(int row);
    // "Copy limits of cycle N−2" into cycle `cycle`.
    bool CopyFromEarlierCycle(int cycle);
    static QString CopyCaption(int cycle);
    // "Confirmed 01/15/2026" or "Not confirmed".
    static QString StatusText(const CampaignLimit& limit);

private:
    Database& m_db;
    Prompter& m_prompter;
    QDate m_today;
    std::vector<CampaignLimit> m_rows;
};
