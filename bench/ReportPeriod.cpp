#include "Bench.h"

#include "datastore/Database.h"
#include "datastore/Periods.h"
#include "reporting/ReportData.h"
#include "shell/Errors.h"

#include <QSqlQuery>
#include <cstdlib>

namespace bench {

namespace {

// Transactions of the committee dated from `begin` to `end`, both included.
int TransactionsIn(Database& db, const QString& filerId, const QDate& begin, const QDate& end) {
    return db
        .Scalar(QStringLiteral("SELECT COUNT(*) FROM TRANSACT WHERE FILERID = ? AND TRANSDATE >= ? "
                               "AND TRANSDATE < ?"),
                {filerId, db.DateValue(begin), db.DateValue(end.addDays(1))})
        .toInt();
}

// The day of the committee's `n`th transaction counted back from `end` (1 = the last).
QDate NthDayBack(Database& db, const QString& filerId, const QDate& end, int n) {
    QSqlQuery q = db.Exec(QStringLiteral("SELECT TRANSDATE FROM TRANSACT WHERE FILERID = ? AND "
                                         "TRANSDATE < ? ORDER BY TRANSDATE DESC LIMIT 1 OFFSET ?"),
                          {filerId, db.DateValue(end.addDays(1)), std::max(n - 1, 0)});
    return q.next() ? db.ReadDateTime(q.value(0)).date() : QDate();
}

// The rows a period prints: transactions of the period, and the debts still owed at its end,
// which do not grow with the period's length.
struct Count {
    size_t transactionRows = 0;
    size_t debts = 0;
    size_t Total() const { return transactionRows + debts; }
};

Count Printed(Database& db, const QString& filerId, const RunParameters& params) {
    Count c;
    for (const ScheduleData& s : BuildSchedules(db, filerId, params)) {
        c.transactionRows += s.Rows.size();
        c.debts += s.F3Rows.size();
    }
    return c;
}

} // namespace

size_t PrintedRows(const std::vector<ScheduleData>& schedules) {
    size_t n = 0;
    for (const ScheduleData& s : schedules)
        n += s.Rows.size() + s.F3Rows.size();
    return n;
}

ReportPeriodChoice LargestCommitteePeriod(Database& db, int rows) {
    ReportPeriodChoice c;
    const LedgerFacts& ledger = Ledger(db);
    c.FilerId = ledger.Largest();
    struct Listed {
        int cycle, period;
        QString name;
        QDate begin, end;
        int transactions;
    };
    std::vector<Listed> periods;
    for (const PeriodDays& p : ledger.periods)
        periods.push_back({p.cycle, p.period, p.name, p.begin, p.end, 0});
    for (Listed& p : periods)
        p.transactions = TransactionsIn(db, c.FilerId, p.begin, p.end);
    const auto listed = [&](const Listed& l) {
        RunParameters p;
        p.ReportName = l.name;
        p.Cycle = l.cycle;
        p.Period = l.period;
        p.BeginDate = l.begin;
        p.EndDate = l.end;
        p.CycleStart = CycleBeginDate(db, l.cycle);
        return p;
    };
    // The rows of every listed period whose transactions come within half of `rows` either
    // way, counted by assembling them; the nearest of those.
    const Listed* best = nullptr;
    Count counted;
    double printing = 1.0; // of a period's transactions, how many print (the latest counted)
    double debts = 0;
    for (const Listed& l : periods) {
        if (l.transactions < rows / 2 || l.transactions > rows * 3 / 2)
            continue;
        const Count n = Printed(db, c.FilerId, listed(l));
        printing = double(n.transactionRows) / l.transactions;
        debts = double(n.debts);
        if (!best ||
            std::abs(double(n.Total()) - rows) < std::abs(double(counted.Total()) - rows)) {
            best = &l;
            counted = n;
        }
    }
    if (best) {
        c.Params = listed(*best);
        c.Transactions = best->transactions;
    }
    // No listed period comes within a tenth: a custom range reaching back from the end of the
    // last listed period the committee was active in, as far as it takes.
    if (!best || std::abs(double(counted.Total()) - rows) > rows / 10.0) {
        QDate end;
        int cycle = 0;
        for (const Listed& l : periods)
            if (l.transactions > 0 && (!end.isValid() || l.end > end)) {
                end = l.end;
                cycle = l.cycle;
            }
        if (!end.isValid())
            throw CivError(QStringLiteral("The committee has no transactions in any period."));
        RunParameters p;
        p.Custom = true;
        p.ReportName = QStringLiteral("Custom Report");
        p.EndDate = end;
        p.CycleStart = CycleBeginDate(db, cycle);
        double ratio = printing;
        double owed = debts;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int wanted = std::max(1, int((rows - owed) / std::max(ratio, 0.01)));
            p.BeginDate = NthDayBack(db, c.FilerId, end, wanted);
            if (!p.BeginDate.isValid())
                p.BeginDate = CycleBeginDate(db, cycle);
            c.Transactions = TransactionsIn(db, c.FilerId, p.BeginDate, end);
            counted = Printed(db, c.FilerId, p);
            if (std::abs(double(counted.Total()) - rows) <= rows / 20.0 || c.Transactions == 0)
                break;
            ratio = double(counted.transactionRows) / c.Transactions;
            owed = double(counted.debts);
        }
        c.Params = p;
    }
    c.Rows = counted.Total();
    c.Params.ReportingPeriod = ReportDateText(c.Params.BeginDate) + QStringLiteral(" through ") +
                               ReportDateText(c.Params.EndDate);
    c.Params.FilingPeriod = QStringLiteral("n/a");
    c.Label =
        QStringLiteral("%1 %2 %3 - %4 (to date from %5): %6 transactions, %7 printed rows (%8 of "
                       "them debts owed)")
            .arg(c.FilerId,
                 c.Params.Custom ? QStringLiteral("custom range")
                                 : QStringLiteral("period %1:%2 \"%3\"")
                                       .arg(c.Params.Cycle)
                                       .arg(c.Params.Period)
                                       .arg(c.Params.ReportName),
                 c.Params.BeginDate.toString(Qt::ISODate), c.Params.EndDate.toString(Qt::ISODate),
                 c.Params.CycleStart.toString(Qt::ISODate))
            .arg(c.Transactions)
            .arg(c.Rows)
            .arg(counted.debts);
    return c;
}

} // namespace bench
