/*
 * Builds a small modal dialog of fixed size that asks for one value in a masked edit. OK and
 * Cancel do no more than accept or reject the dialog, and the text stays in the edit, where Value
 * reads it.
 */
#include "committees/ui/CommitteeFilerIdForm.h"

#include "committees/CommitteeCommands.h"
#include "widgets/DialogButtons.h"
#include "widgets/DialogFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CommitteeFilerIdForm::CommitteeFilerIdForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("GetValueForm"));
    UseFixedDialogFrame(this);
    setWindowTitle(CommitteeCommands::CorrectFilerIdCaption());
    setModal(true);

    m_prompt = new QLabel(CommitteeCommands::CorrectFilerIdPrompt(), this);
    m_prompt->setObjectName(QStringLiteral("PromptLabel"));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("ValueEdit"));
    // In a Qt mask each 0 permits a digit without requiring it, so a partly filled value is
    // possible; the character after the semicolon marks the empty places.
    m_edit->setInputMask(QStringLiteral("000-0000;_"));
    m_edit->setMaxLength(CommitteeCommands::FilerIdMaxLength());
    m_prompt->setBuddy(m_edit);

    m_okButton = DialogButton(QStringLiteral("OK"), QStringLiteral("OKButton"), this, true);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    m_cancelButton = DialogButton(QStringLiteral("Cancel"), QStringLiteral("CancelButton"), this);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = RightButtonRow({m_okButton, m_cancelButton});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_edit);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // The dialog follows the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_edit->setMinimumWidth(220);
    m_edit->setFocus();
}

QString CommitteeFilerIdForm::Value() const {
    return m_edit->text();
}

void CommitteeFilerIdForm::SetValue(const QString& value) {
    m_edit->setText(value);
    // Selected after the text is set, so that typing replaces the whole value.
    m_edit->selectAll();
}
