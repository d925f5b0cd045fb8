#pragma once

#include "committees/CommitteeSelect.h"
#include "widgets/PickerDialog.h"
#include "widgets/RowListModel.h"

class Database;
class DBLedgerCellDefItem;

// The list from which the user picks a committee to open or delete.
class CommitteeSelectForm : public PickerDialog {
    Q_OBJECT
public:
    // `current` is the committee selected when the window opens.
    CommitteeSelectForm(Database& db, const QString& current, QWidget* parent = nullptr);

    // The committee chosen with OK or a double click; empty after Cancel.
    QString ChosenFilerId() const { return m_chosen; }
    const CommitteeSelect& Logic() const { return m_logic; }

protected:
    bool Choose() override;
    void Cancelled() override { m_chosen.clear(); }

private:
    void OrgLedgerClickTitle(const DBLedgerCellDefItem& cell);
    void OrgLedgerRowChanged(int row);
    void ShowSelection();

    CommitteeSelect m_logic;
    RowListModel<CommitteeSelect::Row>* m_model = nullptr;
    QString m_chosen;
    bool m_resetting = false;
};
