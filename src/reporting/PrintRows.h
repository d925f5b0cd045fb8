#pragma once

#include "datastore/Currency.h"

#include <QDate>
#include <QString>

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
