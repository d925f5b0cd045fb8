/*
 * Runs the update wizard as a small state machine: each call of Next() does the work of the
 * current step and m_step says which comes after it. Start() must come first, because it hands the
 * updater its program path and settings file. The check leads to UpdatesFound or straight to
 * Finished, the download leads to Finished, and Finished starts the flagged programs and closes.
 * While the updater works it reports back through the observer methods at the end, which pass text
 * and progress on to the view.
 */
#include "updater/DownloadUpdateLogic.h"

#include "shell/AppLock.h"
#include "shell/LogFile.h"
#include "shell/Platform.h"
#include "shell/Prompter.h"

#include <QLocale>

DownloadUpdateLogic::DownloadUpdateLogic(Prompter& prompter, DownloadUpdateView& view, LogFile& log,
                                         const Setup& setup)
    : m_prompter(prompter), m_view(view), m_log(log), m_dataFolder(setup.dataFolder),
      m_mainProgramPath(setup.mainProgramPath.isEmpty() ? DefaultMainProgramPath()
                                                        : setup.mainProgramPath) {
    // The folder is later joined to a file name by plain concatenation, so "/data/civ" has to
    // become "/data/civ/" to give "/data/civ/civdesk.ini". An empty folder stays empty, since a
    // lone slash would point at the root.
    if (!m_dataFolder.isEmpty() && !m_dataFolder.endsWith(QLatin1Char('/')))
        m_dataFolder += QLatin1Char('/');
    m_updater = std::make_unique<WebUpdater>(m_prompter, this, setup.downloadFolder);
}

DownloadUpdateLogic::~DownloadUpdateLogic() = default;

QString DownloadUpdateLogic::DefaultMainProgramPath() {
    return Platform::ProgramFolder() + QStringLiteral("civdesk");
}

void DownloadUpdateLogic::Start() {
    m_view.SetProgressVisible(false);
    m_step = Welcome;
    m_view.ClearStatus();
    // Started by hand or by the main program, the settings are the data folder's.
    m_updater->Initialise(m_mainProgramPath, m_dataFolder + QStringLiteral("civdesk.ini"));
}

QStringList DownloadUpdateLogic::ListLine(const WebMod& entry) {
    return {entry.fileName, WebUpdater::VersionText(entry.version),
            QLocale().toString(entry.dateTime, QLocale::ShortFormat),
            entry.run ? QStringLiteral("YES") : QStringLiteral("NO")};
}

void DownloadUpdateLogic::Next() {
    switch (m_step) {
    case Welcome:
        CheckStep();
        break;
    case UpdatesFound:
        DownloadStep();
        break;
    case Finished:
        m_updater->RunFlagged();
        m_view.EndProgram();
        break;
    }
}

// The step changes only when the check finds nothing, or finds updates that can be put in place.
// With the lock held, a read-only folder or any other result it stays at Welcome, so another
// Next() repeats the check.
void DownloadUpdateLogic::CheckStep() {
    // Files of a running program must not be replaced under it.
    if (AppLock::IsHeld(m_dataFolder)) {
        m_prompter.Message(StillRunning);
        return;
    }
    m_view.ShowStatusPage();
    m_view.SetBusy(true);
    const int result = m_updater->CheckForUpdates();
    // The folder is asked for only when there are updates, and an empty answer means that nothing
    // stands in the way of applying them.
    const QString readOnly = result == 1 ? m_updater->ReadOnlyFolder() : QString();
    if (result == 0) {
        m_view.ClearStatus();
        m_view.AddListLine({NoUpdates});
        m_view.AddStatusLine(UpToDate);
        m_step = Finished;
    } else if (result == 1 && !readOnly.isEmpty()) {
        // Offering files that cannot be put in place would only end in "Error renaming".
        for (const WebMod& entry : m_updater->Entries())
            m_view.AddListLine(ListLine(entry));
        m_view.ClearStatus();
        m_view.AddStatusLine(WebUpdater::CannotApplyText(readOnly));
        m_view.SetBusy(false);
        m_prompter.Warning(WebUpdater::CannotApplyText(readOnly));
    } else if (result == 1) {
        for (const WebMod& entry : m_updater->Entries())
            m_view.AddListLine(ListLine(entry));
        // Clears what Log() wrote to the status area during the check, leaving just the
        // instructions. The log file keeps those lines.
        m_view.ClearStatus();
        m_view.AddStatusLine(QStringLiteral("Updates are available."));
        m_view.AddStatusLine(QString());
        m_view.AddStatusLine(QStringLiteral("Click Next to download and apply update."));
        m_step = UpdatesFound;
    }
    m_view.SetBusy(false);
}

void DownloadUpdateLogic::DownloadStep() {
    m_view.ClearStatus();
    m_view.SetBusy(true);
    // When the download fails, this block is skipped and the lines logged so far stay on show.
    if (m_updater->Download()) {
        m_view.SetProgressVisible(false);
        m_view.ClearStatus();
        m_view.AddStatusLine(QStringLiteral("Update(s) downloaded successfully."));
        m_view.AddStatusLine(QString());
        if (m_updater->Apply()) {
            m_view.AddStatusLine(QStringLiteral("Update(s) applied successfully."));
        } else {
            m_view.ClearStatus();
            m_view.AddStatusLine(QStringLiteral("Error applying update(s)."));
        }
        m_view.AddStatusLine(QString());
        m_view.AddStatusLine(QStringLiteral("Click Next to continue."));
    }
    m_step = Finished;
    m_view.SetBusy(false);
}

void DownloadUpdateLogic::Log(const QString& text) {
    m_view.AddStatusLine(text);
    m_log.Write(text);
    // The check and the download run inside Next(), so each line asks for a repaint instead of
    // waiting for that call to end.
    m_view.Repaint();
}

void DownloadUpdateLogic::DownloadStarted(qint64 announcedSize) {
    // Kept as the divisor for DownloadProgress(), which is told only the bytes received so far.
    m_announcedSize = announcedSize;
    // Reset before the bar appears, so that it does not show the previous file's last value.
    m_view.SetProgress(0);
    m_view.SetProgressVisible(true);
    // The check fetches the update list before any file is named.
    const QString name = m_updater->CurrentFile().isEmpty() ? WebUpdater::ManifestFileName
                                                            : m_updater->CurrentFile();
    m_view.AddStatusLine(QStringLiteral("Downloading ") + name + QStringLiteral("(") +
                         QString::number(announcedSize) + QStringLiteral(")"));
}

void DownloadUpdateLogic::DownloadProgress(qint64 bytesSoFar) {
    // A server that announces no size leaves the bar where it is.
    if (m_announcedSize > 0)
        m_view.SetProgress(int(qMin<qint64>(100, bytesSoFar * 100 / m_announcedSize)));
}

void DownloadUpdateLogic::DownloadFinished() {
    m_view.SetProgressVisible(false);
}
