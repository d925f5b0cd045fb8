#include "datastore/ui/PeriodWindows.h"

#include "datastore/Dm.h"
#include "datastore/ui/FilingPeriodsForm.h"
#include "shell/OptData.h"
#include "shell/Workspace.h"

void InstallPeriodWindows(Workspace& workspace, Dm& dm) {
    Workspace* ws = &workspace;
    Dm* d = &dm;
    workspace.SetCommand(QStringLiteral("FilingPeriods1"), [ws, d] {
        FilingPeriodsForm form(d->Db(), d->prompter(), d->Opt().CurrentCycle(),
                               d->Opt().CurrentPeriod(), d->Now().date(), ws->MainWindow());
        form.exec();
        // The current period's dates, or today's lack of one, may have changed.
        ws->ShowCurrentPeriod();
    });
}
