#pragma once

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

// The caption of a field; its "&" letter moves the focus to the field.
QLabel* Caption(const QString& text, QWidget* buddy, QWidget* parent);

// A one-line text box that holds at most `maxLength` characters, as its column does.
QLineEdit* TextEdit(const char* objectName, int maxLength, QWidget* parent);

// How a name list is offered.
struct NameComboStyle {
    int minimumContentsLength = 24;
    // A name may be typed in the closed box; the box itself never adds it to the list.
    // Without it, typing in the closed box jumps to the first name so beginning.
    bool typing = false;
    // The dropped-down list carries the column titles "Name" and "Type".
    bool titles = false;
};

// The name lists show the name and its type side by side while dropped down, and the name
// alone in the closed box. Each item holds its NAMEID.
QComboBox* NameCombo(const char* objectName, const NameComboStyle& style, QWidget* parent);
void AddNameItem(QComboBox* combo, int nameId, const QString& name, const QString& typeName);
// Widens the dropped-down list to show both columns whole; call it after the items change.
void FitNameColumns(QComboBox* combo);
// The NAMEID of the item at `index`; 0 for none.
int NameIdAt(const QComboBox* combo, int index);
