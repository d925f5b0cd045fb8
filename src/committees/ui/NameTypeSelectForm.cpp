/*
 * Asks the user for one name type in a small modal window and hands back its number. The chooser
 * logic supplies the texts, the entries and the first selection, while the combo box holds the
 * current choice, which is read only when the caller asks for it.
 */
#include "committees/ui/NameTypeSelectForm.h"

#include "widgets/DialogButtons.h"
#include "widgets/DialogFrame.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

NameTypeSelectForm::NameTypeSelectForm(const std::vector<int>& allowedTypes, QWidget* parent)
    : QDialog(parent), m_logic(allowedTypes) {
    setObjectName(QStringLiteral("NameTypeSelectForm"));
    UseFixedDialogFrame(this);
    setWindowTitle(NameTypeChooser::Caption());
    setModal(true);

    auto* prompt = new QLabel(NameTypeChooser::Prompt(), this);
    prompt->setObjectName(QStringLiteral("PromptLabel"));

    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("NameTypeCombo"));
    m_combo->addItems(m_logic.Options());
    m_combo->setMaxVisibleItems(kNameTypeCount);
    // An index of -1 selects nothing; Ok can still be clicked then.
    m_combo->setCurrentIndex(m_logic.Preselected());
    // Without a choice the box would otherwise look like it held an empty type.
    m_combo->setPlaceholderText(QStringLiteral("(choose a type)"));
    prompt->setBuddy(m_combo);

    m_okButton = DialogButton(QStringLiteral("Ok"), QStringLiteral("OkButton"), this, true);
    m_cancelButton = DialogButton(QStringLiteral("Cancel"), QStringLiteral("CancelButton"), this);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = RightButtonRow({m_okButton, m_cancelButton});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(m_combo);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_combo->setMinimumWidth(260);
    m_combo->setFocus();
}

int NameTypeSelectForm::ChosenType() const {
    // The lookup gets nothing but the position, so entries must stay in the order Options gave
    // them; sorting or inserting one would return another type.
    return NameTypeChooser::TypeOf(m_combo->currentIndex());
}

int NameTypeSelectForm::Choose(const std::vector<int>& allowedTypes, QWidget* parent) {
    NameTypeSelectForm form(allowedTypes, parent);
    // Closing only hides the window, so the combo can still be read until the form goes out of
    // scope.
    return form.exec() == QDialog::Accepted ? form.ChosenType() : -1;
}
