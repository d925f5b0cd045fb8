#include "datastore/Periods.h"

#include "datastore/Database.h"
#include "datastore/MoneySum.h"

#include <QSqlQuery>

// "date < ENDDATE + 1 day" is written "ENDDATE > date - 1 day": the arithmetic stays in C++
// and the statement stays portable, with the same answer whatever time ENDDATE carries.

bool IsDateInPeriod(Database& db, int cycle, int period, const QDate& date) {
    if (!date.isValid())
        return false;
    const QVariant n =
        db.Scalar(QStringLiteral("SELECT count(*) FROM PERIODS WHERE CYCLE = ? "
                                 "AND PERIODID = ? AND BEGINDATE <= ? "
                                 "AND ENDDATE > ?"),
                  {cycle, period, db.DateValue(date), db.DateValue(date.addDays(-1))});
    return n.toInt() > 0;
}

bool IsDateInCurrentPeriod(Database& db, int currentCycle, int currentPeriod,
                           bool disablePeriodCheck, const QDate& date) {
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
    if (m_db != &db || m_openCount != db.OpenCount() || m_cycle != currentCycle ||
        m_period != currentPeriod) {
        QSqlQuery q = db.Exec(QStringLiteral("SELECT BEGINDATE, ENDDATE FROM PERIODS "
                                             "WHERE CYCLE = ? AND PERIODID = ?"),
                              {currentCycle, currentPeriod});
        m_found = q.next();
        m_begin = m_found ? db.ReadDateTime(q.value(0)) : QDateTime();
        m_end = m_found ? db.ReadDateTime(q.value(1)) : QDateTime();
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

CyclePeriod FindPeriodOfDate(Database& db, const QDate& date) {
    CyclePeriod result;
    if (!date.isValid())
        return result;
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

QString PeriodName(Database& db, int cycle, int period) {
    return db
        .Scalar(QStringLiteral("SELECT PERIODNAME FROM PERIODS WHERE CYCLE = ? AND PERIODID = ?"),
                {cycle, period})
        .toString();
}

Currency SumTransactions(Database& db, const QString& filerId, int debitAccount, int creditAccount,
                         const QDate& begin, const QDate& end) {
    QString sql = QStringLiteral("SELECT ") + MoneySum::Of(QStringLiteral("AMOUNT")) +
                  QStringLiteral(" FROM TRANSACT WHERE FILERID = ?");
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
    params << db.DateValue(begin) << db.DateValue(end.addDays(1));
    return MoneySum::Read(db.Scalar(sql, params));
}

namespace {
const QString kPeriodSelect =
    QStringLiteral("SELECT CYCLE, PERIODID, PERIODNAME, BEGINDATE, ENDDATE, BEGINFILINGDATE, "
                   "ENDFILINGDATE, SPECIALREPORT FROM PERIODS");

PeriodRecord ReadPeriodRow(Database& db, const QSqlQuery& q) {
    const auto day = [&](int column) {
        return q.value(column).isNull() ? QDate() : db.ReadDateTime(q.value(column)).date();
    };
    PeriodRecord p;
    p.cycle = q.value(0).toInt();
    p.periodId = q.value(1).toInt();
    p.name = q.value(2).toString();
    p.begin = day(3);
    p.end = day(4);
    p.beginFiling = day(5);
    p.endFiling = day(6);
    p.specialReport = q.value(7).toString();
    return p;
}
} // namespace

std::vector<PeriodRecord> ReadPeriods(Database& db, PeriodOrder order) {
    const QString orderBy = order == PeriodOrder::ByCycle
                                ? QStringLiteral(" ORDER BY CYCLE, PERIODID")
                                : QStringLiteral(" ORDER BY BEGINFILINGDATE, BEGINDATE, CYCLE, "
                                                 "PERIODID");
    QSqlQuery q = db.Exec(kPeriodSelect + orderBy);
    std::vector<PeriodRecord> periods;
    while (q.next())
        periods.push_back(ReadPeriodRow(db, q));
    return periods;
}

std::optional<PeriodRecord> ReadPeriod(Database& db, int cycle, int periodId) {
    QSqlQuery q = db.Exec(kPeriodSelect + QStringLiteral(" WHERE CYCLE = ? AND PERIODID = ?"),
                          {cycle, periodId});
    if (!q.next())
        return std::nullopt;
    return ReadPeriodRow(db, q);
}
