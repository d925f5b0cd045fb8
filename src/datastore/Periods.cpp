/*
 * Answers questions about dates against the PERIODS table: whether a day lies in a period, which
 * period holds it, and where a cycle begins and ends; it also totals transactions between two
 * days. The date tests share one pair of conditions, in SQL or on values kept in memory, and these
 * have to stay in step. Lookups of a cycle's bounds come in two forms, one that may return an
 * invalid date and one that throws NoFilingPeriods instead.
 */
#include "datastore/Periods.h"

#include "datastore/Database.h"
#include "datastore/MoneySum.h"

#include <QSqlQuery>

// "date < ENDDATE + 1 day" is written "ENDDATE > date - 1 day": the arithmetic stays in C++
// and the statement stays portable, with the same answer whatever time ENDDATE carries.

bool IsDateInPeriod(Database& db, int cycle, int period, const QDate& date) {
    if (!date.isValid())
        return false;
    // With ENDDATE at midnight on 06/30, the day 06/30 passes because it is compared with 06/29,
    // and 07/01 fails because 06/30 is not later than 06/30.
    const QVariant n =
        db.Scalar(QStringLiteral("SELECT count(*) FROM PERIODS WHERE CYCLE = ? "
                                 "AND PERIODID = ? AND BEGINDATE <= ? "
                                 "AND ENDDATE > ?"),
                  {cycle, period, db.DateValue(date), db.DateValue(date.addDays(-1))});
    return n.toInt() > 0;
}

bool IsDateInCurrentPeriod(Database& db, int currentCycle, int currentPeriod,
                           bool disablePeriodCheck, const QDate& date) {
    // With the check switched off even an invalid date passes, and the database is not asked.
    if (disablePeriodCheck)
        return true;
    return IsDateInPeriod(db, currentCycle, currentPeriod, date);
}

bool CurrentPeriodCheck::IsDateInCurrentPeriod(Database& db, int currentCycle, int currentPeriod,
                                               bool disablePeriodCheck, const QDate& date) {
    if (disablePeriodCheck)
        return true;
    if (!date.isValid())
        return false;
    // The bounds are read again when the database object, its open count, the cycle or the period
    // differs from the last read. Otherwise the answer comes from the members, which spares a
    // query per date when many are checked in a row.
    if (m_db != &db || m_openCount != db.OpenCount() || m_cycle != currentCycle ||
        m_period != currentPeriod) {
        QSqlQuery q = db.Exec(QStringLiteral("SELECT BEGINDATE, ENDDATE FROM PERIODS "
                                             "WHERE CYCLE = ? AND PERIODID = ?"),
                              {currentCycle, currentPeriod});
        // A missing period is remembered as well, so it is not looked up again for every date.
        m_found = q.next();
        m_begin = m_found ? db.ReadDateTime(q.value(0)) : QDateTime();
        m_end = m_found ? db.ReadDateTime(q.value(1)) : QDateTime();
        // The key is stored after the read. If the query throws, the old key still belongs to the
        // old bounds.
        m_db = &db;
        m_openCount = db.OpenCount();
        m_cycle = currentCycle;
        m_period = currentPeriod;
    }
    // The statement's two conditions, on the values as read; a NULL bound matches nothing.
    return m_found && m_begin.isValid() && m_end.isValid() &&
           m_begin <= QDateTime(date, QTime(0, 0)) &&
           m_end > QDateTime(date.addDays(-1), QTime(0, 0));
}

QString DateNotInPeriodMessage(Database& db, int currentCycle, int currentPeriod) {
    const QString bare = QStringLiteral("Date not in period");
    QSqlQuery q = db.Exec(QStringLiteral("SELECT PERIODNAME, BEGINDATE, ENDDATE FROM PERIODS "
                                         "WHERE CYCLE = ? AND PERIODID = ?"),
                          {currentCycle, currentPeriod});
    const QString choose =
        QStringLiteral("Choose another period under File \u203A Set current period.");
    if (!q.next())
        return bare + QStringLiteral(". ") + choose;
    const auto day = [&](int column) {
        return db.ReadDateTime(q.value(column)).date().toString(QStringLiteral("MM/dd/yyyy"));
    };
    // Gives, for example: Date not in period 2024 2nd Quarter Report (04/01/2024 - 06/30/2024).
    // The advice to choose another period follows.
    return bare + QLatin1Char(' ') + q.value(0).toString().trimmed() + QStringLiteral(" (") +
           day(1) + QStringLiteral(" - ") + day(2) + QStringLiteral("). ") + choose;
}

CyclePeriod FindPeriodOfDate(Database& db, const QDate& date) {
    CyclePeriod result;
    if (!date.isValid())
        return result;
    // Where periods overlap, the one that began first is taken, then the lower cycle and number.
    // With no match the result keeps its default values.
    QSqlQuery q = db.Exec(QStringLiteral("SELECT CYCLE, PERIODID FROM PERIODS "
                                         "WHERE BEGINDATE <= ? AND ENDDATE > ? "
                                         "ORDER BY BEGINDATE, CYCLE, PERIODID"),
                          {db.DateValue(date), db.DateValue(date.addDays(-1))});
    if (q.next()) {
        result.cycle = q.value(0).toInt();
        result.period = q.value(1).toInt();
    }
    return result;
}

// Takes the earliest begin date of the cycle, special reports included. In SQL, min over no rows
// is NULL and not an empty result, so a cycle without periods still returns a value to convert.
QDate CycleBeginDate(Database& db, int cycle) {
    return db
        .ReadDateTime(db.Scalar(
            QStringLiteral("SELECT min(BEGINDATE) FROM PERIODS WHERE CYCLE = ?"), {cycle}))
        .date();
}

QDate CycleEndDate(Database& db, int cycle) {
    return db
        .ReadDateTime(
            db.Scalar(QStringLiteral("SELECT max(ENDDATE) FROM PERIODS WHERE CYCLE = ?"), {cycle}))
        .date();
}

QString CycleStart::NoPeriodsMessage(int cycle) {
    return QStringLiteral("Cycle %1 has no filing periods. Add them under Lists › Filing Periods.")
        .arg(cycle);
}

// Does not throw for a cycle without periods; the caller asks Known() first, as RequireCycleBegin
// does.
CycleStart FirstDayOfCycle(Database& db, int cycle) {
    return CycleStart{cycle, CycleBeginDate(db, cycle)};
}

QDate RequireCycleBegin(Database& db, int cycle) {
    const CycleStart start = FirstDayOfCycle(db, cycle);
    if (!start.Known())
        throw NoFilingPeriods(cycle);
    return start.firstDay;
}

QDate RequireCycleEnd(Database& db, int cycle) {
    const QDate end = CycleEndDate(db, cycle);
    // An invalid date is the sign that the cycle has no usable end date, and it must not reach a
    // caller that goes on to calculate with it.
    if (!end.isValid())
        throw NoFilingPeriods(cycle);
    return end;
}

QString PeriodName(Database& db, int cycle, int period) {
    return db
        .Scalar(QStringLiteral("SELECT PERIODNAME FROM PERIODS WHERE CYCLE = ? AND PERIODID = ?"),
                {cycle, period})
        .toString();
}

// Adds up the filer's amounts from begin to end, both days included. An account of 0 means that
// side is not filtered, so 0 for both takes every transaction of the filer in those days.
Currency SumTransactions(Database& db, const QString& filerId, int debitAccount, int creditAccount,
                         const QDate& begin, const QDate& end) {
    QString sql = QStringLiteral("SELECT ") + MoneySum::Of(QStringLiteral("AMOUNT")) +
                  QStringLiteral(" FROM TRANSACT WHERE FILERID = ?");
    // The parameters are bound by position, so each one is appended together with its piece of the
    // statement. With debit 0 and credit 4000 the list is filer, 4000, begin, day after end.
    QVariantList params{filerId};
    if (debitAccount != 0) {
        sql += QStringLiteral(" AND DEBITACCOUNTID = ?");
        params << debitAccount;
    }
    if (creditAccount != 0) {
        sql += QStringLiteral(" AND CREDITACCOUNTID = ?");
        params << creditAccount;
    }
    sql += QStringLiteral(" AND TRANSDATE >= ? AND TRANSDATE < ?");
    // Comparing with less than the following day keeps transactions that carry a time on the last
    // day.
    params << db.DateValue(begin) << db.DateValue(end.addDays(1));
    return MoneySum::Read(db.Scalar(sql, params));
}
