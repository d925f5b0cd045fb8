#pragma once

#include "entry/TransactionEntry.h"

#include <QDialog>
#include <utility>
#include <vector>

class LedgerContext;
class Limits;
class NameDialogs;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The entry window: records a new row of one kind, or edits a stored one, shaped for the
// kind (caption, labels, the groups it shows) and sized to end just below its lowest group.
// What it checks and saves is TransactionEntry's; the window binds its controls to it.
class MTypeTransactionForm : public QDialog {
    Q_OBJECT
public:
    MTypeTransactionForm(LedgerContext& context, Limits& limits, NameDialogs& dialogs,
                         const EntryRequest& request, QWidget* parent = nullptr);
    ~MTypeTransactionForm() override;

    // Reads the lists and the row into the controls; false when the row to edit is gone.
    bool Load();

    TransactionEntry& Logic() { return m_logic; }

    void OKButtonClick();
    void NextButtonClick();
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class Box { None, Name, Candidate };

    void BuildControls();
    void ShapeForKind();
    void FillNames();
    void FillControls();
    // The leave step of the name or candidate box the focus has just left.
    void RunLeaveStep(Box box);
    void RunPendingLeaveStep();
    void FocusField(EntryField field);
    void AfterSave();
    // The plain text and date boxes with the fields they edit.
    std::vector<std::pair<QLineEdit*, TransField>> TextFields() const;
    std::vector<std::pair<QLineEdit*, TransField>> DateFields() const;

    TransactionEntry m_logic;
    bool m_filling = false;
    Box m_pendingLeave = Box::None;

    QLabel* m_instruction = nullptr;
    QGroupBox* m_transactionInfo = nullptr;
    QLabel* m_nameLabel = nullptr;
    QComboBox* m_name = nullptr;
    QLabel* m_dateLabel = nullptr;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_amount = nullptr;
    QLabel* m_refNoLabel = nullptr;
    QLineEdit* m_refNo = nullptr;
    QLineEdit* m_memo = nullptr;
    QGroupBox* m_additional = nullptr;
    QLineEdit* m_receiptNo = nullptr;
    QLineEdit* m_depositBatch = nullptr;
    QGroupBox* m_event = nullptr;
    QLineEdit* m_eventCode = nullptr;
    QLineEdit* m_eventDate = nullptr;
    QGroupBox* m_ie = nullptr;
    QRadioButton* m_ieBenefitted = nullptr;
    QRadioButton* m_ieOpposed = nullptr;
    QComboBox* m_candidate = nullptr;
    QGroupBox* m_ballot = nullptr;
    QRadioButton* m_ballotBenefitted = nullptr;
    QRadioButton* m_ballotOpposed = nullptr;
    QLineEdit* m_entityId = nullptr;
    QGroupBox* m_inKind = nullptr;
    QCheckBox* m_expended = nullptr;
    QGroupBox* m_advertising = nullptr;
    QLineEdit* m_startDate = nullptr;
    QLineEdit* m_endDate = nullptr;
    QLineEdit* m_mediaType = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_next = nullptr;
};
