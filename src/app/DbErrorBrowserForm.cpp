/*
 * Lays out a dialog of fixed size that shows one entry of a database error at a time. The position
 * is kept only in m_browser: a button moves it, and ShowEntry then copies the texts of the new
 * entry into the three labels.
 */
#include "app/DbErrorBrowserForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& colour) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    // Engine messages may contain < or &; plain text shows them as they are, where a label would
    // otherwise guess whether they are markup.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(colour));
    return label;
}
} // namespace

// m_browser takes its own copy of the error, so the caller's object need not outlive the dialog.
DbErrorBrowserForm::DbErrorBrowserForm(const DbEngineError& error, QWidget* parent)
    : QDialog(parent), m_browser(error) {
    setWindowTitle(QStringLiteral("Database Error Browser"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto* heading = MakeLabel(this, QStringLiteral("Heading"), QStringLiteral("red"));
    heading->setText(QStringLiteral("Database Manager error(s) have occurred"));
    m_number = MakeLabel(this, QStringLiteral("ErrorNumber"), QStringLiteral("blue"));
    m_code = MakeLabel(this, QStringLiteral("ErrorCode"), QStringLiteral("blue"));
    m_message = MakeLabel(this, QStringLiteral("ErrorMessage"), QStringLiteral("blue"));
    m_message->setMinimumHeight(60);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* prev = new QPushButton(QStringLiteral("< Prev"), this);
    prev->setObjectName(QStringLiteral("PrevButton"));
    auto* next = new QPushButton(QStringLiteral("Next >"), this);
    next->setObjectName(QStringLiteral("NextButton"));
    // Enter steps forward through the errors.
    next->setDefault(true);
    auto* quit = new QPushButton(QStringLiteral("Quit"), this);
    quit->setObjectName(QStringLiteral("QuitButton"));

    // At the first entry Prev returns false and the labels stay as they are; Next does the same at
    // the last.
    connect(prev, &QPushButton::clicked, this, [this] {
        if (m_browser.Prev())
            ShowEntry();
    });
    connect(next, &QPushButton::clicked, this, [this] {
        if (m_browser.Next())
            ShowEntry();
    });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(prev);
    buttons->addWidget(next);
    buttons->addWidget(quit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_number);
    layout->addWidget(m_code);
    // The stretch of 1 gives the message any spare height.
    layout->addWidget(m_message, 1);
    layout->addLayout(buttons);
    resize(420, 240);
    // Comes after the labels are made, since ShowEntry writes to all three.
    ShowEntry();
}

void DbErrorBrowserForm::ShowEntry() {
    m_number->setText(m_browser.NumberText());
    m_code->setText(m_browser.CodeText());
    m_message->setText(m_browser.MessageText());
}
