#pragma once

#include "committees/CommitteeSelect.h"

#include <QDialog>

class CommitteeSelectModel;
class Database;
class DBLedger;
class DBLedgerCellDefItem;
class QPushButton;

// The list from which the user picks a committee to open or delete. The window only reports
// the choice; the command that showed it acts on it.
class CommitteeSelectForm : public QDialog {
    Q_OBJECT
public:
    // `current` is the committee selected when the window opens.
    CommitteeSelectForm(Database& db, const QString& current, QWidget* parent = nullptr);
    ~CommitteeSelectForm() override;

    // The committee chosen with OK or a double click; empty after Cancel.
    QString ChosenFilerId() const { return m_chosen; }
    const CommitteeSelect& Logic() const { return m_logic; }
    DBLedger* Ledger() const { return m_ledger; }

private:
    void OkButtonClick();
    void CancelButtonClick();
    void OrgLedgerDblClick();
    void OrgLedgerClickTitle(const DBLedgerCellDefItem& cell);
    void OrgLedgerRowChanged(int row);
    void ShowSelection();

    CommitteeSelect m_logic;
    CommitteeSelectModel* m_model = nullptr;
    DBLedger* m_ledger = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QString m_chosen;
    bool m_resetting = false;
};
