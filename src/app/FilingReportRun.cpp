/*
 * Leads the user from the choice of a report to its printed or electronic output. RunFilingReport
 * asks its questions in stages, and a stage that is given up ends the run before the report's data
 * is gathered. Whether credentials were collected decides the output at the end.
 * InstallFilingReport ties the run to a workspace command.
 */
#include "app/FilingReportRun.h"

#include "datastore/Dm.h"
#include "efiling/ui/FilingWindows.h"
#include "limits/Limits.h"
#include "limits/ui/CheckupResultsForm.h"
#include "reporting/FilingRun.h"
#include "reporting/render/RenderOutput.h"
#include "reporting/ui/ReportRunner.h"
#include "reporting/ui/ReportSelectionForm.h"
#include "reporting/ui/YearTermForm.h"
#include "shell/OptData.h"
#include "shell/Workspace.h"

#include <QDate>
#include <QWidget>

void RunFilingReport(Dm& dm, Prompter& prompter, Workspace& workspace, const QString& filerId) {
    if (filerId.isEmpty())
        return;
    QWidget* parent = workspace.MainWindow();
    // The hook may be unset; when it is set and returns true, the run ends before any filing
    // question is asked.
    if (const auto& offer = workspace.StartupHooks().offerUpdateBeforeFiling; offer && offer())
        return;
    // No printer check here: preview, PDF and electronic filing need none, and the setup
    // dialog refuses the printer when there is none.
    Database& db = dm.Db();
    const FilingRun filing(db, filerId, dm.Opt().CurrentCycle(), QDate::currentDate());
    const std::optional<ReportSelectionResult> selection =
        AskReportSelection(db, prompter, filing.Committee().CommitteeTypeId, parent,
                           dm.Opt().JurisdictionName(), [&dm](const QString& name) {
                               // The name is saved at once, and the report's data below reads it
                               // from the options again, so a name changed here counts in this
                               // same run.
                               dm.Opt().SetJurisdictionName(name);
                               dm.Opt().Save();
                           });
    if (!selection)
        return;

    // Stays empty unless the report is filed electronically; the output step below tests it.
    std::optional<FilingCredentials> credentials;
    if (selection->FileElectronically) {
        if (filing.ScansBeforeFiling(selection->Choice)) {
            Limits limits(dm);
            // The run goes on to the credentials whatever the scan returns.
            RunLimitCheckup(limits, dm.Opt().DisableLimitViolationsCheck(), false, parent);
        }
        credentials = AskFilingCredentials(parent);
        if (!credentials)
            return;
    }

    const std::optional<RunParameters> params = filing.Parameters(
        prompter, YearTermAsker(db, filing.InitialElectionYear(selection->Choice), parent),
        selection->Choice);
    if (!params)
        return;

    ReportRun run = filing.Data(*params, dm.Opt().JurisdictionName());
    if (!credentials) {
        PrintFilingReport(run, parent, prompter);
        return;
    }
    // The callback holds run and prompter by reference, so it must not be called after this
    // function has returned.
    ShowElectronicFiling(parent, dm, FilingDataOf(*params, *credentials),
                         [&run, &prompter](const QString& path, QString*) {
                             return RenderPdf(run, path, prompter);
                         });
}

void InstallFilingReport(Workspace& workspace, Dm& dm, Prompter& prompter) {
    Workspace* ws = &workspace;
    Dm* d = &dm;
    Prompter* p = &prompter;
    // The filer id is read when the command runs, so a later change of committee is followed. The
    // three objects are held by pointer and must outlive the command.
    workspace.SetCommand(QStringLiteral("ReviewPeriodReport"),
                         [ws, d, p] { RunFilingReport(*d, *p, *ws, d->Opt().CurrentFilerId()); });
}
