/*
 * Wraps the names import with a file check, an optional backup, error messages and a saved log.
 * Each run that gets past the checks clears the lines and counters, collects log lines through a
 * wrapped hook, then writes them to disk whether the import finished or threw.
 */
#include "interchange/InteractiveImport.h"

#include "datastore/Dm.h"
#include "shell/Errors.h"
#include "shell/OptData.h"
#include "shell/Prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

InteractiveImport::InteractiveImport(Dm& dm, NamesImport::Hooks hooks)
    : m_dm(dm), m_hooks(std::move(hooks)) {}

bool InteractiveImport::Run(const QString& path) {
    Prompter& prompter = m_dm.prompter();
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile()) {
        prompter.Information(kFileMissing);
        return false;
    }
    // The conditions run in order: without a backup function nothing is asked, and a No goes on
    // without one. Only a Yes followed by a backup that was not written stops here.
    if (m_backup &&
        prompter.Ask(Prompter::Kind::Information, QString(), kBackupOffer,
                     Prompter::Buttons::YesNo) == Prompter::Answer::Yes &&
        !m_backup()) {
        m_dm.Log(QStringLiteral("No backup was written; the import did not start."));
        return false;
    }

    m_lines.clear();
    m_count = {};
    // A copy, because the wrapper below calls the original log hook. Putting the wrapper into the
    // member itself would make it call itself without end.
    NamesImport::Hooks hooks = m_hooks;
    hooks.log = [this](const QString& line) {
        m_lines << line;
        if (m_hooks.log)
            m_hooks.log(line);
    };
    if (!hooks.now)
        hooks.now = [this] { return m_dm.Now(); };
    NamesImport import(m_dm.Db(), m_dm.Opt().CurrentFilerId(), hooks);
    bool finished = false;
    try {
        import.Run(path);
        finished = true;
    } catch (const std::exception& e) {
        const QString text = ErrorMessage(e);
        if (m_hooks.message)
            m_hooks.message(NamesImport::kInError);
        m_dm.Log(QStringLiteral("Import of ") + path + QStringLiteral(" failed: ") + text);
        prompter.Error(text);
    }
    // Taken after a failure too, since rows handled before it are already counted.
    m_count = import.Count();
    SaveLog();
    return finished;
}

// Each run replaces the previous log. The path is worked out before opening because the error
// message names it as well.
void InteractiveImport::SaveLog() {
    // The program's log folder: a desktop program has no meaningful current folder.
    const QString folder = m_dm.LogFolder();
    QDir().mkpath(folder);
    m_logPath = QDir(folder).absoluteFilePath(kLogFileName);
    QFile file(m_logPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        const QString text =
            QStringLiteral("Error saving ") + m_logPath + QStringLiteral(": ") + file.errorString();
        m_dm.Log(text);
        m_dm.prompter().Error(text);
        return;
    }
    for (const QString& line : m_lines)
        file.write(line.toUtf8() + '\n');
    file.close();
    m_dm.prompter().Information(kLogSaved + m_logPath);
}
