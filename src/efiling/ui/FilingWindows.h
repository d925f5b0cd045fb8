#pragma once

#include "efiling/ElectronicFiling.h"

#include <optional>

class Dm;
class QWidget;

// What the filing-report run opens when "&File Electronically" closed the selection.

// Asks for the filing office's user name and password; nullopt when the user cancelled.
std::optional<FilingCredentials> AskFilingCredentials(QWidget* parent);

// Opens the Electronic Filing window for the run's data and returns once the user closed it;
// true when the filing was accepted. `renderPdf` renders the run's report (the report module
// stays alive until this returns).
bool ShowElectronicFiling(QWidget* parent, Dm& dm, const FilingData& data, PdfProducer renderPdf);
