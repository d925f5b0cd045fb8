#pragma once

#include "app/AppExceptionHandler.h"
#include "shell/AppLock.h"
#include "shell/Workspace.h"

#include <QDate>
#include <QList>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

class Dm;
class Prompter;
class QAction;

// The main window's state in the form the rules need it.
struct MainPlacement {
    bool maximized = false;
    bool minimized = false;
    QRect bounds; // normal state: frame position and client size
    // No placement was remembered: the window opens in a landscape shape that fits the
    // screen's free area instead of the design bounds.
    bool firstStart = false;
};

struct OpenChildWindow {
    QString className;
    int value = 0;
    QRect bounds; // in the work area
    bool maximized = false;
};

// What the rules ask of the main window itself.
class MainView {
public:
    virtual ~MainView() = default;
    virtual QList<QAction*> MenuRoots() const = 0;
    virtual void SetCaption(const QString& text) = 0;
    virtual void SetPeriodText(const QString& text) = 0;
    virtual void SetStatusBarVisible(bool visible) = 0;
    virtual void ShowSplash() = 0;    // non-modal, and starts the splash timer
    virtual bool DestroySplash() = 0; // false when there was none
    virtual void ShowNotice(const QString& fileName) = 0;
    virtual void ProcessEvents() = 0;
    virtual QList<OpenChildWindow> ChildWindows() const = 0; // bottom of the stack first
    virtual void CloseChildWindows() = 0;
    // Puts a reopened child window back where it was (fitted into the work area when given
    // bounds), maximised when it was, and on top of those placed before it.
    virtual void PlaceChildWindow(const QString& className, int value,
                                  const std::optional<QRect>& bounds, bool maximized) = 0;
    virtual MainPlacement Placement() const = 0;
    virtual void SetPlacement(const MainPlacement& placement) = 0;
    virtual void PostDeferredStartup() = 0; // runs DeferredStartup once the event loop runs
};

// The rules of the main window: start-up and close, the current committee, the caption and
// status bar, the saved window list and the window's own placement.
class MainFormLogic {
public:
    static inline const QString AppTitle = QStringLiteral("Civora");
    static inline const QString RestoreSection = QStringLiteral("Restore");
    static inline const QString WindowSection = QStringLiteral("Window");
    static inline const QString NoticeFile = QStringLiteral("Notice.rtf");
    static inline const QString ReminderText =
        QStringLiteral("Remember you're required to file on the next available filing date: ");
    static inline const QString BackupQuestion =
        QStringLiteral("We recommend that you periodically backup your data.  Would you like to "
                       "backup your data now?");
    static constexpr int SplashInterval = 4000;
    static constexpr QRect DesignBounds{316, 217, 687, 905};

    MainFormLogic(Dm& dm, Prompter& prompter, MainView& view);

    Workspace::Hooks& Hooks() { return m_hooks; }

    // Start-up. False when the program has to end (the reason has been shown).
    bool Startup();
    void Shown();
    void DeferredStartup();
    void SplashTimerFired();
    bool Created() const { return m_created; }
    bool SplashShown() const { return m_splashShown; }
    const AppLock& Lock() const { return m_lock; }

    // Close; closing is never refused, a failing step is reported and the rest still runs.
    void CloseQuery();
    void Close();

    bool OpenCommittee(const QString& filerId);
    void CloseCommittee();
    void ApplyMenuState();
    void UpdateCaption();
    void ShowCurrentPeriod();
    QString CurrentFilerId() const;

    void RegisterChildWindow(const Workspace::ChildWindowKind& kind);
    const std::vector<Workspace::ChildWindowKind>& ChildWindowKinds() const { return m_kinds; }
    void SaveOpenWindows();
    void RestoreOpenWindows();
    void CloseAllWindows();

    void LoadMainPlacement();
    void SaveMainPlacement();

    // "mmm d, yyyy", for example Jan 1, 2018.
    static QString PeriodDate(const QDate& date);
    // The status bar's text when no period contains today.
    static QString NoPeriodOfTodayText(const QDate& today);
    static QString PeriodText(const QDate& begin, const QDate& end, const QDate& beginFiling,
                              const QDate& endFiling);

private:
    void ApplyMenuState(int committeeTypeId);
    void Guarded(const std::function<void()>& step);
    const Workspace::ChildWindowKind* KindOf(const QString& className) const;

    Dm& m_dm;
    Prompter& m_prompter;
    MainView& m_view;
    AppExceptionHandler m_errors;
    AppLock m_lock;
    Workspace::Hooks m_hooks;
    std::vector<Workspace::ChildWindowKind> m_kinds;
    bool m_created = false;
    bool m_splashShown = false;
};
