#include "ConsoleProgress.h"
#include "Ctl.h"

#include "interchange/BackupReader.h"
#include "interchange/BackupWriter.h"
#include "interchange/InteractiveRestore.h"
#include "shell/Errors.h"

namespace {

int BackupCommand(CtlContext& ctx) {
    const QString path = ctx.Positional(0, QStringLiteral("FILE"));
    ctx.NoMoreArguments(1);
    try {
        ConsoleProgress progress(ctx.err);
        BackupWriter writer(ctx.dm.Db(), progress, [&](const QString& line) { ctx.dm.Log(line); });
        writer.Write(path, ctx.dm.Now());
    } catch (const CivError& e) {
        const QString message = BackupWriter::kErrorPrefix + e.message();
        ctx.dm.Log(message);
        ctx.dm.prompter().Error(message);
        return 1;
    }
    ctx.dm.Log(QStringLiteral("Backup written to ") + path);
    ctx.out << BackupWriter::kSuccessMessage << "\n";
    return 0;
}

int RestoreCommand(CtlContext& ctx) {
    const QString path = ctx.Positional(0, QStringLiteral("FILE"));
    ctx.NoMoreArguments(1);
    if (!ctx.dm.prompter().Confirm(InteractiveRestore::kQuestion)) {
        ctx.err << "Cancelled.\n";
        return 1;
    }
    bool restored = false;
    qint64 rows[3] = {0, 0, 0};
    {
        ConsoleProgress progress(ctx.err);
        BackupReader reader(
            ctx.dm.Db(), ctx.dm.prompter(), progress,
            [&](const QString& line) { ctx.dm.Log(line); }, [&] { return ctx.dm.Now(); });
        restored = reader.Restore(path);
        for (int s = 0; s < 3; ++s)
            rows[s] = reader.RowsRead(s);
    }
    if (!restored)
        return 1;
    ctx.out << QStringLiteral("Restored %1 committees, %2 names and %3 transactions.")
                   .arg(rows[0])
                   .arg(rows[1])
                   .arg(rows[2])
            << "\n";
    return 0;
}

} // namespace

// The backup only reads the database.
static CtlCommandRegistrar
    backupCommand(QStringLiteral("backup"),
                  QStringLiteral("backup FILE               every committee, name and transaction"),
                  BackupCommand, {QStringLiteral("*")});
static CtlCommandRegistrar
    restoreCommand(QStringLiteral("restore"),
                   QStringLiteral("restore FILE --yes        replace all data with a backup's"),
                   RestoreCommand);
