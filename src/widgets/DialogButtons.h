#pragma once

#include <QHBoxLayout>
#include <QPushButton>
#include <initializer_list>

// A button of a dialog's button row. The default one answers Enter; the others do not take
// Enter over when they get the focus, so that Enter always means the default action.
inline QPushButton* DialogButton(const QString& caption, const QString& objectName, QWidget* parent,
                                 bool isDefault = false) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    if (isDefault)
        button->setDefault(true);
    else
        button->setAutoDefault(false);
    return button;
}

// The buttons side by side at the right edge of the dialog.
inline QHBoxLayout* RightButtonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : buttons)
        row->addWidget(button);
    return row;
}
