#include "app/CivApplication.h"

#include "app/AppExceptionHandler.h"

CivApplication::CivApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("civdesk"));
    setApplicationDisplayName(QStringLiteral("Civora"));
}

bool CivApplication::notify(QObject* receiver, QEvent* event) {
    return AppExceptionHandler::Instance().Guard(
        [&] { return QApplication::notify(receiver, event); });
}
