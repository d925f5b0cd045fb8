#pragma once

#include "datastore/Currency.h"
#include "shell/Errors.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

class Database;

// Reporting periods and election cycles (table PERIODS). A date lies in a period when it is
// on or after the first day and before the day after the last day; dates are compared as
// calendar days. Database errors propagate; a missing row gives the empty result.

bool IsDateInPeriod(Database& db, int cycle, int period, const QDate& date);
// The entry check against the current period; every date passes while the check is off.
bool IsDateInCurrentPeriod(Database& db, int currentCycle, int currentPeriod,
                           bool disablePeriodCheck, const QDate& date);

// What a refused date says: the current period by name and days, and where to choose another
// ("Date not in period 2023 1st Quarter Report (01/01/2023 - 03/31/2023). Choose another period
// under File › Set current period."); the bare "Date not in period" when no period is set.
QString DateNotInPeriodMessage(Database& db, int currentCycle, int currentPeriod);

// The same entry check with the period's days read once and kept: every add checks its date,
// and PERIODS changes only when the database is upgraded at start-up, before any entry. Asking
// about another cycle, period or database reads that one.
class CurrentPeriodCheck {
public:
    bool IsDateInCurrentPeriod(Database& db, int currentCycle, int currentPeriod,
                               bool disablePeriodCheck, const QDate& date);

private:
    const Database* m_db = nullptr;
    quint64 m_openCount = 0;
    int m_cycle = 0;
    int m_period = 0;
    bool m_found = false;
    QDateTime m_begin, m_end;
};

struct CyclePeriod {
    int cycle = 0;
    int period = 0;
    bool operator==(const CyclePeriod&) const = default;
};
// The period containing the date that begins earliest (then lowest cycle and period);
// (0, 0) when no period contains it. Periods overlap, so this is not "the" period.
CyclePeriod FindPeriodOfDate(Database& db, const QDate& date);

// First and last day covered by the cycle's periods; an invalid date when it has none.
QDate CycleBeginDate(Database& db, int cycle);

// The first day of a cycle, for everything that sums or lists from there (a campaign's limit
// window, a report's "to date" figures, the refund list, the contributors export). A cycle
// without periods has no first day, and nothing may then run with a made-up one: the caller
// stops with Message(), or (the entry window) goes on without the check it would bound.
struct CycleStart {
    int cycle = 0;
    QDate firstDay; // invalid when the cycle has no periods
    bool Known() const { return firstDay.isValid(); }
    QString Message() const { return NoPeriodsMessage(cycle); }
    // "Cycle 2014 has no filing periods. Add them under Lists › Filing Periods."
    static QString NoPeriodsMessage(int cycle);
};
CycleStart FirstDayOfCycle(Database& db, int cycle);

// Raised where a cycle's first or last day is needed and the cycle has no periods.
class NoFilingPeriods : public CivError {
public:
    explicit NoFilingPeriods(int cycle)
        : CivError(CycleStart::NoPeriodsMessage(cycle)), m_cycle(cycle) {}
    int Cycle() const { return m_cycle; }

private:
    int m_cycle;
};
// The cycle's first day, or NoFilingPeriods.
QDate RequireCycleBegin(Database& db, int cycle);
// The cycle's last day, or NoFilingPeriods.
QDate RequireCycleEnd(Database& db, int cycle);
QDate CycleEndDate(Database& db, int cycle);

QString PeriodName(Database& db, int cycle, int period);

// Sum of AMOUNT of the committee's transactions dated from `begin` to `end` (both days
// included). An account of 0 matches any account.
Currency SumTransactions(Database& db, const QString& filerId, int debitAccount, int creditAccount,
                         const QDate& begin, const QDate& end);
