/*
 * Builds a modal grid-and-buttons window and routes the double click and the choose button into
 * one slot, where the derived class's Choose decides whether the dialog is accepted. Columns and
 * model arrive later through SetList, once the grid exists.
 */
#include "widgets/PickerDialog.h"

#include "widgets/DBLedger.h"
#include "widgets/DialogButtons.h"

#include <QPushButton>
#include <QVBoxLayout>

PickerDialog::PickerDialog(const Captions& captions, QWidget* parent) : QDialog(parent) {
    setObjectName(captions.windowName);
    setWindowTitle(captions.title);
    setModal(true);

    m_ledger = new DBLedger(this);
    m_ledger->setObjectName(captions.ledgerName);
    m_ledger->setToolTip(captions.toolTip);
    connect(m_ledger, &DBLedger::OnDblClick, this, &PickerDialog::ChooseClick);

    m_chooseButton = DialogButton(captions.chooseCaption, captions.chooseName, this, true);
    connect(m_chooseButton, &QPushButton::clicked, this, &PickerDialog::ChooseClick);
    m_cancelButton = DialogButton(QStringLiteral("Cancel"), QStringLiteral("CancelButton"), this);
    connect(m_cancelButton, &QPushButton::clicked, this, &PickerDialog::CancelClick);

    auto* layout = new QVBoxLayout(this);
    // The stretch of 1 gives the grid all the extra height; the button row keeps its own.
    layout->addWidget(m_ledger, 1);
    layout->addLayout(RightButtonRow({m_chooseButton, m_cancelButton}));
    m_ledger->setFocus();
}

PickerDialog::~PickerDialog() {
    // The grid must let go of the model before the model, a child of the dialog, goes.
    m_ledger->SetDataSource(nullptr);
}

void PickerDialog::SetList(const QList<DBLedgerRowDefItem>& rowDefs, QAbstractItemModel* model) {
    model->setParent(this);
    m_ledger->SetRowDefs(rowDefs);
    m_ledger->SetDataSource(model);
}

void PickerDialog::ChooseClick() {
    // On false the dialog stays open and the user can pick again.
    if (Choose())
        accept();
}

void PickerDialog::CancelClick() {
    // The hook runs before reject(), so a derived class still finds the dialog open.
    Cancelled();
    reject();
}
