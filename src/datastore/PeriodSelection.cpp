/*
 * Loads the filing periods into a list and works out where the cursor starts and which one the
 * user takes. Rows are indexes into that list, so Load has to come before the other calls. Confirm
 * copies the cycle and number, so the choice does not depend on the list afterwards.
 */
#include "datastore/PeriodSelection.h"

#include "datastore/Database.h"

void PeriodSelection::Load(Database& db) {
    m_periods.clear();
    QSqlQuery q = db.Exec(QStringLiteral("SELECT CYCLE, PERIODID, PERIODNAME, BEGINDATE, ENDDATE "
                                         "FROM PERIODS ORDER BY CYCLE, PERIODID"));
    while (q.next()) {
        Period p;
        p.Cycle = q.value(0).toInt();
        p.PeriodId = q.value(1).toInt();
        p.PeriodName = q.value(2).toString();
        p.BeginDate = db.ReadDateTime(q.value(3)).date();
        p.EndDate = db.ReadDateTime(q.value(4)).date();
        m_periods.push_back(p);
    }
}

int PeriodSelection::InitialRow() const {
    for (size_t i = 0; i < m_periods.size(); ++i)
        if (m_periods[i].Cycle == m_currentCycle && m_periods[i].PeriodId == m_currentPeriod)
            return int(i);
    int latest = -1;
    if (m_today.isValid())
        for (size_t i = 0; i < m_periods.size(); ++i) {
            const QDate begin = m_periods[i].BeginDate;
            // With equal begin dates the later row wins. The test of latest comes first so that
            // index -1 is never read.
            if (begin.isValid() && begin <= m_today &&
                (latest < 0 || begin >= m_periods[size_t(latest)].BeginDate))
                latest = int(i);
        }
    // An empty list gives 0 - 1, the promised -1, which Confirm refuses.
    return latest >= 0 ? latest : int(m_periods.size()) - 1;
}

bool PeriodSelection::Confirm(int row) {
    if (row < 0 || row >= int(m_periods.size()))
        return false;
    m_chosenCycle = m_periods[row].Cycle;
    m_chosenPeriod = m_periods[row].PeriodId;
    m_confirmed = true;
    return true;
}
