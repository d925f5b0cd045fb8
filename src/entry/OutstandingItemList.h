#pragma once

#include "datastore/Currency.h"

#include <QDate>
#include <QString>
#include <vector>

class Database;

// The eight settlement windows ("wizards"). Seven list open items of one sort and post a
// settlement against the one picked; the previous-surplus window has no list.
enum class WizardKind {
    CommitteeLoanRepayment, // loans made (100 -> 320), repaid 320 -> 100
    LoanCredit,             // loans received (L -> 100), repaid 100 -> L or accruing L -> 420
    PayBill,                // bills (400 -> 700), paid 100 -> 400
    ReceiveCredit,          // bills, credited 700 -> 400
    PayTransferredDebt,     // debts of an earlier committee (630 -> 1), paid 100 -> 630
    Refund,                 // contribution totals per name, refunded by the reverse pair
    InKindExpenditure,      // in-kind contributions (500 -> 100), expended 100 -> 510
    PreviousSurplus,
};

// One line of a wizard's list. Refund lines stand for a name (transId 0); every other line
// for one TRANSACT row, the item.
struct OutstandingItem {
    int transId = 0;
    int nameId = 0;
    QDate date;
    QString name;
    Currency amount; // the item's AMOUNT; for a refund line, the name's contributions
    Currency repayments;
    Currency interest;
    Currency payments;
    Currency credits;
    Currency balance;
    QString memo;
};

// What a list is read with: the wizard, its loan account (300 or 310) or the contribution
// pair of a refund list, and for refunds the cycle range [rangeBegin, rangeEnd).
struct OutstandingListQuery {
    WizardKind kind = WizardKind::PayBill;
    int debit = 0;  // loan credit: the loan account; refund: debit of the contributions
    int credit = 0; // refund: credit of the contributions
    QDate rangeBegin;
    QDate rangeEnd; // the day after the last day
};

// Reads the committee's open items in one statement, whatever their number: the items with
// their settlements summed exactly, filtered and ordered as each window lists them.
std::vector<OutstandingItem> ReadOutstandingItems(Database& db, const QString& filerId,
                                                  const OutstandingListQuery& query);

// The statement ReadOutstandingItems runs and its bound values, for those who measure it.
struct OutstandingListSql {
    QString sql;
    QVariantList values;
};
OutstandingListSql OutstandingItemsSql(Database& db, const QString& filerId,
                                       const OutstandingListQuery& query);

// A list column as the window and civctl show it: its field (the JSON key), its heading and
// whether it is money.
struct OutstandingColumn {
    enum class Field { Date, Name, Amount, Repayments, Interest, Payments, Credits, Balance, Memo };
    Field field;
    QString key;     // "DATE", "NAME", "AMOUNT", ...
    QString heading; // "Date", "Loan Amt", ...
    bool money = false;
};
// The list columns of a wizard, left to right; the in-kind list ends with its memo line.
std::vector<OutstandingColumn> OutstandingColumns(WizardKind kind);
// A cell's text: dates "mm/dd/yyyy", money "$,0.00".
QString OutstandingCellText(const OutstandingItem& item, OutstandingColumn::Field field);
