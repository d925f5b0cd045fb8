#include "app/FilingReportRun.h"

#include "datastore/Dm.h"
#include "efiling/ui/FilingWindows.h"
#include "limits/Limits.h"
#include "limits/ui/CheckupResultsForm.h"
#include "reporting/ReportData.h"
#include "reporting/ReportTexts.h"
#include "reporting/RunParameters.h"
#include "reporting/render/RenderOutput.h"
#include "reporting/ui/ReportRunner.h"
#include "reporting/ui/ReportSelectionForm.h"
#include "reporting/ui/YearTermForm.h"
#include "shell/OptData.h"
#include "shell/Workspace.h"

#include <QDate>
#include <QWidget>

namespace {

// A listed period that is not a special report is checked for contributions over the limits
// before it is filed; an independent-expenditure committee, which lists no period, always is.
bool ScanBeforeFiling(const ReportSelectionResult& selection) {
    if (selection.Custom)
        return false;
    const auto* period = std::get_if<ReportPeriod>(&selection.Choice);
    return !period || period->SpecialReport != QLatin1String("Y");
}

} // namespace

void RunFilingReport(Dm& dm, Prompter& prompter, Workspace& workspace, const QString& filerId) {
    if (filerId.isEmpty())
        return;
    QWidget* parent = workspace.MainWindow();
    if (const auto& offer = workspace.StartupHooks().offerUpdateBeforeFiling; offer && offer())
        return;
    // No printer check here: preview, PDF and electronic filing need none, and the setup
    // dialog refuses the printer when there is none.
    Database& db = dm.Db();
    RunRequest request;
    request.Committee = ReadReportCommittee(db, filerId);
    const std::optional<ReportSelectionResult> selection =
        AskReportSelection(db, prompter, request.Committee.CommitteeTypeId, parent,
                           dm.Opt().JurisdictionName(), [&dm](const QString& name) {
                               dm.Opt().SetJurisdictionName(name);
                               dm.Opt().Save();
                           });
    if (!selection)
        return;

    std::optional<FilingCredentials> credentials;
    if (selection->FileElectronically) {
        if (ScanBeforeFiling(*selection)) {
            Limits limits(dm);
            RunLimitCheckup(limits, dm.Opt().DisableLimitViolationsCheck(), false, parent);
        }
        credentials = AskFilingCredentials(parent);
        if (!credentials)
            return;
    }

    request.Choice = selection->Choice;
    request.CurrentCycle = dm.Opt().CurrentCycle();
    request.Today = QDate::currentDate();
    const auto* period = std::get_if<ReportPeriod>(&request.Choice);
    const int initialYear = period && period->Cycle > 0 ? period->Cycle : request.CurrentCycle;
    const std::optional<RunParameters> params =
        DeriveRunParameters(db, prompter, YearTermAsker(db, initialYear, parent), request);
    if (!params)
        return;

    ReportRun run = BuildReportRun(db, filerId, *params);
    run.Texts = StandardReportTexts(dm.Opt().JurisdictionName());
    if (!credentials) {
        PrintFilingReport(run, parent, prompter);
        return;
    }
    FilingData data;
    data.Custom = params->Custom;
    data.ReportName = params->ReportName;
    data.UserName = credentials->UserName;
    data.Password = credentials->Password;
    data.StartDate = params->BeginDate;
    data.EndDate = params->EndDate;
    data.Period = params->Period;
    data.Cycle = params->Cycle;
    ShowElectronicFiling(parent, dm, data, [&run, &prompter](const QString& path, QString*) {
        return RenderPdf(run, path, prompter);
    });
}
