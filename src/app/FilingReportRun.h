#pragma once

#include <QString>

class Dm;
class Prompter;
class Workspace;

// Reports › "&Report for Filing": the update question, the Report Selection window, the limit
// scan and the credentials before an electronic filing, the run's figures, then the report
// through the engine (preview, printer or file) or the Electronic Filing window.
void RunFilingReport(Dm& dm, Prompter& prompter, Workspace& workspace, const QString& filerId);

// Gives the main window Reports › "&Report for Filing" for the current committee.
void InstallFilingReport(Workspace& workspace, Dm& dm, Prompter& prompter);
