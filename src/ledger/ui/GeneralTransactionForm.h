#pragma once

#include "ledger/ui/GeneralTransaction.h"

#include <QDialog>
#include <QPoint>

class CalcAmountEdit;
class LedgerContext;
class QButtonGroup;
class QComboBox;
class DateField;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "General Transaction": edits a stored row whose account pair no entry kind claims. The
// account register opens it for one TRANSID; the two accounts are shown but cannot change.
class GeneralTransactionForm : public QDialog {
    Q_OBJECT
public:
    explicit GeneralTransactionForm(LedgerContext& context, QWidget* parent = nullptr);
    ~GeneralTransactionForm() override;

    // Reads the row into the controls; false when the committee has no such transaction.
    bool Load(int transId);

    // Opens the window for the row with its top left corner at `position` (screen
    // coordinates), waits for it to close and re-reads the open views when it closed with
    // OK. A row that is gone is reported and nothing opens. True when the row was saved.
    static bool Execute(LedgerContext& context, int transId, const QPoint& position,
                        QWidget* parent = nullptr);

    GeneralTransaction& Logic() { return m_logic; }

    void reject() override;

private:
    void BuildControls();
    void FillControls();
    void OKButtonClick();

    LedgerContext& m_ctx;
    GeneralTransaction m_logic;
    QComboBox* m_name = nullptr;
    DateField* m_date = nullptr;
    CalcAmountEdit* m_amount = nullptr;
    QLineEdit* m_refNo = nullptr;
    QComboBox* m_fromAccount = nullptr;
    QComboBox* m_toAccount = nullptr;
    QLineEdit* m_memo = nullptr;
    QComboBox* m_solicitor = nullptr;
    QRadioButton* m_benefitted = nullptr;
    QRadioButton* m_opposed = nullptr;
    QButtonGroup* m_advocacy = nullptr;
    QLineEdit* m_receiptNo = nullptr;
    QLineEdit* m_eventCode = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
