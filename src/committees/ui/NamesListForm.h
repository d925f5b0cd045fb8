#pragma once

#include "committees/NamesList.h"
#include "widgets/RowListModel.h"

#include <QWidget>
#include <memory>

class DBLedger;
class Dm;
class NameDialogs;
class Prompter;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QTabBar;

// The Names List window, a child window of the main window: the committee's names by tab,
// with the commands that add, edit and delete them.
class NamesListForm : public QWidget {
    Q_OBJECT
public:
    static inline const QString ClassName = QStringLiteral("TNamesListForm");

    // Raises DatabaseError when the list cannot be read.
    NamesListForm(Dm& dm, Prompter& prompter, std::unique_ptr<NameDialogs> dialogs,
                  QWidget* parent = nullptr);
    ~NamesListForm() override;

    NamesList& Logic() { return m_logic; }
    // The window's "&Edit" menu; the main window shows it while this window is active.
    QMenu* EditMenu() const { return m_editMenu; }
    DBLedger* Ledger() const { return m_ledger; }
    QTabBar* Tabs() const { return m_tabs; }
    QLabel* CountLabel() const { return m_countLabel; }

    // Re-reads the list; the current name stays current.
    void Refresh();

    void EditButtonClick();
    void DeleteButtonClick();
    void AddButtonClick();
    void CloseButtonClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void TabChange(int index);
    void NameTitleClick();
    void LedgerKeyDown(QKeyEvent* event);
    void LedgerRowChanged(int row);
    // Shows what the logic holds: rows, current row, count, sort mark.
    void Sync();

    Dm& m_dm;
    std::unique_ptr<NameDialogs> m_dialogs;
    NamesList m_logic;
    RowListModel<NamesList::Row>* m_model = nullptr;
    DBLedger* m_ledger = nullptr;
    QTabBar* m_tabs = nullptr;
    QLabel* m_countLabel = nullptr;
    QPushButton* m_editButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QMenu* m_editMenu = nullptr;
    int m_viewId = 0;
    bool m_syncing = false;
};
