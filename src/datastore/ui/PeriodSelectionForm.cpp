#include "datastore/ui/PeriodSelectionForm.h"

#include "datastore/ui/PeriodListModel.h"
#include "ledger/ui/DBLedger.h"
#include "shell/ui/DialogButtons.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const quint32 kLightGreen = 13695184; // 0x00BBGGRR

} // namespace

PeriodSelectionForm::PeriodSelectionForm(Database& db, int currentCycle, int currentPeriod,
                                         QWidget* parent)
    : QDialog(parent), m_logic(currentCycle, currentPeriod) {
    setObjectName(QStringLiteral("PeriodSelectionForm"));
    setWindowTitle(QStringLiteral("Period Selection"));
    setModal(true);

    m_logic.Load(db);
    m_model = new PeriodListModel(m_logic.Periods(), this);

    m_ledger = new DBLedger(this);
    m_ledger->setObjectName(QStringLiteral("PeriodLedger"));
    m_ledger->setToolTip(QStringLiteral("Double click on period to select."));
    // The fixed widths suit the classic 8-point dialog font; a wider desktop font gets
    // just enough more room that no header or date is clipped.
    const QFontMetrics fm(m_ledger->CellFont());
    const auto fit = [&fm](int width, const QString& header, const QString& widest) {
        return std::max(
            {width, fm.horizontalAdvance(header) + 6, fm.horizontalAdvance(widest) + 6});
    };
    const QString date = QStringLiteral("00/00/0000");
    m_ledger->SetRowDefs({DBLedgerRowDefItem(
        DBLedgerRowDefItem::ColorFromBgr(kLightGreen),
        {
            DBLedgerCellDefItem(QStringLiteral("CYCLE"), QStringLiteral("Cycle"), laFixed,
                                fit(40, QStringLiteral("Cycle"), QStringLiteral("0000")), taCenter),
            DBLedgerCellDefItem(QStringLiteral("PERIODID"), QStringLiteral("Period"), laFixed,
                                fit(40, QStringLiteral("Period"), QStringLiteral("00")), taCenter),
            DBLedgerCellDefItem(QStringLiteral("PERIODNAME"), QStringLiteral("Period Name"),
                                laVariable, 100),
            DBLedgerCellDefItem(QStringLiteral("BEGINDATE"), QStringLiteral("Begin Date"), laFixed,
                                fit(80, QStringLiteral("Begin Date"), date), taCenter),
            DBLedgerCellDefItem(QStringLiteral("ENDDATE"), QStringLiteral("End Date"), laFixed,
                                fit(80, QStringLiteral("End Date"), date), taCenter),
        })});
    m_ledger->SetDataSource(m_model);
    m_ledger->SetCurrentRow(m_logic.InitialRow());
    connect(m_ledger, &DBLedger::OnDblClick, this, &PeriodSelectionForm::PeriodLedgerDblClick);

    m_selectButton =
        DialogButton(QStringLiteral("Select"), QStringLiteral("SelectButton"), this, true);
    connect(m_selectButton, &QPushButton::clicked, this, &PeriodSelectionForm::SelectButtonClick);
    m_cancelButton = DialogButton(QStringLiteral("Cancel"), QStringLiteral("CancelButton"), this);
    connect(m_cancelButton, &QPushButton::clicked, this, &PeriodSelectionForm::CancelButtonClick);

    auto* buttons = RightButtonRow({m_selectButton, m_cancelButton});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_ledger, 1);
    layout->addLayout(buttons);
    resize(480, 340);
    m_ledger->setFocus();
}

PeriodSelectionForm::~PeriodSelectionForm() {
    // The grid must let go of the model before the model goes.
    m_ledger->SetDataSource(nullptr);
}

void PeriodSelectionForm::SelectButtonClick() {
    if (m_logic.Confirm(m_ledger->CurrentRow()))
        accept();
}

void PeriodSelectionForm::CancelButtonClick() {
    reject();
}

void PeriodSelectionForm::PeriodLedgerDblClick() {
    SelectButtonClick();
}
