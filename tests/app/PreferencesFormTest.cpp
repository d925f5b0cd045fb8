/*
 * Drives the preferences dialog without showing it and checks how settings pass between its
 * controls and an OptData object. Each test builds an OptData on an ini path in a temporary
 * folder, constructs the form on it and finds the controls by object name. It may then change them
 * and end the dialog through a button or accept(). What was stored is read back from the OptData,
 * not from the controls. Where a test needs printers, hooks supply fixed names, so the expected
 * lists do not depend on the machine.
 */
#include "app/PreferencesForm.h"
#include "shell/IniFile.h"
#include "shell/OptData.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The OK and Cancel tests toggle these boxes by name, while State() reports the matching values by
// position, so a new setting needs the same place in both. SpeedBarCheck, which the form is
// expected to keep hidden, is not among them.
const char* const kChecks[] = {"ShowStatusBarCheck",
                               "ShowBalancesInLedgerCheck",
                               "ShowBalancesInAccountsCheck",
                               "SoundsCheck",
                               "ShowSplashCheck",
                               "RestoreWindowsCheck",
                               "DisableOverlimitWarningCheck",
                               "DisablePeriodCheckCheck",
                               "DisableLimitViolationsCheckCheck"};

class PreferencesFormTest : public ::testing::Test {
protected:
    // Both hooks hold their own copy of the names. The first name acts as the system default; with
    // an empty list value(0) yields an empty string instead of reading out of range.
    OptData::Hooks Printers(QStringList names) {
        OptData::Hooks h;
        h.installedPrinters = [names] { return names; };
        h.defaultPrinter = [names] { return names.value(0); };
        return h;
    }

    // The name is printed on failure, so a loop over many boxes tells which one is missing.
    QCheckBox* Check(PreferencesForm& form, const char* name) {
        auto* box = form.findChild<QCheckBox*>(name);
        EXPECT_NE(box, nullptr) << name;
        return box;
    }

    // Every value the dialog edits, in the order of kChecks, then the address and printer.
    QStringList State(const OptData& o) {
        // Flags become "1" or "0", so a single list comparison covers the whole state and a
        // mismatch shows its position.
        QStringList s;
        for (bool b : {o.ShowStatusBar(), o.ShowBalancesInLedger(), o.ShowBalancesInAccounts(),
                       o.Sounds(), o.ShowSplash(), o.RestoreWindows(), o.DisableOverlimitWarning(),
                       o.DisablePeriodCheck(), o.DisableLimitViolationsCheck()})
            s << (b ? "1" : "0");
        return s << o.FilingURL() << o.Printer();
    }

    // Must stay above ini: members are initialised in the order of declaration, and ini takes its
    // path from this folder.
    QTemporaryDir dir;
    QString ini = dir.filePath("civdesk.ini");
};

TEST_F(PreferencesFormTest, PagesControlsAndCaptions) {
    OptData opt(ini, Printers({"Laser A", "Inkjet B"}));
    PreferencesForm form(opt);
    EXPECT_EQ(form.windowTitle(), "Preferences");
    auto* tabs = form.findChild<QTabWidget*>("PageControl");
    QStringList pages;
    for (int i = 0; i < tabs->count(); ++i)
        pages << tabs->tabText(i);
    // The ampersand marks the Alt letter, so this pins the mnemonics as well as the words.
    EXPECT_EQ(pages, (QStringList{"&General", "&Printers", "&Startup", "&Warnings", "Internet"}));

    struct Case {
        // An empty hint means that the box must have no tooltip.
        const char* name;
        const char* caption;
        const char* hint;
    } cases[] = {
        {"ShowStatusBarCheck", "Show St&atus Bar", "Display Status Bar"},
        {"ShowBalancesInLedgerCheck", "Show Balances in Transaction Lists", ""},
        {"ShowBalancesInAccountsCheck", "Show Balances in Account Lists", ""},
        {"SoundsCheck", "Confirmation Sounds", ""},
        {"ShowSplashCheck", "&Show Splash Screen", "Show Splash Screen when program starts"},
        {"RestoreWindowsCheck", "&Restore size and position of windows",
         "Restore the size and position of all windows when program starts"},
        {"DisableOverlimitWarningCheck", "Disable warning if transaction will go over limit", ""},
        {"DisablePeriodCheckCheck", "Disable period check on transaction entry", ""},
        {"DisableLimitViolationsCheckCheck", "Disable campaign limit violations check on exit", ""},
    };
    for (const Case& c : cases) {
        QCheckBox* box = Check(form, c.name);
        EXPECT_EQ(box->text(), c.caption);
        EXPECT_EQ(box->toolTip(), c.hint);
    }
    EXPECT_EQ(form.findChild<QLabel*>("PrinterLabel")->text(), "Default Prin&ter");
    EXPECT_EQ(form.findChild<QLabel*>("FilingURLLabel")->text(), "Electronic Filing URL");
    // isVisible() would be false for any control here, because the form is never shown;
    // isVisibleTo() tells whether the box itself is hidden within the form.
    EXPECT_FALSE(Check(form, "SpeedBarCheck")->isVisibleTo(&form));
}

TEST_F(PreferencesFormTest, OkStoresEveryControlWithoutWritingTheFile) {
    OptData opt(ini, Printers({"Laser A", "Inkjet B"}));
    // Both values are set before the form is built, so the checks below prove that it loads them.
    opt.SetPrinter("Inkjet B");
    opt.SetDisablePeriodCheck(true);
    PreferencesForm form(opt);
    auto* printer = form.findChild<QComboBox*>("PrinterCombo");
    EXPECT_TRUE(printer->isEnabled());
    QStringList items;
    for (int i = 0; i < printer->count(); ++i)
        items << printer->itemText(i);
    EXPECT_EQ(items, (QStringList{"<Default Printer>", "Laser A", "Inkjet B"}));
    // Entry 0 stands for the system's default printer, so the second installed one is at index 2.
    EXPECT_EQ(printer->currentIndex(), 2);
    EXPECT_TRUE(Check(form, "DisablePeriodCheckCheck")->isChecked());
    EXPECT_TRUE(Check(form, "ShowSplashCheck")->isChecked());
    EXPECT_EQ(form.findChild<QLineEdit*>("FilingURLEdit")->text(), OptData::DefaultFilingURL);

    // Toggling inverts the loaded values: the period check starts at 1 and is expected as 0, the
    // splash screen likewise.
    for (const char* name : kChecks)
        Check(form, name)->toggle();
    form.findChild<QLineEdit*>("FilingURLEdit")->setText("efile.example.org///");
    printer->setCurrentIndex(1);
    form.findChild<QDialogButtonBox*>("Buttons")->button(QDialogButtonBox::Ok)->click();

    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(State(opt), (QStringList{"0", "0", "0", "0", "0", "0", "1", "0", "1",
                                       "efile.example.org///", "Laser A"}));
    // The file did not exist before, so its presence would show that the setters or OK had written
    // it.
    EXPECT_FALSE(QFile::exists(ini));

    // This form starts from the stored "Laser A". Choosing entry 0 has to store an empty name, not
    // the caption "<Default Printer>".
    PreferencesForm again(opt);
    again.findChild<QComboBox*>("PrinterCombo")->setCurrentIndex(0);
    again.accept();
    EXPECT_EQ(opt.Printer(), ""); // the system's default printer
}

TEST_F(PreferencesFormTest, CancelChangesNothing) {
    OptData opt(ini, Printers({"Laser A"}));
    // Taken before the form exists, so a change made by merely opening the dialog would also be
    // noticed.
    const QStringList before = State(opt);
    PreferencesForm form(opt);
    for (const char* name : kChecks)
        Check(form, name)->toggle();
    form.findChild<QLineEdit*>("FilingURLEdit")->setText("http://elsewhere.example");
    form.findChild<QComboBox*>("PrinterCombo")->setCurrentIndex(1);
    form.findChild<QDialogButtonBox*>("Buttons")->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(State(opt), before);
}

TEST_F(PreferencesFormTest, WithoutPrintersTheListIsDisabledAndThePrinterKept) {
    OptData opt(ini, {});
    opt.SetPrinter("Gone Printer");
    PreferencesForm form(opt);
    auto* printer = form.findChild<QComboBox*>("PrinterCombo");
    EXPECT_FALSE(printer->isEnabled());
    EXPECT_EQ(printer->count(), 1);
    EXPECT_EQ(printer->currentText(), "<Default Printer>");
    // The list holds just the default entry, yet accepting must not replace the stored name with
    // an empty one.
    form.accept();
    EXPECT_EQ(opt.Printer(), "Gone Printer");
}

TEST_F(PreferencesFormTest, F1ShowsTheDialogsTopic) {
    OptData opt(ini, {});
    PreferencesForm form(opt);
    int shown = 0;
    form.SetHelpHandler([&](int context) { shown = context; });
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // The event is delivered directly and at once, so the form needs neither focus nor a visible
    // window.
    QApplication::sendEvent(&form, &f1);
    EXPECT_EQ(shown, 1080);
}

} // namespace
