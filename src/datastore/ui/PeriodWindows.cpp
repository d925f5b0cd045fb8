/*
 * Installs two window commands, each of which shows a modal form built from the current cycle and
 * period and then refreshes the period shown in the main window.
 */
#include "datastore/ui/PeriodWindows.h"

#include "datastore/Dm.h"
#include "datastore/ui/FilingPeriodsForm.h"
#include "datastore/ui/PeriodSelectionForm.h"
#include "shell/OptData.h"
#include "shell/Workspace.h"

void InstallPeriodWindows(Workspace& workspace, Dm& dm) {
    // The commands run after this function has returned, so the workspace and the Dm must both
    // outlive them.
    Workspace* ws = &workspace;
    Dm* d = &dm;
    workspace.SetCommand(QStringLiteral("FilingPeriods1"), [ws, d] {
        FilingPeriodsForm form(d->Db(), d->prompter(), d->Opt().CurrentCycle(),
                               d->Opt().CurrentPeriod(), d->Now().date(), ws->MainWindow());
        form.exec();
        // The current period's dates, or today's lack of one, may have changed.
        ws->ShowCurrentPeriod();
    });
    workspace.SetCommand(QStringLiteral("OpenClosedPeriod1"), [ws, d] {
        OptData& opt = d->Opt();
        PeriodSelectionForm form(d->Db(), opt.CurrentCycle(), opt.CurrentPeriod(), ws->MainWindow(),
                                 d->Now().date());
        form.exec();
        // A cancelled form leaves both settings alone; a period is stored together with its cycle.
        if (form.Confirmed()) {
            opt.SetCurrentCycle(form.ChosenCycle());
            opt.SetCurrentPeriod(form.ChosenPeriod());
        }
        ws->ShowCurrentPeriod();
    });
}
