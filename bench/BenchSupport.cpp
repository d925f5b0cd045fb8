/*
 * Prepares the database the benchmarks run on, turns their repetitions into one cost per benchmark
 * and judges those costs in the printed summary. WorkDatabase::Open starts from a cached,
 * generated SQLite file and either copies it to a temporary folder or loads it into a new server
 * database; Close removes that copy. ServerClock::Attach then notes the connection's server
 * process in g_serverPid, which Configure, ServerCost and Microseconds read, so it has to run
 * before them. MedianReporter collects costs while the benchmarks run, and a Table copies its
 * results when constructed, so it must be built after the last run.
 */
#include "Bench.h"

#include "datastore/Database.h"
#include "datastore/DatabaseCopy.h"
#include "shell/Errors.h"
#include "shell/Prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {
namespace {

// These sizes are passed to civgen and, with the seed, also name the cache folder, so changing one
// of them generates a new database beside the old one.
constexpr qint64 kTransactions = 1000000;
constexpr int kCommittees = 100;
constexpr int kNames = 200000;
constexpr int kNamesOfLargest = 100000;
// The limit scan is measured over a window with at least this many contributors, those of
// the second-largest committee.
constexpr int kCrowdedContributors = 20000;
constexpr int kSeed = 42;
// Raise when civgen changes what it writes, so that an older cached database is not used.
constexpr int kDataVersion = 7;

QString CacheFolder() {
    QString base = qEnvironmentVariable("CIVORA_BENCH_CACHE");
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
               QStringLiteral("/civora-bench");
    // With the values above the folder ends in "/v7-tx1000000-c100-n200000-l100000-s42/".
    // kCrowdedContributors is not part of the name: a change to it reaches an already cached
    // database only when kDataVersion is raised too.
    return base + QStringLiteral("/v%1-tx%2-c%3-n%4-l%5-s%6/")
                      .arg(kDataVersion)
                      .arg(kTransactions)
                      .arg(kCommittees)
                      .arg(kNames)
                      .arg(kNamesOfLargest)
                      .arg(kSeed);
}

// Generates the database once; a half-made one never takes the cache's place.
QString CachedDatabase() {
    const QString folder = CacheFolder();
    const QString file = folder + QStringLiteral("teskdb.gdb");
    // The file's presence is the only sign of a finished database, which is why it is moved here
    // as the last step.
    if (QFile::exists(file))
        return file;
    // Dropping the trailing slash makes the staging folder a sibling, "...-s42.partial/", so the
    // later move stays within one parent folder. What an interrupted run left there is cleared
    // first.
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
             QStringLiteral("--names-of-largest"), QString::number(kNamesOfLargest),
             QStringLiteral("--crowded-contributors"), QString::number(kCrowdedContributors),
             QStringLiteral("--transactions"), QString::number(kTransactions),
             QStringLiteral("--seed"), QString::number(kSeed)});
    // A timeout of -1 waits for as long as the generation takes; the default of 30 seconds could
    // cut it off. A program that cannot be started, a crash and a non-zero exit code all end in
    // the same error.
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw CivError(QStringLiteral("civgen failed: ") + civgen);
    QDir().mkpath(folder);
    if (!QFile::rename(staging + QStringLiteral("teskdb.gdb"), file))
        throw CivError(QStringLiteral("Cannot move the generated database to ") + file);
    QDir(staging).removeRecursively();
    return file;
}

class StderrProgress : public Progress {
public:
    void SetMessage(const QString& text) override {
        std::fprintf(stderr, "  %s\n", qPrintable(text));
    }
    void SetProgress(int) override {}
};

// Database names are identifiers, never bound values: this one is made of letters and digits.
QString ServerDatabaseName() {
    // The process number keeps benchmark runs going on at the same time apart: process 4321 works
    // in civbench_4321.
    return QStringLiteral("civbench_%1").arg(::getpid());
}

// Runs one statement over a short-lived connection of its own. PostgreSQL refuses to drop the
// database a session is connected to, so `server` must name another database than the one being
// created or dropped.
void OnServerAdmin(const ConnectionParams& server, const QString& sql) {
    Database admin(QStringLiteral("bench-admin"));
    admin.Open(server);
    admin.Execute(sql);
    admin.Close();
}

// Runs a client program of the server on the given database; the password, when the address
// holds none, comes from the environment as for the program itself.
void RunServerTool(const QString& name, const ConnectionParams& params, QStringList args) {
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty())
        throw CivError(name + QStringLiteral(" is not installed"));
    // Each prepend goes before the previous one, so the order is built backwards: the tool sees
    // --host, --port, --username and then the caller's arguments. A port of 0 or less becomes
    // 5432, PostgreSQL's default.
    args.prepend(params.userName);
    args.prepend(QStringLiteral("--username"));
    args.prepend(QString::number(params.port > 0 ? params.port : 5432));
    args.prepend(QStringLiteral("--port"));
    args.prepend(params.host);
    args.prepend(QStringLiteral("--host"));
    QProcess p;
    // The password travels in the environment because command-line arguments show up in process
    // listings. The child's environment is replaced as a whole, so it starts from this program's
    // own.
    if (!params.password.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGPASSWORD"), params.password);
        p.setProcessEnvironment(env);
    }
    // Error output is merged into standard output so that readAll() below can put the tool's own
    // message into the exception.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw CivError(name + QStringLiteral(" failed: ") +
                       QString::fromLocal8Bit(p.readAll()).trimmed());
}

// The process serving the measured connection; 0 means there is none to read, as on SQLite or
// before Attach.
pid_t g_serverPid = 0;

} // namespace

// A destructor must not let an exception out, so a failed clean-up is only printed. After an
// explicit Close both names are empty and neither copy is removed a second time.
WorkDatabase::~WorkDatabase() {
    try {
        Close();
    } catch (const CivError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    }
}

void WorkDatabase::Open(const QString& serverUrl) {
    const QString cached = CachedDatabase();
    if (serverUrl.isEmpty()) {
        // Inserts would grow the cached copy from run to run; work on a fresh copy instead.
        QTemporaryDir work;
        // Otherwise the folder would be deleted when `work` leaves this block, under the open
        // database. Close deletes it instead, and m_workFolder is set before the copy so that a
        // failed copy is cleaned up as well.
        work.setAutoRemove(false);
        m_workFolder = work.path();
        const QString file = work.filePath(QStringLiteral("teskdb.gdb"));
        if (!QFile::copy(cached, file))
            throw CivError(QStringLiteral("Cannot copy ") + cached);
        ConnectionParams params;
        params.database = file;
        m_db.Open(params);
        return;
    }
    const ConnectionParams server = ConnectionParamsFromUrl(serverUrl);
    ConnectionParams params = server;
    params.database = ServerDatabaseName();
    // template0 is the template PostgreSQL allows to be combined with an encoding other than the
    // server's default, and it carries no local additions.
    OnServerAdmin(server, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'")
                              .arg(params.database));
    // Noted once the database exists but before it is filled, so that Close drops it even when
    // loading fails halfway.
    m_serverUrl = serverUrl;
    m_serverDatabase = params.database;
    QElapsedTimer timer;
    timer.start();
    // Copying a million rows row by row takes minutes; the server's own dump of the first
    // copy loads in a fraction of that.
    const QString dump = CacheFolder() + QStringLiteral("teskdb.pgdump");
    bool restored = false;
    if (QFile::exists(dump)) {
        std::fprintf(stderr, "Loading the benchmark database into %s ...\n",
                     qPrintable(ConnectionUrl(params)));
        try {
            // By default pg_restore carries on after a failed statement; --exit-on-error makes it
            // stop, so that a partly loaded database is not taken for a good one.
            RunServerTool(QStringLiteral("pg_restore"), params,
                          {QStringLiteral("--no-owner"), QStringLiteral("--exit-on-error"),
                           QStringLiteral("--jobs=2"), QStringLiteral("--dbname"), params.database,
                           dump});
            restored = true;
        } catch (const CivError& e) {
            std::fprintf(stderr, "%s\nCopying instead; the dump is made again.\n",
                         qPrintable(e.message()));
            // The failed load may have left tables behind, so the database is dropped and created
            // empty before the copy. Removing the dump makes the next step write a new one.
            QFile::remove(dump);
            OnServerAdmin(server,
                          QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(params.database));
            OnServerAdmin(server,
                          QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'")
                              .arg(params.database));
        }
    }
    if (!restored) {
        std::fprintf(stderr, "Copying the benchmark database to %s ...\n",
                     qPrintable(ConnectionUrl(params)));
        ConnectionParams file;
        file.database = cached;
        Database source(QStringLiteral("bench-source"));
        source.Open(file);
        m_db.Open(params);
        StderrProgress progress;
        DatabaseCopy::Copy(source, m_db, &progress);
        source.Close();
        m_db.Close();
        // The dump is written under another name and renamed when complete, so an interrupted
        // pg_dump leaves nothing the next run would load.
        const QString staging = dump + QStringLiteral(".partial");
        try {
            RunServerTool(QStringLiteral("pg_dump"), params,
                          {QStringLiteral("--format=custom"), QStringLiteral("--no-owner"),
                           QStringLiteral("--file"), staging, params.database});
            // QFile::rename does not replace an existing file, so the old dump has to go first.
            QFile::remove(dump);
            if (!QFile::rename(staging, dump))
                throw CivError(QStringLiteral("Cannot move the dump to ") + dump);
        } catch (const CivError& e) {
            // Not an error for this run: the server database is already filled, and only the next
            // run has to copy row by row again.
            QFile::remove(staging);
            std::fprintf(stderr, "The copy is not kept: %s\n", qPrintable(e.message()));
        }
    }
    // Both ways arrive here with the database filled and m_db closed.
    m_db.Open(params);
    // The statistics and visibility the server's own maintenance gives a table after a while,
    // so that every run sees the same plans.
    m_db.Execute(QStringLiteral("VACUUM ANALYZE"));
    std::fprintf(stderr, "Ready in %.0f s\n", timer.elapsed() / 1000.0);
}

void WorkDatabase::Close() {
    // The connection goes first, before the file or database under it is removed.
    m_db.Close();
    if (!m_workFolder.isEmpty()) {
        QDir(m_workFolder).removeRecursively();
        m_workFolder.clear();
    }
    if (!m_serverDatabase.isEmpty()) {
        // The member is cleared before the drop, so if the drop throws, the destructor does not
        // try it again. FORCE ends sessions still connected, which would otherwise make the drop
        // fail.
        const QString name = m_serverDatabase;
        m_serverDatabase.clear();
        OnServerAdmin(ConnectionParamsFromUrl(m_serverUrl),
                      QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    }
}

const PeriodDays& LedgerFacts::Period(int cycle, int period) const {
    for (const PeriodDays& p : periods)
        if (p.cycle == cycle && p.period == period)
            return p;
    throw CivError(
        QStringLiteral("The benchmark database has no period %1/%2.").arg(cycle).arg(period));
}

const LedgerFacts& Ledger(Database& db) {
    // One result for the whole process: later calls return it whatever `db` they pass.
    static std::optional<LedgerFacts> facts;
    if (facts)
        return *facts;
    LedgerFacts f;
    QSqlQuery q = db.Exec(QStringLiteral("SELECT FILERID, COUNT(*) FROM TRANSACT GROUP BY FILERID "
                                         "ORDER BY 2 DESC, 1"));
    while (q.next())
        f.busiest.emplace_back(q.value(0).toString(), q.value(1).toLongLong());
    q.finish();
    if (f.busiest.empty())
        throw CivError(QStringLiteral("The benchmark database has no transactions."));
    QSqlQuery periods = db.Exec(QStringLiteral("SELECT CYCLE, PERIODID, PERIODNAME, BEGINDATE, "
                                               "ENDDATE FROM PERIODS ORDER BY CYCLE, PERIODID"));
    while (periods.next())
        f.periods.push_back({periods.value(0).toInt(), periods.value(1).toInt(),
                             periods.value(2).toString(), db.ReadDateTime(periods.value(3)).date(),
                             db.ReadDateTime(periods.value(4)).date()});
    // The result is stored only when both queries have been read, so an exception on the way
    // leaves it empty and the next call reads again.
    facts = std::move(f);
    return *facts;
}

void MakeCandidateCommittee(Database& db, const QString& filerId, int office) {
    // Without an office the committee keeps the CANDOFFICEID it has.
    if (office > 0)
        db.Execute(QStringLiteral("UPDATE ORGS SET COMMITTEETYPEID = 1, CANDOFFICEID = ? WHERE "
                                  "FILERID = ?"),
                   {office, filerId});
    else
        db.Execute(QStringLiteral("UPDATE ORGS SET COMMITTEETYPEID = 1 WHERE FILERID = ?"),
                   {filerId});
}

int HighestId(Database& db, const QString& filerId, const char* column, const char* table) {
    // Column and table names cannot be bound as values, so they go into the text as they are and
    // must be plain identifiers from the code. MAX over no rows is NULL, which COALESCE turns into
    // 0.
    return db
        .Scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2 WHERE FILERID = ?")
                    .arg(QLatin1String(column), QLatin1String(table)),
                {filerId})
        .toInt();
}

QDate LatestDate(Database& db, const QString& filerId, int nameId) {
    const QVariant latest =
        nameId > 0 ? db.Scalar(QStringLiteral("SELECT MAX(TRANSDATE) FROM TRANSACT WHERE FILERID "
                                              "= ? AND NAMEID = ?"),
                               {filerId, nameId})
                   : db.Scalar(QStringLiteral("SELECT MAX(TRANSDATE) FROM TRANSACT WHERE FILERID "
                                              "= ?"),
                               {filerId});
    return db.ReadDateTime(latest).date();
}

void ServerClock::Attach(Database& db) {
    // Cleared first, so that after a change to SQLite, or when the check below fails, the clock
    // does not go on reading the process of an earlier connection.
    g_serverPid = 0;
    if (!db.dialect().IsServer())
        return;
    const pid_t pid = pid_t(db.Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong());
    // A server on another machine: its process number means nothing here.
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly) || !comm.readAll().startsWith("postgres"))
        throw CivError(QStringLiteral("The server's CPU time cannot be read: run the benchmark "
                                      "on the server's machine."));
    g_serverPid = pid;
    // Helpers of a parallel plan run in processes this clock does not read, and how the work
    // splits between them and the connection changes from run to run: the connection does
    // all of it itself, for the program and the bare SQL alike. Sorts of a whole names list
    // or register stay in memory: spilled to temporary files, their writes made the
    // server's time of one statement vary by half from run to run.
    db.Execute(QStringLiteral("SET max_parallel_workers_per_gather = 0"));
    // Both settings belong to the session and are lost with it, one reason to attach again after a
    // reconnection.
    db.Execute(QStringLiteral("SET work_mem = '64MB'"));
}

// The first figure of schedstat is the time the process has run, in nanoseconds: finer than
// the clock ticks of /proc/PID/stat.
double ServerClock::Microseconds() {
    if (g_serverPid == 0)
        return 0;
    QFile f(QStringLiteral("/proc/%1/schedstat").arg(g_serverPid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = f.readLine();
    // A line such as "2500000 1200 40" gives 2500 microseconds.
    return line.split(' ').value(0).toDouble() / 1000.0;
}

void ServerCost::Stop(benchmark::State& state) {
    // Without the counter, ReportRuns adds nothing for the server.
    if (g_serverPid == 0)
        return;
    // kAvgIterations divides by the iterations of the repetition: 3000 microseconds of server time
    // over 200 iterations are reported as 15.
    state.counters["server_us"] = benchmark::Counter(ServerClock::Microseconds() - m_start,
                                                     benchmark::Counter::kAvgIterations);
}

void Configure(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond)->Repetitions(15)->MinTime(0.2);
    // Decided when a benchmark is configured, hence the need to attach the clock earlier. Wall
    // time only steers how many iterations are run; ReportRuns still takes the CPU time as the
    // cost.
    if (g_serverPid != 0)
        b->UseRealTime();
}

QSqlQuery BareQuery(Database& db) {
    // The program's own choice per engine is the quicker one: SQLite streams, while the
    // PostgreSQL driver would otherwise fetch row by row.
    QSqlQuery q(db.Connection());
    // Has to be set before the query is prepared or executed to have its effect.
    q.setForwardOnly(db.dialect().ForwardOnlyQueries());
    return q;
}

namespace {
// The factor that turns a time in `unit` into microseconds: 1500 ns times 1e-3 is 1.5.
double Scale(benchmark::TimeUnit unit) {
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
} // namespace

// CPU time, not wall time: on a shared machine the wall clock mostly measures the other
// processes. On a server engine the server's CPU for the connection counts too, or the
// program's share would be measured against a fraction of the work.
void MedianReporter::ReportRuns(const std::vector<Run>& runs) {
    std::vector<Run> shown;
    for (const Run& r : runs) {
        // The function name leaves out arguments and settings such as "/real_time", so the same
        // key serves both engines. Benchmarks differing only in their arguments would pool their
        // costs under one name.
        const std::string name = r.run_name.function_name + suffix;
        m_ran.insert(name);
        if (r.error_occurred)
            m_failed.insert(name);
        if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
            // The adjusted time is already per iteration, and so is server_us, so they can be
            // added: 120 of the program and 300 of the server make 420. The counters are in
            // microseconds and need no scaling.
            double cost = r.GetAdjustedCPUTime() * Scale(r.time_unit);
            for (const char* other : {"server_us", "child_us"})
                if (auto it = r.counters.find(other); it != r.counters.end())
                    cost += it->second.value;
            m_costs[name].push_back(cost);
        }
        // Single repetitions are recorded without being printed; a failed one is shown so that its
        // message is seen.
        if (r.run_type == Run::RT_Aggregate || r.error_occurred)
            shown.push_back(r);
    }
    if (!shown.empty())
        ConsoleReporter::ReportRuns(shown);
}

std::map<std::string, double> MedianReporter::Medians() const {
    std::map<std::string, double> out;
    // The structured binding copies each entry, so sorting leaves the recorded order untouched. A
    // name gets an entry only together with its first cost, so `costs` is never empty.
    for (auto [name, costs] : m_costs) {
        std::sort(costs.begin(), costs.end());
        const size_t n = costs.size();
        // Of 15 costs the one at index 7 is taken; of 4, the mean of those at 1 and 2.
        out[name] = n % 2 == 1 ? costs[n / 2] : (costs[n / 2 - 1] + costs[n / 2]) / 2;
    }
    return out;
}

Table::Table(const MedianReporter& results)
    : m_medians(results.Medians()), m_ran(results.Ran()), m_failed(results.Failed()) {
    std::printf("%-28s %14s %14s %8s %10s  %s\n", "operation", "median CPU us", "bare SQL us",
                "ratio", "limit", "result");
}

double Table::Get(const std::string& name) const {
    auto it = m_medians.find(name);
    // -1 stands for no usable figure. One failed repetition is enough to discard the benchmark,
    // even when the others gave times.
    return it == m_medians.end() || m_failed.count(name) > 0 ? -1.0 : it->second;
}

bool Table::NotRun(const char* label, std::initializer_list<std::string> names) {
    // A line counts as not run only when none of its benchmarks ran. If just one of a pair was
    // left out, Ratio goes on, gets -1 for it and fails.
    for (const std::string& name : names)
        if (m_ran.count(name) > 0)
            return false;
    std::printf("%-28s %14s\n", label, "not run");
    return true;
}

bool Table::Has(const std::string& name) const {
    return Get(name) > 0;
}

void Table::Ratio(const char* label, const std::string& name, const std::string& bare,
                  double limit) {
    if (NotRun(label, {name, bare}))
        return;
    const double a = Get(name), b = Get(bare);
    // Both figures are tested before the division, because two missing ones would give -1 / -1 = 1
    // and could pass. With a limit of 1.5, 150 against 100 still passes and 151 does not.
    const bool ok = a > 0 && b > 0 && a / b <= limit;
    // Once false, the overall result stays false whatever later lines give.
    m_passed = m_passed && ok;
    std::printf("%-28s %14.1f %14.1f %7.2fx %9.1fx  %s\n", label, a, b, b > 0 ? a / b : 0.0, limit,
                ok ? "ok" : "FAIL");
}

void Table::Speedup(const char* label, const std::string& name, const std::string& slower,
                    double minimum) {
    if (NotRun(label, {name, slower}))
        return;
    const double a = Get(name), b = Get(slower);
    // An informational line leaves m_passed alone and is left out when either figure is missing.
    if (minimum <= 0) {
        if (a > 0 && b > 0)
            std::printf("%-28s %14.1f %14.1f %6.1fx faster  for information\n", label, a, b, b / a);
        return;
    }
    // The quotient is the other way round than in Ratio: 20 against a slower 100 is a speed-up of
    // 5.
    const bool ok = a > 0 && b > 0 && b / a >= minimum;
    m_passed = m_passed && ok;
    std::printf("%-28s %14.1f %14.1f %6.0fx faster, at least %.0fx  %s\n", label, a, b,
                a > 0 ? b / a : 0.0, minimum, ok ? "ok" : "FAIL");
}

void Table::Time(const char* label, const std::string& name, double limitUs) {
    if (NotRun(label, {name}))
        return;
    const double a = Get(name);
    // Unlike a ratio, a time exactly at its limit fails.
    const bool ok = a > 0 && a < limitUs;
    m_passed = m_passed && ok;
    std::printf("%-28s %14.1f %14s %8s %8.0fus  %s\n", label, a, "", "", limitUs,
                ok ? "ok" : "FAIL");
}

void Table::Info(const char* label, const std::string& name) {
    // A missing figure prints no line and does not affect the result.
    const double a = Get(name);
    if (a > 0)
        std::printf("%-28s %14.1f %14s %8s %10s  %s\n", label, a, "", "", "-", "for information");
}

void Table::Info(const char* label, const std::string& name, const std::string& bare) {
    const double a = Get(name), b = Get(bare);
    if (a > 0 && b > 0)
        std::printf("%-28s %14.1f %14.1f %7.2fx %10s  %s\n", label, a, b, a / b, "-",
                    "for information");
}

void Table::Values(const char* label, double value, double base, double limit) {
    // There is no check for a benchmark left out, since the figures come from the caller; zero
    // fails just like a negative one.
    const bool ok = value > 0 && base > 0 && value / base <= limit;
    m_passed = m_passed && ok;
    std::printf("%-28s %14.1f %14.1f %7.2fx %9.1fx  %s\n", label, value, base,
                base > 0 ? value / base : 0.0, limit, ok ? "ok" : "FAIL");
}

void Table::Note(const char* text) {
    std::printf("%s\n", text);
}

bool WaitForPeakKb(pid_t pid, int& status, long& peakKb) {
    const QString path = QStringLiteral("/proc/%1/status").arg(pid);
    long& peak = peakKb;
    // Remains -1 when the child ends before any reading succeeds, which the caller has to expect
    // even when the return value is true.
    peak = -1;
    for (;;) {
        // VmHWM only grows; the last reading before the child is gone is its peak, give or
        // take the last few milliseconds.
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& line : file.readAll().split('\n'))
                if (line.startsWith("VmHWM:"))
                    peak = std::max(peak, line.mid(6).trimmed().split(' ').value(0).toLong());
        // WNOHANG returns 0 at once while the child runs, so the loop can keep reading. The status
        // file is read before this call because a collected child's /proc entry is gone; a line
        // "VmHWM: 5120 kB" gives 5120.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return true;
        // An interrupted wait is simply tried again; any other error ends the loop with errno
        // still set for the caller.
        if (done < 0 && errno != EINTR)
            return false;
        ::usleep(2000);
    }
}

} // namespace bench
