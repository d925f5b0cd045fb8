#pragma once

#include "datastore/Currency.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

class Database;

// The chart of accounts the program relies on. A transaction moves its amount FROM the
// debit account TO the credit account: a contribution received is 210 -> 100 (debit 210,
// credit 100), a cash expense 100 -> 700, a bill 400 -> 700. A reversal (refund, repayment,
// vendor credit) swaps the two accounts; amounts are never negated. This is the reverse of
// the textbook debit/credit sense, so read every pair below as "debit -> credit".
namespace Acct {
inline constexpr int Any = 0; // in sum and report queries: either side matches any account
inline constexpr int PreviousDebtOffset = 1;   // counter-account of a transferred debt (630 -> 1)
inline constexpr int Bank = 100;               // cash; every receipt arrives, every payment leaves
inline constexpr int SmallContributions = 200; // 200 -> 100
inline constexpr int Individual = 210;         // 210 -> 100, refund 100 -> 210
inline constexpr int CandidateFamily = 211;    // 211 -> 100, refund 100 -> 211
inline constexpr int Pac = 220;                // 220 -> 100, refund 100 -> 220
inline constexpr int CandidateCommittee = 221; // 221 -> 100, refund 100 -> 221
inline constexpr int Party = 222;              // 222 -> 100, refund 100 -> 222
inline constexpr int Partnership = 223;        // 223 -> 100, refund 100 -> 223
inline constexpr int CorporationLlc = 224;     // 224 -> 100, refund 100 -> 224
inline constexpr int LaborOrganization = 225;  // 225 -> 100, refund 100 -> 225
inline constexpr int InterestReceived = 230;   // 230 -> 100
inline constexpr int OtherReceipts = 240;      // 240 -> 100
inline constexpr int CampaignLoans = 300;      // 300 -> 100, repay 100 -> 300, interest 300 -> 420
inline constexpr int NonCampaignLoans = 310;   // 310 -> 100, repay 100 -> 310, interest 310 -> 420
inline constexpr int LoansMade = 320;          // 100 -> 320, repaid 320 -> 100
inline constexpr int BillsPayable = 400; // bill 400 -> 700, paid 100 -> 400, credit 700 -> 400
inline constexpr int IndependentExpenditures = 410;   // 100 -> 410
inline constexpr int AccruedInterest = 420;           // 300 -> 420, 310 -> 420
inline constexpr int OtherDisbursements = 440;        // 100 -> 440
inline constexpr int SmallExpenditures = 450;         // 100 -> 450
inline constexpr int BallotMeasureExpenditures = 460; // 100 -> 460
inline constexpr int RecallExpenditures = 461;        // 100 -> 461
inline constexpr int InKindReceived = 500;            // 500 -> 100
inline constexpr int InKindExpended = 510;            // 100 -> 510 (child of the 500 -> 100 row)
inline constexpr int TransfersOut = 600;              // 100 -> 600
inline constexpr int TransfersIn = 610;               // 610 -> 100
inline constexpr int PreviousSurplus = 620;           // 620 -> 100
inline constexpr int TransferredDebts = 630;          // debt 630 -> 1, payment 100 -> 630
inline constexpr int Expenses = 700;                  // 100 -> 700, bill 400 -> 700
inline constexpr int ExpenseRebates = 710;            // 710 -> 100
inline constexpr int ToCandidateCommittees = 810;     // 100 -> 810, refund 810 -> 100
inline constexpr int ToPacs = 811;                    // 100 -> 811, refund 811 -> 100
inline constexpr int ToParties = 812;                 // 100 -> 812, refund 812 -> 100
} // namespace Acct

// The account pairs (debit -> credit) that the store, the registers, the wizards and civctl
// treat specially. Every such rule is spelled here once.
namespace Acct {
// An unpaid bill: the expense is owed to the vendor.
constexpr bool IsBill(int debit, int credit) {
    return debit == BillsPayable && credit == Expenses;
}
// Cash paid on a bill (a child of the bill).
constexpr bool IsBillPayment(int debit, int credit) {
    return debit == Bank && credit == BillsPayable;
}
// A vendor's credit against a bill (a child of the bill).
constexpr bool IsVendorCredit(int debit, int credit) {
    return debit == Expenses && credit == BillsPayable;
}
// Either way of settling a bill; both lower what is outstanding on it.
constexpr bool IsBillSettlement(int debit, int credit) {
    return IsBillPayment(debit, credit) || IsVendorCredit(debit, credit);
}
// A debt carried over from an earlier committee.
constexpr bool IsTransferredDebt(int debit, int credit) {
    return debit == TransferredDebts && credit == PreviousDebtOffset;
}
// Cash paid on a transferred debt (a child of the debt).
constexpr bool IsDebtPayment(int debit, int credit) {
    return debit == Bank && credit == TransferredDebts;
}
} // namespace Acct

// The chart's account numbers as the writer of new rows checks them: read once per
// connection, and again before refusing a number it does not hold (the chart only ever
// grows, at start-up), so a check costs no round trip to a server.
class AccountChart {
public:
    // Why a row debit -> credit may not be written: the two accounts are the same, or one
    // is not in the chart. nullopt when the pair may be written.
    std::optional<QString> PairProblem(Database& db, int debit, int credit);

private:
    bool Holds(Database& db, int account);
    void Read(Database& db);

    const Database* m_db = nullptr;
    quint64 m_openCount = 0;
    QSet<int> m_ids;
};

// ACCTTYPE.ACCOUNTTYPEID values.
namespace AcctType {
inline constexpr int Bank = 1;
inline constexpr int Equity = 2;
inline constexpr int Liability = 3;
inline constexpr int Income = 4;
inline constexpr int Expense = 5;
inline constexpr int AccountsPayable = 6;
inline constexpr int AccountsReceivable = 7;
} // namespace AcctType

// True for the types (Bank, Expense) whose balance grows when the account is the credit
// side of a row; every other type grows on the debit side.
bool RaisesOnCredit(int accountTypeId);

// Balance of an account of the given type from the sums of its credit-side and debit-side
// amounts: credits - debits for Bank and Expense, debits - credits for every other type.
Currency AccountBalance(int accountTypeId, Currency credits, Currency debits);

// Captions of an account register's two amount columns, fixed by account number.
struct RegisterCaptionPair {
    QString raising;  // the column of amounts that raise the balance
    QString lowering; // the column of amounts that lower it
};
RegisterCaptionPair RegisterCaptions(int accountId);

struct AccountInfo {
    int id = 0;
    QString name;
    int typeId = 0;
    QString typeName;          // ACCTTYPE.ACCOUNTTYPE, empty when the type row is missing
    bool balanceSheet = false; // ACCTTYPE.BALANCESHEET = "Y"
};

// ACCOUNTS row with its type; nullopt when the number is not in the chart.
std::optional<AccountInfo> FindAccount(Database& db, int accountId);

enum class AccountOrder { ById, ByName };
// Every account of the chart joined to its type.
std::vector<AccountInfo> ListAccounts(Database& db, AccountOrder order = AccountOrder::ById);

// Sums of one committee's amounts per account and side (two grouped queries).
struct AccountTotals {
    QHash<int, Currency> credits;
    QHash<int, Currency> debits;
};
AccountTotals ReadAccountTotals(Database& db, const QString& filerId);

// Balance of one account over all of the committee's rows; 0 for an account without rows
// or not in the chart.
Currency AccountBalanceOf(Database& db, const QString& filerId, int accountId);

// One line of the accounts list: the account and its balance. `balance` is set only for
// accounts whose type is a balance-sheet type; the list shows nothing for the others.
struct AccountBalanceLine {
    AccountInfo account;
    std::optional<Currency> balance;
};
std::vector<AccountBalanceLine> AccountBalances(Database& db, const QString& filerId,
                                                AccountOrder order = AccountOrder::ById);
