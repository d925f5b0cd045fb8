/*
 * Builds and drives the window shared by the wizards that post against a list of items. The logic
 * holds the items, the selection and the entered values, while the window only moves them to and
 * from its controls. ReadInputs carries the boxes to the logic and ShowInputs carries them back;
 * the button handlers and the row change handler read before they let the logic act. The amount,
 * memo and check number boxes exist only if the layout asks for them, so their pointers may stay
 * null.
 */
#include "entry/ui/OutstandingItemWizardForm.h"

#include "widgets/CalcAmountEdit.h"
#include "widgets/DBLedger.h"
#include "widgets/DateField.h"
#include "widgets/DialogButtons.h"
#include "widgets/DialogFields.h"
#include "widgets/RowListModel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A zero amount gives an empty box instead of "0.00", so the user can type without clearing it
// first.
QString AmountText(Currency amount) {
    return amount.IsZero() ? QString() : amount.Plain();
}

} // namespace

// The controls must exist before the list and the boxes are filled. The logic has to be open by
// now, because its items and selection are read here.
OutstandingItemWizardForm::OutstandingItemWizardForm(OutstandingItemWizard& logic, QWidget* parent)
    : QDialog(parent), m_logic(logic), m_layout(OutstandingItemWizard::LayoutOf(logic.Command())) {
    setObjectName(QStringLiteral("OutstandingItemWizardForm"));
    setWindowTitle(QString::fromUtf8(logic.Command().caption));
    setModal(true);
    BuildControls();
    ShowList();
    ShowInputs();
    FocusOn(OutstandingItemWizard::Field::Date);
}

OutstandingItemWizardForm::~OutstandingItemWizardForm() = default;

void OutstandingItemWizardForm::BuildControls() {
    m_title = new QLabel(QString::fromUtf8(m_logic.Command().title), this);
    m_title->setObjectName(QStringLiteral("TitleLabel"));
    QFont bold = m_title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    m_title->setFont(bold);

    const std::vector<OutstandingColumn> columns = OutstandingColumns(m_logic.Kind());
    std::vector<RowListModel<OutstandingItem>::Column> modelColumns;
    // The field is copied into the lambda, as `columns` is local and the model calls the lambda
    // after this function has returned. The same keys tie the ledger cells below to these model
    // columns.
    for (const OutstandingColumn& c : columns)
        modelColumns.push_back({c.key, [field = c.field](const OutstandingItem& item) {
                                    return QVariant(OutstandingCellText(item, field));
                                }});
    m_model = new RowListModel<OutstandingItem>(std::move(modelColumns), this);

    m_list = new DBLedger(this);
    m_list->setObjectName(QStringLiteral("ItemList"));
    // Follows the font but stays between 10 and 30 pixels: a font height of 16 gives 18, one of 40
    // gives 30.
    m_list->SetRowHeight(std::clamp(fontMetrics().height() + 2, 10, 30));
    const QFontMetrics cells(m_list->CellFont());
    // Widths are measured from sample text in the cell font, so they grow with it. The date sample
    // has one digit more than mm/dd/yyyy needs, as a reserve.
    const int dateWidth = cells.horizontalAdvance(QStringLiteral("00/00/00000")) + 8;
    const int moneyWidth = cells.horizontalAdvance(QStringLiteral("$000,000.00")) + 12;
    QList<DBLedgerCellDefItem> line;
    QList<DBLedgerCellDefItem> memoLine;
    for (const OutstandingColumn& c : columns) {
        switch (c.field) {
        case OutstandingColumn::Field::Date:
            line << DBLedgerCellDefItem(c.key, c.heading, laFixed, dateWidth, taCenter);
            break;
        case OutstandingColumn::Field::Name:
            line << DBLedgerCellDefItem(c.key, c.heading, laVariable, 160);
            break;
        // The memo goes to a second row definition, so it does not compete with the name for the
        // variable width of the first line.
        case OutstandingColumn::Field::Memo:
            memoLine << DBLedgerCellDefItem(c.key, c.heading, laVariable, 200);
            break;
        // The remaining fields are laid out as money, right-justified. The column widens when its
        // heading is longer than the sample amount, so the heading is not cut off.
        default:
            line << DBLedgerCellDefItem(
                c.key, c.heading, laFixed,
                std::max(moneyWidth, cells.horizontalAdvance(c.heading) + 12), taRightJustify);
        }
    }
    QList<DBLedgerRowDefItem> rowDefs{DBLedgerRowDefItem(QColor(), line)};
    if (!memoLine.isEmpty())
        rowDefs << DBLedgerRowDefItem(QColor(), memoLine);
    m_list->SetRowDefs(rowDefs);
    m_list->SetDataSource(m_model);
    // Every column is counted at money width on top of the fixed part, which leaves the variable
    // ones some room. The height shows 14 row heights.
    m_list->setMinimumSize(std::max(460, 180 + dateWidth + int(columns.size()) * moneyWidth),
                           m_list->RowHeight() * 14);

    m_group = new QGroupBox(m_layout.groupCaption, this);
    m_group->setObjectName(QStringLiteral("InputGroup"));
    m_date = new DateField("DateEdit", m_group);
    m_date->setToolTip(QStringLiteral("Date of Transaction"));
    const QFontMetrics fm(font());

    auto* grid = new QGridLayout(m_group);
    grid->addWidget(Caption(m_layout.dateLabel, m_date, m_group), 0, 0);
    grid->addWidget(m_date, 0, 1, Qt::AlignLeft);
    // The next free grid column after the date. Each optional box takes two, one for its label and
    // one for itself: with both, the amount gets 2 and 3 and the check number 4 and 5; without an
    // amount, the check number moves up to 2 and 3.
    int column = 2;
    if (m_layout.hasAmount) {
        m_amount = new CalcAmountEdit("AmountEdit", 20, m_group);
        m_amount->setToolTip(QStringLiteral("Amount of Transaction"));
        m_amount->setFixedWidth(fm.horizontalAdvance(QStringLiteral("000,000,000.00")) + 16);
        grid->addWidget(Caption(QStringLiteral("&Amount"), m_amount, m_group), 0, column++,
                        Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(m_amount, 0, column++, Qt::AlignLeft);
    }
    if (m_layout.hasCheckNo) {
        m_checkNo = new QLineEdit(m_group);
        m_checkNo->setObjectName(QStringLiteral("CheckEdit"));
        m_checkNo->setMaxLength(10);
        m_checkNo->setFixedWidth(fm.horizontalAdvance(QStringLiteral("0000000000")) + 16);
        grid->addWidget(Caption(QStringLiteral("Check#"), m_checkNo, m_group), 0, column++,
                        Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(m_checkNo, 0, column++, Qt::AlignLeft);
        grid->setColumnStretch(column, 1);
    }
    if (m_layout.hasMemo) {
        m_memo = new QLineEdit(m_group);
        m_memo->setObjectName(QStringLiteral("MemoEdit"));
        m_memo->setMaxLength(70);
        m_memo->setMinimumWidth(fm.horizontalAdvance(QLatin1Char('M')) * 24);
        // The memo gets a line of its own, as wide as the group.
        grid->addWidget(Caption(QStringLiteral("&Memo"), m_memo, m_group), 1, 0);
        // The span starts at column 1 and ends on the stretch column set below. With amount and
        // check number `column` is 6, so the memo covers 1 to 6; with neither it is 2, and the
        // minimum of 4 makes it cover 1 to 4.
        grid->addWidget(m_memo, 1, 1, 1, std::max(column, 4));
    }
    grid->setColumnStretch(std::max(column, 4), 1);

    m_processButton = DialogButton(m_layout.processCaption, QStringLiteral("ProcessButton"), this);
    m_processButton->setToolTip(QStringLiteral("Add this transaction and close window"));
    m_closeButton = DialogButton(QStringLiteral("&Close"), QStringLiteral("CloseButton"), this);
    m_closeButton->setToolTip(QStringLiteral("Cancel transaction and close window"));
    m_nextButton = DialogButton(QStringLiteral("Next"), QStringLiteral("NextButton"), this, true);
    m_nextButton->setToolTip(QStringLiteral("Add this transaction and prepare to enter next one"));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_processButton);
    buttons->addWidget(m_closeButton);
    buttons->addStretch();
    buttons->addWidget(m_nextButton);

    auto* left = new QVBoxLayout;
    left->addWidget(m_title);
    left->addWidget(m_list, 1);
    left->addWidget(m_group);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    // Tab order follows the screen from the list through the input boxes to the buttons. Boxes the
    // layout left out are null and are skipped, since setTabOrder links neighbouring pairs and
    // needs real widgets.
    QList<QWidget*> order{m_list, m_date};
    for (QWidget* w : {static_cast<QWidget*>(m_amount), static_cast<QWidget*>(m_checkNo),
                       static_cast<QWidget*>(m_memo)})
        if (w)
            order << w;
    order << m_processButton << m_closeButton << m_nextButton;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(m_list, &DBLedger::CurrentRowChanged, this, [this](int row) {
        // Ignores changes that ShowList itself causes, and a report of the row the logic already
        // has. Otherwise old box contents would be read back over values the logic has just set.
        if (m_showingList || row == m_logic.Selected())
            return;
        // The boxes are read while the old row is still selected, and only then does the selection
        // move. ShowInputs afterwards shows whatever Select left in the logic.
        ReadInputs();
        m_logic.Select(row);
        ShowInputs();
    });
    // The list keeps Enter for the window: it presses "Next" there too.
    connect(m_list, &DBLedger::OnKeyDown, this, [this](QKeyEvent* event) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->accept();
            m_nextButton->click();
        }
    });
    connect(m_processButton, &QPushButton::clicked, this,
            &OutstandingItemWizardForm::ProcessButtonClick);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_nextButton, &QPushButton::clicked, this, &OutstandingItemWizardForm::NextButtonClick);
}

void OutstandingItemWizardForm::keyPressEvent(QKeyEvent* event) {
    // Enter means "Next" even where a button other than the default has the focus.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_nextButton->click();
        return;
    }
    // Other keys keep QDialog's handling, such as Escape, which rejects the window.
    QDialog::keyPressEvent(event);
}

void OutstandingItemWizardForm::ReadInputs() {
    m_logic.SetDate(m_date->Date());
    if (m_amount) {
        // Text that cannot be evaluated is passed on as it was typed, not turned into zero, so the
        // logic can tell it from a real amount.
        if (const auto amount = CalcAmountEdit::Evaluate(m_amount->text()))
            m_logic.SetAmount(*amount);
        else
            m_logic.SetUnreadableAmount(m_amount->text());
    }
    if (m_memo)
        m_logic.SetMemo(m_memo->text());
    if (m_checkNo)
        m_logic.SetCheckNo(m_checkNo->text());
}

// Overwrites what is in the boxes, so anything typed that should survive must have gone through
// ReadInputs first.
void OutstandingItemWizardForm::ShowInputs() {
    m_date->SetDate(m_logic.Date());
    if (m_amount)
        m_amount->setText(AmountText(m_logic.Amount()));
    if (m_memo)
        m_memo->setText(m_logic.Memo());
    if (m_checkNo)
        m_checkNo->setText(m_logic.CheckNo());
}

void OutstandingItemWizardForm::ShowList() {
    // The list follows the logic here, not the other way round.
    m_showingList = true;
    // Replacing the rows can move the ledger's current row. The flag keeps that from reaching the
    // logic, whose selection is then put back on the list; a negative selection means there is no
    // row to set.
    m_model->SetRows(m_logic.Items());
    if (m_logic.Selected() >= 0)
        m_list->SetCurrentRow(m_logic.Selected());
    m_showingList = false;
}

// F::None, or a field whose box this layout does not have, leaves the focus where it is.
void OutstandingItemWizardForm::FocusOn(OutstandingItemWizard::Field field) {
    using F = OutstandingItemWizard::Field;
    QWidget* target = nullptr;
    switch (field) {
    case F::Date:
        target = m_date;
        break;
    case F::Amount:
        target = m_amount;
        break;
    case F::Memo:
        target = m_memo;
        break;
    case F::CheckNo:
        target = m_checkNo;
        break;
    case F::List:
        target = m_list;
        break;
    case F::None:
        break;
    }
    if (target)
        target->setFocus();
}

// Closes the window only when the logic reports success. Otherwise the typed values stay in place
// and the focus goes to the field the logic names.
void OutstandingItemWizardForm::ProcessButtonClick() {
    ReadInputs();
    if (m_logic.Process()) {
        accept();
        return;
    }
    FocusOn(m_logic.FocusField());
}

// Closed ends the window. Continue refreshes both the list and the boxes from the logic, as both
// may have changed. Any other result leaves them as they are, so the user can correct the entry.
// Unless the window closes, the logic picks the field to focus.
void OutstandingItemWizardForm::NextButtonClick() {
    ReadInputs();
    const OutstandingItemWizard::NextResult result = m_logic.Next();
    if (result == OutstandingItemWizard::NextResult::Closed) {
        accept();
        return;
    }
    if (result == OutstandingItemWizard::NextResult::Continue) {
        ShowList();
        ShowInputs();
    }
    FocusOn(m_logic.FocusField());
}
