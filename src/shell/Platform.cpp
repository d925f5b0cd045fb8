#include "shell/Platform.h"

#include "shell/Prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <ctime>
#include <unistd.h>

namespace Platform {

namespace {

QString WithSlash(QString folder) {
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// The reasons the user has always been shown; the process error says which one applies
// only in part, so the file itself is looked at first.
QString FailureReason(const QString& path, const QProcess& process) {
    const QFileInfo file(path);
    if (!file.exists())
        return QFileInfo(file.absolutePath()).isDir() ? QStringLiteral("file not found")
                                                      : QStringLiteral("path not found");
    if (!file.isFile() || !file.isExecutable())
        return QStringLiteral("bad format");
    const QString error = process.errorString();
    if (error.contains(QLatin1String("format"), Qt::CaseInsensitive))
        return QStringLiteral("bad format");
    if (error.contains(QLatin1String("memory"), Qt::CaseInsensitive) ||
        error.contains(QLatin1String("resource"), Qt::CaseInsensitive))
        return QStringLiteral("out of resources");
    return QStringLiteral("general error ") + QString::number(int(process.error()));
}

} // namespace

QString DataFolder() {
    const QString fromEnvironment = qEnvironmentVariable("CIVORA_DATA_DIR");
    if (!fromEnvironment.isEmpty())
        return WithSlash(fromEnvironment);
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Dravik/Tesk2017/");
}

QString TempFolder() {
    // A fixed name in the shared temporary folder could be taken first by another account;
    // the runtime folder is the user's alone, and otherwise the name is the user's own.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // A relative value is no runtime folder: the desktop standards say to ignore it.
    if (QDir::isAbsolutePath(runtime))
        return WithSlash(runtime) + QStringLiteral("tesk/");
    return QDir::tempPath() + QStringLiteral("/tesk-") + QString::number(::geteuid()) +
           QLatin1Char('/');
}

QString ProgramFolder() {
    return WithSlash(QCoreApplication::applicationDirPath());
}

QString ExecutableName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

bool RunProgram(const QString& path, Prompter& prompter, const QString& argument) {
    QProcess process;
    process.setProgram(path);
    process.setArguments({argument.isEmpty() ? QCoreApplication::applicationFilePath() : argument});
    if (process.startDetached())
        return true;
    prompter.Ask(Prompter::Kind::Error, QStringLiteral("Error"),
                 QStringLiteral("Could not run ") + path + QStringLiteral(" : \r\r") +
                     FailureReason(path, process),
                 Prompter::Buttons::Ok);
    return false;
}

void KeepLocalTimeZone() {
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    // ":" and a file name is the zone of that file; the library keeps it once read.
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    tzset();
}

} // namespace Platform
