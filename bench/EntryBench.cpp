// Speed of an entry window's save on the generated database: the save of an individual
// contribution with its limit check, against a bare insert of the row plus the bare sum of
// the contributor's total that the check needs, measured in the same run.

#include "Bench.h"
#include "committees/AddName.h"
#include "datastore/Database.h"
#include "datastore/Periods.h"
#include "entry/TransactionEntry.h"
#include "ledger/Accounts.h"
#include "ledger/LedgerContext.h"
#include "limits/Limits.h"
#include "shell/Errors.h"
#include "shell/Prompter.h"

#include <QSqlQuery>
#include <cstdio>

using bench::ServerCost;

namespace {

// Stands in for the name dialogs the entry window asks for. Both calls return -1 at once, so no
// save can stop to wait for a user. The benchmark picks its contributor by id instead.
class NoNames : public NameDialogs {
public:
    int ChooseNameType(const std::vector<int>&) override { return -1; }
    int EnterName(int, int, const QString&) override { return -1; }
};

// Shared by both benchmarks, so that they work on the same committee, contributor, date and limit
// window. limits is built with the prompter of ctx and is declared after it, so it is destroyed
// first.
struct Env {
    explicit Env(Database& d) : db(d), ctx(d) {}
    Database& db;
    bench::LedgerBenchContext ctx;
    NoNames names;
    std::unique_ptr<Limits> limits;
    int nameId = 0;
    QDate date;
    QDate windowBegin, windowEnd;
    // Counts down by one for each bare insert and is not reset between repetitions, so no id is
    // used twice.
    int bareTransId = -1000000000; // below the ledger benchmark's bare numbers
};
std::unique_ptr<Env> env;

int MaxTransId() {
    return bench::HighestId(env->db, env->ctx.filerId, "TRANSID", "TRANSACT");
}

void BM_EntrySave(benchmark::State& state) {
    // Read before the first save, so that the DELETE at the end removes this run's saves and
    // nothing older.
    const int before = MaxTransId();
    TransactionEntry entry(env->ctx, *env->limits, env->names,
                           {EntryMode::New, 0, TransactionKind::ReceiveIndividual});
    // Opening the window happens once, outside the measured loop. The figure is the cost of a save
    // in a window that is already open.
    if (!entry.Open() || !entry.SelectName(env->nameId)) {
        state.SkipWithError("the contributor is not in the entry's list");
        return;
    }
    ServerCost server;
    for (auto _ : state) {
        // Choosing the name and filling in the fields are inside the loop and count as part of the
        // save.
        entry.SelectName(env->nameId);
        entry.SetTransDate(env->date);
        entry.SetAmount(Currency::FromUnits(10000));
        if (!entry.Save())
            state.SkipWithError("the save was refused");
    }
    // Stopped before the DELETE, so the clean-up is not counted as cost of the saves.
    server.Stop(state);
    env->db.Execute(QStringLiteral("DELETE FROM TRANSACT WHERE FILERID = ? AND TRANSID > ?"),
                    {env->ctx.filerId, before});
}

// The contributor's total as one aggregate, and the row through one prepared INSERT and a
// commit: what the save cannot do without.
void BM_EntrySave_Bare(benchmark::State& state) {
    Database& db = env->db;
    QSqlQuery sum = bench::BareQuery(db);
    // Rows with 100 on the credit side add and the reverse ones subtract: contributions of 500 and
    // 200 with a refund of 50 give 650. The date range includes windowBegin and excludes
    // windowEnd.
    sum.prepare(QStringLiteral(
        "SELECT SUM(CASE WHEN T.CREDITACCOUNTID = 100 THEN T.AMOUNT ELSE -T.AMOUNT END) FROM "
        "TRANSACT T JOIN NAMELIST N ON N.FILERID = T.FILERID AND N.NAMEID = T.NAMEID WHERE "
        "T.FILERID = ? AND T.NAMEID = ? AND N.NAMETYPEID = 1 AND T.TRANSDATE >= ? AND "
        "T.TRANSDATE < ? AND ((T.CREDITACCOUNTID = 100 AND T.DEBITACCOUNTID IN (210, 500)) OR "
        "(T.DEBITACCOUNTID = 100 AND T.CREDITACCOUNTID IN (210, 500)))"));
    QSqlQuery insert(db.Connection());
    insert.prepare(QStringLiteral(
        "INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, MASTERTRANSID, TRANSDATE, AMOUNT, "
        "NAMEID, CREDITACCOUNTID, DEBITACCOUNTID, MODIFIED_DATE, MODIFIED_USER, DELETED) VALUES "
        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery control(db.Connection());
    const QString begin = db.dialect().BeginSql(true);
    // The ids of this run lie below first. Three iterations from -1000000000 use -1000000001 to
    // -1000000003, and the DELETE at the end takes those above -1000000004.
    const int first = env->bareTransId;
    ServerCost server;
    for (auto _ : state) {
        sum.bindValue(0, env->ctx.filerId);
        sum.bindValue(1, env->nameId);
        sum.bindValue(2, db.DateValue(env->windowBegin));
        sum.bindValue(3, db.DateValue(env->windowEnd));
        // An aggregate without GROUP BY returns one row even when nothing matches, so a missing
        // row means a failure and not an empty total.
        if (!sum.exec() || !sum.next())
            state.SkipWithError("sum failed");
        // Keeps the compiler from dropping the read of the total, which nothing else uses.
        benchmark::DoNotOptimize(sum.value(0).toDouble());
        sum.finish();
        const QVariant now = db.DateTimeValue(QDateTime::currentDateTime());
        const int id = --env->bareTransId;
        // In the order of the INSERT's column list, since the loop below binds by position. The id
        // appears twice, as TRANSID and as MASTERTRANSID.
        const QVariantList values{env->ctx.filerId,
                                  id,
                                  now,
                                  id,
                                  db.DateValue(env->date),
                                  1.0,
                                  env->nameId,
                                  Acct::Bank,
                                  Acct::Individual,
                                  now,
                                  QStringLiteral("USER"),
                                  QStringLiteral("F")};
        // Each row gets its own transaction, so every iteration pays for a commit.
        control.exec(begin);
        for (int i = 0; i < values.size(); ++i)
            insert.bindValue(i, values.at(i));
        if (!insert.exec())
            state.SkipWithError("insert failed");
        control.exec(QStringLiteral("COMMIT"));
    }
    server.Stop(state);
    db.Execute(
        QStringLiteral("DELETE FROM TRANSACT WHERE FILERID = ? AND TRANSID <= ? AND TRANSID > ?"),
        {env->ctx.filerId, first, env->bareTransId - 1});
}

} // namespace

void entry_bench::Setup(Database& db) {
    env = std::make_unique<Env>(db);
    // The individual with the most contributions of the largest committee: the worst sum.
    QSqlQuery q = db.Exec(QStringLiteral(
        "SELECT T.FILERID, T.NAMEID, COUNT(*) FROM TRANSACT T JOIN NAMELIST N ON N.FILERID = "
        "T.FILERID AND N.NAMEID = T.NAMEID WHERE N.NAMETYPEID = 1 AND T.DEBITACCOUNTID = 210 "
        "AND T.CREDITACCOUNTID = 100 GROUP BY T.FILERID, T.NAMEID ORDER BY 3 DESC, 1, 2"));
    if (!q.next())
        throw CivError(QStringLiteral("The generated database has no individual contributions."));
    env->ctx.filerId = q.value(0).toString();
    env->nameId = q.value(1).toInt();
    const int contributions = q.value(2).toInt();
    q.finish();
    // The contributor's latest contribution decides the cycle and period the saves go into.
    const QDate last = bench::LatestDate(db, env->ctx.filerId, env->nameId);
    const CyclePeriod period = FindPeriodOfDate(db, last);
    env->ctx.cycle = period.cycle;
    env->ctx.period = period.period;
    env->date = last;
    // A candidate committee, so that every save runs the check; with limits no save reaches,
    // so that every save is written.
    bench::MakeCandidateCommittee(db, env->ctx.filerId);
    // Without a WHERE clause this raises every row of LIMITS. It runs before the Limits object is
    // created, so that object cannot have read the old amounts.
    db.Execute(QStringLiteral("UPDATE LIMITS SET LOCALLIMIT = 1000000000, LEGLIMIT = 1000000000, "
                              "STATEWIDELIMIT = 1000000000, CCECLEGLIMIT = 1000000000, "
                              "CCECSTATEWIDELIMIT = 1000000000"));
    env->limits =
        std::make_unique<Limits>(db, env->ctx.prompter(), env->ctx.filerId, period.cycle, false);
    // The bare sum takes its dates from the same Limits object that checks the saves, so it totals
    // the contributor over that object's window.
    env->windowBegin = env->limits->WindowBegin();
    env->windowEnd = env->limits->WindowEnd();
    std::fprintf(stderr, "Entry: committee %s, name %d with %d contributions, cycle %d/%d\n",
                 qPrintable(env->ctx.filerId), env->nameId, contributions, period.cycle,
                 period.period);
}

void entry_bench::Register() {
    // The names are repeated in Report, which finds the results by them.
    for (auto* b : {benchmark::RegisterBenchmark("BM_EntrySave", BM_EntrySave),
                    benchmark::RegisterBenchmark("BM_EntrySave_Bare", BM_EntrySave_Bare)})
        bench::Configure(b);
}

void entry_bench::Report(bench::Table& table) {
    table.Ratio("Entry save with limit check", "BM_EntrySave", "BM_EntrySave_Bare", 1.5);
}

void entry_bench::TearDown() {
    // Env keeps a reference to the Database, so this has to run while the database still exists.
    env.reset();
}
