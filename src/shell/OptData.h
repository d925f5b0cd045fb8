#pragma once

#include "Version.h"
#include "shell/IniFile.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

// The user's preferences and the small pieces of state that survive a restart, held in
// section "General" of the settings file. Read once at start-up (Load) and written once when
// the main window closes (Save); only ShowNotice goes to the file at once.
class OptData : public QObject {
    Q_OBJECT

public:
    // What the settings need to know about the rest of the program. A missing hook answers
    // "no period", "no such cycle", "no printers" (and the system date for today).
    struct Hooks {
        std::function<std::pair<int, int>(const QDate&)> findPeriodOfDate; // (cycle, period)
        std::function<bool(int cycle)> cycleExists;
        std::function<QDate()> today;
        std::function<QStringList()> installedPrinters;
        std::function<QString()> defaultPrinter;
    };

    static inline const QString GeneralSection = QStringLiteral("General");
    // The filing office's web service.
    static inline const QString DefaultFilingURL =
        QStringLiteral("https://efile.filingoffice.example/CampaignFinance");
    // The update manifest on the vendor's update site, as the build was configured
    // (-DCIVORA_UPDATE_URL=); empty when it names none. Plain http is enough: the manifest and
    // every file it lists are verified by their signatures before anything is used.
    static inline const QString DefaultUpdateURL = QStringLiteral(CIVORA_UPDATE_URL);
    static inline const QString VendorSiteURL = QStringLiteral("http://www.dravik.example/");
    static inline const QString HandbookURL =
        QStringLiteral("http://www.dravik.example/handbook/CivoraHandbook.pdf");
    // A stored filing address on the vendor's own site is a leftover, never the filing office.
    static inline const QString VendorSitePrefix = QStringLiteral("http://www.dravik.example");

    // The filing jurisdiction every report names: one per installation.
    static inline const QString DefaultJurisdictionName = QStringLiteral("Pima County");

    OptData(const QString& settingsFile, Hooks hooks, QObject* parent = nullptr);

    void Load();
    void Save();

    IniFile& Ini() { return m_ini; }
    const Hooks& hooks() const { return m_hooks; }

    // The filing address as Load leaves it: the default for a missing, empty or vendor-site
    // value; trailing "/" removed; "http://" put in front of an address without a scheme.
    static QString NormalisedFilingURL(const QString& stored, bool keyExists);
    static bool IsVendorSite(const QString& url);

    bool DebugMode() const { return m_debugMode; }
    bool ShowNotice() const { return m_showNotice; }
    void SetShowNotice(bool value);
    bool ShowSplash() const { return m_showSplash; }
    void SetShowSplash(bool value) { m_showSplash = value; }
    bool RestoreWindows() const { return m_restoreWindows; }
    void SetRestoreWindows(bool value) { m_restoreWindows = value; }
    bool ShowBalancesInLedger() const { return m_showBalancesInLedger; }
    void SetShowBalancesInLedger(bool value);
    bool ShowBalancesInAccounts() const { return m_showBalancesInAccounts; }
    void SetShowBalancesInAccounts(bool value);
    bool ShowStatusBar() const { return m_showStatusBar; }
    void SetShowStatusBar(bool value);
    bool DisablePeriodCheck() const { return m_disablePeriodCheck; }
    void SetDisablePeriodCheck(bool value) { m_disablePeriodCheck = value; }
    bool DisableOverlimitWarning() const { return m_disableOverlimitWarning; }
    void SetDisableOverlimitWarning(bool value) { m_disableOverlimitWarning = value; }
    bool DisableLimitViolationsCheck() const { return m_disableLimitViolationsCheck; }
    void SetDisableLimitViolationsCheck(bool value) { m_disableLimitViolationsCheck = value; }
    int CurrentCycle() const { return m_currentCycle; }
    void SetCurrentCycle(int value) { m_currentCycle = value; }
    int CurrentPeriod() const { return m_currentPeriod; }
    void SetCurrentPeriod(int value) { m_currentPeriod = value; }
    QString JurisdictionName() const { return m_jurisdictionName; }
    // An empty name stands for the default: every report must name somebody to file with.
    void SetJurisdictionName(const QString& value);
    QString FilingURL() const { return m_filingURL; }
    void SetFilingURL(const QString& value) { m_filingURL = value; }
    QString ExportFile() const { return m_exportFile; }
    void SetExportFile(const QString& value) { m_exportFile = value; }
    QString BackupFile() const { return m_backupFile; }
    void SetBackupFile(const QString& value) { m_backupFile = value; }
    int BackupCount() const { return m_backupCount; }
    void SetBackupCount(int value) { m_backupCount = value; }
    // Null when the updater was never started from the program.
    QDateTime LastUpdateCheckDate() const { return m_lastUpdateCheckDate; }
    void SetLastUpdateCheckDate(const QDateTime& value) { m_lastUpdateCheckDate = value; }
    // The chosen printer; empty means the system's default printer.
    QString Printer() const { return m_printer; }
    void SetPrinter(const QString& value) { m_printer = value; }
    bool Sounds() const { return m_sounds; }
    void SetSounds(bool value) { m_sounds = value; }

    QString CurrentFilerId() const { return m_currentFilerId; }
    void SetCurrentFilerId(const QString& value) { m_currentFilerId = value.trimmed(); }

    bool SpeedBar() const { return m_speedBar; }
    void SetSpeedBar(bool value) { m_speedBar = value; }

    // Nothing in the program sets a proxy; the values stay empty.
    bool UseProxy() const { return m_useProxy; }
    QString ProxyHost() const { return m_proxyHost; }
    int ProxyPort() const { return m_proxyPort; }
    QString ProxyUser() const { return m_proxyUser; }
    QString ProxyPassword() const { return m_proxyPassword; }

    // The format "LastUpdateCheckDate" is written in.
    static QString DateTimeText(const QDateTime& value);
    static QDateTime ParseDateTime(const QString& text);

signals:
    void showStatusBarChanged(bool visible);
    void showBalancesInLedgerChanged(bool visible);
    void showBalancesInAccountsChanged(bool visible);

private:
    std::pair<int, int> PeriodOfToday() const;
    bool CycleExists(int cycle) const;
    QStringList InstalledPrinters() const;
    QString DefaultPrinterName() const;
    bool ReadBool(const QString& key, bool defaultValue) const;

    IniFile m_ini;
    Hooks m_hooks;

    bool m_debugMode = false;
    bool m_showNotice = true;
    bool m_showSplash = true;
    bool m_restoreWindows = true;
    bool m_showBalancesInLedger = true;
    bool m_showBalancesInAccounts = true;
    bool m_showStatusBar = true;
    bool m_disablePeriodCheck = false;
    bool m_disableOverlimitWarning = false;
    bool m_disableLimitViolationsCheck = false;
    int m_currentCycle = 0;
    int m_currentPeriod = 0;
    QString m_filingURL = DefaultFilingURL;
    QString m_jurisdictionName = DefaultJurisdictionName;
    QString m_exportFile;
    QString m_backupFile;
    int m_backupCount = 0;
    QDateTime m_lastUpdateCheckDate;
    QString m_printer;
    bool m_sounds = true;
    QString m_currentFilerId;
    bool m_speedBar = true;
    bool m_useProxy = false;
    QString m_proxyHost;
    int m_proxyPort = 0;
    QString m_proxyUser;
    QString m_proxyPassword;
};
