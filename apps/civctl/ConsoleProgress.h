/*
 * Draws a message and a percentage over the same terminal line, redrawing when a setter is called
 * and ending the line on destruction.
 */
#pragma once

#include "shell/Prompter.h"

#include <QString>
#include <QTextStream>
#include <unistd.h>

// One line that rewrites itself on a terminal; nothing when the output is piped.
class ConsoleProgress : public Progress {
public:
    // The terminal test looks at the process's standard error, not at the stream passed in, so the
    // stream has to write there.
    explicit ConsoleProgress(QTextStream& err) : m_err(err), m_on(::isatty(STDERR_FILENO)) {}
    ~ConsoleProgress() override {
        if (m_on && m_shown) {
            m_err << "\n";
            m_err.flush();
        }
    }
    void SetMessage(const QString& text) override {
        m_message = text;
        Show();
    }
    void SetProgress(int percent) override {
        if (percent == m_percent)
            return;
        m_percent = percent;
        Show();
    }

private:
    void Show() {
        if (!m_on)
            return;
        m_shown = true;
        // Padding to 60 characters blanks out what a longer message left behind.
        m_err << "\r" << QStringLiteral("%1 %2%").arg(m_message).arg(m_percent).leftJustified(60);
        m_err.flush();
    }
    QTextStream& m_err;
    bool m_on;
    bool m_shown = false;
    QString m_message;
    int m_percent = 0;
};
