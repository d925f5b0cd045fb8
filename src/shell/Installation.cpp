/*
 * Answers questions about the installation from build-time constants, and picks the shared files
 * folder by checking the disk.
 */
#include "shell/Installation.h"

#include "BuildOptions.h"

#include <QDir>
#include <QFileInfo>

namespace Installation {

QString AppId() {
    return QStringLiteral(CIVORA_APP_ID);
}

bool SelfUpdater() {
    return CIVORA_SELF_UPDATER != 0;
}

QString SharedFilesFolder(const QString& programFolder) {
    // cleanPath() resolves ".." steps and drops a trailing slash, so one is added on return.
    const QString installed = QDir::cleanPath(
        QDir(programFolder).filePath(QStringLiteral(CIVORA_SHARED_FILES_FROM_PROGRAMS)));
    if (QFileInfo(installed).isDir())
        return installed + QLatin1Char('/');
    QString folder = programFolder;
    // An empty folder stays empty; a slash would turn it into the root.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace Installation
