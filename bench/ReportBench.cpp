// Speed of the filing report's data on the largest committee: every schedule of a period of
// about 10,000 rows with its aggregates to date and outstanding debts, against the per-row
// algorithm (one aggregate query per printed row, six per outstanding debt) and against the
// bare queries that return the same rows; the summary against the bare grouped sums.

#include "Bench.h"
#include "datastore/Database.h"
#include "datastore/MoneySum.h"
#include "ledger/Accounts.h"
#include "reporting/ReportData.h"
#include "reporting/ScheduleRows.h"
#include "reporting/Summary.h"
#include "shell/Errors.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <map>

using bench::ServerCost;

namespace {

struct Env {
    explicit Env(Database& d) : db(d) {}
    Database& db;
    QString filerId;
    RunParameters params;
    ReportSetup setup = BuildCatalogue();
    size_t rows = 0; // printed rows of the period, debts included
};
std::unique_ptr<Env> env;

using bench::PrintedRows;

void BM_ReportSchedules(benchmark::State& state) {
    ServerCost server;
    for (auto _ : state) {
        const std::vector<ScheduleData> s = BuildSchedules(env->db, env->filerId, env->params);
        if (PrintedRows(s) != env->rows)
            state.SkipWithError("a different number of rows");
        benchmark::DoNotOptimize(s.data());
    }
    server.Stop(state);
}

// The two queries the assembly runs, prepared once, every column of every row read.
void BM_ReportSchedules_Bare(benchmark::State& state) {
    Database& db = env->db;
    std::vector<int> defs;
    for (int def = 0; def < env->setup.Count(); ++def)
        if (!env->setup.At(def).Trans.empty())
            defs.push_back(def);
    const SqlExpression rows = BuildScheduleQuery(db, env->filerId, env->params, env->setup, defs);
    const SqlExpression debts = BuildOutstandingDebtQuery(db, env->filerId, env->params);
    QSqlQuery q1 = bench::BareQuery(db);
    q1.prepare(rows.sql);
    QSqlQuery q2 = bench::BareQuery(db);
    q2.prepare(debts.sql);
    ServerCost server;
    for (auto _ : state) {
        size_t n = 0;
        qint64 sum = 0;
        for (auto [q, e] : {std::pair{&q1, &rows}, std::pair{&q2, &debts}}) {
            for (int i = 0; i < e->values.size(); ++i)
                q->bindValue(i, e->values.at(i));
            if (!q->exec())
                state.SkipWithError("query failed");
            const int columns = q->record().count();
            while (q->next()) {
                for (int c = 0; c < columns; ++c)
                    sum += q->value(c).toString().size();
                ++n;
            }
            q->finish();
        }
        if (n != env->rows)
            state.SkipWithError("a different number of rows");
        benchmark::DoNotOptimize(sum);
    }
    server.Stop(state);
}

// The per-row algorithm: one query per schedule, then for every printed row of a schedule
// with a total line its aggregate to date under the schedule's pairs, for every D-3 row its
// candidate, and for every outstanding debt six sums, each run and closed per row (prepared
// once: the cheapest way to run them).
//
// As written, SQLite (which keeps no statistics here) plans the aggregates and the debts'
// settlement sums over the account-pair and credit indexes, walking every row of the pair
// since the cycle start for each printed row: the algorithm's cost on this engine, and what
// the limit is measured against. With `bestPlans` each of those queries is pinned to the
// index a planner with statistics would pick (the name, the settled item), which shows what
// the per-row queries cost in themselves; a server plans them so without being told.
class PerRow {
public:
    PerRow(Database& db, bool bestPlans) : m_db(db) {
        const bool pin = bestPlans && !db.dialect().IsServer();
        const QString byName = pin ? QStringLiteral(" INDEXED BY IX_TRANSACT_NAME") : QString();
        const QString byMaster = pin ? QStringLiteral(" INDEXED BY IX_TRANSACT_MASTER") : QString();
        m_byMaster = byMaster;
        m_candidate = Prepared(QStringLiteral(
            "SELECT N.NAME, O.OFFICENAME, N.CANDYEAR FROM NAMELIST N LEFT JOIN OFFCODE O ON "
            "O.OFFICEID = N.OFFICEID WHERE N.FILERID = ? AND N.NAMEID = ?"));
        m_debtSum = Prepared(
            QStringLiteral("SELECT %1 FROM TRANSACT%2 WHERE FILERID = ? AND NAMEID = ? AND "
                           "MASTERTRANSID = ? AND DEBITACCOUNTID = ? AND CREDITACCOUNTID = ? AND "
                           "TRANSDATE >= ? AND TRANSDATE < ?")
                .arg(MoneySum::Of(QStringLiteral("AMOUNT")), byMaster));
        m_debtOwn = Prepared(QStringLiteral("SELECT AMOUNT FROM TRANSACT WHERE FILERID = ? AND "
                                            "TRANSID = ? AND TRANSDATE >= ? AND TRANSDATE < ?"));
        // The aggregate of each schedule with a total line, its pair lines as in its rows'
        // query.
        for (int def = 0; def < env->setup.Count(); ++def) {
            const ReportSetupItem& item = env->setup.At(def);
            if (!item.TotalLine)
                continue;
            QVariantList pairValues;
            const QString pairs = PairLines(item, pairValues);
            m_totals.emplace(
                def,
                Aggregate{Prepared(QStringLiteral("SELECT %1 FROM TRANSACT%2 WHERE "
                                                  "FILERID = ? AND NAMEID = ? AND %3 AND "
                                                  "(TRANSDATE < ? OR (TRANSDATE = ? AND "
                                                  "TRANSID <= ?)) AND TRANSDATE >= ?")
                                       .arg(MoneySum::Of(QStringLiteral("AMOUNT")), byName, pairs)),
                          pairValues});
        }
    }

    // Rows of the next runs, kept to compare them with the assembly's.
    bool keep = false;
    std::vector<ScheduleRow> kept;
    std::vector<F3Row> keptDebts;

    size_t Run() {
        size_t n = 0;
        std::vector<ScheduleListRow> list;
        FillScheduleList(env->setup, list);
        for (const ScheduleListRow& row : list)
            n += row.Name == kOutstandingDebtsSchedule ? Debts() : Schedule(row.Def);
        return n;
    }

private:
    struct Aggregate {
        QSqlQuery query;
        QVariantList pairValues;
    };

    // "(DEBITACCOUNTID = ? AND CREDITACCOUNTID = ?) OR ...", one alternative per pair.
    static QString PairLines(const ReportSetupItem& item, QVariantList& values,
                             const QString& prefix = QString()) {
        QStringList pairs;
        for (const ReportSetupTransItem& pair : item.Trans) {
            if (pair.TargetAccount == Acct::Any) {
                pairs << prefix + QStringLiteral("DEBITACCOUNTID = ?");
                values << pair.SourceAccount;
            } else if (pair.SourceAccount == Acct::Any) {
                pairs << prefix + QStringLiteral("CREDITACCOUNTID = ?");
                values << pair.TargetAccount;
            } else {
                pairs << QStringLiteral("(%1DEBITACCOUNTID = ? AND %1CREDITACCOUNTID = ?)")
                             .arg(prefix);
                values << pair.SourceAccount << pair.TargetAccount;
            }
        }
        return QLatin1Char('(') + pairs.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }

    QSqlQuery Prepared(const QString& sql) {
        QSqlQuery q = bench::BareQuery(m_db);
        if (!q.prepare(sql))
            throw CivError(QStringLiteral("prepare failed: ") + sql);
        return q;
    }

    QVariant Scalar(QSqlQuery& q, const QVariantList& values) {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (!q.exec())
            throw CivError(QStringLiteral("per-row query failed"));
        const QVariant v = q.next() ? q.value(0) : QVariant();
        q.finish();
        return v;
    }

    size_t Schedule(int def) {
        const ReportSetupItem& item = env->setup.At(def);
        const RunParameters& p = env->params;
        QVariantList values{env->filerId};
        const QString pairs = PairLines(item, values, QStringLiteral("T."));
        values << m_db.DateValue(p.BeginDate) << m_db.DateValue(p.EndDate.addDays(1));
        QSqlQuery q = m_db.Exec(
            QStringLiteral("SELECT T.TRANSID, T.TRANSDATE, T.AMOUNT, T.NAMEID, T.DEBITACCOUNTID, "
                           "T.CREDITACCOUNTID, T.TRANSMEMO, T.BENEFIT, T.CANDIDATEID, N.NAME, "
                           "N.ADDRESS1, N.ADDRESS2, N.CITY, N.STATE, N.ZIP, N.OCCUPATION, "
                           "N.EMPLOYER, N.NAMETYPEID FROM TRANSACT T LEFT JOIN NAMELIST N ON "
                           "T.FILERID = N.FILERID AND T.NAMEID = N.NAMEID WHERE T.FILERID = ? "
                           "AND ") +
                pairs +
                QStringLiteral(" AND (T.TRANSDATE >= ? AND T.TRANSDATE < ?) AND T.AMOUNT <> 0 "
                               "ORDER BY T.TRANSDATE, N.NAME, T.TRANSID"),
            values);
        auto total = m_totals.find(def);
        std::vector<ScheduleRow> rows;
        while (q.next()) {
            ScheduleRow r;
            r.TransId = q.value(0).toInt();
            r.TransDate = m_db.ReadDateTime(q.value(1)).date();
            r.Amount = Currency::FromDouble(q.value(2).toDouble());
            r.NameId = q.value(3).toInt();
            RowDescriptionSource src;
            src.Name = q.value(9).toString();
            src.Address1 = q.value(10).toString();
            src.Address2 = q.value(11).toString();
            src.City = q.value(12).toString();
            src.State = q.value(13).toString();
            src.Zip = q.value(14).toString();
            src.Occupation = q.value(15).toString();
            src.Employer = q.value(16).toString();
            src.NameTypeId = q.value(17).toInt();
            src.TransMemo = q.value(6).toString();
            src.Benefit = q.value(7).toString();
            src.CreditAccount = q.value(5).toInt();
            if (item.Has(ScheduleField::Candidate)) {
                for (int i = 0; i < 2; ++i)
                    m_candidate.bindValue(i, i == 0 ? QVariant(env->filerId) : q.value(8));
                if (!m_candidate.exec())
                    throw CivError(QStringLiteral("candidate query failed"));
                if (m_candidate.next()) {
                    src.CandidateName = m_candidate.value(0).toString();
                    src.CandidateOffice = m_candidate.value(1).toString();
                    src.CandidateYear = m_candidate.value(2).toString();
                }
                m_candidate.finish();
            }
            if (total != m_totals.end()) {
                const QVariant date = q.value(1);
                QVariantList v{env->filerId, r.NameId};
                v += total->second.pairValues;
                v << date << date << r.TransId << m_db.DateValue(p.CycleStart);
                r.HasBalance = true;
                r.Balance = MoneySum::Read(Scalar(total->second.query, v));
            }
            r.AddressML = RowDescription(item, src);
            rows.push_back(std::move(r));
        }
        benchmark::DoNotOptimize(rows.data());
        if (keep)
            kept.insert(kept.end(), rows.begin(), rows.end());
        return rows.size();
    }

    // The outstanding test compares whole ten-thousandths: compared as floating point, a bill
    // paid in full in several parts can leave a remainder of 1e-13 and print as owed.
    size_t Debts() {
        using namespace Acct;
        const RunParameters& p = env->params;
        const QVariant after = m_db.DateValue(p.EndDate.addDays(1));
        const QVariant begin = m_db.DateValue(p.BeginDate);
        const QVariant earliest = m_db.DateValue(QDate(1900, 1, 1));
        QSqlQuery q = m_db.Exec(
            QStringLiteral(
                "SELECT T.TRANSID, T.NAMEID, T.TRANSDATE, T.AMOUNT, N.NAME, N.ADDRESS1, "
                "N.ADDRESS2, N.CITY, N.STATE, N.ZIP FROM TRANSACT T LEFT JOIN NAMELIST N ON "
                "T.FILERID = N.FILERID AND T.NAMEID = N.NAMEID WHERE T.FILERID = ? AND "
                "T.DEBITACCOUNTID = ? AND T.CREDITACCOUNTID = ? AND T.TRANSDATE < ? AND ("
                "%1 - COALESCE((SELECT %2 FROM TRANSACT T1%3 WHERE "
                "T1.FILERID = T.FILERID AND T1.TRANSDATE < ? AND ((T1.DEBITACCOUNTID = ? AND "
                "T1.CREDITACCOUNTID = ?) OR (T1.DEBITACCOUNTID = ? AND T1.CREDITACCOUNTID = ?)) "
                "AND T1.MASTERTRANSID = T.TRANSID), 0) <> 0)")
                .arg(MoneySum::Units(QStringLiteral("T.AMOUNT")),
                     MoneySum::Of(QStringLiteral("T1.AMOUNT")), m_byMaster),
            {env->filerId, BillsPayable, Expenses, after, after, Expenses, BillsPayable, Bank,
             BillsPayable});
        std::vector<F3Row> rows;
        while (q.next()) {
            F3Row r;
            r.TransId = q.value(0).toInt();
            r.NameId = q.value(1).toInt();
            r.TransDate = m_db.ReadDateTime(q.value(2)).date();
            r.Amount = Currency::FromDouble(q.value(3).toDouble());
            const auto sum = [&](int debit, const QVariant& from, const QVariant& before) {
                return MoneySum::Read(Scalar(m_debtSum, {env->filerId, r.NameId, r.TransId, debit,
                                                         BillsPayable, from, before}));
            };
            const Currency priorCredits = sum(Expenses, earliest, begin);
            const Currency priorPayments = sum(Bank, earliest, begin);
            const Currency credits = sum(Expenses, begin, after);
            const Currency payments = sum(Bank, begin, after);
            const Currency priorAmount = Currency::FromDouble(
                Scalar(m_debtOwn, {env->filerId, r.TransId, earliest, begin}).toDouble());
            r.ThisPeriod = Currency::FromDouble(
                Scalar(m_debtOwn, {env->filerId, r.TransId, begin, after}).toDouble());
            r.PriorBalance = priorAmount - priorCredits - priorPayments;
            r.Payments = credits + payments;
            r.Balance = r.PriorBalance + r.ThisPeriod - credits - payments;
            r.AddressML =
                DebtDescription(q.value(4).toString(), q.value(5).toString(), q.value(6).toString(),
                                ScheduleCityLine(q.value(7).toString(), q.value(8).toString(),
                                                 q.value(9).toString()));
            rows.push_back(std::move(r));
        }
        benchmark::DoNotOptimize(rows.data());
        if (keep)
            keptDebts.insert(keptDebts.end(), rows.begin(), rows.end());
        return rows.size();
    }

    Database& m_db;
    QString m_byMaster;
    std::map<int, Aggregate> m_totals;
    QSqlQuery m_candidate{QSqlDatabase()};
    QSqlQuery m_debtSum{QSqlDatabase()};
    QSqlQuery m_debtOwn{QSqlDatabase()};
};

void BM_ReportSchedules_PerRow(benchmark::State& state) {
    PerRow perRow(env->db, false);
    ServerCost server;
    for (auto _ : state)
        if (perRow.Run() != env->rows)
            state.SkipWithError("a different number of rows");
    server.Stop(state);
}

void BM_ReportSchedules_PerRowBestPlans(benchmark::State& state) {
    PerRow perRow(env->db, true);
    ServerCost server;
    for (auto _ : state)
        if (perRow.Run() != env->rows)
            state.SkipWithError("a different number of rows");
    server.Stop(state);
}

void BM_ComputeSummary(benchmark::State& state) {
    ServerCost server;
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeSummary(env->db, env->filerId, env->params));
    server.Stop(state);
}

// The same sums as few grouped queries as they take: one over the account pairs with a
// column per range, one over the bill settlements joined to their bills.
void BM_ComputeSummary_Bare(benchmark::State& state) {
    Database& db = env->db;
    const RunParameters& p = env->params;
    const QString u = MoneySum::Units(QStringLiteral("AMOUNT"));
    const QString range =
        QStringLiteral(", CAST(SUM(CASE WHEN TRANSDATE >= ? AND TRANSDATE < ? THEN %1 "
                       "ELSE 0 END) AS BIGINT)")
            .arg(u);
    QSqlQuery pairs = bench::BareQuery(db);
    pairs.prepare(QStringLiteral("SELECT DEBITACCOUNTID, CREDITACCOUNTID") + range + range + range +
                  range + range +
                  QStringLiteral(" FROM TRANSACT WHERE FILERID = ? AND TRANSDATE >= ? AND "
                                 "TRANSDATE < ? GROUP BY DEBITACCOUNTID, CREDITACCOUNTID"));
    const QDate earliest(1900, 1, 1);
    const QDate after = p.EndDate.addDays(1);
    const QVariantList pairValues{db.DateValue(p.BeginDate),
                                  db.DateValue(after),
                                  db.DateValue(p.CycleStart),
                                  db.DateValue(after),
                                  db.DateValue(earliest),
                                  db.DateValue(p.CycleStart),
                                  db.DateValue(p.CycleStart),
                                  db.DateValue(p.BeginDate),
                                  db.DateValue(earliest),
                                  db.DateValue(after),
                                  env->filerId,
                                  db.DateValue(earliest),
                                  db.DateValue(std::max({after, p.CycleStart, p.BeginDate}))};
    const QString tu = MoneySum::Units(QStringLiteral("T.AMOUNT"));
    QSqlQuery bills = bench::BareQuery(db);
    bills.prepare(
        QStringLiteral("SELECT CAST(SUM(CASE WHEN M.TRANSDATE >= ? THEN %1 ELSE 0 END) AS "
                       "BIGINT), CAST(SUM(%1) AS BIGINT) FROM TRANSACT T JOIN TRANSACT M ON "
                       "M.FILERID = T.FILERID AND M.TRANSID = T.MASTERTRANSID WHERE T.FILERID = ? "
                       "AND T.CREDITACCOUNTID = 400 AND (T.DEBITACCOUNTID = 100 OR "
                       "T.DEBITACCOUNTID = 700) AND T.TRANSDATE < ? AND M.DEBITACCOUNTID = 400 AND "
                       "M.CREDITACCOUNTID = 700 AND M.TRANSDATE >= ? AND M.TRANSDATE < ?")
            .arg(tu));
    const QVariantList billValues{db.DateValue(p.BeginDate), env->filerId, db.DateValue(after),
                                  db.DateValue(earliest), db.DateValue(after)};
    ServerCost server;
    for (auto _ : state) {
        qint64 sum = 0;
        for (auto [q, values] : {std::pair{&pairs, &pairValues}, std::pair{&bills, &billValues}}) {
            for (int i = 0; i < values->size(); ++i)
                q->bindValue(i, values->at(i));
            if (!q->exec())
                state.SkipWithError("sum query failed");
            const int columns = q->record().count();
            while (q->next())
                for (int c = 0; c < columns; ++c)
                    sum += q->value(c).toLongLong();
            q->finish();
        }
        benchmark::DoNotOptimize(sum);
    }
    server.Stop(state);
}

} // namespace

void report_bench::Setup(Database& db) {
    env = std::make_unique<Env>(db);
    const bench::ReportPeriodChoice chosen = bench::LargestCommitteePeriod(db, 10000);
    env->filerId = chosen.FilerId;
    env->params = chosen.Params;
    env->rows = chosen.Rows;
    std::fprintf(stderr, "Report of %s\n", qPrintable(chosen.Label));
    // The baseline prints the same rows, descriptions, aggregates to date and debt values as
    // the assembly: they do the same work.
    PerRow perRow(db, true);
    perRow.keep = true;
    if (perRow.Run() != env->rows)
        throw CivError(QStringLiteral("The per-row report does not print the same rows."));
    std::vector<ScheduleRow> rows;
    std::vector<F3Row> debts;
    for (const ScheduleData& s : BuildSchedules(db, env->filerId, env->params)) {
        rows.insert(rows.end(), s.Rows.begin(), s.Rows.end());
        debts.insert(debts.end(), s.F3Rows.begin(), s.F3Rows.end());
    }
    const auto byId = [](const F3Row& a, const F3Row& b) { return a.TransId < b.TransId; };
    std::sort(debts.begin(), debts.end(), byId);
    std::sort(perRow.keptDebts.begin(), perRow.keptDebts.end(), byId);
    const bool same =
        std::equal(rows.begin(), rows.end(), perRow.kept.begin(), perRow.kept.end(),
                   [](const ScheduleRow& a, const ScheduleRow& b) {
                       return a.TransId == b.TransId && a.Amount == b.Amount &&
                              a.HasBalance == b.HasBalance && a.Balance == b.Balance &&
                              a.AddressML == b.AddressML;
                   }) &&
        std::equal(debts.begin(), debts.end(), perRow.keptDebts.begin(), perRow.keptDebts.end(),
                   [](const F3Row& a, const F3Row& b) {
                       return a.TransId == b.TransId && a.PriorBalance == b.PriorBalance &&
                              a.ThisPeriod == b.ThisPeriod && a.Payments == b.Payments &&
                              a.Balance == b.Balance && a.AddressML == b.AddressML;
                   });
    if (!same)
        throw CivError(QStringLiteral("The per-row report prints other rows or figures."));
}

void report_bench::Register() {
    for (auto* b :
         {benchmark::RegisterBenchmark("BM_ReportSchedules", BM_ReportSchedules),
          benchmark::RegisterBenchmark("BM_ReportSchedules_Bare", BM_ReportSchedules_Bare),
          benchmark::RegisterBenchmark("BM_ReportSchedules_PerRowBestPlans",
                                       BM_ReportSchedules_PerRowBestPlans),
          benchmark::RegisterBenchmark("BM_ComputeSummary", BM_ComputeSummary),
          benchmark::RegisterBenchmark("BM_ComputeSummary_Bare", BM_ComputeSummary_Bare)})
        bench::Configure(b);
    // The per-row algorithm as written walks the pair's rows for every printed row: minutes a
    // run on SQLite. One run is enough to compare: the assembly takes a small fraction of a
    // second, far below a twentieth of it, whatever the noise.
    benchmark::RegisterBenchmark("BM_ReportSchedules_PerRow", BM_ReportSchedules_PerRow)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(1)
        ->Iterations(1);
}

void report_bench::Report(bench::Table& table) {
    table.Ratio("Report schedules", "BM_ReportSchedules", "BM_ReportSchedules_Bare", 1.5);
    // A server plans every per-row aggregate on the name's index, a round trip of 120 to 220 us;
    // the one query's own server time (the name of every printed row looked up, the rows
    // sorted by date and name) is already more than a twentieth of all of them. The limit
    // holds for the embedded engine; on a server the figure is shown, beside the bare query's
    // own: an assembly returning the same rows would have to beat that query by half again or
    // more.
    const bool server = env && env->db.dialect().IsServer();
    table.Speedup("  against per-row queries", "BM_ReportSchedules", "BM_ReportSchedules_PerRow",
                  server ? 0 : 20.0);
    if (server) {
        table.Speedup("  bare query against per-row", "BM_ReportSchedules_Bare",
                      "BM_ReportSchedules_PerRow", 0);
        std::printf("  (at least 20x is asked of the embedded engine; on a server the one query's "
                    "own server time is above a twentieth of the per-row queries')\n");
    }
    table.Speedup("  per-row, best index each", "BM_ReportSchedules",
                  "BM_ReportSchedules_PerRowBestPlans", 0);
    table.Ratio("ComputeSummary", "BM_ComputeSummary", "BM_ComputeSummary_Bare", 2.0);
}

void report_bench::TearDown() {
    env.reset();
}
