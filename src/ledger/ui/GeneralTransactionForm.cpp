/*
 * Edits one stored transaction in a fixed-size modal dialog. Execute builds the window, Load has
 * the logic object read the row, and FillControls copies that row into the widgets. From then on
 * the connected signals carry each user edit straight to the logic object, so OK reads nothing
 * back from the controls. Load has to succeed before the dialog is shown, because the controls are
 * empty until then. Leaving through reject drops the edits in the logic object before the window
 * closes.
 */
#include "ledger/ui/GeneralTransactionForm.h"

#include "ledger/LedgerContext.h"
#include "shell/Prompter.h"
#include "widgets/CalcAmountEdit.h"
#include "widgets/DateField.h"
#include "widgets/DialogButtons.h"
#include "widgets/DialogFields.h"
#include "widgets/DialogFrame.h"
#include "widgets/TabChain.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Button ids in the advocacy group: idClicked hands one back, and the handler turns 0 into "B" and
// 1 into "O".
constexpr int kBenefitted = 0;
constexpr int kOpposed = 1;

} // namespace

// The logic object is a member built before any widget, so the handlers connected in BuildControls
// can rely on it.
GeneralTransactionForm::GeneralTransactionForm(LedgerContext& context, QWidget* parent)
    : QDialog(parent), m_ctx(context), m_logic(context) {
    setObjectName(QStringLiteral("GeneralTransactionForm"));
    UseFixedDialogFrame(this);
    setWindowTitle(QStringLiteral("General Transaction"));
    setModal(true);
    BuildControls();
}

GeneralTransactionForm::~GeneralTransactionForm() = default;

void GeneralTransactionForm::BuildControls() {
    // The names arrive only in FillControls, so the combo asks for room for 24 characters up
    // front.
    m_name = NameCombo("NameCombo", {.minimumContentsLength = 24}, this);

    m_date = new DateField("DateEdit", this);

    // The length limits come from the logic class, which keeps the boxes and the columns they feed
    // in step.
    m_amount = new CalcAmountEdit("AmountEdit", GeneralTransaction::AmountMaxLength, this);
    m_refNo = TextEdit("RefnoEdit", GeneralTransaction::RefNoMaxLength, this);

    m_fromAccount = new QComboBox(this);
    m_fromAccount->setObjectName(QStringLiteral("FromAccountCombo"));
    m_toAccount = new QComboBox(this);
    m_toAccount->setObjectName(QStringLiteral("ToAccountCombo"));

    m_memo = TextEdit("MemoEdit", GeneralTransaction::MemoMaxLength, this);
    m_solicitor = NameCombo("SolicitorCombo", {.minimumContentsLength = 24}, this);

    m_benefitted = new QRadioButton(QStringLiteral("Benefitted"), this);
    m_benefitted->setObjectName(QStringLiteral("BenefittedRadio"));
    m_opposed = new QRadioButton(QStringLiteral("Opposed"), this);
    m_opposed->setObjectName(QStringLiteral("OpposedRadio"));
    // The group reports a click as an id and lets only one of the two be checked. FillControls
    // lifts that rule briefly to be able to show neither.
    m_advocacy = new QButtonGroup(this);
    m_advocacy->addButton(m_benefitted, kBenefitted);
    m_advocacy->addButton(m_opposed, kOpposed);

    auto* additional = new QGroupBox(QStringLiteral("Additional Information"), this);
    additional->setObjectName(QStringLiteral("AdditionalGroup"));
    m_receiptNo = TextEdit("ReceiptNoEdit", GeneralTransaction::ReceiptNoMaxLength, additional);
    m_eventCode = TextEdit("EventCodeEdit", GeneralTransaction::EventCodeMaxLength, additional);

    m_okButton = DialogButton(QStringLiteral("OK"), QStringLiteral("OKButton"), this, true);
    m_cancelButton = DialogButton(QStringLiteral("Cancel"), QStringLiteral("CancelButton"), this);

    // Short fields keep a width that suits what they hold instead of the whole row.
    const QFontMetrics fm(font());
    // Ten digits plus 16 pixels to spare: the reference, receipt and event code hold at most 10
    // characters, so this is their fixed width. The amount may run to 25 characters and takes it
    // only as a minimum.
    const int shortWidth = fm.horizontalAdvance(QStringLiteral("0000000000")) + 16;
    m_amount->setMinimumWidth(shortWidth);
    for (QLineEdit* e : {m_refNo, m_receiptNo, m_eventCode})
        e->setFixedWidth(shortWidth);

    auto* grid = new QGridLayout;
    // Column 3 takes the spare width; the long fields span columns 1 to 3 and so stretch with it.
    grid->setColumnStretch(3, 1);
    int row = 0;
    grid->addWidget(Caption(QStringLiteral("&Name"), m_name, this), row, 0);
    grid->addWidget(m_name, row++, 1, 1, 3);
    grid->addWidget(Caption(QStringLiteral("&Date"), m_date, this), row, 0);
    grid->addWidget(m_date, row, 1);
    grid->addWidget(Caption(QStringLiteral("&Amount"), m_amount, this), row, 2,
                    Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_amount, row++, 3, Qt::AlignLeft);
    grid->addWidget(Caption(QStringLiteral("&Refno"), m_refNo, this), row, 0);
    grid->addWidget(m_refNo, row++, 1, Qt::AlignLeft);
    grid->addWidget(Caption(QStringLiteral("From Account"), m_fromAccount, this), row, 0);
    grid->addWidget(m_fromAccount, row++, 1, 1, 3);
    grid->addWidget(Caption(QStringLiteral("To Account"), m_toAccount, this), row, 0);
    grid->addWidget(m_toAccount, row++, 1, 1, 3);
    grid->addWidget(Caption(QStringLiteral("&Memo"), m_memo, this), row, 0);
    grid->addWidget(m_memo, row++, 1, 1, 3);
    grid->addWidget(Caption(QStringLiteral("Solicitor"), m_solicitor, this), row, 0);
    grid->addWidget(m_solicitor, row++, 1, 1, 3);
    auto* advocacy = new QHBoxLayout;
    advocacy->addWidget(m_benefitted);
    advocacy->addWidget(m_opposed);
    advocacy->addStretch();
    // Two buttons share this caption, so it is a plain label and not one tied to a single control.
    grid->addWidget(new QLabel(QStringLiteral("Advocacy"), this), row, 0);
    grid->addLayout(advocacy, row++, 1, 1, 3);

    auto* additionalLayout = new QHBoxLayout(additional);
    additionalLayout->addWidget(Caption(QStringLiteral("Receipt #"), m_receiptNo, additional));
    additionalLayout->addWidget(m_receiptNo);
    additionalLayout->addSpacing(16);
    additionalLayout->addWidget(Caption(QStringLiteral("Event Code"), m_eventCode, additional));
    additionalLayout->addWidget(m_eventCode);
    additionalLayout->addStretch();

    auto* buttons = RightButtonRow({m_okButton, m_cancelButton});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(additional);
    layout->addStretch();
    layout->addLayout(buttons);
    // The dialog follows its layout's size hint and cannot be resized by hand, so it also adapts
    // when FillControls changes what the controls need.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Row by row as the form reads: the accounts sit between the reference and the memo.
    ChainTabOrder({m_name, m_date, m_amount, m_refNo, m_fromAccount, m_toAccount, m_memo,
                   m_solicitor, m_benefitted, m_opposed, m_receiptNo, m_eventCode, m_okButton,
                   m_cancelButton});

    // QComboBox sends activated only when the user picks an item, so the setCurrentIndex calls in
    // FillControls do not come through here. textEdited and idClicked below are chosen for the
    // same reason.
    connect(m_name, &QComboBox::activated, this,
            [this](int index) { m_logic.SetNameId(NameIdAt(m_name, index)); });
    connect(m_date, &DateField::DateEdited, this,
            [this](const QDate& date) { m_logic.SetTransDate(date); });
    // The raw text goes over at each keystroke. A half-typed sum is no error yet, since nothing is
    // worked out before OK.
    connect(m_amount, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_logic.SetAmountText(text); });
    connect(m_refNo, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_logic.SetRefNo(text); });
    connect(m_memo, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_logic.SetMemo(text); });
    connect(m_solicitor, &QComboBox::activated, this,
            [this](int index) { m_logic.SetSolicitorNameId(NameIdAt(m_solicitor, index)); });
    // Any id but kBenefitted counts as opposed, which holds while the group has just these two
    // buttons.
    connect(m_advocacy, &QButtonGroup::idClicked, this, [this](int id) {
        m_logic.SetBenefit(id == kBenefitted ? QStringLiteral("B") : QStringLiteral("O"));
    });
    connect(m_receiptNo, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_logic.SetReceiptNo(text); });
    connect(m_eventCode, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_logic.SetEventCode(text); });
    connect(m_okButton, &QPushButton::clicked, this, &GeneralTransactionForm::OKButtonClick);
    // Connected to the override, not to QDialog::reject, so the button drops the changes too.
    connect(m_cancelButton, &QPushButton::clicked, this, &GeneralTransactionForm::reject);
}

// On false the controls have not been filled, and the form must not be shown; Execute gives up at
// that point.
bool GeneralTransactionForm::Load(int transId) {
    if (!m_logic.Load(transId))
        return false;
    FillControls();
    return true;
}

// The name lists, text boxes and radio buttons are connected to signals Qt sends only for user
// actions. The date field has a signal of its own, so it alone is blocked, until this method
// returns.
void GeneralTransactionForm::FillControls() {
    const TransactBuffer& row = m_logic.Row();

    // Filling the controls is not an edit: only what the user does afterwards reaches the row.
    const QSignalBlocker blockDate(m_date);
    // Items are appended below, so without clearing, a second Load would list each name twice.
    m_name->clear();
    m_solicitor->clear();
    // The solicitor may be left unset, so its list starts with an empty choice.
    AddNameItem(m_solicitor, 0, QString(), QString());
    for (const auto& n : m_logic.Names()) {
        AddNameItem(m_name, n.NameId, n.Name, n.TypeName);
        AddNameItem(m_solicitor, n.NameId, n.Name, n.TypeName);
    }
    FitNameColumns(m_name);
    FitNameColumns(m_solicitor);
    // This list has the order of Names(), so the position found there is the combo index. A name
    // that is not listed gives -1 and an empty box, and the row keeps its number.
    m_name->setCurrentIndex(m_logic.NameIndex(row.NameId()));
    const int solicitor = m_logic.SolicitorNameId();
    // The empty choice shifts this list by one: the first name is item 0 in the name box but item
    // 1 here. The solicitor is therefore looked up by number, and an unlisted one gives -1, an
    // empty box.
    m_solicitor->setCurrentIndex(solicitor == 0 ? 0 : m_solicitor->findData(solicitor));

    m_date->SetDate(row.TransDate());
    m_amount->setText(m_logic.AmountText());
    m_refNo->setText(row.RefNo());
    m_memo->setText(row.Memo());
    m_receiptNo->setText(row.Text(TransField::ReceiptNo));
    m_eventCode->setText(row.Text(TransField::EventCode));

    for (QComboBox* combo : {m_fromAccount, m_toAccount}) {
        combo->clear();
        for (const auto& a : m_logic.Accounts())
            combo->addItem(a.name, a.id);
        // The pair decides where the row is reported; this window never moves it.
        combo->setEnabled(false);
    }
    // The items follow the order of Accounts(), so the position serves as the index. The debit
    // side is shown as "From", the credit side as "To".
    m_fromAccount->setCurrentIndex(m_logic.AccountIndex(row.DebitAccountId()));
    m_toAccount->setCurrentIndex(m_logic.AccountIndex(row.CreditAccountId()));

    const QString benefit = row.Text(TransField::Benefit);
    // An exclusive group does not let its checked button be cleared. With the rule off, a row
    // holding neither "B" nor "O" shows both buttons unchecked, even after an earlier row had set
    // one.
    m_advocacy->setExclusive(false);
    m_benefitted->setChecked(benefit == QLatin1String("B"));
    m_opposed->setChecked(benefit == QLatin1String("O"));
    m_advocacy->setExclusive(true);

    m_name->setFocus();
}

// The logic object already has the edits, so this only asks it to save. When it refuses, the
// dialog stays open with everything typed still in place.
void GeneralTransactionForm::OKButtonClick() {
    if (m_logic.Ok()) {
        accept();
        return;
    }
    // The focus goes to the field to correct: a missing date first, then an amount that cannot be
    // worked out. If the database refused the row, neither test applies and the focus stays where
    // it is.
    if (m_logic.DateMissing()) {
        m_date->setFocus();
    } else if (!CalcAmountEdit::Evaluate(m_logic.AmountText())) {
        m_amount->setFocus();
        m_amount->selectAll();
    }
}

// QDialog calls this virtual method for Esc and the title bar's close button as well, so each of
// these ways out forgets the changes.
void GeneralTransactionForm::reject() {
    m_logic.Cancel();
    QDialog::reject();
}

bool GeneralTransactionForm::Execute(LedgerContext& context, int transId, const QPoint& position,
                                     QWidget* parent) {
    bool saved = false;
    {
        // The inner block destroys the form, and the logic object with it, before the open views
        // are re-read.
        GeneralTransactionForm form(context, parent);
        if (!form.Load(transId)) {
            context.prompter().Error(
                QStringLiteral("Transaction %1 no longer exists.").arg(transId));
            return false;
        }
        // The position has to be set first, as exec shows the window and returns only once it has
        // closed.
        form.move(position);
        saved = form.exec() == QDialog::Accepted;
    }
    // After a cancel nothing was written, so the views are left alone.
    if (saved)
        context.RefreshViews();
    return saved;
}
