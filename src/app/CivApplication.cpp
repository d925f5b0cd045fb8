#include "app/CivApplication.h"

#include "app/AppExceptionHandler.h"

CivApplication::CivApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("civdesk"));
    // No display name: the window system would add it to every caption ("Information —
    // Civora"), and a box's short title would be cut to make room for it. The main window's
    // caption names the program itself.
}

bool CivApplication::notify(QObject* receiver, QEvent* event) {
    return AppExceptionHandler::Instance().Guard(
        [&] { return QApplication::notify(receiver, event); });
}
