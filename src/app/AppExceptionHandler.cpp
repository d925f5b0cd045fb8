#include "app/AppExceptionHandler.h"

#include "shell/Errors.h"
#include "shell/Prompter.h"

#include <exception>

AppExceptionHandler& AppExceptionHandler::Instance() {
    static AppExceptionHandler handler;
    return handler;
}

void AppExceptionHandler::Handle(const QString& message) {
    const QString text = QStringLiteral("App Exception: ") + message;
    if (m_log)
        m_log(text);
    // A failure while the message is up (a repaint that fails again) is logged but not
    // shown a second time, so the user is not buried under boxes.
    if (!m_prompter || m_showing)
        return;
    m_showing = true;
    try {
        m_prompter->Error(text);
    } catch (...) {
    }
    m_showing = false;
}

bool AppExceptionHandler::Guard(const std::function<bool()>& call) {
    try {
        return call();
    } catch (const CivError& e) {
        Handle(e.message());
    } catch (const std::exception& e) {
        Handle(QString::fromUtf8(e.what()));
    } catch (...) {
        Handle(QStringLiteral("Unknown exception"));
    }
    return false;
}
