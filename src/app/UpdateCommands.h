#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class Dm;
class Prompter;
class QThread;
class Workspace;

// The main program's side of the software update: the check and its offer (after start-up
// without holding up the window, and from Online > Check for Update), the hand-over to
// civupdate, the update question of the filing report, and the two commands that open the
// vendor's pages.
class UpdateCommands : public QObject {
    Q_OBJECT

public:
    static inline const QString OfferQuestion =
        QStringLiteral("There are updates available for the software.\rWould you like to update "
                       "the software now?");
    static inline const QString BackupQuestion =
        QStringLiteral("We recomend that you backup your data prior to this operation.\rWould "
                       "you like to backup your data now?");
    static inline const QString UpToDate = QStringLiteral("Your software is up to date...");
    static inline const QString RunReportAgain =
        QStringLiteral("After the software has been updated, remember you still need to run the "
                       "report again after the update!!");
    static inline const QString UpdaterName = QStringLiteral("civupdate");
    static inline const QString NoAddress =
        QStringLiteral("No update address is set for this installation.");
    static inline const QString FailedPrefix = QStringLiteral("Update check failed: ");

    // What the update needs of the rest of the program.
    struct Hooks {
        std::function<bool()> backup;          // the interactive backup; true when written
        std::function<void()> closeMainWindow; // after the updater started
        std::function<bool(const QUrl&)> openUrl;
        // A line in the status bar: how a check nobody asked for ended when it failed.
        std::function<void(const QString&)> showStatus;
    };

    UpdateCommands(Dm& dm, Prompter& prompter, Hooks hooks, QObject* parent = nullptr);
    ~UpdateCommands() override;

    // Hands the menu commands and the start-up check to the main window; the backup and the
    // closing go through it too.
    void Install(Workspace& workspace);

    // The check: 1 updates, 0 none, -1 it could not be made (the reason was shown).
    int Check();
    // The update manifest's address: the settings file's, which the build's default filled in
    // at the first start; empty when this installation has none.
    QString UpdateAddress() const;
    // The question for a check's result; Yes starts the update. True when it started.
    bool Offer(int result);
    // Backup question, the date of this update, civupdate started with our path, closing.
    bool StartUpdate();

    // The check of start-up, on a worker thread: the window stays usable, and the offer
    // comes when the answer does. It never interrupts with a failure: that goes to the status
    // bar and the log ("Update check failed: " and the reason). Without an address nothing is
    // fetched and the log says so once.
    void StartupCheck();
    bool StartupCheckRunning() const;

    void CheckforUpdate1Click();
    void DravikWebSiteLinkClick();
    void OnlineHandbook1Click();
    bool OfferUpdateBeforeFiling();

    // civupdate beside this program.
    QString UpdaterPath() const;
    // This program's full path, given to civupdate (the running executable unless set).
    QString ProgramPath() const { return m_programPath; }
    void SetProgramPath(const QString& path) { m_programPath = path; }

private:
    // The offer, or what stands in its place when the update could not be put in place.
    bool OfferFor(int result, const QString& readOnlyFolder, bool filing);
    // A check whose failure goes to `prompter`; `reason` gets why it could not be made.
    int CheckWith(Prompter& prompter, QString* reason);
    // A failed check nobody asked for: the status bar and the log, no box.
    void ReportQuietFailure(const QString& reason);
    // False (and the log says so, once a run) when there is no address to check.
    bool HasAddressToCheck();
    void OpenPage(const QString& address);
    // Lets a running start-up check end first; false when its offer was taken (closing).
    bool WaitForStartupCheck();

    Dm& m_dm;
    Prompter& m_prompter;
    Hooks m_hooks;
    QString m_programPath;
    QString m_settingsFile;
    QThread* m_worker = nullptr;
    QString m_readOnlyFolder; // of the last check that found updates
    bool m_noAddressLogged = false;
};
