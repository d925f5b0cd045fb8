#include "datastore/Dm.h"

#include "datastore/Helpers.h"
#include "datastore/OfficeCodes.h"
#include "datastore/Periods.h"
#include "datastore/Revisions.h"
#include "datastore/Schema.h"
#include "shell/Errors.h"
#include "shell/IniFile.h"
#include "shell/LogFile.h"
#include "shell/OptData.h"
#include "shell/Platform.h"
#include "shell/PrivateFiles.h"
#include "shell/Prompter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <optional>

namespace {
QString WithSlash(QString path) {
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}
} // namespace

Dm::Dm(Prompter& prompter) : Dm(prompter, Options()) {}

Dm::Dm(Prompter& prompter, Options options) : m_prompter(&prompter), m_options(std::move(options)) {
    Platform::KeepLocalTimeZone();
    m_dataFolder =
        WithSlash(m_options.dataFolder.isEmpty() ? Platform::DataFolder() : m_options.dataFolder);
    m_tempFolder =
        WithSlash(m_options.tempFolder.isEmpty() ? Platform::TempFolder() : m_options.tempFolder);
    m_programFolder = WithSlash(m_options.programFolder.isEmpty() ? Platform::ProgramFolder()
                                                                  : m_options.programFolder);
    if (m_options.exeName.isEmpty())
        m_options.exeName = Platform::ExecutableName();
    m_log = std::make_unique<LogFile>([this] { return Now(); }, m_options.startLogPurge);
}

Dm::~Dm() {
    m_db.Close();
    m_opt.reset();
    m_log.reset();
}

QDateTime Dm::Now() const {
    return m_options.clock ? m_options.clock() : QDateTime::currentDateTime();
}

QString Dm::TempFolder() const {
    const QString problem = PrivateFiles::EnsureOwnFolder(m_tempFolder);
    if (!problem.isEmpty())
        throw CivError(QStringLiteral("The temporary folder ") + m_tempFolder +
                       QStringLiteral(" is not used: ") + problem +
                       QStringLiteral(". Remove it (or have the system's administrator remove "
                                      "it) and try again."));
    return m_tempFolder;
}

QString Dm::SettingsFileName() const {
    // Every program of the suite shares the main program's settings file.
    return m_dataFolder + QStringLiteral("civdesk.ini");
}

void Dm::Create() {
    m_db.Close();

    OptData::Hooks hooks;
    hooks.findPeriodOfDate = [this](const QDate& date) {
        CyclePeriod cp = FindPeriodOfDate(m_db, date);
        return std::make_pair(cp.cycle, cp.period);
    };
    hooks.cycleExists = [this](int cycle) {
        return m_db.Scalar(QStringLiteral("SELECT count(*) FROM PERIODS WHERE CYCLE = ?"), {cycle})
                   .toInt() > 0;
    };
    hooks.today = [this] { return Now().date(); };
    hooks.installedPrinters = m_options.installedPrinters;
    hooks.defaultPrinter = m_options.defaultPrinter;
    m_opt = std::make_unique<OptData>(SettingsFileName(), hooks);
    m_debugMode = false;

    if (!PrivateFiles::MakeFolder(m_dataFolder))
        throw FatalStartupError(QStringLiteral("Cannot create the data folder ") + m_dataFolder);
    // Folders and files an earlier version left readable by everyone. Before the first line
    // goes to the log, so that line is written to a file already private.
    QStringList tightened = PrivateFiles::TightenFolder(m_dataFolder);
    if (QFileInfo(LogFolder()).isDir())
        tightened += PrivateFiles::TightenFolder(LogFolder());

    m_runStart = Now();

    m_log->SetPrefix(QStringLiteral("tesk"));
    m_log->SetExtension(QStringLiteral("LOG"));
    m_log->SetAddMSecs(true);
    m_log->SetPurgeDays(30);
    m_log->SetPath(LogFolder());
    Log(QStringLiteral("AppPath=") + m_dataFolder);
    Log(QStringLiteral("IniFile=") + SettingsFileName());
    for (const QString& line : tightened)
        Log(line);
    try {
        TempFolder();
    } catch (const CivError& e) {
        Log(e.message());
    }

    ConnectionParams params;
    {
        IniFile ini(SettingsFileName());
        const QString version = FileVersionText();
        Log(QStringLiteral("Saving application version ") + version);
        ini.WriteString(QStringLiteral("UPDATER"), QStringLiteral("LastVersion"), version);
        ini.DeleteKey(QStringLiteral("UPDATER"), QStringLiteral("LastSFUpdate"));
        // A build without an update address writes none: an address written here would
        // later stand in for the one a newer build brings.
        if (!OptData::DefaultUpdateURL.isEmpty() &&
            !ini.ValueExists(QStringLiteral("UPDATER"), QStringLiteral("UpdateURL")))
            ini.WriteString(QStringLiteral("UPDATER"), QStringLiteral("UpdateURL"),
                            OptData::DefaultUpdateURL);
        const QString db = QStringLiteral("db");
        params.driver = ini.ReadString(db, QStringLiteral("driver"), QStringLiteral("sqlite"))
                            .trimmed()
                            .toLower();
        if (params.driver == QLatin1String("postgres")) {
            // A server shared by several workstations. The password is sent only when the
            // settings hold one; otherwise the client library finds it (PGPASSWORD, the
            // user's password file). It is never written back nor logged.
            m_databaseFile.clear();
            params.host = ini.ReadString(db, QStringLiteral("host"));
            params.port = ini.ReadInteger(db, QStringLiteral("port"), 5432);
            params.database =
                ini.ReadString(db, QStringLiteral("database"), QStringLiteral("teskdb"));
            params.userName = ini.ReadString(db, QStringLiteral("username"));
            if (ini.ValueExists(db, QStringLiteral("password")))
                params.password = ini.ReadString(db, QStringLiteral("password"));
        } else {
            QString path = ini.ReadString(db, QStringLiteral("path"), m_dataFolder);
            m_databaseFile = WithSlash(path) + QStringLiteral("teskdb.gdb");
            params.database = m_databaseFile;
            params.userName =
                ini.ReadString(db, QStringLiteral("username"), QStringLiteral("sysdba"));
            params.password =
                ini.ReadString(db, QStringLiteral("password"), QStringLiteral("ploverhat"));
        }
    }

    // Programs starting together on one database take turns from here to the end of the
    // office refresh, so that only the first creates or upgrades what they share.
    std::optional<StartupLock> startupLock;
    try {
        m_db.Open(params);
        startupLock.emplace(m_db);
        if (!Schema::Exists(m_db))
            Schema::CreateNew(m_db);
        m_revision = Schema::ReadRevision(m_db);
    } catch (const CivError& e) {
        startupLock.reset();
        m_db.Close();
        throw FatalStartupError(QStringLiteral("Error opening database ") + QLatin1Char('\n') +
                                e.message());
    }

    auto log = [this](const QString& line) { Log(line); };
    UpgradeDatabase(m_db, m_revision, log);
    Schema::EnsureIndexes(m_db);
    RefreshOfficeCodes(m_db, log);
    m_closingForUpdate = false;
}

void Dm::Log(const QString& message) {
    m_log->Write(message);
}

void Dm::ExecSql(const QString& sql, const QVariantList& params) {
    m_db.Execute(sql, params);
}

bool Dm::CommitteeChangedThisRun() {
    const QString filerId = m_opt ? m_opt->CurrentFilerId() : QString();
    const QVariant since = m_db.DateTimeValue(m_runStart);
    if (m_db.Scalar(QStringLiteral("SELECT count(*) FROM TRANSACT WHERE FILERID = ? AND "
                                   "MODIFIED_DATE >= ?"),
                    {filerId, since})
            .toInt() > 0)
        return true;
    return m_db.Scalar(
                   QStringLiteral(
                       "SELECT count(*) FROM NAMELIST WHERE FILERID = ? AND MODIFIED_DATE >= ?"),
                   {filerId, since})
               .toInt() > 0;
}

int Dm::RegisterView(std::function<void()> refresh) {
    int id = m_nextViewId++;
    m_views.emplace_back(id, std::move(refresh));
    return id;
}

void Dm::UnregisterView(int id) {
    std::erase_if(m_views, [id](const auto& v) { return v.first == id; });
}

void Dm::RefreshViews() {
    // A view may close (and unregister) while refreshing: walk a copy.
    auto views = m_views;
    for (auto& v : views)
        if (v.second)
            v.second();
}

void Dm::ConfirmSound() {
    if (m_opt && m_opt->Sounds() && m_feedback) {
        m_feedback->Tone(1000, 100);
        m_feedback->Tone(250, 100);
    }
}

void Dm::NoticeSound() {
    if (m_opt && m_opt->Sounds() && m_feedback)
        m_feedback->Beep();
}
