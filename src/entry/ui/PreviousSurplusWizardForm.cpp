/*
 * Asks for one amount and one date and hands them to the wizard logic that the form owns. The
 * constructor builds the whole window and takes the starting date from the logic. OkButtonClick
 * passes both boxes on and lets the logic decide: the window closes if it agrees, and otherwise
 * stays open with the focus on the field it names.
 */
#include "entry/ui/PreviousSurplusWizardForm.h"

#include "widgets/CalcAmountEdit.h"
#include "widgets/DateField.h"
#include "widgets/DialogButtons.h"
#include "widgets/DialogFrame.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Wrapping makes the height of the text depend on its width, so the grid that holds the label has
// to give it a sensible width.
QLabel* Explanation(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}
} // namespace

PreviousSurplusWizardForm::PreviousSurplusWizardForm(LedgerContext& context, QWidget* parent)
    : QDialog(parent), m_logic(context) {
    setObjectName(QStringLiteral("PreviousSurplusWizardForm"));
    UseFixedDialogFrame(this);
    setWindowTitle(QStringLiteral("Enter Surplus From Previous Campaign"));
    setModal(true);

    auto* group = new QGroupBox(QStringLiteral("Previous Surplus"), this);
    group->setObjectName(QStringLiteral("SurplusGroup"));
    m_amount = new CalcAmountEdit("AmountEdit", 20, group);
    const QFontMetrics fm(font());
    m_amount->setFixedWidth(fm.horizontalAdvance(QStringLiteral("000,000,000.00")) + 16);
    m_date = new DateField("DateEdit", group);
    m_date->SetDate(m_logic.Date());

    auto* amountLabel = new QLabel(QStringLiteral("&Amount"), group);
    // The buddy makes Alt+A jump to the amount box. The date label has no ampersand and so gives
    // no such key.
    amountLabel->setBuddy(m_amount);
    auto* dateLabel = new QLabel(QStringLiteral("Date"), group);
    dateLabel->setBuddy(m_date);
    auto* grid = new QGridLayout(group);
    // Holds the explanations at about 48 average characters a line. The window cannot be resized,
    // so the user could not widen a column that came out too narrow.
    grid->setColumnMinimumWidth(2, fm.averageCharWidth() * 48);
    grid->setColumnStretch(2, 1);
    grid->addWidget(amountLabel, 0, 0, Qt::AlignTop);
    grid->addWidget(m_amount, 0, 1, Qt::AlignTop);
    grid->addWidget(Explanation(QStringLiteral("Enter the amount of equity that this committee had "
                                               "at the point that you started entering "
                                               "transactions.  The amount is used to help set the "
                                               "correct equity for the committee for the "
                                               "reports."),
                                group),
                    0, 2);
    grid->addWidget(dateLabel, 1, 0, Qt::AlignTop);
    grid->addWidget(m_date, 1, 1, Qt::AlignTop);
    grid->addWidget(Explanation(QStringLiteral("Enter the date that this equity should be "
                                               "recorded.  This shows up as an income value in "
                                               "the transaction logs."),
                                group),
                    1, 2);

    m_okButton = DialogButton(QStringLiteral("OK"), QStringLiteral("OKButton"), this, true);
    m_cancelButton = DialogButton(QStringLiteral("Cancel"), QStringLiteral("CancelButton"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(RightButtonRow({m_okButton, m_cancelButton}));
    // Ties the window to the size its layout asks for, so it follows the font and the wrapped
    // text.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_okButton, &QPushButton::clicked, this, &PreviousSurplusWizardForm::OkButtonClick);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    m_amount->setFocus();
}

PreviousSurplusWizardForm::~PreviousSurplusWizardForm() = default;

void PreviousSurplusWizardForm::OkButtonClick() {
    // An amount that cannot be evaluated reaches the logic as text, so that Ok can tell it from a
    // number.
    if (const auto amount = CalcAmountEdit::Evaluate(m_amount->text()))
        m_logic.SetAmount(*amount);
    else
        m_logic.SetUnreadableAmount(m_amount->text());
    // Both values must be set before Ok is called, because the logic does not see the boxes.
    m_logic.SetDate(m_date->Date());
    if (m_logic.Ok()) {
        accept();
        return;
    }
    // If the logic names neither field, the focus stays where it is.
    if (m_logic.FocusField() == PreviousSurplusWizard::Field::Amount)
        m_amount->setFocus();
    else if (m_logic.FocusField() == PreviousSurplusWizard::Field::Date)
        m_date->setFocus();
}
