#pragma once

#include "reporting/PrintRows.h"

#include <QString>
#include <functional>
#include <vector>

// How the register and the accounts list print. The report module lives above the ledger
// windows, so the main window hands its printouts down; without them "&Print" stays disabled.
struct LedgerPrinting {
    // The register's rows as shown and its caption (the report's title).
    std::function<void(const std::vector<RegisterPrintRow>& rows, const QString& caption)>
        printRegister;
    // The accounts list's lines as shown.
    std::function<void(const std::vector<AccountPrintRow>& rows)> printAccounts;
};
