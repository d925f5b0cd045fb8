#include "app/UpdateCommands.h"

#include "datastore/Dm.h"
#include "shell/IniFile.h"
#include "shell/OptData.h"
#include "shell/Platform.h"
#include "shell/Prompter.h"
#include "shell/Workspace.h"
#include "update/UpdateObserver.h"
#include "update/WebUpdater.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

namespace {

// The module's log lines go to the program's daily log; the last one says why a check that
// showed nothing failed.
class LogObserver : public UpdateObserver {
public:
    explicit LogObserver(std::function<void(const QString&)> log) : m_log(std::move(log)) {}
    void Log(const QString& text) override {
        last = text;
        m_log(text);
    }
    QString last;

private:
    std::function<void(const QString&)> m_log;
};

// On the worker thread nothing may be shown: the messages wait for the window's thread. The
// check only tells (every one has just an OK button), so the answer never matters.
class DeferredPrompter : public Prompter {
public:
    struct Message {
        Kind kind;
        QString caption;
        QString text;
        Buttons buttons;
    };
    Answer Ask(Kind kind, const QString& caption, const QString& text, Buttons buttons) override {
        messages.push_back({kind, caption, text, buttons});
        return SilentPrompter().Ask(kind, caption, text, buttons);
    }
    std::vector<Message> messages;
};

// Passes every box on and counts them: a failed check that showed none still has to say so.
class CountingPrompter : public Prompter {
public:
    explicit CountingPrompter(Prompter& inner) : m_inner(inner) {}
    Answer Ask(Kind kind, const QString& caption, const QString& text, Buttons buttons) override {
        ++shown;
        return m_inner.Ask(kind, caption, text, buttons);
    }
    int shown = 0;

private:
    Prompter& m_inner;
};

// One line of a failure's text: the messages break lines the Windows way.
QString OneLine(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.simplified();
}

// Why a check failed: what it would have shown, else its last log line.
QString ReasonOf(const std::vector<DeferredPrompter::Message>& messages, const QString& lastLog) {
    for (const auto& m : messages)
        if (!m.text.isEmpty())
            return OneLine(m.text);
    return OneLine(lastLog);
}

// What a desktop without a handler for the address comes closest to in the old table.
const QString kNoHandler =
    QStringLiteral("There is no application associated with the given filename extension.");

} // namespace

UpdateCommands::UpdateCommands(Dm& dm, Prompter& prompter, Hooks hooks, QObject* parent)
    : QObject(parent), m_dm(dm), m_prompter(prompter), m_hooks(std::move(hooks)),
      m_programPath(QCoreApplication::applicationFilePath()),
      m_settingsFile(dm.SettingsFileName()) {
    if (!m_hooks.openUrl)
        m_hooks.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

UpdateCommands::~UpdateCommands() {
    if (m_worker) {
        // The program is closing before the update site answered: stop waiting for it.
        m_worker->requestInterruption();
        m_worker->wait();
        delete m_worker;
    }
}

void UpdateCommands::Install(Workspace& workspace) {
    Workspace* ws = &workspace;
    if (!m_hooks.backup)
        m_hooks.backup = [ws] {
            // The interactive backup of the File menu, as the data commands plug it in.
            const auto& backup = ws->StartupHooks().backup;
            return backup && backup();
        };
    if (!m_hooks.closeMainWindow)
        m_hooks.closeMainWindow = [ws] { ws->MainWindow()->close(); };
    workspace.SetCommand(QStringLiteral("CheckforUpdate1"), [this] { CheckforUpdate1Click(); });
    workspace.SetCommand(QStringLiteral("DravikWebSiteLink"), [this] { DravikWebSiteLinkClick(); });
    workspace.SetCommand(QStringLiteral("OnlineHandbook1"), [this] { OnlineHandbook1Click(); });
    if (!m_hooks.showStatus)
        m_hooks.showStatus = [ws](const QString& text) { ws->ShowStatusMessage(text); };
    workspace.StartupHooks().checkForUpdates = [this] { StartupCheck(); };
    workspace.StartupHooks().offerUpdateBeforeFiling = [this] { return OfferUpdateBeforeFiling(); };
}

QString UpdateCommands::UpdaterPath() const {
    return m_dm.ProgramFolder() + UpdaterName;
}

int UpdateCommands::Check() {
    return CheckWith(m_prompter, nullptr);
}

int UpdateCommands::CheckWith(Prompter& prompter, QString* reason) {
    LogObserver observer([this](const QString& line) { m_dm.Log(line); });
    WebUpdater updater(prompter, &observer);
    updater.Initialise(m_programPath, m_settingsFile);
    const int result = updater.CheckForUpdates();
    m_readOnlyFolder = result == 1 ? updater.ReadOnlyFolder() : QString();
    if (reason)
        *reason = OneLine(observer.last);
    return result;
}

QString UpdateCommands::UpdateAddress() const {
    return IniFile(m_settingsFile)
        .ReadString(WebUpdater::Section, QStringLiteral("UpdateURL"))
        .trimmed();
}

bool UpdateCommands::HasAddressToCheck() {
    if (!UpdateAddress().isEmpty())
        return true;
    if (!m_noAddressLogged) {
        m_noAddressLogged = true;
        m_dm.Log(NoAddress + QStringLiteral(" No update check is made."));
    }
    return false;
}

void UpdateCommands::ReportQuietFailure(const QString& reason) {
    const QString line = FailedPrefix + reason;
    m_dm.Log(line);
    if (m_hooks.showStatus)
        m_hooks.showStatus(line);
}

bool UpdateCommands::Offer(int result) {
    return OfferFor(result, m_readOnlyFolder, false);
}

bool UpdateCommands::OfferFor(int result, const QString& readOnlyFolder, bool filing) {
    if (result != 1)
        return false;
    // An update this account cannot put in place is no offer: it would end half done.
    if (!readOnlyFolder.isEmpty()) {
        m_prompter.Information(WebUpdater::CannotApplyText(readOnlyFolder));
        return false;
    }
    const Prompter::Kind kind = filing ? Prompter::Kind::Confirmation : Prompter::Kind::Information;
    if (m_prompter.Ask(kind, QString(), OfferQuestion, Prompter::Buttons::YesNo) !=
        Prompter::Answer::Yes)
        return false;
    if (filing)
        m_prompter.Information(RunReportAgain);
    return StartUpdate();
}

bool UpdateCommands::StartUpdate() {
    // A backup the user asked for and did not get (cancelled or failed) stops the update: the
    // files that hold the committee's data are about to be replaced.
    if (m_prompter.Ask(Prompter::Kind::Information, QString(), BackupQuestion,
                       Prompter::Buttons::YesNo) == Prompter::Answer::Yes &&
        !(m_hooks.backup && m_hooks.backup()))
        return false;
    m_dm.Opt().SetLastUpdateCheckDate(QDateTime::currentDateTime());
    const QString updater = UpdaterPath();
    m_dm.Log(QStringLiteral("Starting ") + updater + QStringLiteral(" ") + m_programPath);
    if (!Platform::RunProgram(updater, m_prompter, m_programPath)) {
        m_dm.Log(QStringLiteral("Could not run ") + updater);
        return false;
    }
    // The updater waits for us to be gone; the closing questions would only hold it up.
    m_dm.SetClosingForUpdate(true);
    if (m_hooks.closeMainWindow)
        m_hooks.closeMainWindow();
    return true;
}

void UpdateCommands::StartupCheck() {
    if (m_worker || !HasAddressToCheck())
        return;
    struct Outcome {
        int result = -1;
        QString readOnlyFolder;
        QString lastLog;
        std::vector<DeferredPrompter::Message> messages;
    };
    auto outcome = std::make_shared<Outcome>();
    const QString programPath = m_programPath;
    const QString settingsFile = m_settingsFile;
    m_worker = QThread::create([outcome, programPath, settingsFile, this] {
        DeferredPrompter prompter;
        // Each line reaches the log as it happens, written on the window's thread.
        LogObserver observer([this](const QString& line) {
            QMetaObject::invokeMethod(
                this, [this, line] { m_dm.Log(line); }, Qt::QueuedConnection);
        });
        WebUpdater updater(prompter, &observer);
        updater.Initialise(programPath, settingsFile);
        outcome->result = updater.CheckForUpdates();
        if (outcome->result == 1)
            outcome->readOnlyFolder = updater.ReadOnlyFolder();
        outcome->messages = std::move(prompter.messages);
        outcome->lastLog = observer.last;
    });
    connect(m_worker, &QThread::finished, this, [this, outcome] {
        m_worker->deleteLater();
        m_worker = nullptr;
        // Nobody asked for this check: a failure must not stop the user with a box.
        if (outcome->result == -1)
            ReportQuietFailure(ReasonOf(outcome->messages, outcome->lastLog));
        m_readOnlyFolder = outcome->readOnlyFolder;
        OfferFor(outcome->result, outcome->readOnlyFolder, false);
    });
    m_worker->start();
}

bool UpdateCommands::StartupCheckRunning() const {
    return m_worker != nullptr;
}

bool UpdateCommands::WaitForStartupCheck() {
    // Two checks at once would share the download folder's copy of the list; the one asked
    // for waits for the one running, whose offer comes first.
    if (!m_worker)
        return true;
    const QPointer<QThread> worker(m_worker);
    QEventLoop loop;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!worker || worker->isFinished())
            loop.quit();
    });
    poll.start(50);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Its answer first: the offer of the start-up check comes before the one asked for.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    return !m_dm.ClosingForUpdate();
}

void UpdateCommands::CheckforUpdate1Click() {
    if (!WaitForStartupCheck())
        return;
    if (UpdateAddress().isEmpty()) {
        m_prompter.Information(NoAddress);
        return;
    }
    CountingPrompter prompter(m_prompter);
    QString reason;
    const int result = CheckWith(prompter, &reason);
    if (result == 0)
        m_prompter.Information(UpToDate);
    else if (result == -1 && prompter.shown == 0)
        // The user asked: a check that failed without a box of its own still says so.
        m_prompter.Error(FailedPrefix + reason);
    else
        Offer(result);
}

bool UpdateCommands::OfferUpdateBeforeFiling() {
    if (!WaitForStartupCheck())
        return true; // the update was accepted meanwhile: the program is closing
    if (!HasAddressToCheck())
        return false;
    // The report was asked for, not the check: only an update found is worth a question.
    DeferredPrompter quiet;
    QString reason;
    const int result = CheckWith(quiet, &reason);
    if (result == -1) {
        std::vector<DeferredPrompter::Message> messages = std::move(quiet.messages);
        ReportQuietFailure(ReasonOf(messages, reason));
        return false;
    }
    return OfferFor(result, m_readOnlyFolder, true);
}

void UpdateCommands::OpenPage(const QString& address) {
    if (m_hooks.openUrl(QUrl(address)))
        return;
    m_dm.Log(QStringLiteral("Could not open ") + address + QStringLiteral(": ") + kNoHandler);
    m_prompter.Error(kNoHandler);
}

void UpdateCommands::DravikWebSiteLinkClick() {
    OpenPage(OptData::VendorSiteURL);
}

void UpdateCommands::OnlineHandbook1Click() {
    OpenPage(OptData::HandbookURL);
}
