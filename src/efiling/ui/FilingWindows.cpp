/*
 * Runs each filing dialog modally as a local object and takes its result before the object goes
 * away.
 */
#include "efiling/ui/FilingWindows.h"

#include "efiling/ui/ElectronicFilingForm.h"
#include "efiling/ui/FilingCredentialsForm.h"

std::optional<FilingCredentials> AskFilingCredentials(QWidget* parent) {
    FilingCredentialsForm form(parent);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.Credentials();
}

bool ShowElectronicFiling(QWidget* parent, Dm& dm, const FilingData& data, PdfProducer renderPdf) {
    ElectronicFilingForm form(dm, std::move(renderPdf), parent);
    form.SetFilingData(data);
    form.exec();
    // The result of exec is not used: an accepted filing counts however the window was closed.
    return form.Accepted();
}
