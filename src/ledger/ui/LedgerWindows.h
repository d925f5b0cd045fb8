#pragma once

#include "ledger/ui/LedgerPrinting.h"

class Dm;
class Prompter;
class QMdiSubWindow;
class QString;
class IniFile;
class Workspace;

// Lists > Accounts: brings the open Accounts List to the front, or opens it. The list and
// the registers it opens print through `printing`.
void OpenAccountsList(Workspace& workspace, Dm& dm, Prompter& prompter,
                      const LedgerPrinting& printing = {});

// The register of the account: brought to the front when it is open, else opened.
void OpenRegister(Workspace& workspace, Dm& dm, Prompter& prompter, int accountId,
                  const LedgerPrinting& printing = {});

// Gives the main window the Accounts command and lets it reopen the accounts list and the
// registers at the next start; every one of these windows prints through `printing`.
void InstallLedgerWindows(Workspace& workspace, Dm& dm, Prompter& prompter,
                          const LedgerPrinting& printing = {});

// Places a child window that was just added to the work area: where it was last (fitted
// into the work area), or, the first time, moved and if need be shrunk to end 30 pixels inside
// the work area, never below its smallest size.
void PlaceChildWindow(QMdiSubWindow* sub, const IniFile& ini, const QString& className, int number);
