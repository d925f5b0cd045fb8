#pragma once

#include "committees/NameEntry.h"

#include <QDialog>
#include <QHash>
#include <QMap>

class Database;
class Prompter;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The Name Entry window: one name of one type, new or existing. Only the groups of the
// name's type are built; the window is as tall as they are.
class NameEntryForm : public QDialog {
    Q_OBJECT
public:
    // Raises the opening failure after the logic has shown it.
    NameEntryForm(Database& db, Prompter& prompter, const QString& filerId, int nameTypeId,
                  int nameId = -1, NameEntry::Hooks hooks = {}, QWidget* parent = nullptr);

    // Puts the text the user typed elsewhere into the Name field, as if typed here.
    void SetProposedName(const QString& text);

    NameEntry& Logic() { return m_logic; }
    // The saved name's number; -1 until a new name is saved.
    int NameId() const { return m_logic.NameId(); }

    // The control that edits a column, or null when the type does not show it.
    QWidget* Editor(const QString& column) const { return m_editors.value(column.toUpper()); }
    QGroupBox* GroupBox(NameEntry::Group group) const { return m_groups.value(int(group)); }
    QLabel* NameHintLabel() const { return m_hint; }
    QPushButton* OkButton() const { return m_okButton; }
    QPushButton* CancelButton() const { return m_cancelButton; }

public slots:
    void reject() override;

private:
    QGroupBox* BuildGroup(NameEntry::Group group, int labelWidth);
    int FieldWidth(int chars, bool combo) const;
    QWidget* CreateEditor(const QString& column, QWidget* parent);
    void ShowValues();
    // Hands the control's text to the logic; entries it refuses wait for OK.
    void Push(const QString& column);
    QString EditorText(const QString& column) const;
    void UpdateOkButton();
    void OkButtonClick();
    void FocusColumn(const QString& column);

    Prompter& m_prompter;
    NameEntry m_logic;
    QHash<QString, QWidget*> m_editors;
    QStringList m_order; // columns in tab order
    QHash<int, QGroupBox*> m_groups;
    // Entries the logic refused, with the message OK shows for them.
    QMap<QString, QString> m_invalid;
    QLabel* m_hint = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    bool m_loading = false;
};
