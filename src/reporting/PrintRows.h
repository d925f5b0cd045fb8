#pragma once

#include "datastore/Currency.h"

#include <QDate>
#include <QString>
#include <vector>

class AccountRegister;
class AccountsList;

// One register row as the register window shows it, in its order and filter: what the
// register printout prints. The amounts are the window's texts ("$,0.00" or empty).
struct RegisterPrintRow {
    QDate TransDate;
    QString RefNo;
    QString Name;
    QString AccountName; // the counter-account
    QString TransMemo;
    QString CreditAmount;
    QString DebitAmount;
    QString Balance;
};

// One line of the accounts list as shown.
struct AccountPrintRow {
    int AccountId = 0;
    QString AccountName;
    QString AccountType;
    QString Balance; // empty when the list shows none for the account
};

// The rows the register shows, name filter applied, in their order. The amount goes under
// "Credit" when the register's account is the row's credit side, else under "Debit"; the
// balance is the running balance over every row (empty while balances are hidden).
std::vector<RegisterPrintRow> RegisterPrintRows(const AccountRegister& reg);

// The lines of the accounts list in its current order, with the balances it shows.
std::vector<AccountPrintRow> AccountPrintRows(const AccountsList& list);
