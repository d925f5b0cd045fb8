#pragma once

class Dm;
class Workspace;

// Gives the main window the limit commands (File > Committee Actions > Trigger and Limit
// Check, Lists > Campaign Limits) and the check it runs at close after changes.
void InstallLimitWindows(Workspace& workspace, Dm& dm);
