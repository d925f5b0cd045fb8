#pragma once

#include "ledger/ui/LedgerPrinting.h"

class Dm;
class Prompter;
class QWidget;

// The register and accounts list printouts through the report engine (setup dialog, then
// preview over `mainWindow`, printer or PDF), with the installation's jurisdiction name as
// it is when the user prints.
LedgerPrinting LedgerPrintouts(Dm& dm, Prompter& prompter, QWidget* mainWindow);
