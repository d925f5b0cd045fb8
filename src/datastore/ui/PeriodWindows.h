#pragma once

class Dm;
class Workspace;

// Gives the main window Lists › Filing Periods and File › Set current period.
void InstallPeriodWindows(Workspace& workspace, Dm& dm);
