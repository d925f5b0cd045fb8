/*
 * Ties the NamesList logic to the widgets that show it. The logic owns the tab, the sort order,
 * the rows and the current row; a user action changes the logic first, and Sync then copies its
 * state to the grid, the count label and the commands. While Sync runs, m_syncing keeps the grid's
 * own signals from being taken for user choices. A callback registered with the Dm re-reads the
 * list through Refresh, and the destructor has to take that callback back.
 */
#include "committees/ui/NamesListForm.h"

#include "committees/AddName.h"
#include "committees/NameTypes.h"
#include "datastore/Dm.h"
#include "shell/FormPlacement.h"
#include "shell/OptData.h"
#include "widgets/DBLedger.h"
#include "widgets/WaitCursor.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

// Nothing here calls Refresh: the closing Sync shows what m_logic holds once it is constructed.
// Signals are connected after the widgets they use exist.
NamesListForm::NamesListForm(Dm& dm, Prompter& prompter, std::unique_ptr<NameDialogs> dialogs,
                             QWidget* parent)
    : QWidget(parent), m_dm(dm), m_dialogs(std::move(dialogs)),
      m_logic(dm.Db(), prompter, dm.Opt().CurrentFilerId()) {
    setObjectName(QStringLiteral("NamesListForm"));
    setWindowTitle(NamesList::Caption());

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("NamesTabs"));
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    m_tabs->setUsesScrollButtons(false);
    for (const QString& tab : NamesList::Tabs())
        m_tabs->addTab(tab);
    // Set before currentChanged is connected, so showing the starting tab does not run TabChange.
    m_tabs->setCurrentIndex(m_logic.Tab());

    using Row = NamesList::Row;
    m_model = new RowListModel<Row>(
        {{QStringLiteral("NAME"), [](const Row& r) { return r.name; }},
         {QStringLiteral("NAMETYPE"), [](const Row& r) { return r.nameType; }}},
        this);
    m_ledger = new DBLedger(this);
    m_ledger->setObjectName(QStringLiteral("NamesLedger"));
    DBLedgerCellDefItem name(QStringLiteral("NAME"), QStringLiteral("Name"), laVariable, 200);
    name.AllowClickTitle = true;
    name.ShowSortIcon = true;
    // Cells are drawn in the window's own text size.
    m_ledger->SetRowHeight(std::clamp(fontMetrics().height() + 2, 10, 30));
    const QFontMetrics cellMetrics(m_ledger->CellFont());
    // The Type column fits the longest type name.
    int typeWidth = 0;
    for (const QString& type : NameTypeNames())
        typeWidth = std::max(typeWidth, cellMetrics.horizontalAdvance(type));
    m_ledger->SetRowDefs({DBLedgerRowDefItem(
        QColor(), {name, DBLedgerCellDefItem(QStringLiteral("NAMETYPE"), QStringLiteral("Type"),
                                             laFixed, typeWidth + 12)})});
    m_ledger->SetDataSource(m_model);
    m_ledger->setMinimumSize(300, 160);

    auto button = [this](const QString& text, const char* objectName) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(objectName));
        return b;
    };
    // Alt+E is the Edit menu this window adds to the main menu bar.
    m_editButton = button(QStringLiteral("Ed&it"), "EditButton");
    m_editButton->setDefault(true);
    m_deleteButton = button(QStringLiteral("&Delete"), "DeleteButton");
    m_addButton = button(QStringLiteral("&Add"), "AddButton");
    m_closeButton = button(QStringLiteral("&Close"), "CloseButton");
    m_countLabel = new QLabel(this);
    m_countLabel->setObjectName(QStringLiteral("CountLabel"));
    m_countLabel->setAlignment(Qt::AlignCenter);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_editButton);
    buttons->addWidget(m_deleteButton);
    buttons->addWidget(m_addButton);
    buttons->addStretch();
    buttons->addWidget(m_countLabel);
    buttons->addStretch();
    buttons->addWidget(m_closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_ledger, 1);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    m_editMenu = new QMenu(QStringLiteral("&Edit"), this);
    m_editMenu->setObjectName(QStringLiteral("EditMenu"));
    // The menu is merged into the main menu bar while the list is active, so its shortcuts
    // work only then.
    auto item = [this](const QString& text, const char* objectName, const QKeySequence& keys,
                       void (NamesListForm::*slot)()) {
        QAction* a = m_editMenu->addAction(text);
        // Sync finds the New command by this name, so renaming New1 here would disable it on an
        // empty list.
        a->setObjectName(QLatin1String(objectName));
        a->setShortcut(keys);
        connect(a, &QAction::triggered, this, slot);
    };
    item(QStringLiteral("&New"), "New1", QKeySequence(Qt::CTRL | Qt::Key_N),
         &NamesListForm::AddButtonClick);
    item(QStringLiteral("&Properties"), "Properties1", QKeySequence(Qt::ALT | Qt::Key_Return),
         &NamesListForm::EditButtonClick);
    item(QStringLiteral("&Delete"), "Delete1", QKeySequence(Qt::CTRL | Qt::Key_D),
         &NamesListForm::DeleteButtonClick);

    connect(m_editButton, &QPushButton::clicked, this, &NamesListForm::EditButtonClick);
    connect(m_deleteButton, &QPushButton::clicked, this, &NamesListForm::DeleteButtonClick);
    connect(m_addButton, &QPushButton::clicked, this, &NamesListForm::AddButtonClick);
    connect(m_closeButton, &QPushButton::clicked, this, &NamesListForm::CloseButtonClick);
    connect(m_tabs, &QTabBar::currentChanged, this, &NamesListForm::TabChange);
    // The grid reports the clicked column by its field name; a title other than NAME leaves the
    // sort order alone.
    connect(m_ledger, &DBLedger::OnClickTitle, this, [this](const DBLedgerCellDefItem& cell) {
        if (cell.FieldName == QLatin1String("NAME"))
            NameTitleClick();
    });
    connect(m_ledger, &DBLedger::OnDblClick, this, &NamesListForm::EditButtonClick);
    connect(m_ledger, &DBLedger::OnKeyDown, this, &NamesListForm::LedgerKeyDown);
    connect(m_ledger, &DBLedger::CurrentRowChanged, this, &NamesListForm::LedgerRowChanged);

    setTabOrder(m_tabs, m_ledger);
    setTabOrder(m_ledger, m_editButton);
    setTabOrder(m_editButton, m_deleteButton);
    setTabOrder(m_deleteButton, m_addButton);
    setTabOrder(m_addButton, m_closeButton);

    // The callback captures this and ends in Sync, so it is registered only after the model, grid,
    // label, buttons and menu have been created.
    m_viewId = m_dm.RegisterView([this] { Refresh(); });
    Sync();
    // Wide enough for every tab and for a name of full length.
    setMinimumWidth(m_tabs->sizeHint().width() + 12);
    resize(std::max(minimumWidth(),
                    cellMetrics.horizontalAdvance(QString(34, QLatin1Char('N'))) + typeWidth + 40),
           420);
    m_ledger->setFocus();
}

NamesListForm::~NamesListForm() {
    // Unregistering comes first, so that a view refresh cannot reach a form that is being taken
    // apart.
    m_dm.UnregisterView(m_viewId);
    // The grid must let go of the model before the model goes.
    m_ledger->SetDataSource(nullptr);
}

void NamesListForm::Refresh() {
    WaitCursor wait;
    m_logic.Refresh();
    Sync();
}

void NamesListForm::Sync() {
    // Replacing the rows can move the grid's current row and signal it. Without the flag
    // LedgerRowChanged would store that row in m_logic before CurrentIndex is read below, and the
    // user's place would be lost. The rows go in first because the index refers to the new ones.
    m_syncing = true;
    m_model->SetRows(m_logic.Rows());
    m_ledger->SetCurrentRow(m_logic.CurrentIndex());
    m_ledger->SetSortState(0, 0,
                           m_logic.Ascending() ? DBLedgerCellDefItem::SortAscending
                                               : DBLedgerCellDefItem::SortDescending);
    m_countLabel->setText(QStringLiteral("Names: %1").arg(m_logic.Count()));
    // An empty list leaves only New and Add usable, besides Close. The grid's keys do not look at
    // these states: LedgerKeyDown calls the handlers directly, so m_logic is asked even when the
    // buttons are disabled.
    const bool any = m_logic.Count() > 0;
    m_editButton->setEnabled(any);
    m_deleteButton->setEnabled(any);
    for (QAction* a : m_editMenu->actions())
        if (a->objectName() != QLatin1String("New1"))
            a->setEnabled(any);
    m_syncing = false;
}

void NamesListForm::LedgerRowChanged(int row) {
    // A row the user picks becomes the one that Edit and Delete act on.
    if (!m_syncing)
        m_logic.SetCurrentIndex(row);
}

void NamesListForm::TabChange(int index) {
    // Choosing the tab the logic already shows costs no new read. Sync does not move the tab bar,
    // so the bar and the logic agree only because each change passes through here.
    if (m_syncing || index == m_logic.Tab())
        return;
    WaitCursor wait;
    m_logic.SetTab(index);
    Sync();
}

void NamesListForm::NameTitleClick() {
    WaitCursor wait;
    m_logic.ToggleNameSort();
    Sync();
}

void NamesListForm::LedgerKeyDown(QKeyEvent* event) {
    // Combinations are left to the menu shortcuts, such as Alt+Return for Properties. The keypad's
    // Enter carries KeypadModifier, which is not in this mask, so it still opens the name.
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return;
    if (event->key() == Qt::Key_Delete) {
        // Accepted before the handler runs, so Qt does not offer the same key to the parent widget
        // as well.
        event->accept();
        DeleteButtonClick();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        EditButtonClick();
    }
}

void NamesListForm::EditButtonClick() {
    // EditCurrent returns false when there is nothing new to show, and the grid then keeps its
    // rows and scroll position untouched.
    if (m_logic.EditCurrent(*m_dialogs))
        Sync();
}

void NamesListForm::DeleteButtonClick() {
    if (m_logic.DeleteCurrent())
        Sync();
}

void NamesListForm::AddButtonClick() {
    // A negative id means no name was added, so the view stays as it is.
    const int nameId = m_logic.Add(*m_dialogs);
    if (nameId < 0)
        return;
    // The name just added is the one the user wants to see.
    const auto& rows = m_logic.Rows();
    // When no row carries the new id, the current row stays where Add left it; Sync still runs to
    // show the rows.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].nameId == nameId)
            m_logic.SetCurrentIndex(int(i));
    Sync();
}

void NamesListForm::CloseButtonClick() {
    // Inside the main window the frame must be closed, or it would stay behind empty. The frame
    // closes this widget in turn, so closeEvent runs on both paths.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void NamesListForm::closeEvent(QCloseEvent* event) {
    // Saves the frame's geometry, not the form's, under the class name and number 0 that
    // PlaceNamesList reads back. A form without a frame saves nothing.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        SaveFormPlacement(m_dm.Opt().Ini(), ClassName, 0, sub->geometry());
    QWidget::closeEvent(event);
}
