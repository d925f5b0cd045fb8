#pragma once

#include "entry/OutstandingItemList.h"

#include <QString>
#include <vector>

// How a menu command opens a wizard: which wizard, with which accounts and texts. One row
// per command of the "&Transactions" menu that opens one; the main window's menu table
// holds the items, this table what they open.
struct WizardCommand {
    const char* item;    // the menu item (QAction objectName)
    const char* handler; // the main window's handler of the item
    WizardKind kind;
    // Loan credit: the loans listed (300 or 310). Refund: the pair of the contributions
    // listed, debit -> credit; the refund posted is its reverse.
    int debit = 0;
    int credit = 0;
    // Loan credit: the pair posted (repayment 100 -> L, or interest L -> 420).
    int postDebit = 0;
    int postCredit = 0;
    const char* caption = "";      // window caption
    const char* title = "";        // bold title above the list
    const char* emptyMessage = ""; // shown instead of opening when the list is empty
    const char* ctlName = "";      // civctl's name of the wizard
};

const std::vector<WizardCommand>& WizardCommands();
// The row of a menu item; null when the item opens no wizard.
const WizardCommand* FindWizardCommand(const QString& item);
