#include "committees/ui/CommitteeSelectForm.h"

#include "committees/ui/CommitteeSelectModel.h"
#include "ledger/ui/DBLedger.h"
#include "shell/ui/DialogButtons.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const quint32 kLightGreen = 13695184; // 0x00BBGGRR
const int kNameCell = 1;

} // namespace

CommitteeSelectForm::CommitteeSelectForm(Database& db, const QString& current, QWidget* parent)
    : QDialog(parent), m_logic(db, current) {
    setObjectName(QStringLiteral("OpenOrgForm"));
    setWindowTitle(CommitteeSelect::Caption());
    setModal(true);

    m_model = new CommitteeSelectModel(m_logic, this);
    m_ledger = new DBLedger(this);
    m_ledger->setObjectName(QStringLiteral("OrgLedger"));
    m_ledger->setToolTip(QStringLiteral("Double click on a committee to select it."));
    // The grid draws its text to fit its row height; the column is measured in that font.
    QFont font = m_ledger->font();
    font.setPixelSize(std::max(1, m_ledger->RowHeight() - 2));
    const QFontMetrics fm(font);
    // Room for a full Filer ID with a margin, and for the heading with its sort mark.
    const int idWidth = std::max(fm.horizontalAdvance(QStringLiteral("000-0000")) + 16,
                                 fm.horizontalAdvance(QStringLiteral("ID#")) + 24);
    DBLedgerCellDefItem id(QStringLiteral("FILERID"),
                           CommitteeSelect::ColumnTitle(CommitteeSelect::Column::FilerId), laFixed,
                           idWidth, taCenter);
    DBLedgerCellDefItem name(QStringLiteral("NAME"),
                             CommitteeSelect::ColumnTitle(CommitteeSelect::Column::Name),
                             laVariable, 100);
    for (DBLedgerCellDefItem* cell : {&id, &name}) {
        cell->AllowClickTitle = true;
        cell->ShowSortIcon = true;
    }
    m_ledger->SetRowDefs(
        {DBLedgerRowDefItem(DBLedgerRowDefItem::ColorFromBgr(kLightGreen), {id, name})});
    m_ledger->SetDataSource(m_model);
    m_ledger->SetSortState(0, kNameCell, DBLedgerCellDefItem::SortAscending);
    ShowSelection();
    connect(m_ledger, &DBLedger::OnDblClick, this, &CommitteeSelectForm::OrgLedgerDblClick);
    connect(m_ledger, &DBLedger::OnClickTitle, this, &CommitteeSelectForm::OrgLedgerClickTitle);
    connect(m_ledger, &DBLedger::CurrentRowChanged, this,
            &CommitteeSelectForm::OrgLedgerRowChanged);

    m_okButton = DialogButton(QStringLiteral("OK"), QStringLiteral("OKButton"), this, true);
    connect(m_okButton, &QPushButton::clicked, this, &CommitteeSelectForm::OkButtonClick);
    m_cancelButton = DialogButton(QStringLiteral("Cancel"), QStringLiteral("CancelButton"), this);
    connect(m_cancelButton, &QPushButton::clicked, this, &CommitteeSelectForm::CancelButtonClick);

    auto* buttons = RightButtonRow({m_okButton, m_cancelButton});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_ledger, 1);
    layout->addLayout(buttons);
    resize(520, 340);
    m_ledger->setFocus();
}

CommitteeSelectForm::~CommitteeSelectForm() {
    // The grid must let go of the model before the model goes.
    m_ledger->SetDataSource(nullptr);
}

void CommitteeSelectForm::ShowSelection() {
    const int row = m_logic.SelectedIndex();
    if (row >= 0)
        m_ledger->SetCurrentRow(row);
}

void CommitteeSelectForm::OkButtonClick() {
    m_chosen = m_logic.SelectedFilerId();
    if (m_chosen.isEmpty())
        return;
    accept();
}

void CommitteeSelectForm::CancelButtonClick() {
    m_chosen.clear();
    reject();
}

void CommitteeSelectForm::OrgLedgerDblClick() {
    OkButtonClick();
}

void CommitteeSelectForm::OrgLedgerClickTitle(const DBLedgerCellDefItem& cell) {
    const CommitteeSelect::Column column =
        cell.FieldName.compare(QLatin1String("FILERID"), Qt::CaseInsensitive) == 0
            ? CommitteeSelect::Column::FilerId
            : CommitteeSelect::Column::Name;
    // The grid has already turned the heading's mark; the list follows the mark.
    const bool ascending = cell.SortState() != DBLedgerCellDefItem::SortDescending;
    m_logic.ClickHeading(column);
    if (m_logic.Ascending() != ascending)
        m_logic.ClickHeading(column);
    m_resetting = true;
    m_model->Reset();
    m_resetting = false;
    ShowSelection();
}

void CommitteeSelectForm::OrgLedgerRowChanged(int row) {
    // A reset puts the grid on its first row; the selection is restored right after.
    if (!m_resetting)
        m_logic.Select(row);
}
