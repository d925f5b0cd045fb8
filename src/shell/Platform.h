#pragma once

#include <QString>

class Prompter;
class QProcess;

// Where the program's files live and how it starts other programs on this system.
namespace Platform {

// The data folder, with a trailing '/': $CIVORA_DATA_DIR when set, otherwise the user's
// generic data location + "/Dravik/Tesk2017/".
QString DataFolder();
// The user's own work folder, with a trailing '/': $XDG_RUNTIME_DIR + "/tesk/" when that is
// set, otherwise the system temporary folder + "/tesk-" + the user id. Only its name: it is
// made and checked by PrivateFiles::EnsureOwnFolder before use.
QString TempFolder();
// The folder of the running executable, with a trailing '/'.
QString ProgramFolder();
// The running executable's file name ("civdesk", "civctl", "civupdate").
QString ExecutableName();

// Starts the program detached with one parameter: `argument`, or the running executable's
// full path when that is empty. On failure tells the user (caption "Error") and returns false.
bool RunProgram(const QString& path, Prompter& prompter, const QString& argument = QString());

// Why a program could not be started, as far as the file and the process error tell; each
// caller words the kind in its own texts.
enum class RunFailure {
    FileNotFound,
    PathNotFound,
    BadFormat,
    AccessDenied,
    OutOfResources,
    Other
};
RunFailure ClassifyRunFailure(const QString& path, const QProcess& process);

// Lets the C library read the local time zone once instead of looking at /etc/localtime
// again before every conversion of a date to local time: with TZ unset it checks the file
// each time, which made a backup of a million rows spend most of its time in that check.
// Does nothing when TZ is already set.
void KeepLocalTimeZone();

} // namespace Platform
