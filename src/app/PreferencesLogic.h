#pragma once

#include <QString>
#include <QStringList>

class OptData;

// What the Preferences dialog edits: read from the settings object when the dialog opens,
// stored back through its setters on OK. Nothing reaches the file before the program closes.
class PreferencesLogic {
public:
    struct Values {
        bool showStatusBar = true;
        bool speedBar = true;
        bool showBalancesInLedger = true;
        bool showBalancesInAccounts = true;
        bool sounds = true;
        bool showSplash = true;
        bool restoreWindows = true;
        bool disableOverlimitWarning = false;
        bool disablePeriodCheck = false;
        bool disableLimitViolationsCheck = false;
        QString filingURL;
        QString jurisdictionName;
        int printerItem = 0; // index into PrinterItems(); 0 is the system's default printer
    };

    static inline const QString DefaultPrinterItem = QStringLiteral("<Default Printer>");

    explicit PreferencesLogic(OptData& opt);

    const QStringList& Printers() const { return m_printers; }
    QStringList PrinterItems() const;
    bool PrintersEnabled() const { return !m_printers.isEmpty(); }

    Values Initial() const;
    void Store(const Values& values);

private:
    OptData& m_opt;
    QStringList m_printers;
};
