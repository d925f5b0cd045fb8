/*
 * Declares the updater's window as both a dialog and the DownloadUpdateView that the wizard logic
 * talks to. Control runs from the window to the logic through Logic(), and comes back through the
 * view overrides, so the steps can be driven without knowing any widget. The widget pointers start
 * out null and the accessors hand them out unchecked.
 */
#pragma once

#include "updater/DownloadUpdateLogic.h"

#include <QDialog>
#include <memory>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

// The updater's one window: a two-page wizard, welcome and status, with "Next >" and
// "Cancel". Its steps are DownloadUpdateLogic's.
class DownloadUpdateForm : public QDialog, public DownloadUpdateView {
    Q_OBJECT

public:
    static inline const QString Caption = QStringLiteral("Civora Updater");

    DownloadUpdateForm(Prompter& prompter, LogFile& log, const DownloadUpdateLogic::Setup& setup,
                       QWidget* parent = nullptr);
    ~DownloadUpdateForm() override;

    DownloadUpdateLogic& Logic() { return *m_logic; }
    QTreeWidget* List() const { return m_list; }
    QPlainTextEdit* Status() const { return m_status; }
    QProgressBar* ProgressBar() const { return m_progress; }
    int PageIndex() const;

    // DownloadUpdateView
    void ShowStatusPage() override;
    void AddListLine(const QStringList& columns) override;
    void ClearStatus() override;
    void AddStatusLine(const QString& text) override;
    void SetProgressVisible(bool visible) override;
    void SetProgress(int percent) override;
    void SetBusy(bool busy) override;
    void Repaint() override;
    void EndProgram() override;

private:
    QWidget* MakeWelcomePage();
    QWidget* MakeStatusPage();

    QStackedWidget* m_pages = nullptr;
    QTreeWidget* m_list = nullptr;
    QPlainTextEdit* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_next = nullptr;
    int m_busy = 0;
    // Declared last, so it is destroyed before the form's other members. Logic() dereferences it
    // without a test, so it must be set before anyone calls that.
    std::unique_ptr<DownloadUpdateLogic> m_logic;
};
