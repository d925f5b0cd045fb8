#pragma once

#include "datastore/Currency.h"
#include "ledger/Accounts.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class Database;

// One transaction as the account register shows it.
struct RegisterRow {
    int transId = 0;
    QDate date;
    int nameId = 0;
    QString name; // empty when the row has no name or the name is gone
    int debitAccountId = 0;
    int creditAccountId = 0;
    Currency amount;
    QString refNo;
    QString memo;
    QString account;     // the counter-account's name; empty when it is not in the chart
    bool raises = false; // the amount goes in the raising column (else the lowering one)
    // The account's balance after this row, over every row of the committee up to it in
    // date and TRANSID order; set only while balances are shown.
    std::optional<Currency> balance;
};

// The name filter of the register: the row's name equals the text ignoring case, or, when
// the text ends in "*", begins with the rest. Every other character is itself, quotes and
// brackets included.
bool RegisterNameMatches(const QString& filter, const QString& name);

// What the account register window shows, without the window: every row of the current
// committee that touches the account, by date and TRANSID, with the running balance,
// the name filter, the current row and the ending balance.
class AccountRegister {
public:
    // Reads the account from the chart (nullopt name and type 0 when it is not there);
    // the rows are read by Refresh.
    AccountRegister(Database& db, const QString& filerId, int accountId, bool showBalances);

    int AccountId() const { return m_account.id; }
    // The window caption: the account's name.
    const QString& Caption() const { return m_account.name; }
    RegisterCaptionPair Captions() const { return RegisterCaptions(m_account.id); }

    // Re-reads the rows. The row that was current stays current by TRANSID, or the last
    // row when it is gone.
    void Refresh();
    // Shows or hides the running balance; re-reads when it changes.
    void SetShowBalances(bool on);
    bool ShowBalances() const { return m_showBalances; }

    // The rows as shown: those the name filter lets through, in display order.
    const std::vector<RegisterRow>& Rows() const { return m_filtered ? m_shown : m_all; }
    // Every row of the account, whatever the filter.
    const std::vector<RegisterRow>& AllRows() const { return m_all; }

    // -1 when nothing is shown.
    int CurrentIndex() const { return m_current; }
    void SetCurrentIndex(int index);
    const RegisterRow* Current() const;
    // Makes the shown row with that TRANSID current, or the last one; false when it is not shown.
    bool GoToTransId(int transId);

    // Takes the text as given in the filter dialog (upper case); empty is matched as text,
    // not as "no filter".
    void SetFilter(const QString& text);
    void ClearFilter();
    bool Filtered() const { return m_filtered; }
    // The last filter text, which the dialog starts with.
    const QString& FilterText() const { return m_filterText; }
    // "Name='SMITH*'" while a filter is on, else empty.
    QString FilterLabel() const;

    // Balance of the account over every row of the committee, filter or not, rounded to
    // cents with halves away from zero.
    Currency EndingBalance() const { return m_ending; }

private:
    void ApplyFilter(int keepTransId);

    Database& m_db;
    QString m_filerId;
    AccountInfo m_account;
    bool m_showBalances;
    std::vector<RegisterRow> m_all;
    std::vector<RegisterRow> m_shown; // the rows the filter lets through, while it is on
    int m_current = -1;
    bool m_filtered = false;
    QString m_filterText;
    Currency m_ending;
};

// Money rounded to whole cents, halves away from zero.
Currency RoundToCents(Currency amount);
