#include "limits/ui/CampaignLimitsForm.h"

#include "widgets/DBLedger.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The light green the limits are shown on (0x00BBGGRR).
constexpr quint32 kLimitsColor = 13695184;
} // namespace

CampaignLimitsForm::CampaignLimitsForm(Database& db, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CampaignLimitsForm"));
    setWindowTitle(Caption);
    setModal(true);

    using L = CampaignLimit;
    m_model = new RowListModel<L>(
        {{QStringLiteral("DESCRIPTION"), [](const L& l) { return l.description; }},
         {QStringLiteral("LOCALLIMIT"), [](const L& l) { return l.local.Display(); }},
         {QStringLiteral("LEGLIMIT"), [](const L& l) { return l.legislative.Display(); }},
         {QStringLiteral("STATEWIDELIMIT"), [](const L& l) { return l.statewide.Display(); }},
         {QStringLiteral("CYCLE"), [](const L& l) { return QString::number(l.cycle); }},
         {QStringLiteral("STATUTES"), [](const L& l) { return l.statutes; }}},
        this);
    m_model->SetRows(ReadCampaignLimits(db));

    m_ledger = new DBLedger(this);
    m_ledger->setObjectName(QStringLiteral("LimitsLedger"));
    m_ledger->SetRowHeight(std::clamp(fontMetrics().height() + 2, 10, 30));
    const QFontMetrics cell(m_ledger->CellFont());
    // 65 pixels, or what the largest limit needs in this font.
    const int money = std::max(65, cell.horizontalAdvance(QStringLiteral("$999,999.99")) + 8);
    const int cycle = std::max(60, cell.horizontalAdvance(QStringLiteral("Cycle")) + 12);
    const QColor green = DBLedgerRowDefItem::ColorFromBgr(kLimitsColor);
    using C = DBLedgerCellDefItem;
    m_ledger->SetRowDefs(
        {DBLedgerRowDefItem(green, {C(QStringLiteral("DESCRIPTION"), QStringLiteral("Description"),
                                      laVariable, 100),
                                    C(QStringLiteral("LOCALLIMIT"), QStringLiteral("Local"),
                                      laFixed, money, taRightJustify),
                                    C(QStringLiteral("LEGLIMIT"), QStringLiteral("Legislative"),
                                      laFixed, money, taRightJustify),
                                    C(QStringLiteral("STATEWIDELIMIT"), QStringLiteral("Statewide"),
                                      laFixed, money, taRightJustify)}),
         DBLedgerRowDefItem(
             green, {C(QStringLiteral("CYCLE"), QStringLiteral("Cycle"), laFixed, cycle, taCenter),
                     C(QStringLiteral("STATUTES"), QStringLiteral("Applying Statute"), laVariable,
                       100)})});
    m_ledger->SetDataSource(m_model);
    if (!m_model->Rows().empty())
        m_ledger->First();

    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_ledger, 1);
    layout->addLayout(buttons);

    int description = 0;
    for (const CampaignLimit& l : m_model->Rows())
        description = std::max(description, cell.horizontalAdvance(l.description));
    resize(std::clamp(description + 3 * money + 80, 560, 960), 420);
    m_ledger->setFocus();
}

CampaignLimitsForm::~CampaignLimitsForm() {
    m_ledger->SetDataSource(nullptr);
}
