/*
 * Copies the rows of the register and the accounts list into plain text records for printing,
 * keeping their order.
 */
#include "reporting/PrintRows.h"

#include "ledger/AccountRegister.h"
#include "ledger/AccountsList.h"

// Each row fills just one of the two amount fields and leaves the other empty. A row whose credit
// account is the register's own goes under credit.
std::vector<RegisterPrintRow> RegisterPrintRows(const AccountRegister& reg) {
    std::vector<RegisterPrintRow> out;
    out.reserve(reg.Rows().size());
    for (const RegisterRow& r : reg.Rows()) {
        RegisterPrintRow p;
        p.TransDate = r.date;
        p.RefNo = r.refNo;
        p.Name = r.name;
        p.AccountName = r.account;
        p.TransMemo = r.memo;
        (r.creditAccountId == reg.AccountId() ? p.CreditAmount : p.DebitAmount) =
            r.amount.Display();
        if (r.balance)
            p.Balance = r.balance->Display();
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<AccountPrintRow> AccountPrintRows(const AccountsList& list) {
    std::vector<AccountPrintRow> out;
    out.reserve(list.Lines().size());
    for (const AccountsList::Line& l : list.Lines())
        out.push_back({l.account.id, l.account.name, l.account.typeName, l.balance});
    return out;
}
