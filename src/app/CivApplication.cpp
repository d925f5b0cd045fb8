#include "app/CivApplication.h"

#include "app/AppExceptionHandler.h"

#include <QIcon>

CivApplication::CivApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("civdesk"));
    // No display name: the window system would add it to every caption ("Information —
    // Civora"), and a box's short title would be cut to make room for it. The main window's
    // caption names the program itself.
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
