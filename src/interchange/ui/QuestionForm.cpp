/*
 * Asks one question in a modal dialog and returns the pressed button's Result through done(). The
 * constructor turns the button mask into buttons, picks the default one and stores the answer for
 * Escape; reject later sends that answer.
 */
#include "interchange/ui/QuestionForm.h"

#include "widgets/DialogButtons.h"
#include "widgets/DialogFrame.h"

#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

QuestionForm::QuestionForm(const QString& message, int buttons, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("QuestionForm"));
    UseFixedDialogFrame(this);
    setWindowTitle(QStringLiteral("Question"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    QString text = message;
    // The pair must be replaced first: "a\r\nb" becomes "a\nb", while replacing the lone "\r"
    // first would give two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_message = new QLabel(text, this);
    m_message->setObjectName(QStringLiteral("MessageLabel"));
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(8);
    top->addWidget(m_message, 1);

    struct ButtonDef {
        int bit;
        const char* caption;
        const char* name;
        int result;
    } buttonDefs[] = {
        {Yes, "&Yes", "YesButton", ResultYes},
        {YesToAll, "Yes to &All", "YesToAllButton", ResultYesToAll},
        {No, "&No", "NoButton", ResultNo},
        {NoToAll, "N&o to All", "NoToAllButton", ResultNoToAll},
        {0, "Cancel", "CancelButton", ResultCancel},
    };
    auto* row = new QHBoxLayout;
    row->addStretch();
    // Yes replaces a stored name: No, where offered, is what Enter and Escape answer.
    m_escapeResult = (buttons & No) ? ResultNo : ResultCancel;
    // All (15) contains No, so No is the default and Escape gives 1. Yes | YesToAll (5) does not:
    // defaultBit is 0, the first button shown is the default and Escape gives 4.
    const int defaultBit = (buttons & No) ? No : 0;
    bool first = true;
    for (const ButtonDef& s : buttonDefs) {
        // Cancel has bit 0, which exempts it from the mask.
        if (s.bit != 0 && !(buttons & s.bit))
            continue;
        const bool isDefault = defaultBit ? s.bit == defaultBit : first;
        QPushButton* b = DialogButton(QString::fromLatin1(s.caption), QString::fromLatin1(s.name),
                                      this, isDefault);
        if (isDefault)
            b->setFocus();
        first = false;
        // Copied for the click handler, because the table is gone once the constructor returns.
        const int result = s.result;
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        row->addWidget(b);
    }
    row->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(12);
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString QuestionForm::Message() const {
    return m_message->text();
}

// QDialog::reject would end with 0, which is ResultYes here, so the stored answer is sent instead.
void QuestionForm::reject() {
    // The close box and Escape: nothing is replaced.
    done(m_escapeResult);
}
