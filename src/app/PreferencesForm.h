/*
 * Declares the preferences dialog, which owns its logic object and keeps pointers to the controls
 * so that their state can be loaded and read back.
 */
#pragma once

#include "app/PreferencesLogic.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;

// File > Preferences.
class PreferencesForm : public QDialog {
    Q_OBJECT

public:
    static constexpr int HelpContext = 1080;

    PreferencesForm(OptData& opt, QWidget* parent = nullptr);

    // F1 shows the dialog's help topic through this.
    void SetHelpHandler(std::function<void(int)> handler) { m_help = std::move(handler); }

    PreferencesLogic::Values Values() const;
    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QCheckBox* AddCheck(QWidget* page, const QString& name, const QString& caption,
                        const QString& hint = QString());

    // Refers to the caller's settings object and holds the printer list taken when the dialog was
    // made.
    PreferencesLogic m_logic;
    // Empty until SetHelpHandler() is called, so it is tested before use.
    std::function<void(int)> m_help;
    // The controls belong to their Qt parents; these pointers must not be deleted here.
    QCheckBox* m_showStatusBar = nullptr;
    QCheckBox* m_speedBar = nullptr;
    QCheckBox* m_showBalancesInLedger = nullptr;
    QCheckBox* m_showBalancesInAccounts = nullptr;
    QCheckBox* m_sounds = nullptr;
    QComboBox* m_printer = nullptr;
    QCheckBox* m_showSplash = nullptr;
    QCheckBox* m_restoreWindows = nullptr;
    QCheckBox* m_disableOverlimitWarning = nullptr;
    QCheckBox* m_disablePeriodCheck = nullptr;
    QCheckBox* m_disableLimitViolationsCheck = nullptr;
    QLineEdit* m_jurisdictionName = nullptr;
    QLineEdit* m_filingURL = nullptr;
};
