/*
 * Asks for a user name and a password and offers Ok only while both hold text. Each change in
 * either field runs UpdateOk, which reads the fields afresh through Credentials and leaves the
 * decision to Complete. The only test is for emptiness, so a single blank counts as filled in.
 */
#include "efiling/ui/FilingCredentialsForm.h"

#include "widgets/DialogButtons.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The password field shows "*" for every character, whatever the desktop's style uses.
class StarPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        // A line edit asks its style which character masks a password. This one hint is answered
        // here and the others go on to the underlying style, so the field otherwise looks like its
        // neighbours.
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

FilingCredentialsForm::FilingCredentialsForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FilingCredentialsForm"));
    setWindowTitle(QStringLiteral("Filing Credentials"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    auto* intro = new QLabel(
        QStringLiteral("Enter your credentials for filing electronically for this organization."),
        this);
    intro->setObjectName(QStringLiteral("IntroLabel"));
    intro->setWordWrap(true);

    m_userName = new QLineEdit(this);
    m_userName->setObjectName(QStringLiteral("UserNameEdit"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("PasswordEdit"));
    m_password->setEchoMode(QLineEdit::Password);
    auto* style = new StarPasswordStyle;
    // setStyle does not take ownership of the style; making the field its parent deletes the two
    // together.
    style->setParent(m_password);
    m_password->setStyle(style);

    auto* fields = new QFormLayout;
    auto* userLabel = new QLabel(QStringLiteral("User Name:"), this);
    auto* passwordLabel = new QLabel(QStringLiteral("Password:"), this);
    userLabel->setBuddy(m_userName);
    passwordLabel->setBuddy(m_password);
    fields->addRow(userLabel, m_userName);
    fields->addRow(passwordLabel, m_password);

    m_ok = DialogButton(QStringLiteral("&Ok"), QStringLiteral("OkButton"), this, true);
    m_cancel = DialogButton(QStringLiteral("&Cancel"), QStringLiteral("CancelButton"), this);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_userName, &QLineEdit::textChanged, this, &FilingCredentialsForm::UpdateOk);
    connect(m_password, &QLineEdit::textChanged, this, &FilingCredentialsForm::UpdateOk);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addSpacing(4);
    layout->addLayout(fields);
    layout->addSpacing(8);
    layout->addLayout(RightButtonRow({m_ok, m_cancel}));
    // The window takes its size from the layout and cannot be resized, so the minimum widths set
    // below decide how wide it is.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_userName->setMinimumWidth(240);
    intro->setMinimumWidth(330);
    m_userName->setFocus();
    // Both fields start empty and no textChanged has been sent yet, so Ok has to be disabled by
    // hand once.
    UpdateOk();
}

FilingCredentials FilingCredentialsForm::Credentials() const {
    // text() gives the characters as typed, not the stars on screen.
    return {m_userName->text(), m_password->text()};
}

void FilingCredentialsForm::UpdateOk() {
    m_ok->setEnabled(Credentials().Complete());
}
