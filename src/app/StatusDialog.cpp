/*
 * Runs a small stay-on-top window whose single button has two roles, chosen by m_acknowledgeState.
 * Until SetAcknowledgeState is called, a press runs the stored cancel action; afterwards it sets
 * m_acknowledged. WaitForAcknowledge holds its caller in a nested event loop, so the state has to
 * be switched first for a click to count. Neither flag is ever reset, so a dialog object serves
 * one run.
 */
#include "app/StatusDialog.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

StatusDialog::StatusDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Report Status"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusLabel"));
    // Plain text keeps Qt from reading markup into a message that happens to contain angle
    // brackets.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    QFont bold = m_status->font();
    bold.setBold(true);
    m_status->setFont(bold);
    m_button = new QPushButton(QStringLiteral("Cancel"), this);
    m_button->setObjectName(QStringLiteral("CancelButton"));
    m_button->setDefault(true);
    connect(m_button, &QPushButton::clicked, this, &StatusDialog::ButtonClicked);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_button);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_status, 1);
    layout->addLayout(buttons);
    resize(320, 120);
}

void StatusDialog::SetCaption(const QString& caption) {
    setWindowTitle(caption);
}

void StatusDialog::SetStatusText(const QString& text) {
    m_status->setText(text);
}

void StatusDialog::SetCancelAction(std::function<void()> action) {
    m_cancel = std::move(action);
}

void StatusDialog::SetAcknowledgeState(const QString& buttonCaption) {
    m_acknowledgeState = true;
    // An empty caption keeps the button's present text; the role changes either way.
    if (!buttonCaption.isEmpty())
        m_button->setText(buttonCaption);
}

void StatusDialog::WaitForAcknowledge() {
    if (m_acknowledged)
        return;
    QEventLoop loop;
    // Slots run in the order they were connected, so ButtonClicked, connected in the constructor,
    // has already updated m_acknowledged when this lambda tests it.
    connect(m_button, &QPushButton::clicked, &loop, [this, &loop] {
        if (m_acknowledged)
            loop.quit();
    });
    // Closing the window also ends the wait, so a run can never hang on a hidden dialog.
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    if (!isVisible())
        show();
    loop.exec();
}

QString StatusDialog::StatusText() const {
    return m_status->text();
}

void StatusDialog::ButtonClicked() {
    if (m_acknowledgeState) {
        m_acknowledged = true;
        return;
    }
    // The action is optional, and a press leaves the window open.
    if (m_cancel)
        m_cancel();
}

void StatusDialog::reject() {
    // Esc must not hide the window behind the engine's back: it presses the button instead.
    ButtonClicked();
}
