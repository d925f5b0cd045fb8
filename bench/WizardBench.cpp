// Speed of the settlement windows' lists on the largest committee: each list as the window
// reads it against one bare statement that returns the same rows with the same exact sums.

#include "Bench.h"
#include "committees/Committee.h"
#include "datastore/Database.h"
#include "datastore/MoneySum.h"
#include "datastore/Periods.h"
#include "entry/OutstandingItemList.h"
#include "ledger/Accounts.h"
#include "shell/Prompter.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

using bench::ServerCost;

namespace {

// Shared by the functions below. It keeps a reference to the database, so the database must
// outlive it until TearDown.
struct Env {
    explicit Env(Database& d) : db(d) {}
    Database& db;
    QString filerId;
    // Half-open: rangeEnd is the day after the cycle's last day and is compared with <.
    QDate rangeBegin, rangeEnd; // the refund range of the committee's busiest cycle
};
// Null before Setup and after TearDown. Cases, BareSql and both benchmark bodies dereference it
// unchecked, so they may run only between the two.
std::unique_ptr<Env> env;

// The lists measured: the wizard's query and, for the bare statement, the item pair and the
// settlements summed with the rule that keeps an item (as SQL over the sums S1, S2, S3).
struct ListCase {
    const char* name;
    OutstandingListQuery query;
};

// Builds the list afresh on each call and copies the refund range out of env, so a call made
// before Setup has chosen the range would carry invalid dates.
std::vector<ListCase> Cases() {
    using namespace Acct;
    // BareSql looks only at the kind and writes its account numbers out itself, so a pair changed
    // here must be changed there too.
    auto query = [](WizardKind kind, int debit = 0, int credit = 0) {
        OutstandingListQuery q;
        q.kind = kind;
        q.debit = debit;
        q.credit = credit;
        q.rangeBegin = env->rangeBegin;
        q.rangeEnd = env->rangeEnd;
        return q;
    };
    const OutstandingListQuery payBill = query(WizardKind::PayBill);
    const OutstandingListQuery credit = query(WizardKind::ReceiveCredit);
    const OutstandingListQuery loans = query(WizardKind::LoanCredit, CampaignLoans);
    const OutstandingListQuery refund = query(WizardKind::Refund, Individual, Bank);
    const OutstandingListQuery inKind = query(WizardKind::InKindExpenditure);
    return {{"PayBill", payBill},
            {"ReceiveCredit", credit},
            {"Loans", loans},
            {"RefundTotals", refund},
            {"InKind", inKind}};
}

// The bare statement of a list: one query that returns exactly the listed rows and sums,
// its filter in HAVING instead of in the program.
QString BareSql(const ListCase& c, QVariantList& values) {
    const QString f = env->filerId;
    // The CASE has no ELSE: a settlement of another pair, or the empty joined row of an item
    // without settlements, gives NULL. Hence the COALESCE around the sums in the HAVING clauses.
    auto sum = [](const char* condition) {
        return MoneySum::Of(QStringLiteral("CASE WHEN ") + QLatin1String(condition) +
                            QStringLiteral(" THEN C.AMOUNT END"));
    };
    // The amount as a whole number of ten-thousandths, so 12.34 becomes 123400 and compares
    // exactly. The sums it is compared with must be in the same unit.
    const QString amount = QStringLiteral("CAST(ROUND(T.AMOUNT * 10000) AS BIGINT)");
    // The left joins keep items that have no name or no settlement. The TRANSID test stops an item
    // that is its own master from counting as its own settlement.
    const QString join =
        QStringLiteral(" FROM TRANSACT T LEFT JOIN NAMELIST N ON N.FILERID = T.FILERID AND "
                       "N.NAMEID = T.NAMEID LEFT JOIN TRANSACT C ON C.FILERID = T.FILERID AND "
                       "C.MASTERTRANSID = T.TRANSID AND C.TRANSID <> T.TRANSID WHERE "
                       "T.FILERID = ? AND T.DEBITACCOUNTID = ? AND T.CREDITACCOUNTID = ?");
    const QString group = QStringLiteral(" GROUP BY T.TRANSID, T.TRANSDATE, T.NAMEID, N.NAME, "
                                         "T.AMOUNT, T.TRANSMEMO");
    const QString order = QStringLiteral(" ORDER BY COALESCE(N.NAME, ''), T.TRANSDATE, T.TRANSID");
    const QString head = QStringLiteral("SELECT T.TRANSID, T.TRANSDATE, T.NAMEID, N.NAME, "
                                        "T.AMOUNT, T.TRANSMEMO, ");
    // Adds a fourth placeholder, after the three of the join. NULL <> 'T' is not true in SQL, so
    // without the IS NULL test items with no PAID value would drop out.
    const QString unpaid = QStringLiteral(" AND (T.PAID IS NULL OR T.PAID <> ?)");
    switch (c.query.kind) {
    // Keeps items with something left to pay. For 100.00 with 60.00 and 30.00 settled, 1000000 -
    // 600000 - 300000 = 100000, so it is listed; settled in full or beyond, it is not.
    case WizardKind::PayBill: {
        const QString p = sum("C.DEBITACCOUNTID = 100 AND C.CREDITACCOUNTID = 400");
        const QString k = sum("C.DEBITACCOUNTID = 700 AND C.CREDITACCOUNTID = 400");
        values = {f, 400, 700, QStringLiteral("T")};
        return head + p + QStringLiteral(", ") + k + join + unpaid + group +
               QStringLiteral(" HAVING ") + amount + QStringLiteral(" - COALESCE(") + p +
               QStringLiteral(", 0) - COALESCE(") + k + QStringLiteral(", 0) > 0") + order;
    }
    // Unlike PayBill, this sums every settlement crediting 400, whatever its debit account, and
    // tests for a difference either way: 100.00 settled with 120.00 is listed here but not there.
    case WizardKind::ReceiveCredit: {
        const QString p = sum("C.DEBITACCOUNTID = 100 AND C.CREDITACCOUNTID = 400");
        const QString k = sum("C.DEBITACCOUNTID = 700 AND C.CREDITACCOUNTID = 400");
        const QString all = sum("C.CREDITACCOUNTID = 400");
        values = {f, 400, 700, QStringLiteral("T")};
        return head + p + QStringLiteral(", ") + k + join + unpaid + group +
               QStringLiteral(" HAVING ") + amount + QStringLiteral(" <> COALESCE(") + all +
               QStringLiteral(", 0)") + order;
    }
    // No HAVING, so loans repaid in full are returned as well.
    case WizardKind::LoanCredit:
        values = {f, 300, 100};
        return head + sum("C.DEBITACCOUNTID = 100 AND C.CREDITACCOUNTID = 300") +
               QStringLiteral(", ") + sum("C.DEBITACCOUNTID = 300 AND C.CREDITACCOUNTID = 420") +
               join + group + order;
    // One sum instead of two, and items settled exactly or beyond their amount drop out.
    case WizardKind::InKindExpenditure: {
        const QString e = sum("C.DEBITACCOUNTID = 100 AND C.CREDITACCOUNTID = 510");
        values = {f, 500, 100};
        return head + e + join + group + QStringLiteral(" HAVING ") + amount +
               QStringLiteral(" > COALESCE(") + e + QStringLiteral(", 0)") + order;
    }
    // One row per name, not per item: the sums run over the transactions themselves, without the
    // settlement join. A name with only outgoing rows has a NULL incoming sum, which fails <> 0,
    // so it is left out.
    case WizardKind::Refund: {
        auto pairSum = [](const char* condition) {
            return MoneySum::Of(QStringLiteral("CASE WHEN ") + QLatin1String(condition) +
                                QStringLiteral(" THEN T.AMOUNT END"));
        };
        const QString in = pairSum("T.DEBITACCOUNTID = 210 AND T.CREDITACCOUNTID = 100");
        const QString out = pairSum("T.DEBITACCOUNTID = 100 AND T.CREDITACCOUNTID = 210");
        values = {f, env->db.DateValue(env->rangeBegin), env->db.DateValue(env->rangeEnd)};
        return QStringLiteral("SELECT T.NAMEID, N.NAME, ") + in + QStringLiteral(", ") + out +
               QStringLiteral(" FROM TRANSACT T LEFT JOIN NAMELIST N ON N.FILERID = T.FILERID "
                              "AND N.NAMEID = T.NAMEID WHERE T.FILERID = ? AND T.TRANSDATE >= ? "
                              "AND T.TRANSDATE < ? AND ((T.DEBITACCOUNTID = 210 AND "
                              "T.CREDITACCOUNTID = 100) OR (T.DEBITACCOUNTID = 100 AND "
                              "T.CREDITACCOUNTID = 210)) GROUP BY T.NAMEID, N.NAME HAVING ") +
               in + QStringLiteral(" <> 0 ORDER BY COALESCE(N.NAME, ''), T.NAMEID");
    }
    // No kind that Cases lists gets here.
    default:
        break;
    }
    return {};
}

void List(benchmark::State& state, const ListCase& c) {
    ServerCost server;
    size_t rows = 0;
    for (auto _ : state) {
        const std::vector<OutstandingItem> items =
            ReadOutstandingItems(env->db, env->filerId, c.query);
        rows = items.size();
        benchmark::DoNotOptimize(items.data());
    }
    server.Stop(state);
    state.counters["rows"] = double(rows);
}

// Every column of every row read, as a program showing them must.
void Bare(benchmark::State& state, const ListCase& c) {
    // The SQL is built and prepared once, outside the timed loop, so an iteration covers binding,
    // executing and reading. The values follow the order of the placeholders.
    QVariantList values;
    const QString sql = BareSql(c, values);
    QSqlQuery q = bench::BareQuery(env->db);
    q.prepare(sql);
    ServerCost server;
    size_t rows = 0;
    for (auto _ : state) {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (!q.exec())
            state.SkipWithError("bare query failed");
        // The width differs by list: eight columns for those with two sums, seven for InKind, four
        // for RefundTotals.
        const int columns = q.record().count();
        // Reset on each pass, so the counter reports the rows of one run and not of all iterations
        // together.
        rows = 0;
        while (q.next()) {
            for (int i = 0; i < columns; ++i)
                benchmark::DoNotOptimize(q.value(i));
            ++rows;
        }
        // Releases the result but keeps the prepared statement for the next iteration.
        q.finish();
    }
    server.Stop(state);
    state.counters["rows"] = double(rows);
}

} // namespace

// Must run before Register and Report, which both reach env through Cases.
void wizard_bench::Setup(Database& db) {
    env = std::make_unique<Env>(db);
    env->filerId = bench::Ledger(db).Largest();
    // The refund range of the cycle in which the committee has the most rows.
    SilentPrompter prompter;
    // Below any count, so the first cycle is taken even with no rows. The strict comparison keeps
    // the earlier cycle on a tie: of 5, 9 and 9 the second wins.
    int best = -1;
    QSqlQuery cycles = db.Exec(QStringLiteral("SELECT DISTINCT CYCLE FROM PERIODS ORDER BY 1"));
    std::vector<int> list;
    while (cycles.next())
        list.push_back(cycles.value(0).toInt());
    for (int cycle : list) {
        const QDate begin = CommitteeCycleBegin(db, prompter, env->filerId, cycle);
        // The day after the end, so that transactions with a time on the last day still count.
        const QDate end = CycleEndDate(db, cycle).addDays(1);
        const int rows =
            db.Scalar(QStringLiteral("SELECT COUNT(*) FROM TRANSACT WHERE FILERID = ? AND "
                                     "TRANSDATE >= ? AND TRANSDATE < ?"),
                      {env->filerId, db.DateValue(begin), db.DateValue(end)})
                .toInt();
        if (rows > best) {
            best = rows;
            env->rangeBegin = begin;
            env->rangeEnd = end;
        }
    }
    // Comes after the range is settled, since Cases copies it. The item counts go to stderr, apart
    // from standard output.
    for (const ListCase& c : Cases())
        std::fprintf(stderr, "Wizard list %s: %zu items\n", c.name,
                     ReadOutstandingItems(db, env->filerId, c.query).size());
}

void wizard_bench::Register() {
    // The lambdas capture the case by value because this vector is gone by the time the benchmarks
    // run.
    for (const ListCase& c : Cases()) {
        const std::string name = std::string("BM_Wizard") + c.name;
        bench::Configure(
            benchmark::RegisterBenchmark(name.c_str(), [c](benchmark::State& s) { List(s, c); }));
        bench::Configure(benchmark::RegisterBenchmark((name + "_Bare").c_str(),
                                                      [c](benchmark::State& s) { Bare(s, c); }));
    }
}

void wizard_bench::Report(bench::Table& table) {
    // Finds the results by name, so the names must be put together exactly as in Register.
    for (const ListCase& c : Cases()) {
        const std::string label = std::string("Wizard list: ") + c.name;
        const std::string name = std::string("BM_Wizard") + c.name;
        table.Ratio(label.c_str(), name, name + "_Bare", 1.5);
    }
}

void wizard_bench::TearDown() {
    // Only after the benchmarks have run, as their bodies still read env.
    env.reset();
}
