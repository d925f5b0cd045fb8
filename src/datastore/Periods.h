#pragma once

#include "datastore/Currency.h"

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
QDate CycleEndDate(Database& db, int cycle);

QString PeriodName(Database& db, int cycle, int period);

// A PERIODS row. ENDFILINGDATE is stored as the day after the filing window closes.
struct PeriodRecord {
    int cycle = 0;
    int periodId = 0;
    QString name;
    QDate begin;
    QDate end;
    QDate beginFiling;
    QDate endFiling;
    QString specialReport;
};
enum class PeriodOrder {
    ByCycle,      // cycle, then period
    ByFilingDate, // first filing day, then first day (the report selection's order)
};
std::vector<PeriodRecord> ReadPeriods(Database& db, PeriodOrder order);
// The period CYCLE:PERIODID; nullopt when there is none.
std::optional<PeriodRecord> ReadPeriod(Database& db, int cycle, int periodId);

// Sum of AMOUNT of the committee's transactions dated from `begin` to `end` (both days
// included). An account of 0 matches any account.
Currency SumTransactions(Database& db, const QString& filerId, int debitAccount, int creditAccount,
                         const QDate& begin, const QDate& end);
