#include "app/CivApplication.h"

#include "app/AppExceptionHandler.h"
#include "shell/Installation.h"

#include <QIcon>

CivApplication::CivApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("civdesk"));
    // No display name: the window system would add it to every caption ("Information —
    // Civora"), and a box's short title would be cut to make room for it. The main window's
    // caption names the program itself.
    //
    // Under Wayland the window is matched to its menu entry by this name; the icon comes from
    // the desktop's theme under the same name, as the menu shows it.
    setDesktopFileName(Installation::AppId());
    setWindowIcon(QIcon::fromTheme(Installation::AppId(), BundledIcon()));
}

QIcon CivApplication::BundledIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/app/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

bool CivApplication::notify(QObject* receiver, QEvent* event) {
    return AppExceptionHandler::Instance().Guard(
        [&] { return QApplication::notify(receiver, event); });
}
