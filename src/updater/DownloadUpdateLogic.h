#pragma once

#include "update/UpdateObserver.h"
#include "update/WebUpdater.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class LogFile;
class Prompter;

// What the wizard's steps ask of the window.
class DownloadUpdateView {
public:
    virtual ~DownloadUpdateView() = default;
    virtual void ShowStatusPage() = 0;
    virtual void AddListLine(const QStringList& columns) = 0;
    virtual void ClearStatus() = 0;
    virtual void AddStatusLine(const QString& text) = 0;
    virtual void SetProgressVisible(bool visible) = 0;
    virtual void SetProgress(int percent) = 0;
    virtual void SetBusy(bool busy) = 0;
    virtual void Repaint() = 0;
    virtual void EndProgram() = 0;
};

// The updater's wizard without its window: the steps "Next >" walks through, what each shows,
// and the update module's hooks (status area, log file, progress bar).
class DownloadUpdateLogic : public UpdateObserver {
public:
    enum Step { Welcome = 0, UpdatesFound = 1, Finished = 3 };

    static inline const QString StillRunning =
        QStringLiteral("Civora is still running. Please close it before continuing");
    static inline const QString NoUpdates = QStringLiteral("<no updates>");
    static inline const QString UpToDate = QStringLiteral("You software is up to date.");

    struct Setup {
        QString mainProgramPath; // the first parameter; empty: civdesk beside the updater
        QString dataFolder;      // where the settings file and the main program's lock are
        QString downloadFolder;  // empty: the user's own temporary folder
    };

    DownloadUpdateLogic(Prompter& prompter, DownloadUpdateView& view, LogFile& log,
                        const Setup& setup);
    ~DownloadUpdateLogic() override;

    // What the window shows after its creation.
    void Start();
    void Next();
    Step CurrentStep() const { return m_step; }
    QString MainProgramPath() const { return m_mainProgramPath; }
    WebUpdater& Updater() { return *m_updater; }

    // The main program's path when the updater was started without one.
    static QString DefaultMainProgramPath();
    // The list line of an entry: name, version, date and time, run flag.
    static QStringList ListLine(const WebMod& entry);

    // UpdateObserver
    void Log(const QString& text) override;
    void DownloadStarted(qint64 announcedSize) override;
    void DownloadProgress(qint64 bytesSoFar) override;
    void DownloadFinished() override;

private:
    void CheckStep();
    void DownloadStep();

    Prompter& m_prompter;
    DownloadUpdateView& m_view;
    LogFile& m_log;
    QString m_dataFolder;
    QString m_mainProgramPath;
    std::unique_ptr<WebUpdater> m_updater;
    Step m_step = Welcome;
    qint64 m_announcedSize = -1;
};
