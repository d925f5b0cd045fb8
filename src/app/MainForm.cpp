#include "app/MainForm.h"

#include "app/DbErrorBrowserForm.h"
#include "app/HelpViewer.h"
#include "app/MenuTable.h"
#include "app/PreferencesForm.h"
#include "app/ReadMeForm.h"
#include "app/SplashForm.h"
#include "app/StatusForm.h"
#include "datastore/Dm.h"
#include "shell/FormPlacement.h"
#include "shell/OptData.h"
#include "shell/Prompter.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <algorithm>

namespace {
const char* const kClassProperty = "civClassName";
const char* const kValueProperty = "civValue";
const char* const kOpeningSizeProperty = "civOpeningSize";
} // namespace

MainForm::MainForm(Dm& dm, Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), m_dm(dm), m_logic(dm, prompter, *this) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(MainFormLogic::AppTitle);

    MenuTable::Build(menuBar(), this);
    for (QAction* a : MenuTable::AllActions(MenuRoots())) {
        if (a->menu() || a->isSeparator())
            continue;
        const QString name = a->objectName();
        connect(a, &QAction::triggered, this, [this, name] { RunCommand(name); });
    }
    if (QAction* windows = Action(QStringLiteral("WindowsMenu")))
        connect(windows->menu(), &QMenu::aboutToShow, this, &MainForm::BuildWindowList);

    m_commands.insert(QStringLiteral("Preferences1"), [this] { Preferences1Click(); });
    m_commands.insert(QStringLiteral("Exit1"), [this] { close(); });
    m_commands.insert(QStringLiteral("Cascade1"), [this] { CascadeChildWindows(); });
    m_commands.insert(QStringLiteral("Tile1"), [this] { m_mdi->tileSubWindows(); });
    m_commands.insert(QStringLiteral("ArrangeIcons1"), [this] { ArrangeIcons1Click(); });
    m_commands.insert(QStringLiteral("CloseAll"), [this] { CloseAllWindows(); });
    m_commands.insert(QStringLiteral("HelpContentsItem"), [this] { ShowHelp(0); });
    m_commands.insert(QStringLiteral("HelpSearchItem"), [this] { ShowHelp(0); });
    m_commands.insert(QStringLiteral("HelpHowToUseItem"), [this] { ShowHelp(0); });
    m_commands.insert(QStringLiteral("HelpAboutItem"), [this] { HelpAboutItemClick(); });

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(m_mdi);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &MainForm::ChildActivated);

    m_panel0 = new QLabel(this);
    m_panel0->setObjectName(QStringLiteral("StatusPanel0"));
    m_panel1 = new QLabel(this);
    m_panel1->setObjectName(QStringLiteral("StatusPanel1"));
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    statusBar()->addWidget(m_panel0);
    statusBar()->addWidget(m_panel1);

    // F1 anywhere, modal dialogs included, and the windows opened by menu commands: watched
    // for the whole program.
    qApp->installEventFilter(this);

    m_splashTimer.setSingleShot(true);
    m_splashTimer.setInterval(MainFormLogic::SplashInterval);
    connect(&m_splashTimer, &QTimer::timeout, this, [this] { m_logic.SplashTimerFired(); });

    move(MainFormLogic::DesignBounds.topLeft());
    resize(MainFormLogic::DesignBounds.size());
}

MainForm::~MainForm() {
    qApp->removeEventFilter(this);
    // The work area goes with the base class; by then this window can take no signals.
    disconnect(m_mdi, nullptr, this, nullptr);
    if (m_splash)
        delete m_splash.data();
}

bool MainForm::Startup() {
    if (!m_logic.Startup())
        return false;
    // The settings object exists once the data module is created.
    connect(&m_dm.Opt(), &OptData::showStatusBarChanged, this, &MainForm::SetStatusBarVisible);
    return true;
}

void MainForm::AfterShown() {
    m_logic.Shown();
}

QString MainForm::PeriodPanelText() const {
    return m_panel0->text();
}

QString MainForm::SecondPanelText() const {
    return m_statusMessage;
}

QAction* MainForm::Action(const QString& name) const {
    return MenuTable::Find(MenuRoots(), name);
}

int MainForm::HelpContextOf(const QAction* action) const {
    return MenuTable::EffectiveHelpContext(MenuRoots(), action);
}

void MainForm::RunCommand(const QString& itemName) {
    // A command that reaches the window while a long operation runs (the progress window lets
    // events through) would work inside that operation's transaction: it is dropped.
    if (LongOperationRunning()) {
        m_dm.Log(QStringLiteral("Command ") + itemName +
                 QStringLiteral(" ignored: another operation is running."));
        return;
    }
    const int outer = m_commandHelpContext;
    m_commandHelpContext = HelpContextOf(Action(itemName));
    const auto restore = qScopeGuard([this, outer] { m_commandHelpContext = outer; });
    if (auto it = m_commands.find(itemName); it != m_commands.end()) {
        if (*it)
            (*it)();
        return;
    }
    QAction* action = Action(itemName);
    const int kind = action ? action->property("kind").toInt() : -1;
    if (kind >= 0 && m_entryWindow.openNew)
        m_entryWindow.openNew(kind);
}

// ---- MainView

QList<QAction*> MainForm::MenuRoots() const {
    return menuBar()->actions();
}

void MainForm::SetCaption(const QString& text) {
    setWindowTitle(text);
}

void MainForm::SetPeriodText(const QString& text) {
    m_panel0->setText(text);
}

void MainForm::SetStatusBarVisible(bool visible) {
    statusBar()->setVisible(visible);
}

void MainForm::ShowSplash() {
    m_splash =
        new SplashForm(SplashForm::Mode::Startup, m_dm.SharedFilesFolder(), m_dm.Opt().UseProxy());
    m_splash->setAttribute(Qt::WA_DeleteOnClose);
    m_splash->show();
    m_splash->repaint();
    m_splashTimer.start();
}

bool MainForm::DestroySplash() {
    m_splashTimer.stop();
    if (!m_splash)
        return false;
    // The timer can fire inside another window's loop (a box of start-up waiting for its
    // answer): the splash goes once the loops are back where they were, never under them.
    SplashForm* splash = m_splash.data();
    m_splash.clear();
    splash->hide();
    splash->deleteLater();
    return true;
}

void MainForm::ShowNotice(const QString& fileName) {
    auto* notice = new ReadMeForm(m_dm.Opt(), fileName, this);
    notice->show();
}

void MainForm::ProcessEvents() {
    QApplication::processEvents();
}

QList<OpenChildWindow> MainForm::ChildWindows() const {
    QList<OpenChildWindow> out;
    // Bottom of the stack first: reopened in this order, the one on top comes back on top.
    for (QMdiSubWindow* sub : m_mdi->subWindowList(QMdiArea::StackingOrder)) {
        QWidget* w = sub->widget();
        if (!w)
            continue;
        out.push_back({w->property(kClassProperty).toString(), w->property(kValueProperty).toInt(),
                       sub->geometry(), sub->isMaximized()});
    }
    return out;
}

void MainForm::CloseChildWindows() {
    m_mdi->closeAllSubWindows();
}

void MainForm::PlaceChildWindow(const QString& className, int value,
                                const std::optional<QRect>& bounds, bool maximized) {
    QWidget* window = FindChildWindow(className, value);
    auto* sub = window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
    if (!sub)
        return;
    if (bounds) {
        if (sub->isMaximized())
            sub->showNormal();
        sub->setGeometry(FitIntoArea(*bounds, QRect(QPoint(0, 0), m_mdi->viewport()->size())));
    }
    m_mdi->setActiveSubWindow(sub);
    sub->raise();
    if (maximized)
        sub->showMaximized();
}

MainPlacement MainForm::Placement() const {
    MainPlacement p;
    p.maximized = isMaximized();
    p.minimized = isMinimized();
    p.bounds = QRect(pos(), size());
    return p;
}

void MainForm::SetPlacement(const MainPlacement& placement) {
    if (placement.maximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    setWindowState(Qt::WindowNoState);
    QRect bounds = placement.bounds;
    if (placement.firstStart)
        bounds = FirstStartBounds(AvailableArea(), bounds);
    move(bounds.topLeft());
    resize(bounds.size());
    FitOnScreen();
}

QRect MainForm::FirstStartBounds(const QRect& area, const QRect& design) {
    if (area.isEmpty())
        return design;
    // Landscape, as the registers and the report preview need: most of the free area, room
    // left for the frame, centred. A large screen does not get a window wider than a report
    // page and its registers need.
    constexpr int kMaxWidth = 1280;
    constexpr int kMaxHeight = 900;
    constexpr int kFrameAllowance = 40; // title bar and borders, before the frame is known
    const int width = std::min(kMaxWidth, area.width() * 95 / 100);
    const int height = std::min({kMaxHeight, area.height() - kFrameAllowance, width * 3 / 4});
    QRect r(0, 0, width, std::max(height, 200));
    r.moveCenter(area.center());
    r.moveTop(std::max(area.top(), r.top() - kFrameAllowance / 2));
    return r;
}

QRect MainForm::AvailableArea() const {
    if (m_availableArea)
        return m_availableArea();
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void MainForm::FitOnScreen() {
    if (isMaximized() || isMinimized())
        return;
    const QRect area = AvailableArea();
    if (area.isEmpty())
        return;
    // Before the window manager has framed the window its frame is unknown; a title bar's
    // height is kept free meanwhile, and the window is fitted again once it is shown.
    QMargins frame(frameGeometry().left() - geometry().left(),
                   geometry().top() - frameGeometry().top(),
                   frameGeometry().right() - geometry().right(),
                   frameGeometry().bottom() - geometry().bottom());
    if (!isVisible() && frame.isNull())
        frame = QMargins(0, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this), 0, 0);
    const QRect fitted =
        FitIntoArea(QRect(pos() + QPoint(frame.left(), frame.top()), size()), area, frame);
    if (fitted.size() != size())
        resize(fitted.size());
    const QPoint topLeft = fitted.topLeft() - QPoint(frame.left(), frame.top());
    if (topLeft != pos())
        move(topLeft);
}

void MainForm::PostDeferredStartup() {
    QMetaObject::invokeMethod(
        this, [this] { m_logic.DeferredStartup(); }, Qt::QueuedConnection);
}

// ---- Workspace

bool MainForm::OpenCommittee(const QString& filerId) {
    return m_logic.OpenCommittee(filerId);
}

void MainForm::CloseCommittee() {
    m_logic.CloseCommittee();
}

void MainForm::ApplyMenuState() {
    m_logic.ApplyMenuState();
}

void MainForm::UpdateCaption() {
    m_logic.UpdateCaption();
}

void MainForm::ShowCurrentPeriod() {
    m_logic.ShowCurrentPeriod();
}

void MainForm::RegisterChildWindow(const ChildWindowKind& kind) {
    m_logic.RegisterChildWindow(kind);
}

void MainForm::AddChildWindow(QWidget* window, const QString& className, int value,
                              QMenu* editMenu) {
    window->setProperty(kClassProperty, className);
    window->setProperty(kValueProperty, value);
    window->setProperty("civEditMenu", QVariant::fromValue(static_cast<QObject*>(editMenu)));
    if (!window->property("helpContext").isValid()) {
        // Windows reopened at start were not opened by their menu command: the command that
        // opens each kind gives its topic.
        static const QHash<QString, QString> opener = {
            {QStringLiteral("TNamesListForm"), QStringLiteral("Names1")},
            {QStringLiteral("TAccountsListForm"), QStringLiteral("Accounts1")},
            {QStringLiteral("TRegisterForm"), QStringLiteral("Accounts1")}};
        int context = m_commandHelpContext;
        if (context == 0 && opener.contains(className))
            context = HelpContextOf(Action(opener.value(className)));
        if (context > 0)
            window->setProperty("helpContext", context);
    }
    // The size a window gave itself is its opening size; the work area would otherwise open
    // it at its smallest (the accounts list at 320x260, its columns cut).
    const bool sized = window->testAttribute(Qt::WA_Resized);
    const QSize wanted = window->size();
    QMdiSubWindow* sub = m_mdi->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    if (sized && window->size() != wanted)
        sub->resize(sub->size() - window->size() + wanted);
    sub->setProperty(kOpeningSizeProperty, sub->size());
    m_mdi->setActiveSubWindow(sub);
}

QWidget* MainForm::FindChildWindow(const QString& className, int value) const {
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        QWidget* w = sub->widget();
        if (w && w->property(kClassProperty).toString() == className &&
            w->property(kValueProperty).toInt() == value)
            return w;
    }
    return nullptr;
}

void MainForm::ActivateChildWindow(QWidget* window) {
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        if (sub->widget() == window) {
            if (sub->isMinimized())
                sub->showNormal();
            m_mdi->setActiveSubWindow(sub);
            return;
        }
}

bool MainForm::HasChildWindows() const {
    return !m_mdi->subWindowList().isEmpty();
}

void MainForm::SaveOpenWindows() {
    m_logic.SaveOpenWindows();
}

void MainForm::RestoreOpenWindows() {
    m_logic.RestoreOpenWindows();
}

void MainForm::CloseAllWindows() {
    m_logic.CloseAllWindows();
}

void MainForm::RefreshViews() {
    m_dm.RefreshViews();
}

void MainForm::SetCommand(const QString& itemName, std::function<void()> handler) {
    m_commands.insert(itemName, std::move(handler));
}

void MainForm::SetEntryWindow(EntryWindow window) {
    m_entryWindow = std::move(window);
}

bool MainForm::OpenTransactionEntry(int kind, int transId) {
    if (!m_entryWindow.edit)
        return false;
    m_entryWindow.edit(kind, transId);
    return true;
}

Workspace::Hooks& MainForm::StartupHooks() {
    return m_logic.Hooks();
}

void MainForm::ShowHelp(int helpContext) {
    // Over a modal dialog the help window belongs to that dialog: it opens in front of it and
    // takes input while the dialog waits (a window of its own would be blocked by it).
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner || owner == m_help)
        owner = this;
    if (!m_help)
        m_help = new HelpViewer(m_dm.SharedFilesFolder(), owner);
    else if (m_help->parentWidget() != owner)
        m_help->setParent(owner, m_help->windowFlags());
    m_help->ShowTopic(helpContext);
    PlaceHelpWindow();
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void MainForm::PlaceHelpWindow() {
    const QScreen* shown = m_help->parentWidget() ? m_help->parentWidget()->screen() : screen();
    if (!shown)
        return;
    // Room for the window manager's frame and title bar.
    const QRect area = shown->availableGeometry().adjusted(8, 8, -8, -40);
    const QSize size = m_help->size().boundedTo(area.size());
    if (size != m_help->size())
        m_help->resize(size);
    QRect wanted(m_help->pos(), size);
    if (!m_help->isVisible() && m_help->parentWidget())
        wanted.moveCenter(m_help->parentWidget()->window()->frameGeometry().center());
    wanted.moveLeft(std::clamp(wanted.left(), area.left(), area.right() - size.width()));
    wanted.moveTop(std::clamp(wanted.top(), area.top(), area.bottom() - size.height()));
    m_help->move(wanted.topLeft());
}

void MainForm::ShowDatabaseErrors(const DbEngineError& error) {
    DbErrorBrowserForm form(error, this);
    form.exec();
}

std::unique_ptr<Progress> MainForm::OpenStatusWindow(const QString& caption) {
    auto form = std::make_unique<StatusForm>(this);
    if (!caption.isEmpty())
        form->setWindowTitle(caption);
    form->show();
    QApplication::processEvents();
    return form;
}

void MainForm::ShowStatusMessage(const QString& text) {
    // The second panel: the first keeps the current period in view.
    m_statusMessage = text;
    m_panel1->setToolTip(text);
    LayoutStatusPanels();
}

// ---- Commands

void MainForm::Preferences1Click() {
    PreferencesForm form(m_dm.Opt(), this);
    form.SetHelpHandler([this](int context) { ShowHelp(context); });
    form.exec();
}

void MainForm::HelpAboutItemClick() {
    SplashForm about(SplashForm::Mode::About, m_dm.SharedFilesFolder(), m_dm.Opt().UseProxy(),
                     this);
    about.exec();
}

void MainForm::CascadeChildWindows() {
    QList<QMdiSubWindow*> subs;
    for (QMdiSubWindow* sub : m_mdi->subWindowList(QMdiArea::StackingOrder))
        if (sub->isVisible() && !sub->isMinimized())
            subs << sub;
    if (subs.isEmpty())
        return;
    const QSize room = m_mdi->viewport()->size();
    // Each window down and right of the one below it by a title bar, so every title shows.
    const int step =
        subs.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, subs.first()) + 4;
    QPoint at(0, 0);
    for (QMdiSubWindow* sub : subs) {
        if (sub->isMaximized())
            sub->showNormal();
        const QSize opening = sub->property(kOpeningSizeProperty).toSize();
        const QSize size = sub->size().expandedTo(opening).boundedTo(room);
        // A window that would run out of the work area starts a new round at the top left.
        if (at.x() + size.width() > room.width() || at.y() + size.height() > room.height())
            at = QPoint(0, 0);
        sub->setGeometry(QRect(at, size));
        sub->raise();
        at += QPoint(step, step);
    }
    m_mdi->setActiveSubWindow(subs.last());
}

void MainForm::ArrangeIcons1Click() {
    // Minimised child windows line up along the bottom of the work area.
    const QRect area = m_mdi->viewport()->rect();
    int x = 0;
    int y = area.bottom();
    for (QMdiSubWindow* sub : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized())
            continue;
        const QSize size = sub->size();
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= size.height();
        }
        sub->move(x, y - size.height() + 1);
        x += size.width();
    }
}

// ---- Window list, merged menus, help

void MainForm::BuildWindowList() {
    QAction* windows = Action(QStringLiteral("WindowsMenu"));
    if (!windows)
        return;
    for (QAction* a : m_windowListActions) {
        windows->menu()->removeAction(a);
        delete a;
    }
    m_windowListActions.clear();
    const QList<QMdiSubWindow*> subs = m_mdi->subWindowList(QMdiArea::CreationOrder);
    if (subs.isEmpty())
        return;
    QAction* separator = windows->menu()->addSeparator();
    m_windowListActions << separator;
    int n = 1;
    for (QMdiSubWindow* sub : subs) {
        const QString title = sub->windowTitle().isEmpty() && sub->widget()
                                  ? sub->widget()->windowTitle()
                                  : sub->windowTitle();
        QString text = title;
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        if (n < 10)
            text = QLatin1Char('&') + QString::number(n) + QLatin1Char(' ') + text;
        QAction* a = windows->menu()->addAction(text);
        a->setCheckable(true);
        a->setChecked(sub == m_mdi->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, sub] {
            if (sub->isMinimized())
                sub->showNormal();
            m_mdi->setActiveSubWindow(sub);
        });
        m_windowListActions << a;
        ++n;
    }
}

void MainForm::ChildActivated(QMdiSubWindow* window) {
    QMenu* menu = nullptr;
    if (window && window->widget())
        menu = qobject_cast<QMenu*>(window->widget()->property("civEditMenu").value<QObject*>());
    if (menu == m_mergedMenu)
        return;
    if (m_mergedMenu)
        menuBar()->removeAction(m_mergedMenu->menuAction());
    m_mergedMenu = menu;
    if (menu)
        menuBar()->insertAction(Action(QStringLiteral("ListsMenu")), menu->menuAction());
}

int MainForm::HelpContextAt(const QWidget* widget) const {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (const int n = w->property("helpContext").toInt(); n > 0)
            return n;
    return 0;
}

bool MainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && m_commandHelpContext > 0) {
        // A dialog a menu command opens carries the command's topic unless it has its own.
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->isWindow() && w != this && w != m_help && !qobject_cast<QMenu*>(w) &&
            !w->property("helpContext").isValid())
            w->setProperty("helpContext", m_commandHelpContext);
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && !qobject_cast<QMenu*>(widget) && widget->window() != m_help) {
            const int context = HelpContextAt(widget);
            QMetaObject::invokeMethod(
                this, [this, context] { ShowHelp(context); }, Qt::QueuedConnection);
            return true;
        }
        if (auto* menu = qobject_cast<QMenu*>(watched)) {
            const QAction* item = menu->activeAction() ? menu->activeAction() : menu->menuAction();
            const int context = HelpContextOf(item);
            QMetaObject::invokeMethod(
                this, [this, context] { ShowHelp(context); }, Qt::QueuedConnection);
            menu->close();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- Window events

void MainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // Now that the frame is known, the window is kept inside the screen with it.
    QTimer::singleShot(0, this, [this] { FitOnScreen(); });
    // The splash was shown before this window; without a window manager that honours
    // "stay on top" it would otherwise end up hidden behind it.
    if (m_splash)
        QTimer::singleShot(0, m_splash.data(), [s = m_splash] {
            if (s)
                s->raise();
        });
    AfterShown();
}

void MainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    LayoutStatusPanels();
}

void MainForm::LayoutStatusPanels() {
    const int w = width();
    m_panel0->setFixedWidth(w * 70 / 100);
    m_panel1->setFixedWidth(qMax(0, w - m_panel0->width() - 30));
    m_panel1->setText(m_panel1->fontMetrics().elidedText(m_statusMessage, Qt::ElideRight,
                                                         qMax(0, m_panel1->width() - 4)));
}

void MainForm::closeEvent(QCloseEvent* event) {
    // Closing starts the close-time backup: never over a restore or backup half done.
    if (LongOperationRunning()) {
        event->ignore();
        return;
    }
    if (!m_closed) {
        m_closed = true;
        m_logic.CloseQuery();
        m_logic.Close();
    }
    event->accept();
}
