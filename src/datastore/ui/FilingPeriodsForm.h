#pragma once

#include "datastore/FilingPeriods.h"
#include "widgets/RowListModel.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;
class DBLedger;

// Lists › Filing Periods: the filing calendar in a ledger grid, with the selected period's
// fields below it to change or to add as a new one.
class FilingPeriodsForm : public QDialog {
    Q_OBJECT
public:
    FilingPeriodsForm(Database& db, Prompter& prompter, int currentCycle, int currentPeriod,
                      const QDate& today, QWidget* parent = nullptr);
    ~FilingPeriodsForm() override;

    FilingPeriods& Logic() { return m_logic; }
    DBLedger* Ledger() const { return m_ledger; }
    // The fields below the grid, as they stand.
    PeriodRecord Entered() const;
    // Asks for the file to import or export; tests set it to answer the file dialog.
    std::function<QString(bool save)> chooseFile;

private:
    void ShowRow(int row);
    void Reload(int cycle, int periodId);
    void UpdateQuarterlyCaption();

    FilingPeriods m_logic;
    RowListModel<PeriodRecord>* m_model = nullptr;
    DBLedger* m_ledger = nullptr;
    QSpinBox* m_cycle = nullptr;
    QSpinBox* m_period = nullptr;
    QLineEdit* m_name = nullptr;
    QDateEdit* m_begin = nullptr;
    QDateEdit* m_end = nullptr;
    QDateEdit* m_beginFiling = nullptr;
    QDateEdit* m_endFiling = nullptr;
    QCheckBox* m_special = nullptr;
    QPushButton* m_quarterly = nullptr;
};
