// Speed of the names logic on the committee with 100,000 names: opening the Names List and
// the duplicate check, each against the bare SQL that does the same work.

#include "Bench.h"
#include "committees/NameStore.h"
#include "committees/NamesList.h"
#include "datastore/Database.h"
#include "shell/Errors.h"
#include "shell/Prompter.h"

#include <QSqlQuery>
#include <cstdio>
#include <optional>

using bench::ServerCost;

namespace {

struct Env {
    explicit Env(Database& d) : db(d) {}
    Database& db;
    SilentPrompter prompter;
    std::optional<NameStore> store;
    QString filerId;
    int names = 0;
    // The duplicate check as the Name Entry window runs it when an edited individual is saved
    // (individuals are most of any list): the text the committee has most often.
    QString dupName;
    int dupType = 0;
    int dupOwnId = 0;
};
std::unique_ptr<Env> env;

// The list the window shows under "All Names", sorted by name.
const QString kListSql =
    QStringLiteral("SELECT T1.NAMEID, T1.NAMETYPEID, T1.NAME, T2.NAMETYPE "
                   "FROM NAMELIST T1, NAMETYPE T2 "
                   "WHERE T1.NAMETYPEID = T2.NAMETYPEID AND T1.FILERID = ? "
                   "AND T1.NAMETYPEID BETWEEN ? AND ? ORDER BY T1.NAME, T2.NAMETYPE");
const QString kDuplicateSql = QStringLiteral("SELECT count(*) FROM NAMELIST WHERE FILERID = ? AND "
                                             "NAME = ? AND NAMETYPEID = ? AND NAMEID <> ?");

// Opening the window: the logic reads the whole list as it is constructed.
void BM_NamesList(benchmark::State& state) {
    ServerCost server;
    for (auto _ : state) {
        NamesList list(env->db, env->prompter, env->filerId);
        if (list.Count() != env->names)
            state.SkipWithError("the list does not hold every name");
        benchmark::DoNotOptimize(list.Rows().data());
    }
    server.Stop(state);
}

// The same statement, prepared once, every value of every row read.
void BM_NamesList_Bare(benchmark::State& state) {
    QSqlQuery q = bench::BareQuery(env->db);
    q.prepare(kListSql);
    ServerCost server;
    for (auto _ : state) {
        q.bindValue(0, env->filerId);
        q.bindValue(1, 1);
        q.bindValue(2, 99);
        if (!q.exec())
            state.SkipWithError("list query failed");
        qint64 sum = 0;
        int rows = 0;
        while (q.next()) {
            sum += q.value(0).toInt() + q.value(1).toInt() + q.value(2).toString().size() +
                   q.value(3).toString().size();
            ++rows;
        }
        q.finish();
        if (rows != env->names)
            state.SkipWithError("the list does not hold every name");
        benchmark::DoNotOptimize(sum);
    }
    server.Stop(state);
}

void BM_IsDuplicateName(benchmark::State& state) {
    ServerCost server;
    for (auto _ : state)
        if (env->store->IsDuplicateName(env->dupName, env->dupType, env->dupOwnId) != true)
            state.SkipWithError("the duplicate was not found");
    server.Stop(state);
}

void BM_IsDuplicateName_Bare(benchmark::State& state) {
    QSqlQuery q = bench::BareQuery(env->db);
    q.prepare(kDuplicateSql);
    ServerCost server;
    for (auto _ : state) {
        q.bindValue(0, env->filerId);
        q.bindValue(1, env->dupName);
        q.bindValue(2, env->dupType);
        q.bindValue(3, env->dupOwnId);
        if (!q.exec() || !q.next() || q.value(0).toInt() <= 0)
            state.SkipWithError("the duplicate was not found");
        q.finish();
    }
    server.Stop(state);
}

} // namespace

void names_bench::Setup(Database& db) {
    env = std::make_unique<Env>(db);
    {
        QSqlQuery q = db.Exec(QStringLiteral("SELECT FILERID, COUNT(*) FROM NAMELIST GROUP BY "
                                             "FILERID ORDER BY 2 DESC, 1"));
        if (!q.next())
            throw CivError(QStringLiteral("The benchmark database holds no names."));
        env->filerId = q.value(0).toString();
        env->names = q.value(1).toInt();
    }
    if (env->names < 100000)
        throw CivError(QStringLiteral("The largest names list has only %1 names.").arg(env->names));
    env->store.emplace(db, env->filerId);
    {
        QSqlQuery q = db.Exec(QStringLiteral("SELECT NAME, NAMETYPEID, MIN(NAMEID), COUNT(*) FROM "
                                             "NAMELIST WHERE FILERID = ? AND NAMETYPEID = 1 "
                                             "GROUP BY NAME, NAMETYPEID ORDER BY 4 DESC, 1"),
                              {env->filerId});
        q.next();
        env->dupName = q.value(0).toString();
        env->dupType = q.value(1).toInt();
        env->dupOwnId = q.value(2).toInt();
        std::fprintf(stderr,
                     "Committee %s with %d names; duplicate check of \"%s\" (type %d), held by "
                     "%d names\n",
                     qPrintable(env->filerId), env->names, qPrintable(env->dupName), env->dupType,
                     q.value(3).toInt());
    }
}

void names_bench::Register() {
    // A list read takes a good part of the 0.2 s of a repetition: a few reads per repetition
    // keep one slow moment of the machine from deciding a repetition.
    for (auto* b : {benchmark::RegisterBenchmark("BM_NamesList", BM_NamesList),
                    benchmark::RegisterBenchmark("BM_NamesList_Bare", BM_NamesList_Bare)}) {
        bench::Configure(b);
        b->MinTime(1.0);
    }
    for (auto* b :
         {benchmark::RegisterBenchmark("BM_IsDuplicateName", BM_IsDuplicateName),
          benchmark::RegisterBenchmark("BM_IsDuplicateName_Bare", BM_IsDuplicateName_Bare)})
        bench::Configure(b);
}

// The duplicate check once more with an index that leads it straight to the name and type, to
// show what it would change.
void names_bench::After(Database& db, bench::MedianReporter& reporter) {
    if (reporter.Medians().count("BM_IsDuplicateName") == 0)
        return;
    db.Execute(QStringLiteral("CREATE INDEX IF NOT EXISTS IX_BENCH_TYPE_NAME ON NAMELIST "
                              "(FILERID, NAMETYPEID, NAME)"));
    reporter.suffix = "+index";
    benchmark::RunSpecifiedBenchmarks(&reporter, "BM_IsDuplicateName");
    reporter.suffix.clear();
    db.Execute(QStringLiteral("DROP INDEX IX_BENCH_TYPE_NAME"));
}

void names_bench::Report(bench::Table& table) {
    table.Ratio("Names List (All Names)", "BM_NamesList", "BM_NamesList_Bare", 1.2);
    table.Ratio("IsDuplicateName", "BM_IsDuplicateName", "BM_IsDuplicateName_Bare", 1.2);
    if (table.Has("BM_IsDuplicateName+index")) {
        table.Note("with index (FILERID, NAMETYPEID, NAME):");
        table.Ratio("IsDuplicateName", "BM_IsDuplicateName+index", "BM_IsDuplicateName_Bare+index",
                    1.2);
    }
}

void names_bench::TearDown() {
    env.reset();
}
