#pragma once

#include "entry/OutstandingItemWizard.h"

#include <QDialog>

class DBLedger;
class CalcAmountEdit;
class DateField;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
template <typename Row> class RowListModel;

// The frame every list-and-post wizard shares: a bold title above the read-only list, the
// input group below it, and on the right the process button, "&Close" and "Next" (the
// default; Enter presses it wherever the focus is). Everything that differs between the
// wizards comes from the logic's command and layout.
class OutstandingItemWizardForm : public QDialog {
    Q_OBJECT
public:
    // `logic` has been opened (its list is not empty) and outlives the window.
    OutstandingItemWizardForm(OutstandingItemWizard& logic, QWidget* parent = nullptr);
    ~OutstandingItemWizardForm() override;

    OutstandingItemWizard& Logic() { return m_logic; }
    DBLedger* List() const { return m_list; }

    void ProcessButtonClick();
    void NextButtonClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void ReadInputs();
    void ShowInputs();
    void ShowList();
    void FocusOn(OutstandingItemWizard::Field field);

    OutstandingItemWizard& m_logic;
    OutstandingItemWizard::Layout m_layout;
    RowListModel<OutstandingItem>* m_model = nullptr;
    QLabel* m_title = nullptr;
    DBLedger* m_list = nullptr;
    QGroupBox* m_group = nullptr;
    DateField* m_date = nullptr;
    CalcAmountEdit* m_amount = nullptr;
    QLineEdit* m_memo = nullptr;
    QLineEdit* m_checkNo = nullptr;
    QPushButton* m_processButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_nextButton = nullptr;
    bool m_showingList = false;
};
