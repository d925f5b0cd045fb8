// The benchmark program: the ledger, the names logic, the report's data, and backup and restore
// on a generated database, on SQLite or, when CIVORA_BENCH_PG names a server, on PostgreSQL. Prints
// a table of each operation against its bare SQL and its limit; exits 1 when any limit is missed.

#include "Bench.h"
#include "datastore/Database.h"
#include "shell/Errors.h"
#include "shell/Platform.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    // The program's data module keeps the local time zone before it opens a database; the
    // benchmarks open theirs without it and would otherwise time the zone file's checks.
    Platform::KeepLocalTimeZone();
    QCoreApplication app(argc, argv);
    Database db(QStringLiteral("bench"));
    bench::WorkDatabase work(db);
    const QString server = qEnvironmentVariable("CIVORA_BENCH_PG");
    try {
        work.Open(server);
        bench::ServerClock::Attach(db);
        ledger_bench::Setup(db);
        // Before the names benchmark counts the names list: this adds the processor's vendor
        // to the same committee.
        contributions_bench::Setup(db);
        names_bench::Setup(db);
        wizard_bench::Setup(db);
        register_bench::Setup(db);
        report_bench::Setup(db);
        entry_bench::Setup(db);
        interchange_bench::Setup(db);
    } catch (const CivError& err) {
        std::fprintf(stderr, "%s\n", qPrintable(err.message()));
        return 1;
    }
    ledger_bench::Register();
    names_bench::Register();
    wizard_bench::Register();
    register_bench::Register();
    report_bench::Register();
    entry_bench::Register();
    interchange_bench::Register();
    contributions_bench::Register();

    // Interleave the repetitions so that the operation and its bare SQL see the same machine.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.push_back(interleave.data());
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    bench::MedianReporter reporter;
    bool ok = false;
    try {
        benchmark::RunSpecifiedBenchmarks(&reporter);
        ledger_bench::After(db, reporter);
        names_bench::After(db, reporter);
        interchange_bench::After(db, reporter);
        contributions_bench::After(db, reporter);
        benchmark::Shutdown();

        std::printf("\nengine: %s; CPU time of this program%s, median of 15 runs\n",
                    qPrintable(db.EngineName()),
                    db.dialect().IsServer() ? " and of its server connection" : "");
        bench::Table table(reporter);
        ledger_bench::Report(table);
        names_bench::Report(table);
        wizard_bench::Report(table);
        register_bench::Report(table);
        report_bench::Report(table);
        entry_bench::Report(table);
        interchange_bench::Report(table);
        contributions_bench::Report(table);
        ok = table.Passed();
    } catch (const CivError& err) {
        std::fprintf(stderr, "%s\n", qPrintable(err.message()));
    }
    contributions_bench::TearDown();
    interchange_bench::TearDown();
    wizard_bench::TearDown();
    register_bench::TearDown();
    report_bench::TearDown();
    entry_bench::TearDown();
    names_bench::TearDown();
    ledger_bench::TearDown();
    work.Close();
    return ok ? 0 : 1;
}
