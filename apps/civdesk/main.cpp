#include "app/AppExceptionHandler.h"
#include "app/CivApplication.h"
#include "app/FilingReportRun.h"
#include "app/GuiFeedback.h"
#include "app/LedgerPrintouts.h"
#include "app/MainForm.h"
#include "app/UpdateCommands.h"
#include "committees/ui/CommitteeMenuCommands.h"
#include "committees/ui/NameWindows.h"
#include "datastore/Dm.h"
#include "datastore/ui/PeriodWindows.h"
#include "entry/ui/EntryWindows.h"
#include "entry/ui/OutstandingItemWizardCommands.h"
#include "interchange/ui/InterchangeCommands.h"
#include "ledger/ui/LedgerWindows.h"
#include "limits/ui/LimitWindows.h"
#include "reporting/ui/ReportWindows.h"
#include "widgets/GuiPrompter.h"

#include <QPrinterInfo>
#include <QTimer>

int main(int argc, char** argv) {
    CivApplication app(argc, argv);

    GuiPrompter prompter;
    GuiFeedback feedback;
    Dm::Options options;
    options.installedPrinters = [] { return QPrinterInfo::availablePrinterNames(); };
    options.defaultPrinter = [] { return QPrinterInfo::defaultPrinterName(); };
    Dm dm(prompter, options);
    dm.SetFeedback(&feedback);

    AppExceptionHandler& errors = AppExceptionHandler::Instance();
    errors.SetLog([&dm](const QString& line) { dm.Log(line); });
    errors.SetPrompter(&prompter);

    int result = 1;
    {
        MainForm form(dm, prompter);
        // Every box of start-up and of the menu's commands sits over the main window, never
        // over the splash, which closes by itself while a box may wait for an answer.
        prompter.SetMainWindow(&form);
        prompter.SetProgramTitle(MainFormLogic::AppTitle);
        // Subsystems plug their commands and windows in before start-up, which reopens the
        // last committee and its windows and runs the deferred Filer ID correction.
        CommitteeMenuCommands committees(dm, prompter, form);
        committees.Install();
        InstallNameWindows(form, dm, prompter);
        // The entry windows add the names typed into them through the name windows.
        NameWindows names(dm, prompter, &form);
        EntryWindows entries(dm, names, &form);
        InstallEntryWindows(form, entries);
        InstallOutstandingItemWizards(form, dm);
        UpdateCommands updates(dm, prompter, {});
        updates.Install(form);
        InstallLedgerWindows(form, dm, prompter, LedgerPrintouts(dm, prompter, &form));
        InstallLimitWindows(form, dm);
        InstallPeriodWindows(form, dm);
        InstallReportWindows(form, dm, prompter);
        InstallFilingReport(form, dm, prompter);
        InterchangeCommands interchange(dm, form);
        interchange.Install();
        if (form.Startup()) {
            form.show();
            // Opened with a backup file (the desktop's "Open with"): Restore is offered once
            // the window is up.
            if (const auto backup = InterchangeCommands::BackupFileArgument(app.arguments()))
                QTimer::singleShot(
                    0, &form, [&interchange, file = *backup] { interchange.RestoreFrom(file); });
            result = app.exec();
        }
    }
    // Nothing may reach the handler once the data module and the prompter are gone.
    errors.SetLog({});
    errors.SetPrompter(nullptr);
    prompter.SetMainWindow(nullptr);
    return result;
}
