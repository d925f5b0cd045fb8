#pragma once

#include "committees/NameTypes.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QPushButton;

// The Select Name Type window: one of the eleven types, or none.
class NameTypeSelectForm : public QDialog {
    Q_OBJECT
public:
    explicit NameTypeSelectForm(const std::vector<int>& allowedTypes, QWidget* parent = nullptr);

    // The chosen type's number; -1 while nothing is chosen.
    int ChosenType() const;
    QComboBox* TypeCombo() const { return m_combo; }

    // Runs the window; the chosen type after Ok, -1 after Cancel or with nothing chosen.
    static int Choose(const std::vector<int>& allowedTypes, QWidget* parent);

private:
    NameTypeChooser m_logic;
    QComboBox* m_combo = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
