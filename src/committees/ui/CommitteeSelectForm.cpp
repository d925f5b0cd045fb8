#include "committees/ui/CommitteeSelectForm.h"

#include "widgets/DBLedger.h"

#include <algorithm>

namespace {

const quint32 kLightGreen = 13695184; // 0x00BBGGRR
const int kNameCell = 1;

} // namespace

CommitteeSelectForm::CommitteeSelectForm(Database& db, const QString& current, QWidget* parent)
    : PickerDialog({QStringLiteral("OpenOrgForm"), CommitteeSelect::Caption(),
                    QStringLiteral("OrgLedger"),
                    QStringLiteral("Double click on a committee to select it."),
                    QStringLiteral("OK"), QStringLiteral("OKButton")},
                   parent),
      m_logic(db, current) {
    using Row = CommitteeSelect::Row;
    m_model =
        new RowListModel<Row>({{QStringLiteral("FILERID"), [](const Row& r) { return r.filerId; }},
                               {QStringLiteral("NAME"), [](const Row& r) { return r.name; }}});
    m_model->SetRows(m_logic.Rows());

    DBLedger* ledger = Ledger();
    // The grid draws its text to fit its row height; the column is measured in that font.
    QFont font = ledger->font();
    font.setPixelSize(std::max(1, ledger->RowHeight() - 2));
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
    SetList({DBLedgerRowDefItem(DBLedgerRowDefItem::ColorFromBgr(kLightGreen), {id, name})},
            m_model);
    ledger->SetSortState(0, kNameCell, DBLedgerCellDefItem::SortAscending);
    // Among green rows a white one reads as unmarked: the chosen row takes the desktop's
    // highlight, its text the matching colour.
    ledger->SetIndicatorColor(palette().color(QPalette::Active, QPalette::Highlight));
    ShowSelection();
    connect(ledger, &DBLedger::OnClickTitle, this, &CommitteeSelectForm::OrgLedgerClickTitle);
    connect(ledger, &DBLedger::CurrentRowChanged, this, &CommitteeSelectForm::OrgLedgerRowChanged);
    resize(520, 340);
}

void CommitteeSelectForm::ShowSelection() {
    const int row = m_logic.SelectedIndex();
    if (row >= 0)
        Ledger()->SetCurrentRow(row);
}

bool CommitteeSelectForm::Choose() {
    m_chosen = m_logic.SelectedFilerId();
    return !m_chosen.isEmpty();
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
    m_model->SetRows(m_logic.Rows());
    m_resetting = false;
    ShowSelection();
}

void CommitteeSelectForm::OrgLedgerRowChanged(int row) {
    // A reset puts the grid on its first row; the selection is restored right after.
    if (!m_resetting)
        m_logic.Select(row);
}
