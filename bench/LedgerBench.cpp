// Speed of the ledger core on a generated database of a million transactions, each
// operation set against the bare SQL that does the same work, measured in the same run.

#include "datastore/Database.h"
#include "datastore/Periods.h"
#include "ledger/Accounts.h"
#include "ledger/LedgerStore.h"
#include "shell/Errors.h"
#include "shell/Prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

constexpr qint64 kTransactions = 1000000;
constexpr int kCommittees = 100;
constexpr int kNames = 100000;
constexpr int kSeed = 42;
// Raise when civgen changes what it writes, so that an older cached database is not used.
constexpr int kDataVersion = 2;

class BenchContext : public LedgerContext {
public:
    explicit BenchContext(Database& db) : m_db(db) {}
    Database& Db() override { return m_db; }
    Prompter& prompter() override { return m_prompter; }
    QString CurrentFilerId() override { return filerId; }
    bool IsDateInCurrentPeriod(const QDate& date) override {
        return ::IsDateInCurrentPeriod(m_db, cycle, period, false, date);
    }
    QDateTime Now() override { return QDateTime::currentDateTime(); }
    void SetRunStart(const QDateTime&) override {}
    void RefreshViews() override {}
    void ConfirmSound() override {}
    void NoticeSound() override {}
    void Log(const QString&) override {}

    QString filerId;
    int cycle = 0;
    int period = 0;

private:
    Database& m_db;
    SilentPrompter m_prompter;
};

struct Env {
    Database db{QStringLiteral("bench")};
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
Env* env = nullptr;

QString CacheFolder() {
    QString base = qEnvironmentVariable("CIVORA_BENCH_CACHE");
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
               QStringLiteral("/civora-bench");
    return base + QStringLiteral("/v%1-tx%2-c%3-n%4-s%5/")
                      .arg(kDataVersion)
                      .arg(kTransactions)
                      .arg(kCommittees)
                      .arg(kNames)
                      .arg(kSeed);
}

// Generates the database once; a half-made one never takes the cache's place.
QString CachedDatabase() {
    const QString folder = CacheFolder();
    const QString file = folder + QStringLiteral("teskdb.gdb");
    if (QFile::exists(file))
        return file;
    const QString staging = folder.chopped(1) + QStringLiteral(".partial/");
    QDir(staging).removeRecursively();
    QDir().mkpath(staging);
    const QString civgen = QCoreApplication::applicationDirPath() + QStringLiteral("/civgen");
    std::fprintf(stderr, "Generating the benchmark database in %s (once) ...\n",
                 qPrintable(folder));
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(civgen,
            {QStringLiteral("--data-dir"), staging, QStringLiteral("--committees"),
             QString::number(kCommittees), QStringLiteral("--names"), QString::number(kNames),
             QStringLiteral("--transactions"), QString::number(kTransactions),
             QStringLiteral("--seed"), QString::number(kSeed)});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw CivError(QStringLiteral("civgen failed: ") + civgen);
    QDir().mkpath(folder);
    if (!QFile::rename(staging + QStringLiteral("teskdb.gdb"), file))
        throw CivError(QStringLiteral("Cannot move the generated database to ") + file);
    QDir(staging).removeRecursively();
    return file;
}

void Setup(const QString& workFile) {
    ConnectionParams params;
    params.database = workFile;
    env->db.Open(params);
    Database& db = env->db;
    // The largest committee: every figure below is its worst case.
    {
        QSqlQuery q = db.Exec(QStringLiteral("SELECT FILERID, COUNT(*) FROM TRANSACT GROUP BY "
                                             "FILERID ORDER BY 2 DESC, 1"));
        q.next();
        env->filerId = q.value(0).toString();
        std::fprintf(stderr, "Committee %s with %lld transactions\n", qPrintable(env->filerId),
                     q.value(1).toLongLong());
    }
    // A bill that has payments, and the busiest quarterly period of the committee.
    env->billId = db.Scalar(QStringLiteral("SELECT MAX(MASTERTRANSID) FROM TRANSACT WHERE "
                                           "FILERID = ? AND DEBITACCOUNTID = 100 AND "
                                           "CREDITACCOUNTID = 400"),
                            {env->filerId})
                      .toInt();
    // "One period" is a quarter or shorter, the reports filed most; the long candidates'
    // reports (up to three years) are measured too, for information.
    int bestRows = -1, bestCycle = 0, bestPeriod = 0, longRows = -1;
    QSqlQuery periods = db.Exec(QStringLiteral("SELECT CYCLE, PERIODID, BEGINDATE, ENDDATE FROM "
                                               "PERIODS ORDER BY CYCLE, PERIODID"));
    struct Period {
        int cycle, id;
        QDate begin, end;
    };
    std::vector<Period> list;
    while (periods.next())
        list.push_back({periods.value(0).toInt(), periods.value(1).toInt(),
                        db.ReadDateTime(periods.value(2)).date(),
                        db.ReadDateTime(periods.value(3)).date()});
    for (const Period& p : list) {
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
            bestPeriod = p.id;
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

// The insert benchmarks take their rows out again after each run (untimed), so that the
// other benchmarks always see the same committee.
void BM_AddTransaction(benchmark::State& state) {
    const int before = env->store->NextId(QStringLiteral("TRANSACT"), QStringLiteral("TRANSID"));
    for (auto _ : state) {
        const AddResult r = env->store->AddTransaction(
            1, Acct::Individual, Acct::Bank, env->addDate, Currency::FromUnits(1000000), 0,
            QStringLiteral("Bench"), QStringLiteral("1001"));
        if (r != AddResult::Added)
            state.SkipWithError("AddTransaction refused the row");
    }
    env->db.Execute(QStringLiteral("DELETE FROM TRANSACT WHERE FILERID = ? AND TRANSID >= ?"),
                    {env->filerId, before});
}

// The same row through one prepared INSERT and a commit, nothing else.
void BM_AddTransaction_Bare(benchmark::State& state) {
    Database& db = env->db;
    QSqlQuery insert(db.Connection());
    insert.prepare(QStringLiteral("INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, MASTERTRANSID, "
                                  "TRANSDATE, AMOUNT, NAMEID, CREDITACCOUNTID, DEBITACCOUNTID, "
                                  "REFNO, PAID, TRANSMEMO, MODIFIED_DATE, MODIFIED_USER, DELETED) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery control(db.Connection());
    const QString begin = db.dialect().BeginSql(true);
    for (auto _ : state) {
        const int id = --env->bareTransId;
        const QVariant now = db.DateTimeValue(QDateTime::currentDateTime());
        control.exec(begin);
        const QVariantList values{env->filerId,
                                  id,
                                  now,
                                  id,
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
        for (int i = 0; i < values.size(); ++i)
            insert.bindValue(i, values.at(i));
        if (!insert.exec())
            state.SkipWithError("insert failed");
        control.exec(QStringLiteral("COMMIT"));
    }
    env->db.Execute(QStringLiteral("DELETE FROM TRANSACT WHERE FILERID = ? AND TRANSID < 0"),
                    {env->filerId});
}

void BM_AccountBalances(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(AccountBalances(env->db, env->filerId));
}

// The accounts list's two grouped totals alone.
void BM_AccountBalances_Bare(benchmark::State& state) {
    QSqlQuery credits(env->db.Connection()), debits(env->db.Connection());
    credits.setForwardOnly(true);
    debits.setForwardOnly(true);
    credits.prepare(QStringLiteral("SELECT CREDITACCOUNTID, SUM(AMOUNT) FROM TRANSACT WHERE "
                                   "FILERID = ? GROUP BY CREDITACCOUNTID"));
    debits.prepare(QStringLiteral("SELECT DEBITACCOUNTID, SUM(AMOUNT) FROM TRANSACT WHERE "
                                  "FILERID = ? GROUP BY DEBITACCOUNTID"));
    for (auto _ : state) {
        double sum = 0;
        for (QSqlQuery* q : {&credits, &debits}) {
            q->bindValue(0, env->filerId);
            q->exec();
            while (q->next())
                sum += q->value(0).toInt() + q->value(1).toDouble();
            q->finish();
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_BillOutstanding(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(env->store->BillOutstanding(env->billId));
}

void BM_NextId(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            env->store->NextId(QStringLiteral("TRANSACT"), QStringLiteral("TRANSID")));
}

void BM_SumTransactions(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(SumTransactions(env->db, env->filerId, Acct::Individual,
                                                 Acct::Bank, env->periodBegin, env->periodEnd));
}

void BM_SumTransactions_Long(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(SumTransactions(env->db, env->filerId, Acct::Individual,
                                                 Acct::Bank, env->longBegin, env->longEnd));
}

// Keeps the median of every benchmark for the summary table. CPU time, not wall time: on a
// shared machine the wall clock mostly measures the other processes.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians[r.run_name.function_name + suffix] =
                    r.GetAdjustedCPUTime() * Scale(r.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians; // microseconds
    std::string suffix;                    // appended to the names of the runs that follow

private:
    static double Scale(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1e-3;
        case benchmark::kMicrosecond:
            return 1.0;
        case benchmark::kMillisecond:
            return 1e3;
        case benchmark::kSecond:
            return 1e6;
        }
        return 1.0;
    }
};

bool PrintTable(const std::map<std::string, double>& m) {
    auto get = [&](const char* name) {
        auto it = m.find(name);
        return it == m.end() ? -1.0 : it->second;
    };
    bool allPass = true;
    std::printf("\n%-28s %14s %14s %8s %10s  %s\n", "operation", "median CPU us", "bare SQL us",
                "ratio", "limit", "result");
    auto ratioLine = [&](const char* label, const char* name, const char* bare, double limit) {
        const double a = get(name), b = get(bare);
        const bool ok = a > 0 && b > 0 && a / b <= limit;
        allPass = allPass && ok;
        std::printf("%-28s %14.1f %14.1f %7.2fx %9.1fx  %s\n", label, a, b, b > 0 ? a / b : 0.0,
                    limit, ok ? "ok" : "FAIL");
    };
    auto timeLine = [&](const char* label, const char* name, double limitUs) {
        const double a = get(name);
        const bool ok = a > 0 && a < limitUs;
        allPass = allPass && ok;
        std::printf("%-28s %14.1f %14s %8s %8.0fus  %s\n", label, a, "", "", limitUs,
                    ok ? "ok" : "FAIL");
    };
    ratioLine("AddTransaction", "BM_AddTransaction", "BM_AddTransaction_Bare", 1.5);
    ratioLine("Accounts list balances", "BM_AccountBalances", "BM_AccountBalances_Bare", 1.2);
    timeLine("BillOutstanding", "BM_BillOutstanding", 1000);
    timeLine("NextId", "BM_NextId", 1000);
    timeLine("SumTransactions (1 period)", "BM_SumTransactions", 1000);
    auto infoLine = [&](const char* label, const char* name) {
        const double a = get(name);
        if (a > 0)
            std::printf("%-28s %14.1f %14s %8s %10s  %s\n", label, a, "", "", "-",
                        "for information");
    };
    infoLine("SumTransactions (3 years)", "BM_SumTransactions_Long");
    if (get("BM_SumTransactions+pair") > 0) {
        std::printf("with index (FILERID, DEBITACCOUNTID, CREDITACCOUNTID, TRANSDATE, AMOUNT):\n");
        infoLine("SumTransactions (1 period)", "BM_SumTransactions+pair");
        infoLine("SumTransactions (3 years)", "BM_SumTransactions_Long+pair");
    }
    return allPass;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Env e;
    env = &e;
    QTemporaryDir work;
    try {
        const QString cached = CachedDatabase();
        // Inserts would grow the cached copy from run to run; work on a fresh copy instead.
        const QString workFile = work.filePath(QStringLiteral("teskdb.gdb"));
        if (!QFile::copy(cached, workFile))
            throw CivError(QStringLiteral("Cannot copy ") + cached);
        Setup(workFile);
    } catch (const CivError& err) {
        std::fprintf(stderr, "%s\n", qPrintable(err.message()));
        return 1;
    }

    for (auto* b :
         {benchmark::RegisterBenchmark("BM_AddTransaction", BM_AddTransaction),
          benchmark::RegisterBenchmark("BM_AddTransaction_Bare", BM_AddTransaction_Bare),
          benchmark::RegisterBenchmark("BM_AccountBalances", BM_AccountBalances),
          benchmark::RegisterBenchmark("BM_AccountBalances_Bare", BM_AccountBalances_Bare),
          benchmark::RegisterBenchmark("BM_BillOutstanding", BM_BillOutstanding),
          benchmark::RegisterBenchmark("BM_NextId", BM_NextId),
          benchmark::RegisterBenchmark("BM_SumTransactions", BM_SumTransactions),
          benchmark::RegisterBenchmark("BM_SumTransactions_Long", BM_SumTransactions_Long)})
        b->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true)->MinTime(0.2);

    // Interleave the repetitions so that the operation and its bare SQL see the same machine.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.push_back(interleave.data());
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The same sums once more with a covering index for a committee's pair and date range,
    // to show what it would change.
    if (reporter.medians.count("BM_SumTransactions") > 0) {
        env->db.Execute(QStringLiteral("CREATE INDEX IF NOT EXISTS IX_BENCH_PAIR ON TRANSACT "
                                       "(FILERID, DEBITACCOUNTID, CREDITACCOUNTID, TRANSDATE, "
                                       "AMOUNT)"));
        reporter.suffix = "+pair";
        benchmark::RunSpecifiedBenchmarks(&reporter, "BM_SumTransactions");
    }
    benchmark::Shutdown();
    const bool ok = PrintTable(reporter.medians);
    env->store.reset();
    env->ctx.reset();
    env->db.Close();
    return ok ? 0 : 1;
}
