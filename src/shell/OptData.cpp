/*
 * Moves a set of user preferences between member variables and one section of an ini file,
 * repairing stored values on the way in. Load needs answers about the calendar, the periods table
 * and the printers, and gets them through optional hooks behind small private wrappers that supply
 * a neutral answer when a hook is not set. Text that may be stale or hand-edited, such as
 * addresses and dates, passes through static helpers that work without an object. Load has to run
 * before Save, because Save writes the members as they stand and would otherwise replace stored
 * settings with the initial values.
 */
#include "shell/OptData.h"

#include <QRegularExpression>

namespace {

// Without an AM/PM marker Qt reads hh as 00 to 23, so a quarter past two in the afternoon is
// written 14:15:00.
const QString kDateTimeFormat = QStringLiteral("MM/dd/yyyy hh:mm:ss");

// The host an address names, lower case, with any scheme, port and path removed.
QString HostOf(const QString& url) {
    QString rest = url.trimmed().toLower();
    const int scheme = rest.indexOf(QLatin1String("://"));
    if (scheme >= 0)
        rest = rest.mid(scheme + 3);
    static const QRegularExpression end(QStringLiteral("[/:?#]"));
    const int cut = rest.indexOf(end);
    return cut >= 0 ? rest.left(cut) : rest;
}

// The "://" is required, so "localhost:8080/x" counts as having no scheme even though it contains
// a colon.
bool HasScheme(const QString& url) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return scheme.match(url).hasMatch();
}

} // namespace

OptData::OptData(const QString& settingsFile, Hooks hooks, QObject* parent)
    : QObject(parent), m_ini(settingsFile), m_hooks(std::move(hooks)) {}

// The pair is (cycle, period), and {0, 0} stands for no period found.
std::pair<int, int> OptData::PeriodOfToday() const {
    const QDate today = m_hooks.today ? m_hooks.today() : QDate::currentDate();
    return m_hooks.findPeriodOfDate ? m_hooks.findPeriodOfDate(today) : std::pair<int, int>{0, 0};
}

// With no hook set every cycle counts as missing, which makes Load fall back to today's pair.
bool OptData::CycleExists(int cycle) const {
    return m_hooks.cycleExists && m_hooks.cycleExists(cycle);
}

QStringList OptData::InstalledPrinters() const {
    return m_hooks.installedPrinters ? m_hooks.installedPrinters() : QStringList();
}

QString OptData::DefaultPrinterName() const {
    return m_hooks.defaultPrinter ? m_hooks.defaultPrinter() : QString();
}

bool OptData::ReadBool(const QString& key, bool defaultValue) const {
    return m_ini.ReadBool(GeneralSection, key, defaultValue);
}

bool OptData::IsVendorSite(const QString& url) {
    QString vendor = HostOf(VendorSitePrefix);
    if (vendor.startsWith(QLatin1String("www.")))
        vendor.remove(0, 4);
    const QString host = HostOf(url);
    return !host.isEmpty() && (host == vendor || host.endsWith(QLatin1Char('.') + vendor));
}

void OptData::SetJurisdictionName(const QString& value) {
    const QString name = value.trimmed();
    m_jurisdictionName = name.isEmpty() ? DefaultJurisdictionName : name;
}

QString OptData::NormalisedFilingURL(const QString& stored, bool keyExists) {
    QString url = keyExists ? stored.trimmed() : QString();
    if (url.isEmpty() || IsVendorSite(url))
        url = DefaultFilingURL;
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    // An address made of slashes alone, such as "///", passes the first empty check and is used up
    // by the loop, so emptiness is tested again.
    if (url.isEmpty())
        return DefaultFilingURL;
    // Only a bare host gets a scheme: an https address (or one written in capitals) is
    // already complete.
    if (!HasScheme(url))
        url.prepend(QStringLiteral("http://"));
    return url;
}

QString OptData::DateTimeText(const QDateTime& value) {
    return value.toString(kDateTimeFormat);
}

// Tries the format Save writes, then ISO, then a bare date, which becomes midnight of that day.
// Text that fits none of them gives a null value, which Save treats as no date at all.
QDateTime OptData::ParseDateTime(const QString& text) {
    const QString trimmed = text.trimmed();
    QDateTime value = QDateTime::fromString(trimmed, kDateTimeFormat);
    if (!value.isValid())
        value = QDateTime::fromString(trimmed, Qt::ISODate);
    if (!value.isValid()) {
        const QDate date = QDate::fromString(trimmed, QStringLiteral("MM/dd/yyyy"));
        if (date.isValid())
            value = QDateTime(date, QTime(0, 0));
    }
    return value.isValid() ? value : QDateTime();
}

void OptData::Load() {
    const auto [todayCycle, todayPeriod] = PeriodOfToday();
    const QString& s = GeneralSection;

    // A present but unreadable value gives the fallback, a missing one keeps what we have.
    auto readIfPresent = [&](const QString& key, bool& target, bool fallback) {
        if (m_ini.ValueExists(s, key))
            target = ReadBool(key, fallback);
    };

    // Save does not write this key, so the flag can be changed only in the settings file; a
    // missing key turns it off.
    m_debugMode = ReadBool(QStringLiteral("DebugMode"), false);
    m_showNotice = ReadBool(QStringLiteral("ShowNotice"), m_showNotice);
    readIfPresent(QStringLiteral("ShowSplash"), m_showSplash, true);
    readIfPresent(QStringLiteral("RestoreWindows"), m_restoreWindows, true);

    // Through the setters, so open windows follow.
    SetShowBalancesInLedger(true);
    // The signal has already gone out once with true, so a stored false makes listeners see true
    // and then false. A missing key resets the value to true, whereas a missing ShowStatusBar
    // below keeps the current value and emits nothing.
    if (m_ini.ValueExists(s, QStringLiteral("ShowBalancesInLedger")))
        SetShowBalancesInLedger(ReadBool(QStringLiteral("ShowBalancesInLedger"), true));
    SetShowBalancesInAccounts(true);
    if (m_ini.ValueExists(s, QStringLiteral("ShowBalancesInAccounts")))
        SetShowBalancesInAccounts(ReadBool(QStringLiteral("ShowBalancesInAccounts"), true));
    if (m_ini.ValueExists(s, QStringLiteral("ShowStatusBar")))
        SetShowStatusBar(ReadBool(QStringLiteral("ShowStatusBar"), true));

    readIfPresent(QStringLiteral("DisablePeriodCheck"), m_disablePeriodCheck, false);
    readIfPresent(QStringLiteral("DisableOverlimitWarning"), m_disableOverlimitWarning, false);
    readIfPresent(QStringLiteral("DisableLimitViolationsCheck"), m_disableLimitViolationsCheck,
                  false);

    // Period numbers count within their cycle, so the pair is kept or replaced together: it
    // stays while the periods table still has the saved cycle and a period was chosen, and
    // otherwise both come from today's date.
    if (m_ini.ValueExists(s, QStringLiteral("CurrentCycle")))
        m_currentCycle = m_ini.ReadInteger(s, QStringLiteral("CurrentCycle"), 0);
    if (m_ini.ValueExists(s, QStringLiteral("CurrentPeriod")))
        m_currentPeriod = m_ini.ReadInteger(s, QStringLiteral("CurrentPeriod"), 0);
    // A saved cycle 7 with period 3 is kept while cycle 7 exists. If cycle 7 is gone, or the saved
    // period is 0, both numbers are replaced, since period 3 of another cycle would be a different
    // period.
    if (!CycleExists(m_currentCycle) || m_currentPeriod == 0) {
        m_currentCycle = todayCycle;
        m_currentPeriod = todayPeriod;
    }

    SetJurisdictionName(m_ini.ReadString(s, QStringLiteral("JurisdictionName")));

    const bool hasURL = m_ini.ValueExists(s, QStringLiteral("FilingURL"));
    m_filingURL = NormalisedFilingURL(m_ini.ReadString(s, QStringLiteral("FilingURL")), hasURL);

    if (m_ini.ValueExists(s, QStringLiteral("ExportFile")))
        m_exportFile = m_ini.ReadString(s, QStringLiteral("ExportFile"));
    if (m_ini.ValueExists(s, QStringLiteral("BackupFile")))
        m_backupFile = m_ini.ReadString(s, QStringLiteral("BackupFile"));
    if (m_ini.ValueExists(s, QStringLiteral("BackupCount")))
        m_backupCount = m_ini.ReadInteger(s, QStringLiteral("BackupCount"), 0);

    if (m_ini.ValueExists(s, QStringLiteral("LastUpdateCheckDate")))
        m_lastUpdateCheckDate =
            ParseDateTime(m_ini.ReadString(s, QStringLiteral("LastUpdateCheckDate")));

    const QString printer = m_ini.ReadString(s, QStringLiteral("Printer"));
    if (!printer.isEmpty()) {
        try {
            // The name must match an installed printer exactly, including case; otherwise the
            // stored name is ignored and the current selection stays.
            if (InstalledPrinters().contains(printer, Qt::CaseSensitive))
                m_printer = printer;
        } catch (...) {
            // A printer list that cannot be read leaves the selection as it was.
        }
    }

    if (m_ini.ValueExists(s, QStringLiteral("LastOrg")))
        SetCurrentFilerId(m_ini.ReadString(s, QStringLiteral("LastOrg")));
    readIfPresent(QStringLiteral("Sounds"), m_sounds, true);
}

void OptData::Save() {
    const QString& s = GeneralSection;
    m_ini.WriteInteger(s, QStringLiteral("BackupCount"), m_backupCount);
    m_ini.WriteInteger(s, QStringLiteral("CurrentCycle"), m_currentCycle);
    m_ini.WriteInteger(s, QStringLiteral("CurrentPeriod"), m_currentPeriod);
    // A null date removes the key rather than storing empty text, so the next Load skips it.
    if (m_lastUpdateCheckDate.isValid())
        m_ini.WriteString(s, QStringLiteral("LastUpdateCheckDate"),
                          DateTimeText(m_lastUpdateCheckDate));
    else
        m_ini.DeleteKey(s, QStringLiteral("LastUpdateCheckDate"));
    m_ini.WriteString(s, QStringLiteral("LastOrg"), CurrentFilerId());

    m_ini.WriteBool(s, QStringLiteral("ShowSplash"), m_showSplash);
    m_ini.WriteBool(s, QStringLiteral("ShowNotice"), m_showNotice);
    m_ini.WriteBool(s, QStringLiteral("RestoreWindows"), m_restoreWindows);
    m_ini.WriteBool(s, QStringLiteral("ShowBalancesInLedger"), m_showBalancesInLedger);
    m_ini.WriteBool(s, QStringLiteral("ShowBalancesInAccounts"), m_showBalancesInAccounts);
    m_ini.WriteBool(s, QStringLiteral("ShowStatusBar"), m_showStatusBar);
    m_ini.WriteBool(s, QStringLiteral("DisablePeriodCheck"), m_disablePeriodCheck);
    m_ini.WriteBool(s, QStringLiteral("DisableOverlimitWarning"), m_disableOverlimitWarning);
    m_ini.WriteBool(s, QStringLiteral("DisableLimitViolationsCheck"),
                    m_disableLimitViolationsCheck);
    m_ini.WriteBool(s, QStringLiteral("Sounds"), m_sounds);

    m_ini.WriteString(s, QStringLiteral("ExportFile"), m_exportFile);
    m_ini.WriteString(s, QStringLiteral("BackupFile"), m_backupFile);
    m_ini.WriteString(s, QStringLiteral("FilingURL"), m_filingURL);
    m_ini.WriteString(s, QStringLiteral("JurisdictionName"), m_jurisdictionName);

    QStringList installed;
    QString systemDefault;
    try {
        installed = InstalledPrinters();
        systemDefault = DefaultPrinterName();
    } catch (...) {
        // If either call throws, the list is emptied, which leads to the key being deleted below
        // even when the list itself had been read.
        installed.clear();
    }
    // A choice equal to the system default is not stored. If "Laser" is both chosen and the
    // default, the key goes, and the next start has an empty selection that follows whatever the
    // default is by then.
    if (installed.isEmpty() || m_printer.isEmpty() || m_printer == systemDefault)
        m_ini.DeleteKey(s, QStringLiteral("Printer"));
    else
        m_ini.WriteString(s, QStringLiteral("Printer"), m_printer);
}

void OptData::SetShowNotice(bool value) {
    m_showNotice = value;
    m_ini.WriteBool(GeneralSection, QStringLiteral("ShowNotice"), value);
}

// The member is set before the signal, so a directly connected slot that calls the getter sees the
// new value. The signal goes out even when the value has not changed, which Load uses to bring
// listeners in line.
void OptData::SetShowBalancesInLedger(bool value) {
    m_showBalancesInLedger = value;
    emit showBalancesInLedgerChanged(value);
}

void OptData::SetShowBalancesInAccounts(bool value) {
    m_showBalancesInAccounts = value;
    emit showBalancesInAccountsChanged(value);
}

void OptData::SetShowStatusBar(bool value) {
    m_showStatusBar = value;
    emit showStatusBarChanged(value);
}
