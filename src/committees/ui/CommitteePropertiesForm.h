#pragma once

#include "committees/CommitteeProperties.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

// The Committee Properties window: six pages over one committee row with Prev, Next,
// Cancel and Finish. The rules are the logic object's; the window shows its row, hands it
// what the user types and follows its page and focus.
class CommitteePropertiesForm : public QDialog {
    Q_OBJECT
public:
    CommitteePropertiesForm(CommitteeStore& store, Prompter& prompter, bool newRecord,
                            std::function<void()> confirmSound = {}, QWidget* parent = nullptr);
    ~CommitteePropertiesForm() override;

    CommitteeProperties& Logic() { return m_logic; }
    QTabWidget* PageControl() const { return m_pages; }
    // The page widget of a page (its tab may be hidden).
    QWidget* PageWidget(CommitteeProperties::Page page) const;
    // The control bound to a column, or null.
    QWidget* Control(const QString& column) const;

    void PrevButtonClick();
    void NextButtonClick();
    void CancelButtonClick();
    void FinishButtonClick();

    void reject() override;

private:
    enum class Kind { Edit, List, Lookup, Check };
    struct Binding {
        QString column;
        Kind kind;
        QWidget* widget;
        CommitteeProperties::Page page;
        // The control holds text its column does not accept; the row keeps its old value.
        bool invalid = false;
        QString error;
    };

    // Building the pages (CommitteePropertiesPages.cpp).
    void BuildPages();
    QWidget* BuildCommitteePage();
    QWidget* BuildContinuedPage();
    QWidget* BuildOfficerPage(const QString& prefix);
    // Name, address, phone and fax rows of a person; returns the next free row.
    int AddPersonRows(QGridLayout* grid, const QString& prefix, bool officer);
    QWidget* BuildCandidatePage();
    QWidget* BuildDesigneePage();
    QGroupBox* AddressGroup(const QString& title, const QString& prefix);
    QLineEdit* AddEdit(const QString& column);
    QComboBox* AddStateList(const QString& column);
    QComboBox* AddLookup(const QString& column, const std::vector<Choice>& choices);
    QComboBox* AddYearList(const QString& column);
    QCheckBox* AddCheck(const QString& column, const QString& caption);
    QLabel* Label(const QString& text, QWidget* buddy);
    void AddRow(QGridLayout* grid, int row, const QString& label, QWidget* field);
    // Label and field followed by further labelled fields on the same line.
    void AddLine(QGridLayout* grid, int row, const QString& label, QWidget* field,
                 std::initializer_list<std::pair<QString, QWidget*>> more, bool stretch = true);
    int TextWidth(const QString& sample) const;

    // Binding.
    Binding* Find(const QString& column);
    const Binding* Find(const QString& column) const;
    Binding* Find(const QWidget* widget);
    void Bind(const QString& column, Kind kind, QWidget* widget);
    void ShowValue(const Binding& b);
    void ShowValues();
    void TakeValue(Binding& b);
    // The first control holding text its column refuses: the reason is shown, its page
    // brought up and the control focused. False when there was one.
    bool CheckPendingInput();
    void ShowPage();
    void FocusColumn(const QString& column);
    void FocusFirstControl();
    void PageChanged(int index);
    // Brings the logic to a visible page the way the buttons move; false when it is hidden.
    bool MoveTo(CommitteeProperties::Page page);
    void Finished(CommitteeProperties::Result result, bool hadChanges);

    CommitteeProperties m_logic;
    Prompter& m_prompter;
    CommitteeProperties::Page m_building = CommitteeProperties::Page::Committee;
    QList<Binding> m_bindings;
    QList<QWidget*> m_pageWidgets;
    QTabWidget* m_pages = nullptr;
    QPushButton* m_prevButton = nullptr;
    QPushButton* m_nextButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_finishButton = nullptr;
    bool m_syncing = false;
    bool m_closing = false;
};
