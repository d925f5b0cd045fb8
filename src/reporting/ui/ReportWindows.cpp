/*
 * Ties a named workspace command to printing the statement for the filer that is current when the
 * command runs.
 */
#include "reporting/ui/ReportWindows.h"

#include "datastore/Dm.h"
#include "reporting/ui/ReportRunner.h"
#include "shell/OptData.h"
#include "shell/Workspace.h"

void InstallReportWindows(Workspace& workspace, Dm& dm, Prompter& prompter) {
    // The command keeps these pointers, so all three objects must outlive it.
    Workspace* ws = &workspace;
    Dm* d = &dm;
    Prompter* p = &prompter;
    workspace.SetCommand(QStringLiteral("StatementofOrganization1"), [ws, d, p] {
        PrintStatementOfOrganization(d->Db(), d->Opt().CurrentFilerId(),
                                     d->Opt().JurisdictionName(), ws->MainWindow(), *p);
    });
}
