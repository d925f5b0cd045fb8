#pragma once

#include "datastore/PeriodCalendar.h"

#include <QString>
#include <vector>

class Database;
class Prompter;

// What the Lists › Filing Periods window does, without the window: the calendar in the grid,
// the changes the treasurer makes to it and the messages each one gives. Every change goes
// through PeriodCalendar; a refused one is shown through the prompter and changes nothing.
class FilingPeriods {
public:
    static inline const QString Caption = QStringLiteral("Filing Periods");

    FilingPeriods(Database& db, Prompter& prompter, int currentCycle, int currentPeriod);

    void Load();
    const std::vector<PeriodRecord>& Rows() const { return m_rows; }
    // The row of (cycle, period), or -1.
    int RowOf(int cycle, int periodId) const;

    // Each returns true when the calendar changed; the rows are then read again.
    bool Add(const PeriodRecord& period);
    bool Edit(int row, const PeriodRecord& period);
    // Asks first.
    bool Delete(int row);
    // "Add the quarterly reports of cycle N".
    bool AddQuarterlyReports(int cycle);
    static QString QuarterlyCaption(int cycle);

    // The calendar file. Import asks Yes / Yes to all / No / No to all for each stored period
    // the file would change.
    bool Import(const QString& path);
    bool Export(const QString& path);

    // The period the treasurer last touched, for the window to show.
    int LastCycle() const { return m_lastCycle; }
    int LastPeriod() const { return m_lastPeriod; }

private:
    template <typename Fn> bool Change(Fn&& body);

    Database& m_db;
    Prompter& m_prompter;
    int m_currentCycle;
    int m_currentPeriod;
    std::vector<PeriodRecord> m_rows;
    int m_lastCycle = 0;
    int m_lastPeriod = 0;
};
