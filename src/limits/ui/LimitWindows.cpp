/*
 * Connects the limit windows to the main window's commands and startup hooks. One lambda serves
 * both the menu check and the hook, differing only in the automatic flag.
 */
#include "limits/ui/LimitWindows.h"

#include "datastore/Dm.h"
#include "limits/Limits.h"
#include "limits/ui/CampaignLimitsForm.h"
#include "limits/ui/CheckupResultsForm.h"
#include "shell/OptData.h"
#include "shell/Workspace.h"

#include <QWidget>

// The lambdas keep plain pointers, so the workspace and the data module must outlive the installed
// commands.
void InstallLimitWindows(Workspace& workspace, Dm& dm) {
    Workspace* ws = &workspace;
    Dm* d = &dm;
    auto run = [ws, d](bool automatic) {
        Limits limits(*d);
        RunLimitCheckup(limits, d->Opt().DisableLimitViolationsCheck(), automatic,
                        ws->MainWindow());
    };
    workspace.SetCommand(QStringLiteral("TriggerandLimitCheck1"), [run] { run(false); });
    workspace.SetCommand(QStringLiteral("DisplayLimits1"), [ws, d] {
        CampaignLimitsForm form(d->Db(), d->prompter(), d->Now().date(), ws->MainWindow());
        form.exec();
    });
    workspace.StartupHooks().runLimitCheckup = run;
}
