// Backup and restore of the whole generated database (a million transactions), each against
// the sqlite3 command-line tool doing the same work, and the restore's memory against a
// restore of a tenth of the rows.
//
// What is compared, and how:
// - Backup: BackupWriter in this process against sqlite3 writing the same three tables with
//   `.mode tabs`, every column, in the same key order, into one file.
// - Restore: BackupReader in this process, reading that backup file, against sqlite3
//   `.import` of the same rows (its own tab-separated export of the three tables) into a
//   staging table and an INSERT ... SELECT of them with NULLIF(column, ''), since `.import`
//   stores an empty field as '' where the restore stores NULL. Both start from the same empty
//   database (a new installation's schema: keys, indexes, checks) and run in one transaction.
// - The cost of each is CPU time, user and system: this program's own for the backup and
//   the restore, the child's (from wait4) for sqlite3; the copy of the empty database before
//   each run is not counted.
// - Memory: peak resident size of `civctl restore` of the whole file and of a file holding
//   the first tenth of every section, each in its own process.
// On PostgreSQL the sqlite3 comparisons do not apply: only the backup is timed there.

#include "Bench.h"
#include "datastore/Database.h"
#include "interchange/BackupFormat.h"
#include "interchange/BackupReader.h"
#include "interchange/BackupWriter.h"
#include "shell/Errors.h"
#include "shell/Prompter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

class NoProgress : public Progress {
public:
    void SetMessage(const QString&) override {}
    void SetProgress(int) override {}
};

struct ChildResult {
    bool ok = false;
    double cpuUs = 0;  // user and system time of the child
    long maxRssKb = 0; // its peak resident size
    QString error;
};

double ChildrenCpuUs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// Runs a program with stdin from a file (or none) and stdout discarded; what it says on stderr
// is kept for the message when it fails.
ChildResult RunChild(const QString& program, const QStringList& args, const QString& input,
                     const QString& errorFile) {
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString& a : args)
        words.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const QByteArray in = QFile::encodeName(input.isEmpty() ? QStringLiteral("/dev/null") : input);
    const QByteArray err = QFile::encodeName(errorFile);

    const double before = ChildrenCpuUs();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.constData(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ChildResult r;
    if (rc != 0) {
        r.error = program + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(rc));
        return r;
    }
    int status = 0;
    if (!bench::WaitForPeakKb(pid, status, r.maxRssKb)) {
        r.error = QString::fromLocal8Bit(std::strerror(errno));
        return r;
    }
    // The child is reaped: its CPU time is what the reaped children's time grew by.
    r.cpuUs = ChildrenCpuUs() - before;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!r.ok) {
        QFile f(errorFile);
        r.error = program + QStringLiteral(" failed");
        if (f.open(QIODevice::ReadOnly))
            r.error += QStringLiteral(": ") + QString::fromLocal8Bit(f.readAll()).trimmed();
    }
    return r;
}

QString ColumnList(const TableDef& table, const QString& wrap = QStringLiteral("%1")) {
    QStringList names;
    for (const ColumnDef& c : table.columns)
        names << wrap.arg(c.name);
    return names.join(QStringLiteral(", "));
}

// The statement the backup reads each table with, so that sqlite3 does the same work.
QString SelectAll(const TableDef& table) {
    QStringList key;
    for (const QString& k : table.primaryKey)
        key << k;
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY %3;")
        .arg(ColumnList(table), table.name, key.join(QStringLiteral(", ")));
}

void WriteText(const QString& path, const QString& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text.toUtf8()) < 0)
        throw CivError(QStringLiteral("Cannot write ") + path);
}

// Every committee of a backup file and the first tenth of its names and transactions, header
// included: the same restore at a tenth of the size (the rows need their committees).
qint64 WriteTenth(const QString& from, const QString& to) {
    QFile in(from), out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw CivError(QStringLiteral("Cannot write ") + to);
    std::vector<qint64> counts;
    while (!in.atEnd()) {
        const QByteArray line = in.readLine();
        if (line.startsWith('!') && !line.startsWith("!HDR"))
            counts.push_back(0);
        else if (!counts.empty())
            ++counts.back();
    }
    in.seek(0);
    qint64 kept = 0, rows = 0;
    int section = -1;
    while (!in.atEnd()) {
        const QByteArray line = in.readLine();
        if (line.startsWith('!') && !line.startsWith("!HDR")) {
            ++section;
            rows = 0;
        } else if (section > 0 && rows++ >= (counts[size_t(section)] + 9) / 10) {
            continue;
        } else if (section >= 0) {
            ++kept;
        }
        out.write(line);
    }
    return kept;
}

struct Env {
    explicit Env(Database& d) : db(d) {}
    Database& db;
    bool server = false;
    QTemporaryDir folder;
    QString sqlite3; // empty when not installed
    QString civctl;
    QString templateDb; // a new installation's empty database
    QString backupFile; // the whole database, written once by the program
    QString tenthFile;  // its first tenth
    qint64 rows[3] = {0, 0, 0};
    qint64 tenthRows = 0;
    std::optional<ChildResult> fullRestore, tenthRestore;

    QString Path(const QString& name) const { return folder.filePath(name); }
};
std::unique_ptr<Env> env;

// A fresh copy of the empty database, outside the measured time.
QString FreshTarget(const QString& name) {
    const QString dir = env->Path(name);
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    const QString file = dir + QStringLiteral("/teskdb.gdb");
    if (!QFile::copy(env->templateDb, file))
        throw CivError(QStringLiteral("Cannot copy the empty database"));
    return file;
}

void BM_Backup(benchmark::State& state) {
    NoProgress progress;
    const QString file = env->Path(QStringLiteral("timed.qbk"));
    bench::ServerCost server;
    for (auto _ : state) {
        qint64 written = -1;
        try {
            BackupWriter writer(env->db, progress);
            writer.Write(file, QDateTime::currentDateTime());
            written = writer.RowsWritten(2);
        } catch (const CivError& e) {
            state.SkipWithError(qPrintable(e.message()));
        }
        state.PauseTiming();
        QFile::remove(file);
        // The other benchmarks may have added rows since the start: the count of now.
        if (written >= 0 &&
            written != env->db.Scalar(QStringLiteral("SELECT COUNT(*) FROM TRANSACT")).toLongLong())
            state.SkipWithError("the backup does not hold every transaction");
        state.ResumeTiming();
    }
    server.Stop(state);
}

void BM_Backup_Bare(benchmark::State& state) {
    if (env->sqlite3.isEmpty()) {
        state.SkipWithError("sqlite3 is not installed");
        return;
    }
    const QString file = env->Path(QStringLiteral("bare.txt"));
    double cpu = 0;
    for (auto _ : state) {
        const ChildResult r =
            RunChild(env->sqlite3, {QStringLiteral("-bail"), env->db.Params().database},
                     env->Path(QStringLiteral("backup.sql")), env->Path(QStringLiteral("err")));
        if (!r.ok || QFileInfo(file).size() == 0)
            state.SkipWithError(
                qPrintable(r.ok ? QStringLiteral("sqlite3 wrote nothing") : r.error));
        cpu += r.cpuUs;
        state.PauseTiming();
        QFile::remove(file);
        state.ResumeTiming();
    }
    state.counters["child_us"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

void BM_Restore(benchmark::State& state) {
    NoProgress progress;
    SilentPrompter prompter;
    for (auto _ : state) {
        state.PauseTiming();
        ConnectionParams params;
        Database target(QStringLiteral("bench-restore"));
        try {
            params.database = FreshTarget(QStringLiteral("restore"));
            target.Open(params);
        } catch (const CivError& e) {
            state.SkipWithError(qPrintable(e.message()));
            state.ResumeTiming();
            continue;
        }
        state.ResumeTiming();
        BackupReader reader(target, prompter, progress);
        if (!reader.Restore(env->backupFile) || reader.RowsRead(2) != env->rows[2])
            state.SkipWithError("the restore failed or missed rows");
        state.PauseTiming();
        target.Close();
        state.ResumeTiming();
    }
}

void BM_Restore_Bare(benchmark::State& state) {
    if (env->sqlite3.isEmpty()) {
        state.SkipWithError("sqlite3 is not installed");
        return;
    }
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QString file;
        try {
            file = FreshTarget(QStringLiteral("import"));
        } catch (const CivError& e) {
            state.SkipWithError(qPrintable(e.message()));
            state.ResumeTiming();
            continue;
        }
        state.ResumeTiming();
        const ChildResult r =
            RunChild(env->sqlite3, {QStringLiteral("-bail"), file},
                     env->Path(QStringLiteral("import.sql")), env->Path(QStringLiteral("err")));
        cpu += r.cpuUs;
        state.PauseTiming();
        if (!r.ok) {
            state.SkipWithError(qPrintable(r.error));
        } else {
            // Every row arrived: the comparison means nothing otherwise.
            Database check(QStringLiteral("bench-import-check"));
            ConnectionParams params;
            params.database = file;
            check.Open(params);
            if (check.Scalar(QStringLiteral("SELECT COUNT(*) FROM TRANSACT")).toLongLong() !=
                env->rows[2])
                state.SkipWithError("sqlite3 did not import every transaction");
            check.Close();
        }
        state.ResumeTiming();
    }
    state.counters["child_us"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

// Restores the file with civctl in its own process, into a new copy of the empty database.
ChildResult RestoreInChild(const QString& file, const QString& name) {
    const QString target = FreshTarget(name);
    return RunChild(env->civctl,
                    {QStringLiteral("--yes"), QStringLiteral("--data-dir"),
                     QFileInfo(target).absolutePath(), QStringLiteral("restore"), file},
                    QString(), env->Path(QStringLiteral("err")));
}

} // namespace

void interchange_bench::Setup(Database& db) {
    env = std::make_unique<Env>(db);
    env->server = db.dialect().IsServer();
    if (!env->folder.isValid())
        throw CivError(QStringLiteral("No temporary folder for the backup benchmarks"));
    if (env->server)
        return;
    env->sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    env->civctl = QCoreApplication::applicationDirPath() + QStringLiteral("/civctl");

    // The empty database of a new installation, as civctl makes it on first use.
    const QString templateDir = env->Path(QStringLiteral("empty"));
    QDir().mkpath(templateDir);
    const ChildResult made =
        RunChild(env->civctl, {QStringLiteral("--data-dir"), templateDir, QStringLiteral("info")},
                 QString(), env->Path(QStringLiteral("err")));
    if (!made.ok)
        throw CivError(made.error);
    env->templateDb = templateDir + QStringLiteral("/teskdb.gdb");

    std::fprintf(stderr, "Writing the backup file the restores read ...\n");
    NoProgress progress;
    env->backupFile = env->Path(QStringLiteral("whole.qbk"));
    BackupWriter writer(db, progress);
    writer.Write(env->backupFile, QDateTime::currentDateTime());
    for (int s = 0; s < 3; ++s)
        env->rows[s] = writer.RowsWritten(s);
    env->tenthFile = env->Path(QStringLiteral("tenth.qbk"));
    env->tenthRows = WriteTenth(env->backupFile, env->tenthFile);

    // The scripts of sqlite3: the backup's three tables into one file, and the import of the
    // same rows from files of one table each, written here by sqlite3 itself.
    const std::vector<TableDef>& sections = BackupFormat::Sections();
    QString backup = QStringLiteral(".mode tabs\n.headers off\n.output '%1'\n")
                         .arg(env->Path(QStringLiteral("bare.txt")));
    QString exports = QStringLiteral(".mode tabs\n.headers off\n");
    QString import = QStringLiteral(".mode ascii\n.separator \"\\t\" \"\\n\"\nBEGIN;\n");
    for (const TableDef& table : sections) {
        const QString rows = env->Path(QStringLiteral("rows-%1.txt").arg(table.name));
        backup += SelectAll(table) + QLatin1Char('\n');
        exports +=
            QStringLiteral(".output '%1'\n").arg(rows) + SelectAll(table) + QLatin1Char('\n');
        import += QStringLiteral("CREATE TEMP TABLE S_%1 (%2);\n.import '%3' S_%1\n"
                                 "INSERT INTO %1 (%2) SELECT %4 FROM S_%1;\n")
                      .arg(table.name, ColumnList(table), rows,
                           ColumnList(table, QStringLiteral("NULLIF(%1, '')")));
    }
    import += QStringLiteral("COMMIT;\n");
    WriteText(env->Path(QStringLiteral("backup.sql")), backup);
    WriteText(env->Path(QStringLiteral("exports.sql")), exports);
    WriteText(env->Path(QStringLiteral("import.sql")), import);
    if (!env->sqlite3.isEmpty()) {
        const ChildResult r =
            RunChild(env->sqlite3, {QStringLiteral("-bail"), db.Params().database},
                     env->Path(QStringLiteral("exports.sql")), env->Path(QStringLiteral("err")));
        if (!r.ok)
            throw CivError(r.error);
    }
}

void interchange_bench::Register() {
    // Seconds per run: one run per repetition, and fewer repetitions than the rest.
    auto add = [](const char* name, void (*fn)(benchmark::State&), int repetitions) {
        benchmark::RegisterBenchmark(name, fn)
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(1)
            ->Repetitions(repetitions);
    };
    add("BM_Backup", BM_Backup, 5);
    if (env->server)
        return;
    add("BM_Backup_Bare", BM_Backup_Bare, 5);
    add("BM_Restore", BM_Restore, 3);
    add("BM_Restore_Bare", BM_Restore_Bare, 3);
}

// The restore's peak memory, whole file against a tenth, each restore in its own process.
void interchange_bench::After(Database&, bench::MedianReporter& reporter) {
    if (env->server || reporter.Ran().count("BM_Restore") == 0)
        return;
    std::fprintf(stderr, "Restoring with civctl for its peak memory ...\n");
    env->tenthRestore = RestoreInChild(env->tenthFile, QStringLiteral("memory-tenth"));
    env->fullRestore = RestoreInChild(env->backupFile, QStringLiteral("memory-whole"));
}

void interchange_bench::Report(bench::Table& table) {
    if (env->server) {
        table.Info("Backup (whole database)", "BM_Backup");
        table.Note("Backup and restore against sqlite3, and the restore's memory: SQLite only, "
                   "not run on this engine.");
        return;
    }
    table.Note("Backup and restore: CPU time of the program against the sqlite3 tool's (child "
               "process), same rows, same order; median of 5 backups, 3 restores:");
    table.Ratio("Backup vs sqlite3 .mode tabs", "BM_Backup", "BM_Backup_Bare", 2.0);
    table.Ratio("Restore vs sqlite3 .import", "BM_Restore", "BM_Restore_Bare", 2.0);
    if (!env->fullRestore || !env->tenthRestore) {
        table.Note("Restore peak memory: not run");
        return;
    }
    for (const ChildResult* r : {&*env->tenthRestore, &*env->fullRestore})
        if (!r->ok)
            std::printf("civctl restore: %s\n", qPrintable(r->error));
    const QString note = QStringLiteral("Restore peak memory in KB (civctl restore, each in its "
                                        "own process): %1 rows against their first tenth, %2 rows:")
                             .arg(env->rows[0] + env->rows[1] + env->rows[2])
                             .arg(env->tenthRows);
    table.Note(qPrintable(note));
    table.Values("Restore memory, 10x rows",
                 env->fullRestore->ok ? double(env->fullRestore->maxRssKb) : -1,
                 env->tenthRestore->ok ? double(env->tenthRestore->maxRssKb) : -1, 1.5);
}

void interchange_bench::TearDown() {
    env.reset();
}
