#pragma once

#include "app/HelpViewer.h"
#include "app/MainFormLogic.h"
#include "app/SplashForm.h"
#include "shell/Workspace.h"
#include "widgets/LongOperation.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class Dm;
class HelpViewer;
class Prompter;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

// The program's main window: the menu, the work area with the child windows, the status
// bar with the current period, and the start-up and close sequences.
class MainForm : public QMainWindow, public MainView, public Workspace {
    Q_OBJECT

public:
    MainForm(Dm& dm, Prompter& prompter, QWidget* parent = nullptr);
    ~MainForm() override;

    // Runs the start-up steps; false when the program has to end.
    bool Startup();
    // The steps that wait for the window to be on screen (reopening the saved windows).
    void AfterShown();

    MainFormLogic& Logic() { return m_logic; }
    QMdiArea* MdiArea() const { return m_mdi; }
    QString PeriodPanelText() const;
    QString SecondPanelText() const;
    SplashForm* Splash() const { return m_splash; }
    QTimer& SplashTimer() { return m_splashTimer; }
    HelpViewer* Help() const { return m_help; }
    QAction* Action(const QString& name) const;
    // The help context F1 shows for an item: its own or that of its nearest submenu.
    int HelpContextOf(const QAction* action) const;
    // Where the window is kept: the screen's area free of panels, unless set otherwise.
    void SetAvailableArea(std::function<QRect()> area) { m_availableArea = std::move(area); }
    QRect AvailableArea() const;
    // Where a window that was never placed opens on `area` (client size; the frame goes
    // around it).
    static QRect FirstStartBounds(const QRect& area, const QRect& design);
    // Runs a menu item's command as a click on it would; nothing while a long operation runs.
    void RunCommand(const QString& itemName);
    // A backup, restore, export, import or report run has its status window open, or a
    // report's pages are being made.
    bool LongOperationRunning() const { return LongOperation::Running(); }

    // MainView
    QList<QAction*> MenuRoots() const override;
    void SetCaption(const QString& text) override;
    void SetPeriodText(const QString& text) override;
    void SetStatusBarVisible(bool visible) override;
    void ShowSplash() override;
    bool DestroySplash() override;
    void ShowNotice(const QString& fileName) override;
    void ProcessEvents() override;
    QList<OpenChildWindow> ChildWindows() const override;
    void CloseChildWindows() override;
    void PlaceChildWindow(const QString& className, int value, const std::optional<QRect>& bounds,
                          bool maximized) override;
    MainPlacement Placement() const override;
    void SetPlacement(const MainPlacement& placement) override;
    void PostDeferredStartup() override;

    // Workspace
    bool OpenCommittee(const QString& filerId) override;
    void CloseCommittee() override;
    void ApplyMenuState() override;
    void UpdateCaption() override;
    void ShowCurrentPeriod() override;
    void RegisterChildWindow(const ChildWindowKind& kind) override;
    void AddChildWindow(QWidget* window, const QString& className, int value = 0,
                        QMenu* editMenu = nullptr) override;
    QWidget* FindChildWindow(const QString& className, int value = 0) const override;
    void ActivateChildWindow(QWidget* window) override;
    bool HasChildWindows() const override;
    void SaveOpenWindows() override;
    void RestoreOpenWindows() override;
    void CloseAllWindows() override;
    void RefreshViews() override;
    void SetCommand(const QString& itemName, std::function<void()> handler) override;
    void SetEntryWindow(EntryWindow window) override;
    bool OpenTransactionEntry(int kind, int transId) override;
    Hooks& StartupHooks() override;
    QWidget* MainWindow() override { return this; }
    void ShowDatabaseErrors(const DbEngineError& error) override;
    std::unique_ptr<Progress> OpenStatusWindow(const QString& caption) override;
    void ShowStatusMessage(const QString& text) override;

    // The help window on the topic of a context number (0: the contents).
    void ShowHelp(int helpContext);

    // Built-in commands.
    void Preferences1Click();
    void HelpAboutItemClick();
    void ArrangeIcons1Click();
    // Window > Cascade: the child windows overlap from the top left, each at least at the size
    // it opened with (as far as the work area allows), so no list is cut to a sliver.
    void CascadeChildWindows();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildWindowList();
    void ChildActivated(QMdiSubWindow* window);
    void LayoutStatusPanels();
    // Keeps the whole window, frame and status bar included, on the screen's free area.
    void FitOnScreen();

    Dm& m_dm;
    MainFormLogic m_logic;
    QMdiArea* m_mdi = nullptr;
    QLabel* m_panel0 = nullptr;
    QLabel* m_panel1 = nullptr;
    QPointer<SplashForm> m_splash;
    QTimer m_splashTimer;
    // Goes with the dialog that owned it last.
    QPointer<HelpViewer> m_help;
    QPointer<QMenu> m_mergedMenu;
    QList<QAction*> m_windowListActions;
    QHash<QString, std::function<void()>> m_commands;
    EntryWindow m_entryWindow;
    std::function<QRect()> m_availableArea;
    QString m_statusMessage; // panel 1, shown cut to its width
    // The help context of the menu command running now: the windows it opens take it, so F1
    // in them opens their topic.
    int m_commandHelpContext = 0;
    // The topic of F1 pressed in `widget`: the nearest window up its chain that has one.
    int HelpContextAt(const QWidget* widget) const;
    // Keeps the help window inside the screen's available area, centred on its owner when it
    // first opens.
    void PlaceHelpWindow();
    bool m_shownOnce = false;
    bool m_closed = false;
};
