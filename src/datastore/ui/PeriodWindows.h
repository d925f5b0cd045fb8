#pragma once

class Dm;
class Workspace;

// Gives the main window Lists › Filing Periods.
void InstallPeriodWindows(Workspace& workspace, Dm& dm);
