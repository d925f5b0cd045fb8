#pragma once

#include "ledger/AccountsList.h"
#include "ledger/ui/LedgerPrinting.h"
#include "widgets/RowListModel.h"

#include <QWidget>
#include <functional>

class DBLedger;
class DBLedgerCellDefItem;
class Dm;
class QPushButton;

// The Accounts List, a child window of the main window: the chart of accounts with the
// balances of the current committee; "&Open" opens an account's register.
class AccountsListForm : public QWidget {
    Q_OBJECT
public:
    static inline const QString ClassName = QStringLiteral("TAccountsListForm");

    // `openRegister` brings the account's register to the front or opens it. Raises
    // DatabaseError when the list cannot be read.
    AccountsListForm(Dm& dm, std::function<void(int accountId)> openRegister,
                     QWidget* parent = nullptr);
    ~AccountsListForm() override;

    AccountsList& Logic() { return m_logic; }
    DBLedger* Ledger() const { return m_ledger; }

    // Enables "&Print", which hands the lines as shown to `print`.
    void SetPrint(decltype(LedgerPrinting::printAccounts) print);

    void Refresh();
    void OpenButtonClick();
    void PrintButtonClick();
    void CloseButtonClick();
    // A click on the title of the "#", "Account" or "Type" column.
    void TitleClick(const DBLedgerCellDefItem& cell);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowBalancesChanged(bool on);
    void ApplyBalanceColumn();
    void Sync();

    Dm& m_dm;
    std::function<void(int)> m_openRegister;
    AccountsList m_logic;
    RowListModel<AccountsList::Line>* m_model = nullptr;
    DBLedger* m_ledger = nullptr;
    QPushButton* m_openButton = nullptr;
    QPushButton* m_printButton = nullptr;
    decltype(LedgerPrinting::printAccounts) m_print;
    int m_viewId = 0;
    bool m_syncing = false;
};
