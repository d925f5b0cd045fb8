#pragma once

#include "shell/Prompter.h"

#include <QMessageBox>
#include <QPointer>

class QWidget;

// Messages and questions in message boxes over the window the user works in.
class GuiPrompter : public Prompter {
public:
    Answer Ask(Kind kind, const QString& caption, const QString& text, Buttons buttons) override;

    // The program's main window: the boxes of start-up and of commands run from its menu sit
    // over it. Without one, the box sits over the active window.
    void SetMainWindow(QWidget* window) { m_mainWindow = window; }
    void SetProgramTitle(const QString& title) { m_programTitle = title; }
    // The window a box is parented to: the dialog the user is answering if there is one, else
    // the main window. Never a window without a frame (the start-up splash): it closes by
    // itself and would take the box with it.
    QWidget* ParentForBox() const;

    // What a box looks like; kept apart so the mapping can be checked without a box.
    static QMessageBox::Icon IconFor(Kind kind);
    // A plain message is captioned with the program's title (`programTitle`, else the
    // application's display name).
    static QString CaptionFor(Kind kind, const QString& caption,
                              const QString& programTitle = QString());
    static QMessageBox::StandardButtons ButtonsFor(Buttons buttons);
    static Answer AnswerFor(QMessageBox::StandardButton button, Buttons buttons);

private:
    QPointer<QWidget> m_mainWindow;
    QString m_programTitle;
};
