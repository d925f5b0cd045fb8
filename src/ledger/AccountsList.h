#pragma once

#include "ledger/Accounts.h"

#include <QString>
#include <vector>

class Database;

// What the Accounts List window shows, without the window: every account of the chart
// with its type and, for balance-sheet types while balances are shown, its balance for the
// current committee, in one of six orders.
class AccountsList {
public:
    static inline const QString Caption = QStringLiteral("Accounts List");

    enum class Column { Id, Name, Type };
    struct Line {
        AccountInfo account;
        QString balance; // "$,0.00", or empty
    };

    AccountsList(Database& db, const QString& filerId, bool showBalances);

    // Re-reads the totals and the accounts; the current account stays current (or the first).
    void Refresh();
    void SetShowBalances(bool on);
    bool ShowBalances() const { return m_showBalances; }

    // Sorts by the column; the type orders sort by type, then account name.
    void SetOrder(Column column, bool ascending);
    Column OrderColumn() const { return m_column; }
    bool Ascending() const { return m_ascending; }
    // "AccountID_ASC", "AccountName_DSC", ...
    QString OrderName() const;

    const std::vector<Line>& Lines() const { return m_lines; }
    int CurrentIndex() const { return m_current; }
    void SetCurrentIndex(int index);
    // 0 when the list is empty.
    int CurrentAccountId() const;

private:
    void Sort(int keepAccountId);

    Database& m_db;
    QString m_filerId;
    bool m_showBalances;
    Column m_column = Column::Id;
    bool m_ascending = true;
    std::vector<Line> m_lines;
    int m_current = -1;
};
