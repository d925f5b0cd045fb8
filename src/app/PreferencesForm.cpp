/*
 * Builds the tabbed preferences dialog and carries its values between the widgets and a
 * PreferencesLogic. The constructor creates the pages and controls first and only then fills them
 * from Initial(). OK runs accept(), which collects the controls through Values() and hands them to
 * Store(); Cancel goes to reject() and stores nothing. F1 is passed to a help handler when one has
 * been set.
 */
#include "app/PreferencesForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

// m_logic is set up before the body runs, because the printer page asks it for its list. The logic
// keeps a reference to opt, so the settings object must outlive the dialog.
PreferencesForm::PreferencesForm(OptData& opt, QWidget* parent) : QDialog(parent), m_logic(opt) {
    setObjectName(QStringLiteral("PreferencesForm"));
    setWindowTitle(QStringLiteral("Preferences"));
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("PageControl"));

    auto* general = new QWidget;
    general->setObjectName(QStringLiteral("GeneralPage"));
    // The layout installs itself on the page. AddCheck() finds it through page->layout(), so it
    // has to exist before the first box is added.
    new QVBoxLayout(general);
    m_showStatusBar =
        AddCheck(general, QStringLiteral("ShowStatusBarCheck"), QStringLiteral("Show St&atus Bar"),
                 QStringLiteral("Display Status Bar"));
    // The speed bar flag has no bar to show any more; its box stays out of sight.
    m_speedBar =
        AddCheck(general, QStringLiteral("SpeedBarCheck"), QStringLiteral("Show Speed Bar"));
    // Hidden, yet still loaded below and read back by Values(), so pressing OK writes the stored
    // flag back unchanged.
    m_speedBar->setVisible(false);
    m_showBalancesInLedger = AddCheck(general, QStringLiteral("ShowBalancesInLedgerCheck"),
                                      QStringLiteral("Show Balances in Transaction Lists"));
    m_showBalancesInAccounts = AddCheck(general, QStringLiteral("ShowBalancesInAccountsCheck"),
                                        QStringLiteral("Show Balances in Account Lists"));
    m_sounds =
        AddCheck(general, QStringLiteral("SoundsCheck"), QStringLiteral("Confirmation Sounds"));
    tabs->addTab(general, QStringLiteral("&General"));

    auto* printers = new QWidget;
    printers->setObjectName(QStringLiteral("PrintersPage"));
    auto* printersLayout = new QVBoxLayout(printers);
    auto* printerLabel = new QLabel(QStringLiteral("Default Prin&ter"), printers);
    printerLabel->setObjectName(QStringLiteral("PrinterLabel"));
    m_printer = new QComboBox(printers);
    m_printer->setObjectName(QStringLiteral("PrinterCombo"));
    // The position in this list is the value exchanged with the logic, so the items must keep the
    // order of PrinterItems().
    m_printer->addItems(m_logic.PrinterItems());
    // With no printers installed the combo holds just the default entry and is greyed out; Store()
    // then leaves the saved printer name alone.
    m_printer->setEnabled(m_logic.PrintersEnabled());
    // The buddy makes Alt+T, the mnemonic in the label, move the focus to the combo.
    printerLabel->setBuddy(m_printer);
    printersLayout->addWidget(printerLabel);
    printersLayout->addWidget(m_printer);
    printersLayout->addStretch();
    tabs->addTab(printers, QStringLiteral("&Printers"));

    auto* startup = new QWidget;
    startup->setObjectName(QStringLiteral("StartupPage"));
    new QVBoxLayout(startup);
    m_showSplash =
        AddCheck(startup, QStringLiteral("ShowSplashCheck"), QStringLiteral("&Show Splash Screen"),
                 QStringLiteral("Show Splash Screen when program starts"));
    m_restoreWindows = AddCheck(
        startup, QStringLiteral("RestoreWindowsCheck"),
        QStringLiteral("&Restore size and position of windows"),
        QStringLiteral("Restore the size and position of all windows when program starts"));
    tabs->addTab(startup, QStringLiteral("&Startup"));

    auto* warnings = new QWidget;
    warnings->setObjectName(QStringLiteral("WarningsPage"));
    new QVBoxLayout(warnings);
    m_disableOverlimitWarning =
        AddCheck(warnings, QStringLiteral("DisableOverlimitWarningCheck"),
                 QStringLiteral("Disable warning if transaction will go over limit"));
    m_disablePeriodCheck = AddCheck(warnings, QStringLiteral("DisablePeriodCheckCheck"),
                                    QStringLiteral("Disable period check on transaction entry"));
    m_disableLimitViolationsCheck =
        AddCheck(warnings, QStringLiteral("DisableLimitViolationsCheckCheck"),
                 QStringLiteral("Disable campaign limit violations check on exit"));
    tabs->addTab(warnings, QStringLiteral("&Warnings"));

    auto* internet = new QWidget;
    internet->setObjectName(QStringLiteral("InternetPage"));
    auto* internetLayout = new QVBoxLayout(internet);
    auto* urlLabel = new QLabel(QStringLiteral("Electronic Filing URL"), internet);
    urlLabel->setObjectName(QStringLiteral("FilingURLLabel"));
    m_filingURL = new QLineEdit(internet);
    m_filingURL->setObjectName(QStringLiteral("FilingURLEdit"));
    urlLabel->setBuddy(m_filingURL);
    internetLayout->addWidget(urlLabel);
    internetLayout->addWidget(m_filingURL);
    auto* jurisdictionLabel = new QLabel(QStringLiteral("Filing jurisdiction (named on every report)"), internet);
    jurisdictionLabel->setObjectName(QStringLiteral("JurisdictionNameLabel"));
    m_jurisdictionName = new QLineEdit(internet);
    m_jurisdictionName->setObjectName(QStringLiteral("JurisdictionNameEdit"));
    jurisdictionLabel->setBuddy(m_jurisdictionName);
    internetLayout->addWidget(jurisdictionLabel);
    internetLayout->addWidget(m_jurisdictionName);
    internetLayout->addStretch();
    tabs->addTab(internet, QStringLiteral("Internet"));

    // The stretch pushes the boxes to the top and must follow the last AddCheck(), which appends
    // at the end of the layout. The cast holds because these three pages were given a QVBoxLayout
    // above; the other two pages add their own stretch.
    for (QWidget* page : {general, startup, warnings})
        static_cast<QVBoxLayout*>(page->layout())->addStretch();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    // accept() is virtual, so this connection reaches the override below and the values are stored
    // before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addWidget(buttons);

    // Filling waits until all the controls exist.
    const PreferencesLogic::Values v = m_logic.Initial();
    m_showStatusBar->setChecked(v.showStatusBar);
    m_speedBar->setChecked(v.speedBar);
    m_showBalancesInLedger->setChecked(v.showBalancesInLedger);
    m_showBalancesInAccounts->setChecked(v.showBalancesInAccounts);
    m_sounds->setChecked(v.sounds);
    // The index needs the items already in the combo. With two printers installed and the second
    // one saved, printerItem is 2, since entry 0 is the default printer.
    m_printer->setCurrentIndex(v.printerItem);
    m_showSplash->setChecked(v.showSplash);
    m_restoreWindows->setChecked(v.restoreWindows);
    m_disableOverlimitWarning->setChecked(v.disableOverlimitWarning);
    m_disablePeriodCheck->setChecked(v.disablePeriodCheck);
    m_disableLimitViolationsCheck->setChecked(v.disableLimitViolationsCheck);
    m_filingURL->setText(v.filingURL);
    m_jurisdictionName->setText(v.jurisdictionName);
    resize(420, 300);
}

// The page must already have a layout, as it is used without a check. The box becomes a child of
// the page, which deletes it; the returned pointer is just for reading and setting its state.
QCheckBox* PreferencesForm::AddCheck(QWidget* page, const QString& name, const QString& caption,
                                     const QString& hint) {
    auto* box = new QCheckBox(caption, page);
    box->setObjectName(name);
    // Without a hint, both the tool tip and the status tip stay unset.
    if (!hint.isEmpty()) {
        box->setToolTip(hint);
        box->setStatusTip(hint);
    }
    page->layout()->addWidget(box);
    return box;
}

// Reads the controls as they stand, without changing a setting. A new option needs a line here as
// well as in the constructor, Initial() and Store(); if it were missed here, the default from the
// Values struct would overwrite the user's setting on OK.
PreferencesLogic::Values PreferencesForm::Values() const {
    PreferencesLogic::Values v;
    v.showStatusBar = m_showStatusBar->isChecked();
    v.speedBar = m_speedBar->isChecked();
    v.showBalancesInLedger = m_showBalancesInLedger->isChecked();
    v.showBalancesInAccounts = m_showBalancesInAccounts->isChecked();
    v.sounds = m_sounds->isChecked();
    v.printerItem = m_printer->currentIndex();
    v.showSplash = m_showSplash->isChecked();
    v.restoreWindows = m_restoreWindows->isChecked();
    v.disableOverlimitWarning = m_disableOverlimitWarning->isChecked();
    v.disablePeriodCheck = m_disablePeriodCheck->isChecked();
    v.disableLimitViolationsCheck = m_disableLimitViolationsCheck->isChecked();
    v.filingURL = m_filingURL->text();
    v.jurisdictionName = m_jurisdictionName->text();
    return v;
}

// Stores first, then closes, so code that runs on the accepted signal or after exec() already
// finds the new settings.
void PreferencesForm::accept() {
    m_logic.Store(Values());
    QDialog::accept();
}

void PreferencesForm::keyPressEvent(QKeyEvent* event) {
    // Without a handler F1 falls through to the base class, as do Escape and Enter, which QDialog
    // needs for closing and for the default button.
    if (event->key() == Qt::Key_F1 && m_help) {
        m_help(HelpContext);
        return;
    }
    QDialog::keyPressEvent(event);
}
