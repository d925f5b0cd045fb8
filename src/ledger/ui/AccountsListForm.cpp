/*
 * Puts the lines held by an AccountsList on screen in a DBLedger and turns clicks and setting
 * changes into calls on that list. The order, the current line and the balance setting live in
 * m_logic; handlers change it first and then call Sync, which copies the result to the widgets.
 * The form registers a view with Dm, whose callback re-reads the list, and withdraws it on
 * destruction. Opening a register and printing are left to functions handed in from outside.
 */
#include "ledger/ui/AccountsListForm.h"

#include "datastore/Dm.h"
#include "shell/FormPlacement.h"
#include "shell/OptData.h"
#include "widgets/DBLedger.h"
#include "widgets/WaitCursor.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// These positions must match the cell order id, name, type, balance in the constructor's row
// definition: the initial sort arrow and ApplyBalanceColumn address cells by index.
constexpr int kIdCell = 0;
constexpr int kNameCell = 1;
constexpr int kTypeCell = 2;
constexpr int kBalanceCell = 3;
} // namespace

AccountsListForm::AccountsListForm(Dm& dm, std::function<void(int accountId)> openRegister,
                                   QWidget* parent)
    : QWidget(parent), m_dm(dm), m_openRegister(std::move(openRegister)),
      m_logic(dm.Db(), dm.Opt().CurrentFilerId(), dm.Opt().ShowBalancesInAccounts()) {
    setObjectName(QStringLiteral("AccountsListForm"));
    setWindowTitle(AccountsList::Caption);

    using Line = AccountsList::Line;
    // The field names recur in the cell definitions below and in TitleClick's comparisons, so a
    // rename has to cover all three. Ids are padded to three digits: 7 shows as "007", while 1234
    // stays whole.
    m_model = new RowListModel<Line>(
        {{QStringLiteral("ACCOUNTID"),
          [](const Line& l) { return QStringLiteral("%1").arg(l.account.id, 3, 10, QChar('0')); }},
         {QStringLiteral("ACCOUNTNAME"), [](const Line& l) { return l.account.name; }},
         {QStringLiteral("ACCOUNTTYPE"), [](const Line& l) { return l.account.typeName; }},
         {QStringLiteral("BALANCE"), [](const Line& l) { return l.balance; }}},
        this);

    m_ledger = new DBLedger(this);
    m_ledger->setObjectName(QStringLiteral("AccountsLedger"));
    // A font height of 14 gives rows of 16; the result is held between 10 and 30 however small or
    // large the font.
    m_ledger->SetRowHeight(std::clamp(fontMetrics().height() + 2, 10, 30));
    const QFontMetrics cell(m_ledger->CellFont());
    using C = DBLedgerCellDefItem;
    // Fixed widths are measured from sample texts in the ledger's own cell font, so they follow a
    // change of font.
    C id(QStringLiteral("ACCOUNTID"), QStringLiteral("#"), laFixed,
         cell.horizontalAdvance(QStringLiteral("0000")) + 24);
    C name(QStringLiteral("ACCOUNTNAME"), QStringLiteral("Account"), laVariable, 200);
    C type(QStringLiteral("ACCOUNTTYPE"), QStringLiteral("Type"), laFixed,
           cell.horizontalAdvance(QStringLiteral("Accounts Receivable")) + 28);
    // Balance is left out because TitleClick has no order for it.
    for (C* c : {&id, &name, &type}) {
        c->AllowClickTitle = true;
        c->ShowSortIcon = true;
    }
    C balance(QStringLiteral("BALANCE"), QStringLiteral("Balance"), laFixed,
              cell.horizontalAdvance(QStringLiteral("-$9,999,999.99")) + 10, taRightJustify);
    m_ledger->SetRowDefs({DBLedgerRowDefItem(QColor(), {id, name, type, balance})});
    m_ledger->SetDataSource(m_model);
    m_ledger->setMinimumSize(300, 160);

    // Child windows leave the main menu bar's letters (F E L T R W O H) to the menus.
    m_openButton = new QPushButton(QStringLiteral("Ope&n"), this);
    m_openButton->setObjectName(QStringLiteral("OpenButton"));
    m_openButton->setDefault(true);
    m_printButton = new QPushButton(QStringLiteral("&Print"), this);
    m_printButton->setObjectName(QStringLiteral("PrintButton"));
    // The report module, above this window, enables it by handing down its printout.
    m_printButton->setEnabled(false);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_openButton);
    buttons->addWidget(m_printButton);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_ledger, 1);
    layout->addLayout(buttons);

    connect(m_openButton, &QPushButton::clicked, this, &AccountsListForm::OpenButtonClick);
    connect(m_printButton, &QPushButton::clicked, this, &AccountsListForm::PrintButtonClick);
    connect(close, &QPushButton::clicked, this, &AccountsListForm::CloseButtonClick);
    connect(m_ledger, &DBLedger::OnDblClick, this, &AccountsListForm::OpenButtonClick);
    connect(m_ledger, &DBLedger::OnClickTitle, this, &AccountsListForm::TitleClick);
    // Sync replaces the rows and moves the current row itself. Without the guard, a row change
    // signalled halfway through would overwrite the current line in m_logic that Sync is about to
    // restore.
    connect(m_ledger, &DBLedger::CurrentRowChanged, this, [this](int row) {
        if (!m_syncing)
            m_logic.SetCurrentIndex(row);
    });
    connect(&m_dm.Opt(), &OptData::showBalancesInAccountsChanged, this,
            &AccountsListForm::ShowBalancesChanged);

    m_logic.Refresh();
    ApplyBalanceColumn();
    m_ledger->SetSortState(0, kIdCell, DBLedgerCellDefItem::SortAscending);
    Sync();
    // Registered only after the list has been read and shown. If reading throws, the destructor
    // does not run, and a callback registered earlier would be left pointing at a dead form.
    m_viewId = m_dm.RegisterView([this] { Refresh(); });
    // The name column has no fixed width, so its share of the starting width is measured from a
    // long account name.
    resize(id.Width + type.Width + balance.Width +
               cell.horizontalAdvance(QStringLiteral("Contributions from Candidate Committees")) +
               50,
           440);
    m_ledger->setFocus();
}

// The view's callback captures this form, so it has to go first. The model and the ledger are both
// children that the base class deletes later; detaching them here keeps the ledger from holding a
// model that is already gone.
AccountsListForm::~AccountsListForm() {
    m_dm.UnregisterView(m_viewId);
    m_ledger->SetDataSource(nullptr);
}

void AccountsListForm::Refresh() {
    WaitCursor wait;
    m_logic.Refresh();
    Sync();
}

// RowDefs is edited as a copy, so the new visibility counts only once the definitions are handed
// back.
void AccountsListForm::ApplyBalanceColumn() {
    QList<DBLedgerRowDefItem> defs = m_ledger->RowDefs();
    defs[0].CellDefs[kBalanceCell].Visible = m_logic.ShowBalances();
    m_ledger->SetRowDefs(defs);
}

void AccountsListForm::ShowBalancesChanged(bool on) {
    WaitCursor wait;
    // Must precede ApplyBalanceColumn, which reads the setting back from m_logic.
    m_logic.SetShowBalances(on);
    ApplyBalanceColumn();
    Sync();
}

// The rows go in before the current row, because the index refers to the new lines. An empty list
// disables the Open button.
void AccountsListForm::Sync() {
    m_syncing = true;
    m_model->SetRows(m_logic.Lines());
    m_ledger->SetCurrentRow(m_logic.CurrentIndex());
    m_openButton->setEnabled(!m_logic.Lines().empty());
    m_syncing = false;
}

void AccountsListForm::TitleClick(const DBLedgerCellDefItem& cell) {
    // The control has already turned the heading's arrow; the order follows it.
    AccountsList::Column column = AccountsList::Column::Id;
    if (cell.FieldName == QLatin1String("ACCOUNTNAME"))
        column = AccountsList::Column::Name;
    else if (cell.FieldName == QLatin1String("ACCOUNTTYPE"))
        column = AccountsList::Column::Type;
    else if (cell.FieldName != QLatin1String("ACCOUNTID"))
        return;
    WaitCursor wait;
    // Any state other than descending counts as ascending.
    m_logic.SetOrder(column, cell.SortState() != DBLedgerCellDefItem::SortDescending);
    Sync();
}

// A double click arrives here too, even when the Open button is disabled, so account 0 is treated
// as nothing to open.
void AccountsListForm::OpenButtonClick() {
    const int account = m_logic.CurrentAccountId();
    if (account == 0 || !m_openRegister)
        return;
    WaitCursor wait;
    m_openRegister(account);
}

// An empty function disables the button again.
void AccountsListForm::SetPrint(decltype(LedgerPrinting::printAccounts) print) {
    m_print = std::move(print);
    m_printButton->setEnabled(bool(m_print));
}

void AccountsListForm::PrintButtonClick() {
    // The rows are built at the click, so the printout follows the order and balance setting of
    // that moment.
    if (m_print)
        m_print(AccountPrintRows(m_logic));
}

// Inside an MDI area the frame is closed, not just its content; the frame then closes this widget,
// so closeEvent still runs.
void AccountsListForm::CloseButtonClick() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

// The geometry saved is that of the MDI frame; a form shown without one saves nothing.
void AccountsListForm::closeEvent(QCloseEvent* event) {
    // A maximised window keeps the place it had before it filled the work area.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !sub->isMaximized())
        SaveFormPlacement(m_dm.Opt().Ini(), ClassName, 0, sub->geometry());
    QWidget::closeEvent(event);
}
