/*
 * Shows the limits in a grid and lets the user edit, confirm or copy them to a cycle. The
 * constructor loads the rows into m_logic, copies them into the model behind the grid and connects
 * the buttons. A row number means the same limit in the grid, in the model and in m_logic.Rows(),
 * so the model has to be refilled whenever m_logic changes. Selecting a row fills the fields
 * through ShowRow, and Save reads them back through Entered. When Save, Confirm or the copy
 * succeeds, Reload refills the model and selects the affected limit.
 */
#include "limits/ui/CampaignLimitsForm.h"

#include "shell/Prompter.h"
#include "widgets/DBLedger.h"
#include "widgets/TabChain.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The light green the limits are shown on (0x00BBGGRR).
constexpr quint32 kLimitsColor = 13695184;

// The edit is made without a parent; adding it to the grid layout of the form gives it one.
// Fourteen characters leave room for "$999,999.99", which takes eleven.
QLineEdit* MoneyEdit(const QString& name) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    e->setMaxLength(14);
    return e;
}

// The fields get the Plain text while the grid shows Display. What is put here is read back by
// Currency::Parse in Entered, so the two must stay compatible.
QString Amount(Currency c) {
    return c.Plain();
}
} // namespace

CampaignLimitsForm::CampaignLimitsForm(Database& db, Prompter& prompter, const QDate& today,
                                       QWidget* parent)
    : QDialog(parent), m_logic(db, prompter, today), m_prompter(prompter) {
    setObjectName(QStringLiteral("CampaignLimitsForm"));
    setWindowTitle(Caption);
    setModal(true);
    // Has to come before the model is filled, which takes its rows from m_logic.
    m_logic.Load();

    using L = CampaignLimit;
    // The column names are the keys the ledger's cells below refer to, so a name changed here must
    // be changed there too. CONTRIBUTIONTYPE is offered by the model but has no cell in the grid.
    m_model = new RowListModel<L>(
        {{QStringLiteral("DESCRIPTION"), [](const L& l) { return l.description; }},
         {QStringLiteral("LOCALLIMIT"), [](const L& l) { return l.local.Display(); }},
         {QStringLiteral("LEGLIMIT"), [](const L& l) { return l.legislative.Display(); }},
         {QStringLiteral("STATEWIDELIMIT"), [](const L& l) { return l.statewide.Display(); }},
         {QStringLiteral("CYCLE"), [](const L& l) { return QString::number(l.cycle); }},
         {QStringLiteral("STATUTES"), [](const L& l) { return l.statutes; }},
         {QStringLiteral("STATUS"), [](const L& l) { return CampaignLimitsList::StatusText(l); }},
         {QStringLiteral("CONTRIBUTIONTYPE"),
          [](const L& l) { return QString::number(l.contributionType); }}},
        this);
    m_model->SetRows(m_logic.Rows());

    m_ledger = new DBLedger(this);
    // Among coloured rows a white one reads as unmarked: the chosen row takes the desktop's
    // highlight.
    m_ledger->SetIndicatorColor(palette().color(QPalette::Active, QPalette::Highlight));
    m_ledger->setObjectName(QStringLiteral("LimitsLedger"));
    // Two pixels more than the font height, kept within 10 to 30: a height of 16 gives 18, a
    // height of 40 gives 30.
    m_ledger->SetRowHeight(std::clamp(fontMetrics().height() + 2, 10, 30));
    const QFontMetrics cell(m_ledger->CellFont());
    // 65 pixels, or what the largest limit needs in this font.
    const int money = std::max(65, cell.horizontalAdvance(QStringLiteral("$999,999.99")) + 8);
    const int cycle = std::max(60, cell.horizontalAdvance(QStringLiteral("Cycle")) + 12);
    // Measured on the longest form of the status, with zeros standing in for the digits of the
    // date.
    const int status = cell.horizontalAdvance(QStringLiteral("Confirmed 00/00/0000")) + 12;
    // 13695184 is 0xD0F8D0: blue 208, green 248, red 208.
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
             green,
             {C(QStringLiteral("CYCLE"), QStringLiteral("Cycle"), laFixed, cycle, taCenter),
              C(QStringLiteral("STATUTES"), QStringLiteral("Applying Statute"), laVariable, 100),
              C(QStringLiteral("STATUS"), QStringLiteral("Status"), laFixed, status, taCenter)})});
    m_ledger->SetDataSource(m_model);

    m_cycle = new QSpinBox;
    m_cycle->setObjectName(QStringLiteral("CycleEdit"));
    m_cycle->setRange(1990, 2200);
    // The arrows move by two years, 2024 to 2026, but an odd year can still be typed.
    m_cycle->setSingleStep(2);
    m_type = new QSpinBox;
    m_type->setObjectName(QStringLiteral("TypeEdit"));
    // Wider than the three types of the tool tip: a spin box clamps what it is given, so a stored
    // type from 4 to 9 still shows its own number.
    m_type->setRange(1, 9);
    m_type->setToolTip(QStringLiteral("1 individuals, 2 political committees, 3 super PACs"));
    m_description = new QLineEdit;
    m_description->setObjectName(QStringLiteral("DescriptionEdit"));
    m_description->setMaxLength(CampaignLimits::kDescriptionMaxLength);
    m_statutes = new QLineEdit;
    m_statutes->setObjectName(QStringLiteral("StatutesEdit"));
    m_statutes->setMaxLength(CampaignLimits::kStatutesMaxLength);
    m_local = MoneyEdit(QStringLiteral("LocalEdit"));
    m_legislative = MoneyEdit(QStringLiteral("LegislativeEdit"));
    m_statewide = MoneyEdit(QStringLiteral("StatewideEdit"));
    m_ccecLegislative = MoneyEdit(QStringLiteral("CcecLegislativeEdit"));
    m_ccecStatewide = MoneyEdit(QStringLiteral("CcecStatewideEdit"));

    // The buddy gets the focus when the letter marked with & is pressed with Alt; a label without
    // & only names its field.
    auto label = [](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text);
        l->setBuddy(buddy);
        return l;
    };
    auto* fields = new QGridLayout;
    fields->addWidget(label(QStringLiteral("C&ycle"), m_cycle), 0, 0);
    fields->addWidget(m_cycle, 0, 1);
    fields->addWidget(label(QStringLiteral("&Type"), m_type), 0, 2);
    fields->addWidget(m_type, 0, 3);
    fields->addWidget(label(QStringLiteral("&Description"), m_description), 0, 4);
    fields->addWidget(m_description, 0, 5, 1, 3);
    fields->addWidget(label(QStringLiteral("&Local"), m_local), 1, 0);
    fields->addWidget(m_local, 1, 1);
    fields->addWidget(label(QStringLiteral("Le&gislative"), m_legislative), 1, 2);
    fields->addWidget(m_legislative, 1, 3);
    fields->addWidget(label(QStringLiteral("State&wide"), m_statewide), 1, 4);
    fields->addWidget(m_statewide, 1, 5);
    fields->addWidget(label(QStringLiteral("Clean elections: legislative"), m_ccecLegislative), 2,
                      0, 1, 2);
    fields->addWidget(m_ccecLegislative, 2, 3);
    fields->addWidget(label(QStringLiteral("statewide"), m_ccecStatewide), 2, 4);
    fields->addWidget(m_ccecStatewide, 2, 5);
    fields->addWidget(label(QStringLiteral("&Applying statute"), m_statutes), 3, 0, 1, 2);
    // Starts in column 2 and spans six, so it ends in column 7 like the description above, which
    // spans three from column 5.
    fields->addWidget(m_statutes, 3, 2, 1, 6);
    fields->setColumnStretch(5, 1);

    auto button = [](const QString& caption, const QString& name) {
        auto* b = new QPushButton(caption);
        b->setObjectName(name);
        // Buttons in a dialog are auto-default unless told otherwise, and a focused one would then
        // take Enter away from Ok.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* save = button(QStringLiteral("&Save"), QStringLiteral("SaveButton"));
    QPushButton* confirm = button(QStringLiteral("Co&nfirm"), QStringLiteral("ConfirmButton"));
    // The caption stays empty until UpdateCopyCaption sets it, as it names the cycle in the spin
    // box.
    m_copy = button(QString(), QStringLiteral("CopyButton"));
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(confirm);
    buttons->addWidget(m_copy);
    buttons->addStretch();
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_ledger, 1);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // Ok is made with the window and the rest join it through the layouts: Tab follows the
    // window from the list down, Ok last.
    ChainTabOrder({m_ledger, m_cycle, m_type, m_description, m_local, m_legislative, m_statewide,
                   m_ccecLegislative, m_ccecStatewide, m_statutes, save, confirm, m_copy, ok});

    connect(m_ledger, &DBLedger::CurrentRowChanged, this, &CampaignLimitsForm::ShowRow);
    // Also fires when ShowRow puts another cycle in the box, so the caption follows the selection
    // as well as typing.
    connect(m_cycle, &QSpinBox::valueChanged, this, &CampaignLimitsForm::UpdateCopyCaption);
    // Ok closes the dialog without reading the fields; what was typed reaches m_logic only through
    // Save.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // The cycle and type come from the fields, not from the selected row. If an amount is
    // unreadable or Save returns false, the grid and the typed text stay as they are.
    connect(save, &QPushButton::clicked, this, [this] {
        const std::optional<CampaignLimit> l = Entered();
        if (l && m_logic.Save(*l))
            Reload(l->cycle, l->contributionType);
    });
    // Works on the selected row as stored and ignores unsaved text in the fields.
    connect(confirm, &QPushButton::clicked, this, [this] {
        const int row = m_ledger->CurrentRow();
        if (row < 0 || row >= int(m_logic.Rows().size()))
            return;
        // A copy, not a reference: the cycle and type are needed after Confirm, which may change
        // the rows.
        const CampaignLimit l = m_logic.Rows()[size_t(row)];
        if (m_logic.Confirm(row))
            Reload(l.cycle, l.contributionType);
    });
    connect(m_copy, &QPushButton::clicked, this, [this] {
        const int cycle = m_cycle->value();
        // On success the individuals' limit (type 1) of the target cycle is selected.
        if (m_logic.CopyFromEarlierCycle(cycle))
            Reload(cycle, 1);
    });

    int description = 0;
    for (const CampaignLimit& l : m_model->Rows())
        description = std::max(description, cell.horizontalAdvance(l.description));
    // The longest description, three money columns and 80 pixels, within 640 to 960: with money at
    // 65, a description of 300 gives 575 and so 640, one of 500 gives 775.
    resize(std::clamp(description + 3 * money + 80, 640, 960), 480);
    if (!m_model->Rows().empty()) {
        m_ledger->First();
        ShowRow(0);
    }
    // Needed even after ShowRow: valueChanged is silent when the value stays the same, as with an
    // empty list, where the box remains at 1990.
    UpdateCopyCaption();
    m_ledger->setFocus();
}

CampaignLimitsForm::~CampaignLimitsForm() {
    // The ledger and the model are both children of the form, deleted by the base class after this
    // body. Detaching first keeps the ledger from using a model that is already gone.
    m_ledger->SetDataSource(nullptr);
}

// Blank amounts count as zero. The first unreadable one, in the order of the table below, is
// reported and focused, and nothing is returned; the description and statute are only trimmed.
std::optional<CampaignLimit> CampaignLimitsForm::Entered() {
    CampaignLimit l;
    l.cycle = m_cycle->value();
    l.contributionType = m_type->value();
    l.description = m_description->text().trimmed();
    l.statutes = m_statutes->text().trimmed();
    const std::pair<QLineEdit*, Currency*> amounts[] = {{m_local, &l.local},
                                                        {m_legislative, &l.legislative},
                                                        {m_statewide, &l.statewide},
                                                        {m_ccecLegislative, &l.ccecLegislative},
                                                        {m_ccecStatewide, &l.ccecStatewide}};
    for (const auto& [edit, value] : amounts) {
        const QString text = edit->text().trimmed();
        // Starts true because Parse, which reports through it, is not called for a blank field.
        bool ok = true;
        *value = text.isEmpty() ? Currency() : Currency::Parse(text, &ok);
        if (!ok) {
            m_prompter.Error(QStringLiteral("\"%1\" is not an amount.").arg(text));
            edit->setFocus();
            return std::nullopt;
        }
    }
    return l;
}

// Overwrites whatever was typed in the fields. A row outside the list, such as -1 for no
// selection, leaves them untouched.
void CampaignLimitsForm::ShowRow(int row) {
    if (row < 0 || row >= int(m_logic.Rows().size()))
        return;
    const CampaignLimit& l = m_logic.Rows()[size_t(row)];
    m_cycle->setValue(l.cycle);
    m_type->setValue(l.contributionType);
    m_description->setText(l.description);
    m_statutes->setText(l.statutes);
    m_local->setText(Amount(l.local));
    m_legislative->setText(Amount(l.legislative));
    m_statewide->setText(Amount(l.statewide));
    m_ccecLegislative->setText(Amount(l.ccecLegislative));
    m_ccecStatewide->setText(Amount(l.ccecStatewide));
}

void CampaignLimitsForm::Reload(int cycle, int type) {
    // Comes before the selection, since RowOf counts in m_logic's rows and the grid must already
    // hold the same ones.
    m_model->SetRows(m_logic.Rows());
    // Looked up by cycle and type because the position may have changed. A limit that is not found
    // falls back to the first row; on an empty list ShowRow then does nothing.
    int row = m_logic.RowOf(cycle, type);
    if (row < 0)
        row = 0;
    m_ledger->SetCurrentRow(row);
    // Called directly so that the fields are refreshed even when the selected row number is the
    // same as before.
    ShowRow(row);
}

void CampaignLimitsForm::UpdateCopyCaption() {
    m_copy->setText(CampaignLimitsList::CopyCaption(m_cycle->value()));
}
