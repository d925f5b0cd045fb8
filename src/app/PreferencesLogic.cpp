/*
 * Translates between the settings object and the plain Values the dialog edits. The printer is the
 * one field that changes form: a saved name becomes a list position in Initial() and a name again
 * in Store(), both using the list read at construction.
 */
#include "app/PreferencesLogic.h"

#include "shell/OptData.h"

// The hook is optional; without it the list stays empty and PrintersEnabled() is false.
PreferencesLogic::PreferencesLogic(OptData& opt) : m_opt(opt) {
    if (opt.hooks().installedPrinters)
        m_printers = opt.hooks().installedPrinters();
}

// The default entry comes first, so each printer sits one place higher here than in m_printers.
QStringList PreferencesLogic::PrinterItems() const {
    return QStringList{DefaultPrinterItem} + m_printers;
}

PreferencesLogic::Values PreferencesLogic::Initial() const {
    Values v;
    v.showStatusBar = m_opt.ShowStatusBar();
    v.speedBar = m_opt.SpeedBar();
    v.showBalancesInLedger = m_opt.ShowBalancesInLedger();
    v.showBalancesInAccounts = m_opt.ShowBalancesInAccounts();
    v.sounds = m_opt.Sounds();
    v.showSplash = m_opt.ShowSplash();
    v.restoreWindows = m_opt.RestoreWindows();
    v.disableOverlimitWarning = m_opt.DisableOverlimitWarning();
    v.disablePeriodCheck = m_opt.DisablePeriodCheck();
    v.disableLimitViolationsCheck = m_opt.DisableLimitViolationsCheck();
    v.filingURL = m_opt.FilingURL();
    v.jurisdictionName = m_opt.JurisdictionName();
    // An empty choice (or a printer no longer installed) is the system's default printer.
    v.printerItem = m_opt.Printer().isEmpty() ? 0 : m_printers.indexOf(m_opt.Printer()) + 1;
    return v;
}

void PreferencesLogic::Store(const Values& v) {
    m_opt.SetShowStatusBar(v.showStatusBar);
    m_opt.SetSpeedBar(v.speedBar);
    m_opt.SetShowBalancesInLedger(v.showBalancesInLedger);
    m_opt.SetShowBalancesInAccounts(v.showBalancesInAccounts);
    m_opt.SetShowSplash(v.showSplash);
    m_opt.SetRestoreWindows(v.restoreWindows);
    m_opt.SetDisablePeriodCheck(v.disablePeriodCheck);
    m_opt.SetDisableLimitViolationsCheck(v.disableLimitViolationsCheck);
    m_opt.SetDisableOverlimitWarning(v.disableOverlimitWarning);
    m_opt.SetSounds(v.sounds);
    // Kept as typed; the next start puts it into shape.
    m_opt.SetFilingURL(v.filingURL);
    m_opt.SetJurisdictionName(v.jurisdictionName);
    // Position 0 saves an empty name and position 2 saves m_printers.at(1). An index of -1, one
    // past the list, or an empty printer list leaves the saved name as it was.
    if (PrintersEnabled() && v.printerItem >= 0 && v.printerItem <= m_printers.size())
        m_opt.SetPrinter(v.printerItem == 0 ? QString() : m_printers.at(v.printerItem - 1));
}
