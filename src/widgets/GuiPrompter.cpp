/*
 * Turns a question from the rest of the program into a modal message box and the box's result back
 * into an Answer. Ask feeds the static mappings for icon, caption and buttons, picks a parent
 * window, blocks in exec() and translates the button pressed. The mappings touch no member, so the
 * main window and the program title, set beforehand, matter just to Ask and ParentForBox.
 */
#include "widgets/GuiPrompter.h"

#include <QApplication>

QMessageBox::Icon GuiPrompter::IconFor(Kind kind) {
    switch (kind) {
    case Kind::Information:
        return QMessageBox::Information;
    case Kind::Error:
        return QMessageBox::Critical;
    case Kind::Warning:
        return QMessageBox::Warning;
    case Kind::Confirmation:
        return QMessageBox::Question;
    case Kind::Plain:
        break;
    }
    return QMessageBox::NoIcon;
}

// A caption from the caller wins for every kind. An empty one falls to the switch: Error with ""
// shows "Error", with "Backup" it shows "Backup".
QString GuiPrompter::CaptionFor(Kind kind, const QString& caption, const QString& programTitle) {
    if (!caption.isEmpty())
        return caption;
    switch (kind) {
    case Kind::Information:
        return QStringLiteral("Information");
    case Kind::Error:
        return QStringLiteral("Error");
    case Kind::Warning:
        return QStringLiteral("Warning");
    case Kind::Confirmation:
        return QStringLiteral("Confirm");
    case Kind::Plain:
        break;
    }
    return programTitle.isEmpty() ? QApplication::applicationDisplayName() : programTitle;
}

QMessageBox::StandardButtons GuiPrompter::ButtonsFor(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return QMessageBox::Ok;
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::YesAllNoAll:
        return QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll;
    }
    return QMessageBox::Ok;
}

Prompter::Answer GuiPrompter::AnswerFor(QMessageBox::StandardButton button, Buttons buttons) {
    switch (button) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::YesToAll:
        return Answer::YesToAll;
    case QMessageBox::NoToAll:
        return Answer::NoToAll;
    default:
        // The box was closed some other way: the safe answer.
        if (buttons == Buttons::Ok)
            return Answer::Ok;
        // A question that offers no Cancel must not be answered with it, so YesNo and YesAllNoAll
        // give No, while OkCancel and YesNoCancel give Cancel.
        return buttons == Buttons::YesNo || buttons == Buttons::YesAllNoAll ? Answer::No
                                                                            : Answer::Cancel;
    }
}

Prompter::Answer GuiPrompter::Ask(Kind kind, const QString& caption, const QString& text,
                                  Buttons buttons) {
    // The texts break lines the Windows way, some with a carriage return alone.
    QString shown = text;
    // The pairs go first: "a\r\nb\rc" becomes "a\nb\nc". In the other order each pair would turn
    // into two line breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // On the heap and watched: should its parent go while the box waits for an answer (a
    // window closed by a timer), the box goes with it and the question gets the safe answer
    // instead of the program freeing a box that lives on this stack.
    QPointer<QMessageBox> box =
        new QMessageBox(IconFor(kind), CaptionFor(kind, caption, m_programTitle), shown,
                        ButtonsFor(buttons), ParentForBox());
    // Ask deletes the box itself. A box that went on closing would leave the pointer null below
    // and turn even a Yes into the safe answer.
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    // Angle brackets in a message are shown as typed instead of being taken for rich text.
    box->setTextFormat(Qt::PlainText);
    box->setObjectName(QStringLiteral("PrompterBox"));
    if (buttons == Buttons::YesNo)
        box->setEscapeButton(QMessageBox::No);
    const int result = box->exec();
    if (!box)
        return AnswerFor(QMessageBox::NoButton, buttons);
    delete box.data();
    return AnswerFor(static_cast<QMessageBox::StandardButton>(result), buttons);
}

QWidget* GuiPrompter::ParentForBox() const {
    // Turns down null, hidden and frameless windows, so the search moves on to the next candidate.
    auto usable = [](QWidget* w) {
        return w && w->isVisible() && !(w->windowFlags() & Qt::FramelessWindowHint);
    };
    if (QWidget* modal = QApplication::activeModalWidget(); usable(modal))
        return modal;
    // The pointer reads null once the window is destroyed; the active window is then tried, and
    // failing that the box has no parent.
    if (m_mainWindow)
        return m_mainWindow;
    QWidget* active = QApplication::activeWindow();
    return usable(active) ? active : nullptr;
}
