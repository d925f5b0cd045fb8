#pragma once

#include "ledger/AccountRegister.h"
#include "ledger/ui/LedgerPrinting.h"
#include "widgets/RowListModel.h"

#include <QWidget>
#include <optional>

class DBLedger;
class Dm;
class Prompter;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class Workspace;

// The kind a register row is edited as in the entry window; nullopt: the general
// transaction form edits it.
std::optional<int> RegisterEditKind(int debitAccountId, int creditAccountId);

// The account register, a child window of the main window: every transaction of the
// current committee that touches one account, two lines each, with the running balance.
class RegisterForm : public QWidget {
    Q_OBJECT
public:
    static inline const QString ClassName = QStringLiteral("TRegisterForm");
    static inline const QString DeleteQuestion =
        QStringLiteral("Are you sure you want to delete this Transaction ?");

    // Raises DatabaseError when the rows cannot be read.
    RegisterForm(Dm& dm, Prompter& prompter, Workspace& workspace, int accountId,
                 QWidget* parent = nullptr);
    ~RegisterForm() override;

    AccountRegister& Logic() { return m_logic; }
    int AccountId() const { return m_logic.AccountId(); }
    QMenu* EditMenu() const { return m_editMenu; }
    DBLedger* Ledger() const { return m_ledger; }
    QLabel* EndingBalanceLabel() const { return m_ending; }
    QLabel* FilterLabel() const { return m_filterLabel; }

    // Enables "&Print", which hands the rows as shown to `print`.
    void SetPrint(decltype(LedgerPrinting::printRegister) print);

    // Re-reads the rows; the current TRANSID stays current.
    void Refresh();

    void EditButtonClick();
    void DeleteButtonClick();
    void FilterButtonClick();
    void ClearFilterButtonClick();
    void PrintButtonClick();

    // The filter dialog: the entered text (upper case), or nullopt when cancelled.
    static std::optional<QString> AskFilter(const QString& last, QWidget* parent);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowBalancesChanged(bool on);
    void LedgerKeyDown(QKeyEvent* event);
    void LedgerRowChanged(int row);
    void Sync();
    void ApplyBalanceColumn();

    Dm& m_dm;
    Prompter& m_prompter;
    Workspace& m_workspace;
    AccountRegister m_logic;
    RowListModel<RegisterRow>* m_model = nullptr;
    DBLedger* m_ledger = nullptr;
    QLabel* m_filterLabel = nullptr;
    QLabel* m_ending = nullptr;
    QPushButton* m_editButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_printButton = nullptr;
    QMenu* m_editMenu = nullptr;
    decltype(LedgerPrinting::printRegister) m_print;
    int m_viewId = 0;
    bool m_syncing = false;
};
