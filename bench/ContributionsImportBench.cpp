// The contributions import on the generated database: 3,000 rows from 600 contributors (half
// of them names the committee has, half new) into the committee with the most transactions,
// against the bare INSERTs of the same names and rows in one transaction; and the import's
// peak memory for a file of 30,000 rows from the same contributors against the 3,000-row one.
//
// What is compared, and how:
// - The import runs in this process through the program's data module (settings, log, its
//   own connection to the same database), the whole way: reading the file, matching names,
//   the entry window's checks with the limit check of a candidate committee, the inserts and
//   the commit. The bare side inserts the 300 new names, the 3,000 rows and the fee row with
//   prepared statements in one transaction. After each run the rows and names are deleted
//   again, outside the measured time, so that every run starts from the same database.
// - Memory: peak resident size of `civctl import contributions` in its own process, each
//   file imported and deleted again.

#include "Bench.h"
#include "committees/NameTypes.h"
#include "datastore/Database.h"
#include "datastore/Dm.h"
#include "datastore/Periods.h"
#include "interchange/ContributionsImport.h"
#include "shell/Errors.h"
#include "shell/IniFile.h"
#include "shell/OptData.h"
#include "shell/Prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

// POSIX leaves the declaration of environ to the program. ImportInChild hands it to posix_spawn so
// that civctl runs with this process's environment.
extern char** environ;

namespace {

// Both sides of the comparison pick the contributor with i % kContributors, so 3000 rows give each
// of the 600 contributors 5 rows, and the big file gives each 50. The texts in Report spell these
// numbers out and have to change with them.
constexpr int kRows = 3000;
constexpr int kContributors = 600;

// One contributor as the CSV needs it, with the name already split into its parts. A nameId above
// 0 lets the bare side reuse the stored name, while 0 makes it insert a new one.
struct Contributor {
    QString first, middle, last, address, zip;
    int nameId = 0; // the committee's name; 0 for a new one
};

// State shared by the benchmarks, the civctl runs and the report, filled once by Setup. Members
// are destroyed in reverse order, so dm goes before the prompter it was given and before the
// temporary folder that holds its settings.
struct Env {
    explicit Env(Database& d) : db(d) {}
    Database& db;
    QTemporaryDir folder;
    QString dataFolder;
    QString filerId;
    int cycle = 0, period = 0;
    QDate first, last; // the period's days
    std::vector<Contributor> contributors;
    int newContributors = 0;
    QString smallFile, bigFile;
    SilentPrompter prompter;
    std::unique_ptr<Dm> dm;
    // High-water marks taken at the end of Setup. Undo deletes whatever lies above them, so
    // anything that must survive a run has to be inserted before they are read.
    int maxTransId = 0, maxNameId = 0;
    // Empty until After has run civctl, which is how Report tells a skipped measurement from a
    // finished one.
    std::optional<long> smallRssKb, bigRssKb;
    QString memoryError;
};
std::unique_ptr<Env> env;

int Max(const char* column, const char* table) {
    return bench::HighestId(env->db, env->filerId, column, table);
}

// Back to the database every run starts from.
void Undo() {
    // Transactions go before names so that no row is left pointing at a deleted name. With
    // maxTransId at 50000, a bare run adds 50001 to 53001 (3000 rows and the fee row), and exactly
    // those are removed. This relies on new ids being higher than the marks.
    env->db.Execute(QStringLiteral("DELETE FROM TRANSACT WHERE FILERID = ? AND TRANSID > ?"),
                    {env->filerId, env->maxTransId});
    env->db.Execute(QStringLiteral("DELETE FROM NAMELIST WHERE FILERID = ? AND NAMEID > ?"),
                    {env->filerId, env->maxNameId});
}

// Writes a CSV whose rows depend only on i, the period and the contributor list, so the small
// file's rows are also the first rows of the big one. Throws CivError if the file cannot be
// opened. The contributor list and the period's days must be set first.
QString WriteFile(const QString& name, int rows) {
    const QString path = env->folder.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw CivError(QStringLiteral("Cannot write ") + path);
    f.write("RECEIPTID,DATE,AMOUNT,FEE,FIRSTNAME,MIDDLENAME,LASTNAME,ADDRESS1,CITY,STATE,ZIP\r\n");
    // Both end days count, hence the + 1: January 1 to March 31 of a common year is 89 days apart
    // but gives 90 dates, and row 90 starts again at January 1.
    const int days = int(env->first.daysTo(env->last)) + 1;
    for (int i = 0; i < rows; ++i) {
        const Contributor& c = env->contributors[size_t(i % kContributors)];
        const QDate date = env->first.addDays(i % days);
        // Row 95 in a 90-day period gets receipt B95, the sixth day, $15.00 (10 + 95 % 90) and
        // contributor 95. The five text fields go in through one arg call, so a percent sign in a
        // name or address is not taken for a placeholder. They are written without quotes, which
        // is why Setup turns away values with commas or quotes. An empty middle name still keeps
        // its column.
        f.write(QStringLiteral("B%1,%2,\"$%3.00\",1.50,%4,%5,%6,%7,PHOENIX,AZ,%8\r\n")
                    .arg(i)
                    .arg(date.toString(QStringLiteral("MM/dd/yyyy")))
                    .arg(10 + i % 90)
                    .arg(c.first, c.middle, c.last, c.address, c.zip)
                    .toUtf8());
    }
    return path;
}

// The same choices that ImportInChild passes on civctl's command line: fee vendor, batch and
// period. Change both together, or the time and the memory figures describe different imports. The
// vendor name must match the row Setup inserts.
ContributionsImportOptions Options() {
    ContributionsImportOptions o;
    o.feeVendorName = QStringLiteral("BENCH PROCESSOR");
    o.batch = QStringLiteral("BENCH");
    o.dates = ContributionsImportOptions::Dates::Period;
    o.cycle = env->cycle;
    o.period = env->period;
    return o;
}

void BM_ContributionsImport(benchmark::State& state) {
    for (auto _ : state) {
        // Declared outside the try block because the counts and the log path are needed after the
        // import object is gone. That object's destruction still falls within the measured time.
        ImportSummary s;
        try {
            ContributionsImport import(*env->dm, Options());
            s = import.Import(env->smallFile);
        } catch (const CivError& e) {
            state.SkipWithError(qPrintable(e.message()));
        }
        state.PauseTiming();
        // A run that posts fewer rows or creates another number of names would look fast without
        // doing the work, so it is marked as an error instead of being compared.
        if (s.contributions != kRows || s.namesNew != env->newContributors)
            state.SkipWithError("the import did not post every row");
        // Each run leaves its own log, which is removed along with the rows while the clock is
        // stopped.
        QFile::remove(s.logPath);
        Undo();
        state.ResumeTiming();
    }
}

void BM_ContributionsImport_Bare(benchmark::State& state) {
    // Looked up once before the loop, so the bare time does not include finding the vendor.
    const int vendor = env->db
                           .Scalar(QStringLiteral("SELECT MIN(NAMEID) FROM NAMELIST WHERE "
                                                  "FILERID = ? AND NAME = 'BENCH PROCESSOR'"),
                                   {env->filerId})
                           .toInt();
    for (auto _ : state) {
        {
            // The inner block ends before PauseTiming, so the commit and the clean-up of the
            // transaction and both prepared queries are measured.
            Transaction tx(env->db);
            const QVariant now = env->db.DateTimeValue(QDateTime::currentDateTime());
            QSqlQuery name(env->db.Connection());
            name.prepare(QStringLiteral(
                "INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, NAME, ADDRESS1, "
                "CITY, STATE, ZIP, MODIFIED_DATE, MODIFIED_USER, DELETED) VALUES (?, ?, ?, 1, ?, "
                "?, 'PHOENIX', 'AZ', ?, ?, 'USER', 'F')"));
            // Runs parallel to env->contributors: ids[k] is the NAMEID of contributor k, stored or
            // new. The row loop below depends on that order.
            std::vector<int> ids;
            int nameId = env->maxNameId;
            for (const Contributor& c : env->contributors) {
                if (c.nameId > 0) {
                    ids.push_back(c.nameId);
                    continue;
                }
                // New ids count up from the mark, so Undo finds them. With maxNameId at 8000, the
                // first new name gets 8001.
                ids.push_back(++nameId);
                // The values follow the placeholders, not the column list: the name type, city,
                // state, user and deleted flag are literals in the SQL. Each exec starts the
                // positions over, so the next name can be bound with addBindValue again.
                for (const QVariant& v : {QVariant(env->filerId), QVariant(nameId), now,
                                          QVariant(c.last + QStringLiteral(", ") + c.first),
                                          QVariant(c.address), QVariant(c.zip), now})
                    name.addBindValue(v);
                if (!name.exec())
                    state.SkipWithError("a bare name insert failed");
            }
            QSqlQuery row(env->db.Connection());
            row.prepare(QStringLiteral(
                "INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, MASTERTRANSID, TRANSDATE, "
                "AMOUNT, NAMEID, CREDITACCOUNTID, DEBITACCOUNTID, RECEIPTNO, DEPOSITBATCH, "
                "MODIFIED_DATE, MODIFIED_USER, DELETED) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "'BENCH', ?, 'USER', 'F')"));
            const int days = int(env->first.daysTo(env->last)) + 1;
            int transId = env->maxTransId;
            // Takes the debit account before the credit account, but binds credit first because
            // the column list has CREDITACCOUNTID first. Swapping either order alone would post
            // the row to the wrong sides. The new id is bound twice, making each row its own
            // master transaction.
            auto insert = [&](int nameValue, const QDate& date, double amount, int debit,
                              int credit, const QVariant& receipt) {
                ++transId;
                for (const QVariant& v :
                     {QVariant(env->filerId), QVariant(transId), now, QVariant(transId),
                      env->db.DateValue(date), QVariant(amount), QVariant(nameValue),
                      QVariant(credit), QVariant(debit), receipt, now})
                    row.addBindValue(v);
                if (!row.exec())
                    state.SkipWithError("a bare row insert failed");
            };
            for (int i = 0; i < kRows; ++i) {
                // The same contributor, day, amount and receipt number that WriteFile gives row i,
                // so both sides store matching contributions.
                insert(ids[size_t(i % kContributors)], env->first.addDays(i % days), 10 + i % 90,
                       210, 100, QStringLiteral("B%1").arg(i));
            }
            // One row carries the fees of the whole file, 3000 * 1.50 = 4500, dated the period's
            // last day. Its accounts are 100 and 700 instead of 210 and 100, and the null string
            // leaves RECEIPTNO empty.
            insert(vendor, env->last, kRows * 1.5, 100, 700,
                   QVariant(QMetaType(QMetaType::QString)));
            tx.Commit();
        }
        state.PauseTiming();
        Undo();
        state.ResumeTiming();
    }
}

// Runs civctl on one file and returns the child's peak memory in KB, or -1 if it could not be
// started, could not be waited for, or did not exit with 0. A process of its own keeps this
// program's memory, and that of the other file's import, out of the figure.
long ImportInChild(const QString& file) {
    const QString civctl = QCoreApplication::applicationDirPath() + QStringLiteral("/civctl");
    QByteArrayList words{QFile::encodeName(civctl),
                         "--data-dir",
                         QFile::encodeName(env->dataFolder),
                         "--committee",
                         env->filerId.toUtf8(),
                         "import",
                         "contributions",
                         QFile::encodeName(file),
                         "--fee-vendor",
                         "BENCH PROCESSOR",
                         "--batch",
                         "BENCH",
                         QByteArray("--period"),
                         QStringLiteral("%1:%2").arg(env->cycle).arg(env->period).toUtf8()};
    // argv holds pointers into the byte arrays of words, so words must stay alive and unchanged
    // until posix_spawn returns. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (QByteArray& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With standard input on /dev/null, a question from civctl meets end of file instead of
    // waiting at the terminal. Its output is dropped so it does not mix with the benchmark's.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself. No child has run at this point, so there is
    // nothing to undo.
    if (rc != 0)
        return -1;
    int status = 0;
    long peak = -1;
    const bool waited = bench::WaitForPeakKb(pid, status, peak);
    // Runs after the wait, when the child can no longer write, and whatever its exit status, so
    // rows from a failed import do not stay behind.
    Undo();
    return waited && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? peak : -1;
}

} // namespace

void contributions_bench::Setup(Database& db) {
    env = std::make_unique<Env>(db);
    if (!env->folder.isValid())
        throw CivError(QStringLiteral("No temporary folder for the import benchmark"));
    // The committee with the most transactions, a candidate committee so that every row runs
    // the limit check (the entry benchmark raises the limits out of reach before any benchmark
    // runs).
    const bench::LedgerFacts& ledger = bench::Ledger(db);
    env->filerId = ledger.Largest();
    bench::MakeCandidateCommittee(db, env->filerId);
    const CyclePeriod period = FindPeriodOfDate(db, bench::LatestDate(db, env->filerId));
    env->cycle = period.cycle;
    env->period = period.period;
    // The files spread their dates over this period, the same one that the options and the command
    // line name.
    const bench::PeriodDays& days = ledger.Period(period.cycle, period.period);
    env->first = days.begin;
    env->last = days.end;

    // Half the contributors are names the committee has (found by name and ZIP), half new.
    QSqlQuery names = db.Exec(
        QStringLiteral("SELECT NAMEID, NAME, ADDRESS1, ZIP FROM NAMELIST WHERE FILERID = ? AND "
                       "NAMETYPEID = 1 AND NAME LIKE '%, %' AND ZIP IS NOT NULL AND ADDRESS1 IS "
                       "NOT NULL AND NAME IN (SELECT NAME FROM NAMELIST WHERE FILERID = ? GROUP "
                       "BY NAME HAVING COUNT(*) = 1) ORDER BY NAMEID"),
        {env->filerId, env->filerId});
    while (names.next() && int(env->contributors.size()) < kContributors / 2) {
        const QString name = names.value(1).toString();
        // The LIKE only asks for a comma and a space somewhere. A second comma, as in "SMITH,
        // JOHN, JR", would make the split into last and given name ambiguous.
        if (name.count(QLatin1Char(',')) != 1)
            continue;
        Contributor c;
        c.last = name.section(QStringLiteral(", "), 0, 0);
        // The generated names carry a middle initial: "ADAMS, AMANDA J".
        const QString given = name.section(QStringLiteral(", "), 1);
        // "AMANDA J" gives first AMANDA and middle J, and "AMANDA" alone leaves the middle empty.
        // A given name of three words leaves a space in the middle part and is skipped below.
        c.first = given.section(QLatin1Char(' '), 0, 0);
        c.middle = given.section(QLatin1Char(' '), 1);
        c.address = names.value(2).toString();
        // A ZIP+4 such as 85001-1234 is cut to 85001.
        c.zip = names.value(3).toString().left(5);
        if (c.first.isEmpty() || c.middle.contains(QLatin1Char(' ')) ||
            c.address.contains(QLatin1Char(',')) || c.last.contains(QLatin1Char('"')) ||
            c.address.contains(QLatin1Char('"')))
            continue;
        c.nameId = names.value(0).toInt();
        env->contributors.push_back(c);
    }
    // Ends the read before the inserts and other statements that follow on this connection.
    names.finish();
    // Fills up to 600 even if fewer than 300 stored names qualified, so the new half can grow, and
    // newContributors keeps the real count. Contributor 300 becomes NEW300 DONOR, 300 CACTUS RD,
    // ZIP 85300. The number in each name keeps the new ones distinct.
    while (int(env->contributors.size()) < kContributors) {
        const int n = int(env->contributors.size());
        env->contributors.push_back({QStringLiteral("NEW%1").arg(n), QString(),
                                     QStringLiteral("DONOR"), QStringLiteral("%1 CACTUS RD").arg(n),
                                     QStringLiteral("85%1").arg(n % 1000, 3, 10, QLatin1Char('0')),
                                     0});
        ++env->newContributors;
    }
    env->smallFile = WriteFile(QStringLiteral("small.csv"), kRows);
    env->bigFile = WriteFile(QStringLiteral("big.csv"), kRows * 10);

    // The program's data module on the same database, as civctl and the window open it.
    env->dataFolder = env->folder.filePath(QStringLiteral("data"));
    QDir().mkpath(env->dataFolder);
    {
        // These settings lead both the Dm below and the civctl child to the database under test,
        // so they are written before either starts. A server needs its host, port, database and
        // user, while a file database is given by the folder that holds it.
        IniFile ini(env->dataFolder + QStringLiteral("/civdesk.ini"));
        const ConnectionParams& p = db.Params();
        ini.WriteString(QStringLiteral("db"), QStringLiteral("driver"), db.EngineName());
        if (db.dialect().IsServer()) {
            ini.WriteString(QStringLiteral("db"), QStringLiteral("host"), p.host);
            ini.WriteInteger(QStringLiteral("db"), QStringLiteral("port"), p.port);
            ini.WriteString(QStringLiteral("db"), QStringLiteral("database"), p.database);
            ini.WriteString(QStringLiteral("db"), QStringLiteral("username"), p.userName);
        } else {
            ini.WriteString(QStringLiteral("db"), QStringLiteral("path"),
                            QFileInfo(p.database).absolutePath());
        }
    }
    Dm::Options options;
    options.dataFolder = env->dataFolder + QLatin1Char('/');
    options.tempFolder = env->folder.filePath(QStringLiteral("tmp/"));
    options.exeName = QStringLiteral("civctl");
    options.startLogPurge = false;
    env->dm = std::make_unique<Dm>(env->prompter, options);
    env->dm->Create();
    env->dm->Opt().SetCurrentFilerId(env->filerId);
    env->dm->Opt().SetCurrentCycle(env->cycle);
    env->dm->Opt().SetCurrentPeriod(env->period);
    env->dm->Opt().Save();

    // The processor the fees go to.
    const int vendorId = Max("NAMEID", "NAMELIST") + 1;
    const QVariant now = db.DateTimeValue(QDateTime::currentDateTime());
    db.Execute(QStringLiteral("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, NAME, "
                              "ADDRESS1, CITY, STATE, ZIP, MODIFIED_DATE, MODIFIED_USER, DELETED) "
                              "VALUES (?, ?, ?, ?, 'BENCH PROCESSOR', '1 PAY ST', 'PHOENIX', 'AZ', "
                              "'85001', ?, 'USER', 'F')"),
               {env->filerId, vendorId, now, NameType::Vendor, now});
    env->maxTransId = Max("TRANSID", "TRANSACT");
    env->maxNameId = Max("NAMEID", "NAMELIST");
    std::fprintf(stderr,
                 "Contributions import: committee %s, period %d/%d, %d rows from %d contributors "
                 "(%d new)\n",
                 qPrintable(env->filerId), env->cycle, env->period, kRows, kContributors,
                 env->newContributors);
}

void contributions_bench::Register() {
    // One iteration is one whole import, and the five repetitions supply the median that Report's
    // text mentions. After and Report look the benchmarks up by these names.
    for (auto* b :
         {benchmark::RegisterBenchmark("BM_ContributionsImport", BM_ContributionsImport),
          benchmark::RegisterBenchmark("BM_ContributionsImport_Bare", BM_ContributionsImport_Bare)})
        b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
}

void contributions_bench::After(Database&, bench::MedianReporter& reporter) {
    // If a filter left the import benchmark out, civctl is not started either, and the two figures
    // stay empty.
    if (reporter.Ran().count("BM_ContributionsImport") == 0)
        return;
    std::fprintf(stderr, "Importing with civctl for its peak memory ...\n");
    // One after the other, because each call clears its rows before it returns and both files use
    // the same receipt numbers and new names.
    const long small = ImportInChild(env->smallFile);
    const long big = ImportInChild(env->bigFile);
    env->smallRssKb = small;
    env->bigRssKb = big;
}

void contributions_bench::Report(bench::Table& table) {
    table.Note("Contributions import: 3,000 rows, 600 contributors (300 new), with the limit "
               "check, against the bare INSERTs of the same names and rows in one transaction; "
               "median of 5:");
    table.Ratio("Contributions import vs bare INSERTs", "BM_ContributionsImport",
                "BM_ContributionsImport_Bare", 3.0);
    // Guards the dereferences below: the optionals are empty when After returned early.
    if (!env->smallRssKb || !env->bigRssKb) {
        table.Note("Contributions import peak memory: not run");
        return;
    }
    table.Note("Contributions import peak memory in KB (civctl, each in its own process): "
               "30,000 rows against 3,000 rows of the same 600 contributors:");
    table.Values("Contributions import memory, 10x rows", double(*env->bigRssKb),
                 double(*env->smallRssKb), 1.5);
}

void contributions_bench::TearDown() {
    // Setup may have thrown before env or dm existed, so both are checked. The data module is
    // closed first, while its prompter and data folder are still there.
    if (env && env->dm)
        env->dm.reset();
    env.reset();
}
