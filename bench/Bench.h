#pragma once

// What the benchmark programs share: the generated database, the measure of cost on either
// engine, and the summary table.

#include "datastore/Periods.h"
#include "ledger/LedgerContext.h"
#include "reporting/ReportRun.h"
#include "shell/Prompter.h"

#include <QSqlQuery>
#include <QString>
#include <benchmark/benchmark.h>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <sys/types.h>
#include <vector>

class Database;

namespace bench {

// The shared set-up: what every benchmark reads of the generated ledger, read once (the
// busiest committees take a scan of the million rows), and the small steps they all take.
struct PeriodDays {
    int cycle = 0;
    int period = 0;
    QString name;
    QDate begin, end;
};
struct LedgerFacts {
    // Committees by their number of transactions, most first (ties by FILERID). The first is
    // every ledger figure's worst case; the generator crowds the limit window of the second.
    std::vector<std::pair<QString, qint64>> busiest;
    std::vector<PeriodDays> periods; // every period, by cycle and id
    const QString& Largest() const { return busiest.at(0).first; }
    // The period's days; raises CivError when there is no such period.
    const PeriodDays& Period(int cycle, int period) const;
};
// Read on first use; the benchmarks change no committee's transactions before they have all
// been set up. Raises CivError for a database without transactions.
const LedgerFacts& Ledger(Database& db);

// The committee as a candidate's (of `office`, when given), so that every contribution runs
// the limit check.
void MakeCandidateCommittee(Database& db, const QString& filerId, int office = 0);
// The committee's highest `column` of `table` (TRANSID of TRANSACT, NAMEID of NAMELIST); 0 for
// none.
int HighestId(Database& db, const QString& filerId, const char* column, const char* table);
// The committee's latest transaction date (of one name, when given).
QDate LatestDate(Database& db, const QString& filerId, int nameId = 0);

// Waits for a spawned child and returns its peak resident size in KB, or -1 when it could not
// be read. The kernel carries the spawning process's peak into the child's `ru_maxrss` at exec,
// so that figure would be the benchmark's own size; the child's VmHWM is watched instead.
// False when the wait failed (errno says why); `status` gets the wait status.
bool WaitForPeakKb(pid_t pid, int& status, long& peakKb);

// The ledger core's context on the benchmark's connection: one committee, its cycle and period,
// the entry window's period check, no windows, sounds or log.
class LedgerBenchContext : public LedgerContext {
public:
    explicit LedgerBenchContext(Database& db) : m_db(db) {}
    Database& Db() override { return m_db; }
    Prompter& prompter() override { return m_prompter; }
    QString CurrentFilerId() override { return filerId; }
    bool IsDateInCurrentPeriod(const QDate& date) override {
        return m_periodCheck.IsDateInCurrentPeriod(m_db, cycle, period, false, date);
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
    CurrentPeriodCheck m_periodCheck;
};

// The generated database every benchmark runs on: a million transactions over a hundred
// committees, one of which (also the one with the most transactions) holds 100,000 names.
// Generated once with civgen and cached; each run works on a fresh copy, on SQLite in a
// temporary file, on PostgreSQL (when `serverUrl` names a server that lets the user create
// databases) in a new database of that server, dropped afterwards.
class WorkDatabase {
public:
    explicit WorkDatabase(Database& db) : m_db(db) {}
    ~WorkDatabase();
    WorkDatabase(const WorkDatabase&) = delete;
    WorkDatabase& operator=(const WorkDatabase&) = delete;

    // Raises CivError.
    void Open(const QString& serverUrl);
    void Close();

private:
    Database& m_db;
    QString m_workFolder;
    QString m_serverUrl;
    QString m_serverDatabase; // the copy on the server, dropped on Close
};

// The CPU a server spends on this program's connection, which the program's own CPU time
// does not contain. Zero on SQLite, where all the work is the program's own. Only the
// connection's own server process is counted: a plan with parallel workers would be
// undercounted (none of the measured statements gets one on this data).
class ServerClock {
public:
    static void Attach(Database& db); // after every (re)connection
    static double Microseconds();
};

// Adds the server's CPU time between its construction and Stop() to the benchmark, as the
// counter "server_us" per iteration. Construct it just before the timed loop.
class ServerCost {
public:
    ServerCost() : m_start(ServerClock::Microseconds()) {}
    void Stop(benchmark::State& state);

private:
    double m_start;
};

// The same settings for every benchmark: 15 repetitions of at least 0.2 s each, in
// microseconds. Against a server most of the time is the server's, which the program's CPU
// clock does not see: there the repetitions are timed by the wall clock, so that they do not
// run many times longer than asked.
void Configure(benchmark::internal::Benchmark* b);

// The filing report the report benchmarks run: the committee with the most transactions and
// a reporting period of it that prints about a given number of schedule rows.
struct ReportPeriodChoice {
    QString FilerId;
    RunParameters Params;
    int Transactions = 0; // of the committee within the period
    size_t Rows = 0;      // schedule rows the report prints, outstanding debts included
    QString Label;        // what was chosen, for the log
};
// The listed period whose rows come nearest `rows`; when none comes within a tenth, a custom
// range ending with the last listed period the committee was active in, reaching back as far
// as it takes. Raises CivError.
ReportPeriodChoice LargestCommitteePeriod(Database& db, int rows);
size_t PrintedRows(const std::vector<ScheduleData>& schedules);

// A query that reads its rows the quickest way for the engine, as bare SQL would.
QSqlQuery BareQuery(Database& db);

// Program CPU time plus server CPU time of each repetition (and the CPU time of a child
// process, counter "child_us", for the tools run as one); keeps the median of every
// benchmark and prints the aggregates only.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    std::map<std::string, double> Medians() const; // microseconds
    // Every benchmark that ran, and those of them that reported an error in any repetition.
    const std::set<std::string>& Ran() const { return m_ran; }
    const std::set<std::string>& Failed() const { return m_failed; }
    std::string suffix; // appended to the names of the runs that follow

private:
    std::map<std::string, std::vector<double>> m_costs;
    std::set<std::string> m_ran, m_failed;
};

// The summary: each operation against its bare SQL or against a time limit. A line whose
// benchmarks were left out (a filter) says so and fails nothing; one whose benchmark failed or
// gave no time fails.
class Table {
public:
    explicit Table(const MedianReporter& results);
    void Ratio(const char* label, const std::string& name, const std::string& bare, double limit);
    // `name` at least `minimum` times faster than `slower`, shown as the speed-up; a minimum
    // of 0 shows it for information.
    void Speedup(const char* label, const std::string& name, const std::string& slower,
                 double minimum);
    void Time(const char* label, const std::string& name, double limitUs);
    void Info(const char* label, const std::string& name);
    // A ratio shown without a limit.
    void Info(const char* label, const std::string& name, const std::string& bare);
    bool Has(const std::string& name) const;
    // Two figures measured outside the benchmarks (memory, say) against a limit on their ratio;
    // a figure below zero is one that could not be measured, and fails.
    void Values(const char* label, double value, double base, double limit);
    void Note(const char* text);
    bool Passed() const { return m_passed; }

private:
    double Get(const std::string& name) const;
    bool NotRun(const char* label, std::initializer_list<std::string> names);
    std::map<std::string, double> m_medians;
    std::set<std::string> m_ran, m_failed;
    bool m_passed = true;
};

} // namespace bench

// The parts of the benchmark program. Setup raises CivError.
namespace ledger_bench {
void Setup(Database& db);
void Register();
// Runs after the registered benchmarks, for extra measurements.
void After(Database& db, bench::MedianReporter& reporter);
void Report(bench::Table& table);
void TearDown();
} // namespace ledger_bench

namespace entry_bench {
void Setup(Database& db);
void Register();
void Report(bench::Table& table);
void TearDown();
} // namespace entry_bench

namespace names_bench {
void Setup(Database& db);
void Register();
void After(Database& db, bench::MedianReporter& reporter);
void Report(bench::Table& table);
void TearDown();
} // namespace names_bench

namespace wizard_bench {
void Setup(Database& db);
void Register();
void Report(bench::Table& table);
void TearDown();
} // namespace wizard_bench

namespace register_bench {
void Setup(Database& db);
void Register();
void Report(bench::Table& table);
void TearDown();
} // namespace register_bench

namespace interchange_bench {
void Setup(Database& db);
void Register();
void After(Database& db, bench::MedianReporter& reporter);
void Report(bench::Table& table);
void TearDown();
} // namespace interchange_bench

namespace contributions_bench {
void Setup(Database& db);
void Register();
void After(Database& db, bench::MedianReporter& reporter);
void Report(bench::Table& table);
void TearDown();
} // namespace contributions_bench

namespace report_bench {
void Setup(Database& db);
void Register();
void Report(bench::Table& table);
void TearDown();
} // namespace report_bench
