#pragma once

#include "datastore/PeriodSelection.h"
#include "widgets/PickerDialog.h"

class Database;

// File > Set current period: the user picks one period of one cycle. The caller makes it
// current and shows it in the status bar.
class PeriodSelectionForm : public PickerDialog {
    Q_OBJECT
public:
    PeriodSelectionForm(Database& db, int currentCycle, int currentPeriod,
                        QWidget* parent = nullptr, const QDate& today = QDate());

    bool Confirmed() const { return m_logic.Confirmed(); }
    int ChosenCycle() const { return m_logic.ChosenCycle(); }
    int ChosenPeriod() const { return m_logic.ChosenPeriod(); }
    const PeriodSelection& Logic() const { return m_logic; }

protected:
    bool Choose() override;

private:
    PeriodSelection m_logic;
};
