// Speed of the account register and of the limit-violation scan on the generated database,
// each against the one bare query that returns the same rows, measured in the same run.

#include "Bench.h"
#include "datastore/Database.h"
#include "ledger/AccountRegister.h"
#include "ledger/Accounts.h"
#include "limits/LimitScan.h"
#include "limits/Limits.h"
#include "shell/Prompter.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <memory>

using bench::ServerCost;

namespace {

struct Env {
    explicit Env(Database& d) : db(d) {}
    Database& db;
    QString filerId;     // the largest committee, whose register is read
    QString scanFilerId; // the committee with the crowded limit window
    int cycle = 0;
    QDate windowBegin, windowEnd;
    int registerRows = 0;
    int contributors = 0;
    SilentPrompter prompter;
};
std::unique_ptr<Env> env;

// The same rows as the register of account 100 with its running balance: one query with
// the engine's window sum, every column read.
const char* const kBareRegister =
    "SELECT T.TRANSID, T.TRANSDATE, T.NAMEID, N.NAME, T.DEBITACCOUNTID, T.CREDITACCOUNTID, "
    "T.AMOUNT, T.REFNO, T.TRANSMEMO, SUM(CASE WHEN T.CREDITACCOUNTID = 100 THEN T.AMOUNT ELSE "
    "-T.AMOUNT END) OVER (ORDER BY T.TRANSDATE, T.TRANSID) FROM TRANSACT T LEFT JOIN NAMELIST N "
    "ON T.FILERID = N.FILERID AND T.NAMEID = N.NAMEID WHERE T.FILERID = ? AND "
    "(T.CREDITACCOUNTID = 100 OR T.DEBITACCOUNTID = 100) ORDER BY T.TRANSDATE, T.TRANSID";

// Every contributor's total in the limit window in one grouped query.
const char* const kBareTotals =
    "SELECT N.NAMEID, N.NAME, SUM(CASE WHEN T.CREDITACCOUNTID = 100 THEN T.AMOUNT ELSE "
    "-T.AMOUNT END) FROM TRANSACT T JOIN NAMELIST N ON T.FILERID = N.FILERID AND "
    "T.NAMEID = N.NAMEID WHERE T.FILERID = ? AND T.TRANSDATE >= ? AND T.TRANSDATE < ? AND "
    "N.NAMETYPEID IN (1, 2) GROUP BY N.NAMEID, N.NAME ORDER BY N.NAME";

void BM_Register(benchmark::State& state) {
    ServerCost server;
    for (auto _ : state) {
        AccountRegister reg(env->db, env->filerId, Acct::Bank, true);
        reg.Refresh();
        benchmark::DoNotOptimize(reg.EndingBalance());
    }
    server.Stop(state);
}

void ReadAll(benchmark::State& state, const char* sql, const QVariantList& values) {
    QSqlQuery q = bench::BareQuery(env->db);
    q.prepare(QString::fromLatin1(sql));
    ServerCost server;
    for (auto _ : state) {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (!q.exec())
            state.SkipWithError("the bare query failed");
        const int columns = q.record().count();
        while (q.next())
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(q.value(c));
        q.finish();
    }
    server.Stop(state);
}

void BM_Register_Bare(benchmark::State& state) {
    ReadAll(state, kBareRegister, {env->filerId});
}

void BM_LimitScan(benchmark::State& state) {
    ServerCost server;
    for (auto _ : state) {
        Limits limits(env->db, env->prompter, env->scanFilerId, env->cycle, false);
        benchmark::DoNotOptimize(ScanLimitViolations(limits, {}));
    }
    server.Stop(state);
}

void BM_LimitScan_Bare(benchmark::State& state) {
    ReadAll(
        state, kBareTotals,
        {env->scanFilerId, env->db.DateValue(env->windowBegin), env->db.DateValue(env->windowEnd)});
}

} // namespace

void register_bench::Setup(Database& db) {
    env = std::make_unique<Env>(db);
    const bench::LedgerFacts& ledger = bench::Ledger(db);
    env->filerId = ledger.Largest();
    // The generator crowds the limit window of the second-largest committee.
    if (ledger.busiest.size() < 2)
        throw CivError(QStringLiteral("The benchmark database has only one committee."));
    env->scanFilerId = ledger.busiest[1].first;
    // That committee stands for a legislative candidate in the cycle whose limit window holds
    // the most contributors: the scan's worst case.
    bench::MakeCandidateCommittee(db, env->scanFilerId, 3005);
    env->contributors = -1;
    QSqlQuery cycles = db.Exec(QStringLiteral("SELECT DISTINCT CYCLE FROM LIMITS ORDER BY CYCLE"));
    std::vector<int> list;
    while (cycles.next())
        list.push_back(cycles.value(0).toInt());
    for (int cycle : list) {
        Limits limits(db, env->prompter, env->scanFilerId, cycle, false);
        int contributors = 0;
        for (const auto& l : limits.ContributorTotals())
            contributors += int(l.size());
        if (contributors > env->contributors) {
            env->contributors = contributors;
            env->cycle = cycle;
            env->windowBegin = limits.WindowBegin();
            env->windowEnd = limits.WindowEnd();
        }
    }
    AccountRegister reg(db, env->filerId, Acct::Bank, true);
    reg.Refresh();
    env->registerRows = int(reg.Rows().size());
    std::fprintf(stderr,
                 "Register of account 100 of %s with %d rows; limit scan of %s, cycle %d (%s - "
                 "%s) over %d contributors\n",
                 qPrintable(env->filerId), env->registerRows, qPrintable(env->scanFilerId),
                 env->cycle, qPrintable(env->windowBegin.toString(Qt::ISODate)),
                 qPrintable(env->windowEnd.toString(Qt::ISODate)), env->contributors);
}

void register_bench::Register() {
    for (auto* b : {benchmark::RegisterBenchmark("BM_Register", BM_Register),
                    benchmark::RegisterBenchmark("BM_Register_Bare", BM_Register_Bare),
                    benchmark::RegisterBenchmark("BM_LimitScan", BM_LimitScan),
                    benchmark::RegisterBenchmark("BM_LimitScan_Bare", BM_LimitScan_Bare)})
        bench::Configure(b);
}

void register_bench::Report(bench::Table& table) {
    table.Ratio("Register of 100, all rows with balances", "BM_Register", "BM_Register_Bare", 1.2);
    table.Ratio("ScanLimitViolations", "BM_LimitScan", "BM_LimitScan_Bare", 1.5);
    if (env)
        std::printf("  (register: %d rows; scan: %d contributors)\n", env->registerRows,
                    env->contributors);
}

void register_bench::TearDown() {
    env.reset();
}
