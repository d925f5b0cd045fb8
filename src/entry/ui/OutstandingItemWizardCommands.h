#pragma once

#include "entry/OutstandingItemCommands.h"

class Dm;
class QWidget;
class Workspace;

// Runs a wizard command as its menu item does: reads the list, shows the command's message
// instead of opening when it is empty, else runs the window modally over `parent`.
void RunWizardCommand(const WizardCommand& command, Dm& dm, QWidget* parent);

// Gives the main window the handlers of every menu item that opens a wizard.
void InstallOutstandingItemWizards(Workspace& workspace, Dm& dm);
