#pragma once

#include <QDate>
#include <QString>
#include <vector>

class Database;

// What the Period Selection window does, without the window: the list of periods, where
// the cursor starts and which cycle and period the user confirmed.
class PeriodSelection {
public:
    struct Period {
        int Cycle = 0;
        int PeriodId = 0;
        QString PeriodName;
        QDate BeginDate;
        QDate EndDate;
    };

    PeriodSelection(int currentCycle, int currentPeriod, const QDate& today = QDate())
        : m_currentCycle(currentCycle), m_currentPeriod(currentPeriod), m_today(today) {}

    // Every period of every cycle, by cycle and period number.
    void Load(Database& db);
    const std::vector<Period>& Periods() const { return m_periods; }

    // The row of the current cycle and period; when there is none, the period that began
    // latest on or before today (the calendar reaches years ahead, so the last row would be a
    // period of a later cycle), or the last row when none has begun or today is not known; -1
    // when there are no periods at all.
    int InitialRow() const;

    // Takes the period of the row; false (and nothing chosen) when the row does not exist.
    bool Confirm(int row);
    bool Confirmed() const { return m_confirmed; }
    int ChosenCycle() const { return m_confirmed ? m_chosenCycle : m_currentCycle; }
    int ChosenPeriod() const { return m_confirmed ? m_chosenPeriod : m_currentPeriod; }

private:
    int m_currentCycle;
    int m_currentPeriod;
    QDate m_today;
    std::vector<Period> m_periods;
    bool m_confirmed = false;
    int m_chosenCycle = 0;
    int m_chosenPeriod = 0;
};
