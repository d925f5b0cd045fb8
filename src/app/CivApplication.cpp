#include "app/CivApplication.h"

#include "app/AppExceptionHandler.h"

#include <QIcon>

CivApplication::CivApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("civdesk"));
    setApplicationDisplayName(QStringLiteral("Civora"));
    // Every window without an icon of its own, dialogs and child windows too, shows the
    // program's.
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128})
        icon.addFile(QStringLiteral(":/app/civora-%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);
}

bool CivApplication::notify(QObject* receiver, QEvent* event) {
    return AppExceptionHandler::Instance().Guard(
        [&] { return QApplication::notify(receiver, event); });
}
