/*
 * Asks the updater whether newer program files exist and reports the answer as a table, a sentence
 * or one JSON object. The handler builds its own WebUpdater, initialises it, runs the check, and
 * then reads the entries, calendars and any refusal back from that same updater. A table object at
 * the end ties the handler to its noun and verb, which is how main finds it.
 */
#include "Ctl.h"

#include "update/UpdateObserver.h"
#include "update/WebUpdater.h"

#include <QCoreApplication>

namespace {

// The module's log lines go to the daily log, as the programs' do.
class LogObserver : public UpdateObserver {
public:
    explicit LogObserver(Dm& dm) : m_dm(dm) {}
    void Log(const QString& text) override { m_dm.Log(text); }

private:
    // Held by reference, so the Dm must outlive the observer.
    Dm& m_dm;
};

int UpdateCheck(CtlContext& ctx) {
    ctx.NoMoreArguments(0);
    // Declared before the updater that receives its address, so it is destroyed after it.
    LogObserver observer(ctx.dm);
    WebUpdater updater(ctx.dm.prompter(), &observer);
    updater.Initialise(QCoreApplication::applicationFilePath(), ctx.dm.SettingsFileName());
    // 1 means newer files were found, 0 means none, and a negative value means the check could not
    // be made.
    const int result = updater.CheckForUpdates();
    // Newer files this account could not put in place are said to be so, not offered.
    const QString readOnly = result == 1 ? updater.ReadOnlyFolder() : QString();

    // Shared by program files and calendars, so both carry the same keys.
    auto row = [](const WebMod& entry) {
        QJsonObject o;
        o[QStringLiteral("FILE")] = entry.fileName;
        o[QStringLiteral("VERSION")] = entry.version.Text();
        o[QStringLiteral("DATE")] = entry.dateTime.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss"));
        o[QStringLiteral("URL")] = entry.DownloadUrl();
        o[QStringLiteral("FOLDER")] = entry.installFolder;
        o[QStringLiteral("RUN")] = entry.run;
        // What the download will be held to, so a script can compare it with the release.
        o[QStringLiteral("SHA256")] = QString::fromLatin1(entry.digest.sha256);
        o[QStringLiteral("SIZE")] = entry.digest.size;
        return o;
    };
    QList<QJsonObject> rows;
    for (const WebMod& entry : updater.Entries())
        rows << row(entry);
    // Calendars appear in the JSON output alone; the text table is built from `rows`.
    QJsonArray calendars;
    for (const WebMod& entry : updater.Calendars())
        calendars.append(row(entry));
    // The object is printed for a failed check too, with the negative RESULT in it. That marks
    // JSON as printed, so main adds no second object when the exit code is 1.
    if (ctx.json) {
        QJsonObject o;
        o[QStringLiteral("RESULT")] = result;
        o[QStringLiteral("LASTVERSION")] = updater.LastVersion().Text();
        o[QStringLiteral("UPDATEURL")] = updater.UpdateURL();
        // False both when nothing is newer and when a folder cannot be written, so a script has
        // one key to test.
        o[QStringLiteral("INSTALLABLE")] = result == 1 && readOnly.isEmpty();
        if (updater.LastRefusal() != WebUpdater::Refusal::None)
            o[QStringLiteral("REFUSED")] = WebUpdater::RefusalKey(updater.LastRefusal());
        // Both times hang on the issue time: without a valid one neither key is written.
        if (updater.Issued().isValid()) {
            o[QStringLiteral("ISSUED")] = ManifestSeal::TimeText(updater.Issued());
            o[QStringLiteral("EXPIRES")] = ManifestSeal::TimeText(updater.Expires());
        }
        QJsonArray entries;
        for (const QJsonObject& row : std::as_const(rows))
            entries.append(row);
        o[QStringLiteral("ENTRIES")] = entries;
        o[QStringLiteral("CALENDARS")] = calendars;
        ctx.PrintObject(o);
    } else if (result == 1) {
        ctx.out << "Updates available for version " << updater.LastVersion().Text() << ":\n";
        ctx.PrintRows({QStringLiteral("FILE"), QStringLiteral("VERSION"), QStringLiteral("DATE"),
                       QStringLiteral("FOLDER"), QStringLiteral("RUN"), QStringLiteral("SIZE"),
                       QStringLiteral("SHA256")},
                      rows);
        if (!readOnly.isEmpty())
            ctx.out << WebUpdater::CannotApplyText(readOnly) << "\n";
    } else if (result == 0) {
        ctx.out << "Your software is up to date...\n";
    }
    // The check tells why it could not be made (on stderr, through the prompter); the log
    // has the rest.
    if (result < 0)
        ctx.err << "The check for updates could not be made; see the log for details.\n";
    // Finding updates is a success: results 1 and 0 both exit 0.
    return result < 0 ? 1 : 0;
}

const CtlNounTable updateTable(
    QStringLiteral("update"), QStringLiteral("program updates"),
    {{QStringLiteral("check"), QString(),
      QStringLiteral("the update site's newer files (exit 1 when the check could not be made)"),
      CtlAccess::Reads, CtlApp::Core, UpdateCheck}});

} // namespace
