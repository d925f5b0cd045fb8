#pragma once

#include "entry/PreviousSurplusWizard.h"

#include <QDialog>

class CalcAmountEdit;
class DateField;
class QLineEdit;
class QPushButton;

// "Enter Surplus From Previous Campaign": the amount and date of the equity the committee
// brought along, each with its explanation. "OK" (the default) saves, "Cancel" discards.
class PreviousSurplusWizardForm : public QDialog {
    Q_OBJECT
public:
    explicit PreviousSurplusWizardForm(LedgerContext& context, QWidget* parent = nullptr);
    ~PreviousSurplusWizardForm() override;

    PreviousSurplusWizard& Logic() { return m_logic; }
    void OkButtonClick();

private:
    PreviousSurplusWizard m_logic;
    CalcAmountEdit* m_amount = nullptr;
    DateField* m_date = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
