#pragma once

#include "datastore/ui/PeriodSelection.h"

#include <QDialog>

class Database;
class DBLedger;
class PeriodListModel;
class QPushButton;

// File > Set current period: the user picks one period of one cycle. The window only
// reports the choice; the caller makes it current and shows it in the status bar.
class PeriodSelectionForm : public QDialog {
    Q_OBJECT
public:
    PeriodSelectionForm(Database& db, int currentCycle, int currentPeriod,
                        QWidget* parent = nullptr);
    ~PeriodSelectionForm() override;

    bool Confirmed() const { return m_logic.Confirmed(); }
    int ChosenCycle() const { return m_logic.ChosenCycle(); }
    int ChosenPeriod() const { return m_logic.ChosenPeriod(); }
    const PeriodSelection& Logic() const { return m_logic; }
    DBLedger* Ledger() const { return m_ledger; }

private:
    void SelectButtonClick();
    void CancelButtonClick();
    void PeriodLedgerDblClick();

    PeriodSelection m_logic;
    PeriodListModel* m_model = nullptr;
    DBLedger* m_ledger = nullptr;
    QPushButton* m_selectButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
