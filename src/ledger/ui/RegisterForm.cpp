/*
 * Shows one account's transactions in a two-line ledger with command buttons and the ending
 * balance below. m_logic holds the rows, the filter and the current row; Sync carries them to the
 * widgets after a refresh, a filter change or a switch of the balance column, and LedgerRowChanged
 * carries the user's row selection back. Editing and deleting go to the entry windows and
 * LedgerStore and do not reload the rows themselves. Reloading is the job of Refresh, which is
 * registered with the Dm as a view callback for as long as the form lives.
 */
#include "ledger/ui/RegisterForm.h"

#include "datastore/Dm.h"
#include "entry/TransactionKinds.h"
#include "ledger/LedgerContext.h"
#include "ledger/LedgerStore.h"
#include "ledger/ui/GeneralTransactionForm.h"
#include "shell/FormPlacement.h"
#include "shell/OptData.h"
#include "shell/Prompter.h"
#include "shell/Workspace.h"
#include "widgets/DBLedger.h"
#include "widgets/WaitCursor.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The balance cell and the empty cell under it, by position in their lines.
constexpr int kBalanceCell = 4;
// Both positions must follow the cell lists given to SetRowDefs: the balance is the fifth of five
// cells in the first line, the blank under it the sixth of six in the second.
constexpr int kUnderBalanceCell = 5;

QString Money(const Currency& c) {
    return c.Display();
}

} // namespace

// No value means that no entry kind claims the pair; EditButtonClick then falls back on the
// general transaction window.
std::optional<int> RegisterEditKind(int debitAccountId, int creditAccountId) {
    if (const std::optional<TransactionKind> kind =
            KindForAccountPair(debitAccountId, creditAccountId))
        return int(*kind);
    return std::nullopt;
}

// Widgets and connections come first, then the first read of the rows, and the view callback last,
// so that it finds a complete form.
RegisterForm::RegisterForm(Dm& dm, Prompter& prompter, Workspace& workspace, int accountId,
                           QWidget* parent)
    : QWidget(parent), m_dm(dm), m_prompter(prompter), m_workspace(workspace),
      m_logic(dm.Db(), dm.Opt().CurrentFilerId(), accountId, dm.Opt().ShowBalancesInLedger()) {
    setObjectName(QStringLiteral("RegisterForm"));
    setWindowTitle(m_logic.Caption());

    using Row = RegisterRow;
    // The column names are the link to the cell definitions below and must match them. An amount
    // appears in just one of RAISING and LOWERING, depending on `raises`, and a row without a
    // balance leaves that cell empty.
    m_model = new RowListModel<Row>(
        {{QStringLiteral("TRANSDATE"),
          [](const Row& r) { return r.date.toString(QStringLiteral("MM/dd/yyyy")); }},
         {QStringLiteral("NAME"), [](const Row& r) { return r.name; }},
         {QStringLiteral("RAISING"),
          [](const Row& r) { return r.raises ? Money(r.amount) : QString(); }},
         {QStringLiteral("LOWERING"),
          [](const Row& r) { return r.raises ? QString() : Money(r.amount); }},
         {QStringLiteral("BALANCE"),
          [](const Row& r) { return r.balance ? Money(*r.balance) : QString(); }},
         {QStringLiteral("REFNO"), [](const Row& r) { return r.refNo; }},
         {QStringLiteral("ACCOUNT"), [](const Row& r) { return r.account; }},
         {QStringLiteral("TRANSMEMO"), [](const Row& r) { return r.memo; }}},
        this);

    m_ledger = new DBLedger(this);
    m_ledger->setObjectName(QStringLiteral("RegisterLedger"));
    // The height follows the font within 10 to 30 pixels: a font 15 high gives 17, one 40 high is
    // held at 30.
    m_ledger->SetRowHeight(std::clamp(fontMetrics().height() + 2, 10, 30));
    // The money columns hold the largest amount a committee books without clipping it.
    const QFontMetrics cell(m_ledger->CellFont());
    // Each width is that of a sample text plus 8 pixels, measured in the ledger's own cell font,
    // with a lower limit for small fonts.
    const int money = std::max(70, cell.horizontalAdvance(QStringLiteral("$9,999,999.99")) + 8);
    const int balance = std::max(80, cell.horizontalAdvance(QStringLiteral("-$9,999,999.99")) + 8);
    const int date = std::max(70, cell.horizontalAdvance(QStringLiteral("00/00/0000")) + 8);
    // The counter-account keeps its width; the memo takes the rest of the line, as the name
    // does above it, so the two lines' cells end at the same grid lines.
    const int account =
        cell.horizontalAdvance(QStringLiteral("Candidate Committee Contributions")) + 6;
    // Used only for the opening width of the window; the memo cell itself is variable.
    const int memo = cell.averageCharWidth() * 40;
    const RegisterCaptionPair captions = m_logic.Captions();
    using C = DBLedgerCellDefItem;
    // Both lines must add up to the same width. The date stands over the reference, the variable
    // name over account and memo together, and the three blank cells carry the two money columns
    // and the balance down into the second line.
    m_ledger->SetRowDefs(
        {DBLedgerRowDefItem(
             QColor(),
             {C(QStringLiteral("TRANSDATE"), QStringLiteral("Date"), laFixed, date, taCenter),
              C(QStringLiteral("NAME"), QStringLiteral("Name"), laVariable, 100),
              C(QStringLiteral("RAISING"), captions.raising, laFixed, money, taRightJustify),
              C(QStringLiteral("LOWERING"), captions.lowering, laFixed, money, taRightJustify),
              C(QStringLiteral("BALANCE"), QStringLiteral("Balance"), laFixed, balance,
                taRightJustify)}),
         DBLedgerRowDefItem(
             QColor(),
             {C(QStringLiteral("REFNO"), QStringLiteral("Ref/Chk"), laFixed, date),
              C(QStringLiteral("ACCOUNT"), QStringLiteral("Account"), laFixed, account),
              C(QStringLiteral("TRANSMEMO"), QStringLiteral("Memo"), laVariable, 50),
              C(QString(), QString(), laFixed, money), C(QString(), QString(), laFixed, money),
              C(QString(), QString(), laFixed, balance)})});
    m_ledger->SetDataSource(m_model);
    // Narrower, the second line would run past the first and its grid lines miss.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    // The sum follows the second line cell by cell, with the memo at its least width of 50. A
    // change to the cells there has to be repeated here and in the resize below.
    m_ledger->setMinimumSize(date + account + 50 + 2 * money + balance + 7 + scrollBar, 160);
    // A negative balance is drawn in red.
    connect(m_ledger, &DBLedger::OnDrawCell, this,
            [this](QPainter* p, int rowDef, int cellDef, int row, const QRect& rect,
                   DBLedger::DrawState, bool* handled) {
                // Returning without setting `handled` leaves the cell to the ledger's own drawing.
                // The row is checked against the logic's rows because it is used as an index into
                // them.
                if (rowDef != 0 || cellDef != kBalanceCell || row < 0 ||
                    row >= int(m_logic.Rows().size()))
                    return;
                const std::optional<Currency>& b = m_logic.Rows()[size_t(row)].balance;
                // A missing, zero or positive balance needs no red.
                if (!b || *b >= Currency())
                    return;
                p->setPen(Qt::red);
                p->drawText(rect.adjusted(0, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter,
                            Money(*b));
                *handled = true;
            });

    auto button = [this](const QString& text, const char* objectName) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(objectName));
        return b;
    };
    // Alt+E is the Edit menu this window adds to the main menu bar.
    m_editButton = button(QStringLiteral("Ed&it"), "EditButton");
    m_deleteButton = button(QStringLiteral("&Delete"), "DeleteButton");
    m_printButton = button(QStringLiteral("&Print"), "PrintButton");
    // The report module, above this window, enables it by handing down its printout.
    m_printButton->setEnabled(false);
    QPushButton* filter = button(QStringLiteral("Filter"), "FilterButton");
    QPushButton* clearFilter = button(QStringLiteral("Clear Filter"), "ClearFilterButton");
    m_filterLabel = new QLabel(this);
    m_filterLabel->setObjectName(QStringLiteral("FilterLabel"));
    auto* endingCaption = new QLabel(QStringLiteral("Ending Balance:"), this);
    m_ending = new QLabel(this);
    m_ending->setObjectName(QStringLiteral("EndingBalance"));
    m_ending->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_ending->setMinimumWidth(balance);
    QFont bold = m_ending->font();
    bold.setBold(true);
    m_ending->setFont(bold);

    auto* footer = new QHBoxLayout;
    for (QPushButton* b : {m_editButton, m_deleteButton, m_printButton, filter, clearFilter})
        footer->addWidget(b);
    footer->addSpacing(8);
    footer->addWidget(m_filterLabel, 1);
    footer->addWidget(endingCaption);
    footer->addWidget(m_ending);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_ledger, 1);
    layout->addLayout(footer);

    m_editMenu = new QMenu(QStringLiteral("&Edit"), this);
    m_editMenu->setObjectName(QStringLiteral("EditMenu"));
    QAction* editItem = m_editMenu->addAction(QStringLiteral("&Edit Transaction"));
    editItem->setObjectName(QStringLiteral("EditTransaction1"));
    QAction* deleteItem = m_editMenu->addAction(QStringLiteral("&Delete Transaction"));
    deleteItem->setObjectName(QStringLiteral("DeleteTransaction1"));
    // The keys of the names list's Edit menu, for the same commands on a transaction.
    editItem->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
    deleteItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));

    connect(editItem, &QAction::triggered, this, &RegisterForm::EditButtonClick);
    connect(deleteItem, &QAction::triggered, this, &RegisterForm::DeleteButtonClick);
    connect(m_editButton, &QPushButton::clicked, this, &RegisterForm::EditButtonClick);
    connect(m_deleteButton, &QPushButton::clicked, this, &RegisterForm::DeleteButtonClick);
    connect(m_printButton, &QPushButton::clicked, this, &RegisterForm::PrintButtonClick);
    connect(filter, &QPushButton::clicked, this, &RegisterForm::FilterButtonClick);
    connect(clearFilter, &QPushButton::clicked, this, &RegisterForm::ClearFilterButtonClick);
    connect(m_ledger, &DBLedger::OnDblClick, this, &RegisterForm::EditButtonClick);
    connect(m_ledger, &DBLedger::OnKeyDown, this, &RegisterForm::LedgerKeyDown);
    connect(m_ledger, &DBLedger::CurrentRowChanged, this, &RegisterForm::LedgerRowChanged);
    // The option can change elsewhere while this window is open, so the column follows the signal.
    connect(&m_dm.Opt(), &OptData::showBalancesInLedgerChanged, this,
            &RegisterForm::ShowBalancesChanged);

    m_logic.Refresh();
    // Sets the initial visibility; later only ShowBalancesChanged has to do it again.
    ApplyBalanceColumn();
    Sync();
    // The callback captures this form, so the id is kept for the destructor to unregister it.
    m_viewId = m_dm.RegisterView([this] { Refresh(); });
    // Room for the usual memo on its line.
    resize(date + account + memo + 2 * money + balance + 7 + scrollBar + 12, 420);
    m_ledger->setFocus();
}

// The view goes first, so no refresh can reach a form being torn down. Model and ledger are both
// children that the base class deletes later; detaching them here keeps the ledger from using a
// model that is already gone.
RegisterForm::~RegisterForm() {
    m_dm.UnregisterView(m_viewId);
    m_ledger->SetDataSource(nullptr);
}

// Also runs as the view callback. The wait cursor lasts until the method returns.
void RegisterForm::Refresh() {
    WaitCursor wait;
    m_logic.Refresh();
    Sync();
}

// The definitions are copied, changed and set again as a whole. Both cells must switch together:
// with an 80 pixel balance hidden in the first line only, the second would stay 80 pixels longer
// and the grid lines would no longer meet.
void RegisterForm::ApplyBalanceColumn() {
    QList<DBLedgerRowDefItem> defs = m_ledger->RowDefs();
    defs[0].CellDefs[kBalanceCell].Visible = m_logic.ShowBalances();
    defs[1].CellDefs[kUnderBalanceCell].Visible = m_logic.ShowBalances();
    m_ledger->SetRowDefs(defs);
}

void RegisterForm::ShowBalancesChanged(bool on) {
    WaitCursor wait;
    // The logic has to know first, since ApplyBalanceColumn asks it whether the column shows.
    m_logic.SetShowBalances(on);
    ApplyBalanceColumn();
    Sync();
}

// Setting rows and the current row can make the ledger report a row change. The flag makes
// LedgerRowChanged ignore it, so a passing position does not overwrite the current row kept in the
// logic.
void RegisterForm::Sync() {
    m_syncing = true;
    m_model->SetRows(m_logic.Rows());
    m_ledger->SetCurrentRow(m_logic.CurrentIndex());
    m_filterLabel->setText(m_logic.FilterLabel());
    const Currency ending = m_logic.EndingBalance();
    m_ending->setText(ending.Display());
    QPalette pal = m_ending->palette();
    // Only a balance below zero is red; exactly zero stays black.
    pal.setColor(QPalette::WindowText, ending < Currency() ? QColor(Qt::red) : QColor(Qt::black));
    m_ending->setPalette(pal);
    // With no rows there is nothing to edit or delete, so the buttons and the menu items,
    // shortcuts included, are switched off together.
    const bool any = !m_logic.Rows().empty();
    m_editButton->setEnabled(any);
    m_deleteButton->setEnabled(any);
    for (QAction* a : m_editMenu->actions())
        a->setEnabled(any);
    m_syncing = false;
}

// Only changes that do not come from Sync are stored.
void RegisterForm::LedgerRowChanged(int row) {
    if (!m_syncing)
        m_logic.SetCurrentIndex(row);
}

void RegisterForm::LedgerKeyDown(QKeyEvent* event) {
    // Shift+Delete is left alone, while Delete with other modifiers still counts. The key takes
    // the same path as the button, question included.
    if (event->key() == Qt::Key_Delete && !(event->modifiers() & Qt::ShiftModifier)) {
        event->accept();
        DeleteButtonClick();
    }
}

void RegisterForm::EditButtonClick() {
    const RegisterRow* row = m_logic.Current();
    if (!row)
        return;
    // The number is copied because an edit can reload the rows, after which `row` may point at
    // replaced data.
    const int transId = row->transId;
    const std::optional<int> kind = RegisterEditKind(row->debitAccountId, row->creditAccountId);
    // The general window opens in two cases: no kind claims the account pair, or the workspace
    // reports that it did not open the entry window for that kind.
    if (!kind || !m_workspace.OpenTransactionEntry(*kind, transId)) {
        // 20 pixels right of and below the register, in the work area's coordinates.
        QWidget* placed = parentWidget() ? parentWidget() : this;
        const QPoint at = placed->mapToGlobal(QPoint(20, 20));
        // A local context is enough, as Execute returns only after its window has closed.
        DmLedgerContext context(m_dm);
        GeneralTransactionForm::Execute(context, transId, at, window());
    }
    // Runs after either editor, whether or not the general window reported a save.
    LedgerStore store(m_dm);
    store.RefreshBillPaid(transId);
}

void RegisterForm::DeleteButtonClick() {
    const RegisterRow* row = m_logic.Current();
    if (!row)
        return;
    // Any answer but Ok leaves the transaction in place.
    if (m_prompter.Ask(Prompter::Kind::Confirmation, QString(), DeleteQuestion,
                       Prompter::Buttons::OkCancel) != Prompter::Answer::Ok)
        return;
    LedgerStore store(m_dm);
    store.DeleteEntry(row->transId);
}

// No value means the user cancelled. An empty string is a real answer, Ok with an empty box, and
// the caller must keep the two apart.
std::optional<QString> RegisterForm::AskFilter(const QString& last, QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("SelectNameDialog"));
    dialog.setWindowTitle(QStringLiteral("Select Name"));
    auto* text =
        new QLabel(QStringLiteral("Enter string for filter.  Use * for wildcard."), &dialog);
    auto* example = new QLabel(QStringLiteral("For example: (SMITH*)"), &dialog);
    auto* edit = new QLineEdit(last, &dialog);
    edit->setObjectName(QStringLiteral("FilterEdit"));
    // Typed text turns to upper case as the names are stored.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
        // setText puts the cursor at the end, so the position is kept and restored. Typing "m"
        // after the S of "SITH" gives "SmITH" with the cursor at 2, then "SMITH" with the cursor
        // still at 2. setText does not send textEdited, so the handler does not call itself.
        const int pos = edit->cursorPosition();
        edit->setText(t.toUpper());
        edit->setCursorPosition(pos);
    });
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("CancelButton"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(example);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    // With the last filter selected, typing replaces it at once.
    edit->selectAll();
    edit->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Turned to upper case again because the text passed in as `last` may come back without a
    // keystroke, and so without the handler above.
    return edit->text().toUpper();
}

void RegisterForm::FilterButtonClick() {
    // A cancelled dialog returns here and keeps the present filter; an empty text is passed on to
    // the logic like any other.
    const std::optional<QString> text = AskFilter(m_logic.FilterText(), this);
    if (!text)
        return;
    m_logic.SetFilter(*text);
    Sync();
}

void RegisterForm::ClearFilterButtonClick() {
    m_logic.ClearFilter();
    Sync();
}

// An empty function disables the button again, so the print command can be withdrawn as well as
// given.
void RegisterForm::SetPrint(decltype(LedgerPrinting::printRegister) print) {
    m_print = std::move(print);
    m_printButton->setEnabled(bool(m_print));
}

void RegisterForm::PrintButtonClick() {
    // Calling an empty std::function would throw, so the test stands even though the button is
    // disabled in that case.
    if (!m_print)
        return;
    // Printing reads the rows without moving through them: the current row stays current.
    m_print(RegisterPrintRows(m_logic), m_logic.Caption());
}

// The place is saved under the class name and the account number, the same pair PlaceChildWindow
// looks up, so each account's register has its own. Without a sub-window around the form nothing
// is saved.
void RegisterForm::closeEvent(QCloseEvent* event) {
    // A maximised window keeps the place it had before it filled the work area.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !sub->isMaximized())
        SaveFormPlacement(m_dm.Opt().Ini(), ClassName, AccountId(), sub->geometry());
    QWidget::closeEvent(event);
}
