// Child program of the concurrency tests: one workstation. It starts the data module on the
// database its settings file names and, when asked, adds transactions to one committee,
// printing each number it was given. Every message the core shows goes to stderr and makes
// the exit code 1.
//
//   civtest_txn_writer DATADIR [FILERID COUNT]

#include "datastore/Currency.h"
#include "datastore/Dm.h"
#include "ledger/LedgerStore.h"
#include "shell/Errors.h"
#include "shell/OptData.h"
#include "shell/Prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace {
class StderrPrompter : public Prompter {
public:
    explicit StderrPrompter(QTextStream& err) : m_err(err) {}
    Answer Ask(Kind, const QString& caption, const QString& text, Buttons buttons) override {
        ++shown;
        m_err << "shown: " << caption << " " << text << "\n";
        m_err.flush();
        return SilentPrompter().Ask(Kind::Plain, caption, text, buttons);
    }
    int shown = 0;

private:
    QTextStream& m_err;
};
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1 && args.size() != 3) {
        err << "usage: civtest_txn_writer DATADIR [FILERID COUNT]\n";
        return 2;
    }
    StderrPrompter prompter(err);
    Dm::Options options;
    options.dataFolder = args.at(0);
    options.tempFolder = QDir(args.at(0)).filePath(QStringLiteral("tmp"));
    options.exeName = QStringLiteral("civtest");
    options.startLogPurge = false;
    Dm dm(prompter, options);
    try {
        dm.Create();
        if (args.size() == 3) {
            dm.Opt().SetCurrentFilerId(args.at(1));
            dm.Opt().SetDisablePeriodCheck(true);
            LedgerStore store(dm);
            const int count = args.at(2).toInt();
            int failures = 0;
            for (int i = 1; i <= count; ++i) {
                int id = 0;
                const AddResult r = store.AddTransaction(
                    {.transDate = QDate(2017, 3, 1 + i % 28),
                     .amount = Currency::FromUnits(10000 * i),
                     .creditAccountId = 100,
                     .debitAccountId = 210,
                     .transMemo =
                         QStringLiteral("row %1 of process %2").arg(i).arg(app.applicationPid())},
                    &id);
                if (r == AddResult::Added)
                    out << id << "\n";
                else
                    ++failures;
            }
            out.flush();
            if (failures > 0)
                err << failures << " rows not added\n";
            if (failures > 0)
                return 1;
        }
    } catch (const CivError& e) {
        err << "error: " << e.message() << "\n";
        return 1;
    }
    return prompter.shown > 0 ? 1 : 0;
}
