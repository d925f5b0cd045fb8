#pragma once

class Dm;
class Prompter;
class QMdiSubWindow;
class QString;
class IniFile;
class Workspace;

// Lists > Accounts: brings the open Accounts List to the front, or opens it.
void OpenAccountsList(Workspace& workspace, Dm& dm, Prompter& prompter);

// The register of the account: brought to the front when it is open, else opened.
void OpenRegister(Workspace& workspace, Dm& dm, Prompter& prompter, int accountId);

// Gives the main window the Accounts command and lets it reopen the accounts list and the
// registers at the next start.
void InstallLedgerWindows(Workspace& workspace, Dm& dm, Prompter& prompter);

// Places a child window that was just added to the work area: where it was last (fitted
// into the work area), or, the first time, shrunk to end 30 pixels inside the work area.
void PlaceChildWindow(QMdiSubWindow* sub, const IniFile& ini, const QString& className, int number);
