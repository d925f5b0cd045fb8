/*
 * Packs two report calls into callbacks that already hold the data module, prompter and main
 * window, leaving the caller to pass just the print data.
 */
#include "app/LedgerPrintouts.h"

#include "datastore/Dm.h"
#include "reporting/ui/ReportRunner.h"
#include "shell/OptData.h"

LedgerPrinting LedgerPrintouts(Dm& dm, Prompter& prompter, QWidget* mainWindow) {
    // The callbacks keep bare pointers after this function returns, so dm, prompter and mainWindow
    // must outlive every copy of them.
    Dm* d = &dm;
    Prompter* p = &prompter;
    LedgerPrinting printing;
    printing.printRegister = [d, p, mainWindow](const std::vector<RegisterPrintRow>& rows,
                                                const QString& caption) {
        PrintRegister(rows, caption, d->Opt().JurisdictionName(), mainWindow, *p);
    };
    printing.printAccounts = [d, p, mainWindow](const std::vector<AccountPrintRow>& rows) {
        PrintAccounts(rows, d->Opt().JurisdictionName(), mainWindow, *p);
    };
    return printing;
}
