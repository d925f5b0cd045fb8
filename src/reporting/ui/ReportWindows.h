#pragma once

class Dm;
class Prompter;
class Workspace;

// Gives the main window Reports › "&Statement of Organization".
void InstallReportWindows(Workspace& workspace, Dm& dm, Prompter& prompter);
