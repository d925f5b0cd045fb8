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

// The reasons the user has always been shown; a file it may not run counts as one of a bad
// format here.
QString FailureReason(const QString& path, const QProcess& process) {
    switch (ClassifyRunFailure(path, process)) {
    case RunFailure::FileNotFound:
        return QStringLiteral("file not found");
    case RunFailure::PathNotFound:
        return QStringLiteral("path not found");
    case RunFailure::BadFormat:
    case RunFailure::AccessDenied:
        return QStringLiteral("bad format");
    case RunFailure::OutOfResources:
        return QStringLiteral("out of resources");
    case RunFailure::Other:
        break;
    }
    return QStringLiteral("general error ") + QString::number(int(process.error()));
}

} // namespace

RunFailure ClassifyRunFailure(const QString& path, const QProcess& process) {
    // The process error says which reason applies only in part, so the file itself is looked
    // at first.
    const QFileInfo file(path);
    if (!file.exists())
        return QFileInfo(file.absolutePath()).isDir() ? RunFailure::FileNotFound
                                                      : RunFailure::PathNotFound;
    if (!file.isFile())
        return RunFailure::BadFormat;
    if (!file.isExecutable() || !file.isReadable())
        return RunFailure::AccessDenied;
    const QString error = process.errorString();
    if (error.contains(QLatin1String("format"), Qt::CaseInsensitive))
        return RunFailure::BadFormat;
    if (error.contains(QLatin1String("memory"), Qt::CaseInsensitive) ||
        error.contains(QLatin1String("resource"), Qt::CaseInsensitive))
        return RunFailure::OutOfResources;
    return RunFailure::Other;
}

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
