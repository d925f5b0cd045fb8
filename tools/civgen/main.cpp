// civgen: writes a generated ledger into a new database, for benchmarks and trials.

#include "Generator.h"
#include "datastore/Dm.h"
#include "shell/Errors.h"
#include "shell/Prompter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {
// Messages of the data module go to stderr; questions get the safe answer.
class StderrPrompter : public Prompter {
public:
    // Prints the text and leaves the choice of answer to SilentPrompter, so a run never waits for
    // input. The title is dropped: it is neither printed nor passed on.
    Answer Ask(Kind kind, const QString&, const QString& text, Buttons buttons) override {
        QTextStream(stderr) << "civgen: " << text << "\n";
        return SilentPrompter().Ask(kind, QString(), text, buttons);
    }
};

// Reads an option as a whole number and throws CivError when the text does not parse or the value
// is below the minimum. With a minimum of 0, both "abc" and "-1" are refused while "0" passes.
// Call it inside the try block of main, which turns the error into a message and exit code 1.
qint64 Number(const QCommandLineParser& p, const QString& name, qint64 minimum) {
    bool ok = false;
    const qint64 v = p.value(name).toLongLong(&ok);
    if (!ok || v < minimum)
        throw CivError(
            QStringLiteral("--%1 needs a whole number of at least %2").arg(name).arg(minimum));
    return v;
}
} // namespace

int main(int argc, char** argv) {
    // Has to exist before parser.process(app), which takes the command line from it.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("civgen"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Creates the database in a data folder, like the program does, and fills it "
                       "with generated committees, names and transactions in one transaction. The "
                       "same options always give the same data. Counts are totals over all "
                       "committees."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("data-dir"),
                      QStringLiteral("Data folder (created when missing)."),
                      QStringLiteral("DIR")});
    // The defaults of the options are texts that value() returns when an option is not given, so
    // they replace the initial values in GenOptions. Change a default in both places to keep them
    // equal.
    parser.addOption({QStringLiteral("committees"), QStringLiteral("Number of committees."),
                      QStringLiteral("N"), QStringLiteral("10")});
    parser.addOption({QStringLiteral("names"), QStringLiteral("Number of names."),
                      QStringLiteral("N"), QStringLiteral("1000")});
    parser.addOption({QStringLiteral("transactions"), QStringLiteral("Number of transactions."),
                      QStringLiteral("N"), QStringLiteral("10000")});
    parser.addOption({QStringLiteral("names-of-largest"),
                      QStringLiteral("Names of the committee with the most transactions, out of "
                                     "--names (0: a share like every other committee's)."),
                      QStringLiteral("N"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("crowded-contributors"),
                      QStringLiteral("Distinct contributors (individuals and PACs) who each give "
                                     "once in the last cycle of the committee with the "
                                     "second-most transactions, out of its transactions; it "
                                     "gets half as many names again (0: none beyond the "
                                     "usual)."),
                      QStringLiteral("N"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("seed"), QStringLiteral("Seed of the generator."),
                      QStringLiteral("S"), QStringLiteral("1")});
    // Handles --help and unknown options itself by printing and ending the process, so those cases
    // never reach the try block below.
    parser.process(app);

    // Declared outside the try block because the handlers and the progress callback all write to
    // it.
    QTextStream err(stderr);
    try {
        // This option has no default value, so its absence must be caught here rather than by
        // Number.
        if (!parser.isSet(QStringLiteral("data-dir")))
            throw CivError(QStringLiteral("--data-dir is required"));
        GenOptions options;
        options.committees = static_cast<int>(Number(parser, QStringLiteral("committees"), 1));
        options.names = static_cast<int>(Number(parser, QStringLiteral("names"), 0));
        options.transactions = Number(parser, QStringLiteral("transactions"), 0);
        options.namesOfLargest =
            static_cast<int>(Number(parser, QStringLiteral("names-of-largest"), 0));
        options.crowdedContributors =
            static_cast<int>(Number(parser, QStringLiteral("crowded-contributors"), 0));
        bool ok = false;
        // Parsed apart from Number because a seed may use the full unsigned 64-bit range, and the
        // upper half of it does not fit the qint64 that Number returns.
        options.seed = parser.value(QStringLiteral("seed")).toULongLong(&ok);
        if (!ok)
            throw CivError(QStringLiteral("--seed needs a whole number"));

        // Declared before dm, which receives it, and therefore destroyed after it.
        StderrPrompter prompter;
        Dm::Options dmOptions;
        dmOptions.dataFolder = parser.value(QStringLiteral("data-dir"));
        dmOptions.startLogPurge = false;
        Dm dm(prompter, dmOptions);
        dm.Create();
        Database& db = dm.Db();
        // Appending would make the result depend on what was there before.
        if (db.Scalar(QStringLiteral("SELECT COUNT(*) FROM ORGS")).toInt() > 0)
            throw CivError(
                QStringLiteral("The database ") + dm.DatabaseFileName() +
                QStringLiteral(" already holds committees; civgen fills only a new one."));

        // Started after the database has been created and checked, so the reported time covers
        // generating and committing but not the set-up.
        QElapsedTimer timer;
        timer.start();
        // Generator::Run writes inside a transaction its caller has opened. If Run throws, control
        // jumps to the handlers and Commit is never reached.
        Transaction tx(db);
        Generator generator(db, options);
        // Flushed line by line so that progress is visible during a long run instead of collecting
        // in the stream's buffer.
        const GenTotals totals = generator.Run([&err](const QString& line) {
            err << "civgen: " << line << "\n";
            err.flush();
        });
        tx.Commit();
        // Reached only after the commit has returned. The summary goes to stdout while progress
        // and errors go to stderr, so the two can be redirected separately. Elapsed milliseconds
        // become seconds with one decimal: 12345 prints as 12.3.
        QTextStream(stdout)
            << QStringLiteral("%1 committees, %2 names, %3 transactions written to %4 in %5 s\n")
                   .arg(totals.committees)
                   .arg(totals.names)
                   .arg(totals.transactions)
                   .arg(dm.DatabaseFileName())
                   .arg(timer.elapsed() / 1000.0, 0, 'f', 1);
        return 0;
    } catch (const CivError& e) {
        // Placed ahead of the general handler so that a CivError is reported through message().
        // Both handlers fall through to the return of 1 below.
        err << "civgen: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "civgen: " << e.what() << "\n";
    }
    return 1;
}
