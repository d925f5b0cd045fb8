/*
 * Holds the lines of the accounts list in memory and keeps them sorted with one line current.
 * Refresh loads the lines from the database and then sorts them; changing the order only sorts
 * again, without a query. The current line is stored as an index, so each reload or sort carries
 * the account number across and looks up its new position.
 */
#include "ledger/AccountsList.h"

#include <algorithm>

AccountsList::AccountsList(Database& db, const QString& filerId, bool showBalances)
    : m_db(db), m_filerId(filerId), m_showBalances(showBalances) {}

void AccountsList::Refresh() {
    // Taken before the lines are cleared, because the number is looked up in them.
    const int keep = CurrentAccountId();
    m_lines.clear();
    // The two grouped totals are read only when they are shown.
    if (m_showBalances) {
        for (AccountBalanceLine& l : AccountBalances(m_db, m_filerId))
            m_lines.push_back({std::move(l.account), l.balance ? l.balance->Display() : QString()});
    } else {
        for (AccountInfo& a : ListAccounts(m_db))
            m_lines.push_back({std::move(a), QString()});
    }
    m_current = m_lines.empty() ? -1 : 0;
    Sort(keep);
}

void AccountsList::SetShowBalances(bool on) {
    if (on == m_showBalances)
        return;
    m_showBalances = on;
    Refresh();
}

void AccountsList::SetOrder(Column column, bool ascending) {
    m_column = column;
    m_ascending = ascending;
    // The account number is passed by value, so it survives the lines changing places.
    Sort(CurrentAccountId());
}

QString AccountsList::OrderName() const {
    const char* column = m_column == Column::Id     ? "AccountID"
                         : m_column == Column::Name ? "AccountName"
                                                    : "AccountType";
    return QString::fromLatin1(column) +
           (m_ascending ? QStringLiteral("_ASC") : QStringLiteral("_DSC"));
}

void AccountsList::Sort(int keepAccountId) {
    auto key = [this](const Line& a, const Line& b) {
        const AccountInfo& x = a.account;
        const AccountInfo& y = b.account;
        switch (m_column) {
        case Column::Id:
            return x.id < y.id;
        case Column::Name:
            if (int c = x.name.compare(y.name, Qt::CaseInsensitive))
                return c < 0;
            return x.id < y.id;
        case Column::Type:
            if (int c = x.typeName.compare(y.typeName, Qt::CaseInsensitive))
                return c < 0;
            if (int c = x.name.compare(y.name, Qt::CaseInsensitive))
                return c < 0;
            return x.id < y.id;
        }
        return false;
    };
    // Descending order swaps the arguments instead of negating the result, since a negated "less"
    // would be true for equal lines and break what stable_sort requires. Tie-breaks turn round
    // too: equal names with numbers 3 and 5 come out as 5, 3.
    if (m_ascending)
        std::stable_sort(m_lines.begin(), m_lines.end(), key);
    else
        std::stable_sort(m_lines.begin(), m_lines.end(),
                         [&](const Line& a, const Line& b) { return key(b, a); });
    // The first line is the fallback when the kept account is gone or there was none (0).
    m_current = m_lines.empty() ? -1 : 0;
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].account.id == keepAccountId)
            m_current = int(i);
}

void AccountsList::SetCurrentIndex(int index) {
    // An index outside the list is ignored and the current line stays.
    if (index >= 0 && index < int(m_lines.size()))
        m_current = index;
}

int AccountsList::CurrentAccountId() const {
    return m_current >= 0 && m_current < int(m_lines.size()) ? m_lines[size_t(m_current)].account.id
                                                             : 0;
}
