#pragma once

#include "shell/Prompter.h"

#include <QMessageBox>

class QWidget;

// Messages and questions in message boxes over the active window.
class GuiPrompter : public Prompter {
public:
    Answer Ask(Kind kind, const QString& caption, const QString& text, Buttons buttons) override;

    // What a box looks like; kept apart so the mapping can be checked without a box.
    static QMessageBox::Icon IconFor(Kind kind);
    static QString CaptionFor(Kind kind, const QString& caption);
    static QMessageBox::StandardButtons ButtonsFor(Buttons buttons);
    static Answer AnswerFor(QMessageBox::StandardButton button, Buttons buttons);
};
