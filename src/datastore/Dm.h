#pragma once

#include "datastore/Database.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class LogFile;
class OptData;
class IniFile;
class Prompter;

// Sounds and other desktop services the core asks for; the program plays them, civctl and
// tests do nothing.
class Feedback {
public:
    virtual ~Feedback() = default;
    virtual void Beep() {}                       // the standard message beep
    virtual void Tone(int /*hz*/, int /*ms*/) {} // a tone; silent where there is no device
};

// The data module: owns the folders of the run, the log, the settings object and the one
// database connection, and brings the database to the current revision at start-up.
class Dm {
public:
    struct Options {
        QString dataFolder;    // empty: CIVORA_DATA_DIR, else the common application-data folder
        QString tempFolder;    // empty: the user's own (Platform::TempFolder)
        QString programFolder; // empty: the folder of the running executable
        QString exeName;       // empty: the running executable's name ("civdesk", "civctl")
        std::function<QDateTime()> clock; // empty: the system clock
        // Printers come from the desktop; civctl and tests have none.
        std::function<QStringList()> installedPrinters;
        std::function<QString()> defaultPrinter;
        bool startLogPurge = true;
    };

    explicit Dm(Prompter& prompter);
    Dm(Prompter& prompter, Options options);
    ~Dm();
    Dm(const Dm&) = delete;
    Dm& operator=(const Dm&) = delete;

    // Runs the creation steps in order. Raises FatalStartupError when the data folder or the
    // database cannot be opened (the program ends); raises DatabaseError when a revision
    // step failed (reported, the program continues with the steps already committed).
    // The data folder, its log folder and the files directly in them are made owner-only,
    // each change logged. A temporary folder that cannot be used is logged, not fatal: the
    // books can still be kept, and whatever needs the folder fails through TempFolder.
    void Create();

    // Folders and files of the run.
    QString DataFolder() const { return m_dataFolder; }
    QString SettingsFileName() const;
    // The temporary folder, checked before every use so that nothing is ever written through
    // a folder someone else made: raises CivError saying why when it belongs to another user,
    // is a link or cannot be created.
    QString TempFolder() const;
    QString ProgramFolder() const { return m_programFolder; }
    QString LogFolder() const { return m_dataFolder + QStringLiteral("log/"); }
    QString DatabaseFileName() const { return m_databaseFile; }

    void Log(const QString& message);
    LogFile& Logger() { return *m_log; }
    OptData& Opt() { return *m_opt; }
    Database& Db() { return m_db; }
    Prompter& prompter() { return *m_prompter; }
    void SetPrompter(Prompter& prompter) { m_prompter = &prompter; }

    QDateTime Now() const;
    QDateTime RunStart() const { return m_runStart; }
    void SetRunStart(const QDateTime& value) { m_runStart = value; }
    int DatabaseRevision() const { return m_revision; }
    bool DebugMode() const { return m_debugMode; }
    void SetDebugMode(bool on) { m_debugMode = on; }
    bool ClosingForUpdate() const { return m_closingForUpdate; }
    void SetClosingForUpdate(bool on) { m_closingForUpdate = on; }

    // Runs one statement (bound values only); errors propagate unchanged.
    void ExecSql(const QString& sql, const QVariantList& params = {});
    bool CommitteeChangedThisRun();

    // Open list windows register here and are re-read after bulk changes.
    int RegisterView(std::function<void()> refresh);
    void UnregisterView(int id);
    void RefreshViews();

    void SetFeedback(Feedback* feedback) { m_feedback = feedback; }
    void ConfirmSound();
    void NoticeSound();

private:
    Prompter* m_prompter;
    Options m_options;
    QString m_dataFolder, m_tempFolder, m_programFolder, m_databaseFile;
    std::unique_ptr<LogFile> m_log;
    std::unique_ptr<OptData> m_opt;
    Database m_db;
    QDateTime m_runStart;
    int m_revision = 0;
    bool m_debugMode = false;
    bool m_closingForUpdate = false;
    Feedback* m_feedback = nullptr;
    std::vector<std::pair<int, std::function<void()>>> m_views;
    int m_nextViewId = 1;
};
