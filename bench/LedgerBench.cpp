// Speed of the ledger core on a generated database of a million transactions, each
// operation set against the bare SQL that does the same work, measured in the same run.

#include "Bench.h"
#include "datastore/Database.h"
#include "datastore/MoneySum.h"
#include "datastore/Periods.h"
#include "ledger/Accounts.h"
#include "ledger/LedgerStore.h"
#include "shell/Errors.h"
#include "shell/Prompter.h"

#include <QSqlQuery>
#include <cstdio>

using bench::ServerCost;

namespace {

using BenchContext = bench::LedgerBenchContext;

struct Env {
    explicit Env(Database& d) : db(d) {}
    Database& db;
    std::unique_ptr<BenchContext> ctx;
    std::unique_ptr<LedgerStore> store;
    QString filerId;
    int billId = 0;
    QDate periodBegin, periodEnd, addDate;
    QDate longBegin, longEnd; // the period with the most rows, of any length
    // Numbers below zero: the bare inserts must neither collide with the store's numbers
    // nor move the committee's MAX(TRANSID).
    int bareTransId = 0;
};
std::unique_ptr<Env> env;

} // namespace

void ledger_bench::Setup(Database& database) {
    env = std::make_unique<Env>(database);
    Database& db = env->db;
    // The largest committee: every figure below is its worst case.
    const bench::LedgerFacts& ledger = bench::Ledger(db);
    env->filerId = ledger.Largest();
    std::fprintf(stderr, "Committee %s with %lld transactions\n", qPrintable(env->filerId),
                 ledger.busiest.front().second);
    // A bill that has payments, and the busiest quarterly period of the committee.
    env->billId = db.Scalar(QStringLiteral("SELECT MAX(MASTERTRANSID) FROM TRANSACT WHERE "
                                           "FILERID = ? AND DEBITACCOUNTID = 100 AND "
                                           "CREDITACCOUNTID = 400"),
                            {env->filerId})
                      .toInt();
    // "One period" is a quarter or shorter, the reports filed most; the long candidates'
    // reports (up to three years) are measured too, for information.
    int bestRows = -1, bestCycle = 0, bestPeriod = 0, longRows = -1;
    for (const bench::PeriodDays& p : ledger.periods) {
        const QDate b = p.begin;
        const QDate e = p.end;
        const int rows =
            db.Scalar(QStringLiteral("SELECT COUNT(*) FROM TRANSACT WHERE FILERID = ? AND "
                                     "TRANSDATE >= ? AND TRANSDATE < ?"),
                      {env->filerId, db.DateValue(b), db.DateValue(e.addDays(1))})
                .toInt();
        if (rows > longRows) {
            longRows = rows;
            env->longBegin = b;
            env->longEnd = e;
        }
        if (b.daysTo(e) <= 92 && rows > bestRows) {
            bestRows = rows;
            bestCycle = p.cycle;
            bestPeriod = p.period;
            env->periodBegin = b;
            env->periodEnd = e;
        }
    }
    std::fprintf(stderr, "Period %d/%d (%s - %s) with %d transactions; bill %d\n", bestCycle,
                 bestPeriod, qPrintable(env->periodBegin.toString(Qt::ISODate)),
                 qPrintable(env->periodEnd.toString(Qt::ISODate)), bestRows, env->billId);
    std::fprintf(stderr, "Longest busy period %s - %s with %d transactions\n",
                 qPrintable(env->longBegin.toString(Qt::ISODate)),
                 qPrintable(env->longEnd.toString(Qt::ISODate)), longRows);
    // The rows the insert benchmarks add go into the period before, so that the sums
    // measure the same rows in every repetition.
    env->addDate = env->periodBegin.addDays(-1);
    const CyclePeriod addPeriod = FindPeriodOfDate(db, env->addDate);
    env->ctx = std::make_unique<BenchContext>(db);
    env->ctx->filerId = env->filerId;
    env->ctx->cycle = addPeriod.cycle;
    env->ctx->period = addPeriod.period;
    env->store = std::make_unique<LedgerStore>(*env->ctx);
}

namespace {

// The insert benchmarks take their rows out again after each run (untimed), so that the
// other benchmarks always see the same committee.
void BM_AddTransaction(benchmark::State& state) {
    const int before = env->store->NextId(QStringLiteral("TRANSACT"), QStringLiteral("TRANSID"));
    TransactionRow row;
    row.nameId = 1;
    row.debitAccountId = Acct::Individual;
    row.creditAccountId = Acct::Bank;
    row.transDate = env->addDate;
    row.amount = Currency::FromUnits(1000000);
    row.transMemo = QStringLiteral("Bench");
    row.refNo = QStringLiteral("1001");
    ServerCost server;
    for (auto _ : state) {
        const AddResult r = env->store->AddTransaction(row);
        if (r != AddResult::Added)
            state.SkipWithError("AddTransaction refused the row");
    }
    server.Stop(state);
    env->db.Execute(QStringLiteral("DELETE FROM TRANSACT WHERE FILERID = ? AND TRANSID >= ?"),
                    {env->filerId, before});
}

// The same row through one prepared INSERT and a commit, nothing else; with `checked` the
// statements the store runs instead (where the engine numbers inside the insert, that insert;
// elsewhere the committee's lock and its highest number first), so that what is left between
// the two is the store's own cost.
void AddBare(benchmark::State& state, bool checked) {
    Database& db = env->db;
    const int before = env->store->NextId(QStringLiteral("TRANSACT"), QStringLiteral("TRANSID"));
    const std::optional<SqlExpression> next =
        checked ? db.dialect().NextTransIdExpression(env->filerId) : std::nullopt;
    const QString columns = QStringLiteral(
        "INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, MASTERTRANSID, TRANSDATE, AMOUNT, "
        "NAMEID, CREDITACCOUNTID, DEBITACCOUNTID, REFNO, PAID, TRANSMEMO, MODIFIED_DATE, "
        "MODIFIED_USER, DELETED) ");
    QSqlQuery insert(db.Connection());
    if (next)
        insert.prepare(columns +
                       QStringLiteral("SELECT ?, N.ID, ?, N.ID, ?, ?, ?, ?, ?, ?, ?, "
                                      "?, ?, ?, ? FROM (SELECT ") +
                       next->sql + QStringLiteral(" AS ID) N RETURNING TRANSID"));
    else
        insert.prepare(columns +
                       QStringLiteral("VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery highest = bench::BareQuery(db);
    highest.prepare(QStringLiteral("SELECT MAX(TRANSID) FROM TRANSACT WHERE FILERID = ?"));
    QSqlQuery control(db.Connection());
    const QString begin = db.dialect().BeginSql(true);
    ServerCost server;
    for (auto _ : state) {
        const QVariant now = db.DateTimeValue(QDateTime::currentDateTime());
        control.exec(begin);
        QVariantList values{env->filerId,
                            now,
                            db.DateValue(env->addDate),
                            100.0,
                            1,
                            Acct::Bank,
                            Acct::Individual,
                            QStringLiteral("1001"),
                            QVariant(QMetaType(QMetaType::QString)),
                            QStringLiteral("Bench"),
                            now,
                            QStringLiteral("USER"),
                            QStringLiteral("F")};
        if (next) {
            values += next->values;
        } else {
            int id = 0;
            if (checked) {
                db.dialect().LockCommittee(db, env->filerId);
                highest.bindValue(0, env->filerId);
                if (!highest.exec() || !highest.next())
                    state.SkipWithError("number query failed");
                id = highest.value(0).toInt() + 1;
                highest.finish();
            } else {
                // Numbered below zero, so that the store's MAX(TRANSID) never moves.
                id = --env->bareTransId;
            }
            values.insert(1, id);
            values.insert(3, id);
        }
        for (int i = 0; i < values.size(); ++i)
            insert.bindValue(i, values.at(i));
        if (!insert.exec())
            state.SkipWithError("insert failed");
        if (next) {
            if (!insert.next())
                state.SkipWithError("the insert returned no number");
            benchmark::DoNotOptimize(insert.value(0).toInt());
            insert.finish();
        }
        control.exec(QStringLiteral("COMMIT"));
    }
    server.Stop(state);
    env->db.Execute(
        QStringLiteral("DELETE FROM TRANSACT WHERE FILERID = ? AND (TRANSID < 0 OR TRANSID >= ?)"),
        {env->filerId, before});
}

void BM_AddTransaction_Bare(benchmark::State& state) {
    AddBare(state, false);
}

void BM_AddTransaction_BareChecked(benchmark::State& state) {
    AddBare(state, true);
}

void BM_AccountBalances(benchmark::State& state) {
    ServerCost server;
    for (auto _ : state)
        benchmark::DoNotOptimize(AccountBalances(env->db, env->filerId));
    server.Stop(state);
}

// The accounts list's two grouped totals alone, summed exactly as the program must; with
// `floating`, the engine's own floating-point SUM, to show what exactness costs.
void AccountTotalsBare(benchmark::State& state, bool floating) {
    const QString sum =
        floating ? QStringLiteral("SUM(AMOUNT)") : MoneySum::Of(QStringLiteral("AMOUNT"));
    QSqlQuery credits = bench::BareQuery(env->db), debits = bench::BareQuery(env->db);
    credits.prepare(QStringLiteral("SELECT CREDITACCOUNTID, ") + sum +
                    QStringLiteral(" FROM TRANSACT WHERE FILERID = ? GROUP BY CREDITACCOUNTID"));
    debits.prepare(QStringLiteral("SELECT DEBITACCOUNTID, ") + sum +
                   QStringLiteral(" FROM TRANSACT WHERE FILERID = ? GROUP BY DEBITACCOUNTID"));
    ServerCost server;
    for (auto _ : state) {
        double total = 0;
        for (QSqlQuery* q : {&credits, &debits}) {
            q->bindValue(0, env->filerId);
            q->exec();
            while (q->next())
                total += q->value(0).toInt() + q->value(1).toDouble();
            q->finish();
        }
        benchmark::DoNotOptimize(total);
    }
    server.Stop(state);
}

void BM_AccountBalances_Bare(benchmark::State& state) {
    AccountTotalsBare(state, false);
}

void BM_AccountBalances_FloatSum(benchmark::State& state) {
    AccountTotalsBare(state, true);
}

void BM_BillOutstanding(benchmark::State& state) {
    ServerCost server;
    for (auto _ : state)
        benchmark::DoNotOptimize(env->store->BillOutstanding(env->billId));
    server.Stop(state);
}

void BM_NextId(benchmark::State& state) {
    ServerCost server;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            env->store->NextId(QStringLiteral("TRANSACT"), QStringLiteral("TRANSID")));
    server.Stop(state);
}

void SumOver(benchmark::State& state, const QDate& begin, const QDate& end) {
    ServerCost server;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            SumTransactions(env->db, env->filerId, Acct::Individual, Acct::Bank, begin, end));
    server.Stop(state);
}

void BM_SumTransactions(benchmark::State& state) {
    SumOver(state, env->periodBegin, env->periodEnd);
}

void BM_SumTransactions_Long(benchmark::State& state) {
    SumOver(state, env->longBegin, env->longEnd);
}

} // namespace

void ledger_bench::Register() {
    for (auto* b :
         {benchmark::RegisterBenchmark("BM_AddTransaction", BM_AddTransaction),
          benchmark::RegisterBenchmark("BM_AddTransaction_Bare", BM_AddTransaction_Bare),
          benchmark::RegisterBenchmark("BM_AddTransaction_BareChecked",
                                       BM_AddTransaction_BareChecked),
          benchmark::RegisterBenchmark("BM_AccountBalances", BM_AccountBalances),
          benchmark::RegisterBenchmark("BM_AccountBalances_Bare", BM_AccountBalances_Bare),
          benchmark::RegisterBenchmark("BM_AccountBalances_FloatSum", BM_AccountBalances_FloatSum),
          benchmark::RegisterBenchmark("BM_BillOutstanding", BM_BillOutstanding),
          benchmark::RegisterBenchmark("BM_NextId", BM_NextId),
          benchmark::RegisterBenchmark("BM_SumTransactions", BM_SumTransactions),
          benchmark::RegisterBenchmark("BM_SumTransactions_Long", BM_SumTransactions_Long)})
        bench::Configure(b);
}

// The same sums once more with a covering index for a committee's pair and date range, to
// show what it would change.
void ledger_bench::After(Database& db, bench::MedianReporter& reporter) {
    if (reporter.Medians().count("BM_SumTransactions") == 0)
        return;
    db.Execute(QStringLiteral("CREATE INDEX IF NOT EXISTS IX_BENCH_PAIR ON TRANSACT (FILERID, "
                              "DEBITACCOUNTID, CREDITACCOUNTID, TRANSDATE, AMOUNT)"));
    reporter.suffix = "+pair";
    benchmark::RunSpecifiedBenchmarks(&reporter, "BM_SumTransactions");
    reporter.suffix.clear();
    db.Execute(QStringLiteral("DROP INDEX IX_BENCH_PAIR"));
}

void ledger_bench::Report(bench::Table& table) {
    table.Ratio("AddTransaction", "BM_AddTransaction", "BM_AddTransaction_Bare", 1.5);
    table.Info("  against the same statements", "BM_AddTransaction",
               "BM_AddTransaction_BareChecked");
    table.Ratio("Accounts list balances", "BM_AccountBalances", "BM_AccountBalances_Bare", 1.2);
    table.Info("  bare, floating-point SUM", "BM_AccountBalances_FloatSum");
    table.Time("BillOutstanding", "BM_BillOutstanding", 1000);
    table.Time("NextId", "BM_NextId", 1000);
    table.Time("SumTransactions (1 period)", "BM_SumTransactions", 1000);
    table.Info("SumTransactions (3 years)", "BM_SumTransactions_Long");
    if (table.Has("BM_SumTransactions+pair")) {
        table.Note("with index (FILERID, DEBITACCOUNTID, CREDITACCOUNTID, TRANSDATE, AMOUNT):");
        table.Info("SumTransactions (1 period)", "BM_SumTransactions+pair");
        table.Info("SumTransactions (3 years)", "BM_SumTransactions_Long+pair");
    }
}

void ledger_bench::TearDown() {
    env.reset();
}
