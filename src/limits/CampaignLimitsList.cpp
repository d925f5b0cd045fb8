/*
 * Keeps the limits last read and passes the user's changes on to CampaignLimits. A change that
 * succeeds is followed by Load, so the rows match the table again; one refused with CivError shows
 * its message, returns false and leaves the rows alone. Load has to run before RowOf or Confirm
 * can find a row.
 */
#include "limits/CampaignLimitsList.h"

#include "shell/Errors.h"
#include "shell/Prompter.h"

CampaignLimitsList::CampaignLimitsList(Database& db, Prompter& prompter, const QDate& today)
    : m_db(db), m_prompter(prompter), m_today(today) {}

void CampaignLimitsList::Load() {
    m_rows = ReadCampaignLimits(m_db);
}

// Returns -1 when no loaded row matches, which Confirm refuses as a row.
int CampaignLimitsList::RowOf(int cycle, int contributionType) const {
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].cycle == cycle && m_rows[i].contributionType == contributionType)
            return int(i);
    return -1;
}

bool CampaignLimitsList::Save(const CampaignLimit& limit) {
    try {
        CampaignLimits::Set(m_db, limit, m_today);
    } catch (const CivError& e) {
        m_prompter.Error(e.message());
        return false;
    }
    Load();
    return true;
}

bool CampaignLimitsList::Confirm(int row) {
    if (row < 0 || row >= int(m_rows.size()))
        return false;
    // This refers into m_rows, which Load replaces, so it must not be used after the reload.
    const CampaignLimit& l = m_rows[size_t(row)];
    try {
        CampaignLimits::Confirm(m_db, l.cycle, l.contributionType, m_today);
    } catch (const CivError& e) {
        m_prompter.Error(e.message());
        return false;
    }
    Load();
    return true;
}

QString CampaignLimitsList::CopyCaption(int cycle) {
    return QStringLiteral("Copy limits of cycle %1").arg(cycle - 2);
}

// The source is always two years back: 2026 copies from 2024. For 1990 that gives 1988, which Copy
// refuses with its cycle message.
bool CampaignLimitsList::CopyFromEarlierCycle(int cycle) {
    int copied = 0;
    try {
        copied = CampaignLimits::Copy(m_db, cycle - 2, cycle);
    } catch (const CivError& e) {
        m_prompter.Error(e.message());
        return false;
    }
    Load();
    m_prompter.Information(
        QStringLiteral("%1 limits of cycle %2 copied to cycle %3. They are not confirmed: check "
                       "each against the statute, change what differs and press Confirm.")
            .arg(copied)
            .arg(cycle - 2)
            .arg(cycle));
    return true;
}

QString CampaignLimitsList::StatusText(const CampaignLimit& limit) {
    return limit.Confirmed()
               ? QStringLiteral("Confirmed ") + limit.revised.toString(QStringLiteral("MM/dd/yyyy"))
               : QStringLiteral("Not confirmed");
}
