/*
 * Creates folders and files that only their owner can use, and takes group and other access away
 * from those that exist. The work goes through system calls because the mode has to be given in
 * the call that creates the item; setting it afterwards would leave a gap. Folders are built from
 * the top down by MakeFolder, which EnsureOwnFolder also uses for the parents of the folder it
 * vets. Tighten and EnsureOwnFolder open the item first and then examine and change it through
 * that one descriptor. Results are either a bool or a text in which empty means there is nothing
 * to report.
 */
#include "shell/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PrivateFiles {

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;
// Group and other bits: one of them set is enough for Tighten and EnsureOwnFolder to act.
constexpr mode_t kOthers = 077;

// Without the trailing '/', which would make lstat and O_NOFOLLOW look through a link.
QByteArray NativePath(const QString& path) {
    return QFile::encodeName(QDir::cleanPath(path));
}

QString SystemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString Octal(mode_t mode) {
    // The mask drops the file type, so a regular file's 0100644 is shown as "0644".
    return QStringLiteral("%1").arg(uint(mode & 07777), 4, 8, QLatin1Char('0'));
}

} // namespace

bool MakeFolder(const QString& folder) {
    const QString path = QDir::cleanPath(folder);
    if (path.isEmpty())
        return false;
    // isDir follows links, so a link to a folder counts as an existing folder here;
    // EnsureOwnFolder is stricter about its last component.
    if (QFileInfo(path).isDir())
        return true;
    const QString parent = QFileInfo(path).path();
    // Parents come first because mkdir makes one level only. The recursion stops at the first
    // folder that exists, or at the root, which is its own parent.
    if (parent != path && !MakeFolder(parent))
        return false;
    if (::mkdir(NativePath(path).constData(), kFolderMode) == 0)
        return true;
    // Another program of the suite may have created it a moment ago.
    return errno == EEXIST && QFileInfo(path).isDir();
}

bool Open(QFile& file, QIODevice::OpenMode mode) {
    return file.open(mode, FileMode);
}

bool CreateEmpty(const QString& path) {
    // O_EXCL lets the call create but never open an existing item, so EEXIST below means the path
    // was already taken and counts as success. The umask can only remove bits from 0600.
    const int fd =
        ::open(NativePath(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    return errno == EEXIST;
}

QString Tighten(const QString& path) {
    // Changing the mode through an open descriptor leaves no moment in which the path could be
    // swapped for a link to someone else's file.
    const int fd =
        ::open(NativePath(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, since building the message may change errno. A missing path or a link is
        // nothing to tighten and gives no line.
        const int error = errno;
        if (error == ENOENT || error == ELOOP)
            return QString();
        return QStringLiteral("Cannot limit access to the owner: ") + path + QStringLiteral(": ") +
               SystemError(error);
    }
    QString line;
    struct stat st {};
    // O_NONBLOCK above keeps the open from hanging on a pipe; this test then passes over pipes and
    // devices.
    if (::fstat(fd, &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) &&
        (st.st_mode & kOthers) != 0) {
        // Only owner bits survive: a file's 0644 becomes 0600, a folder's 0755 becomes 0700. Owner
        // bits that were missing are not added.
        if (::fchmod(fd, st.st_mode & kFolderMode) == 0)
            line = QStringLiteral("Access limited to the owner: ") + path +
                   QStringLiteral(" (was ") + Octal(st.st_mode) + QLatin1Char(')');
        else
            line = QStringLiteral("Cannot limit access to the owner: ") + path +
                   QStringLiteral(": ") + SystemError(errno);
    }
    ::close(fd);
    return line;
}

QStringList TightenFolder(const QString& folder) {
    QStringList lines;
    const QString own = Tighten(folder);
    if (!own.isEmpty())
        lines << own;
    const QDir dir(folder);
    // Subfolders are not listed, so nothing below the first level changes. System also lets
    // special files in, which Tighten skips.
    const QStringList names =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name);
    for (const QString& name : names) {
        const QString line = Tighten(dir.filePath(name));
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

QString EnsureOwnFolder(const QString& folder) {
    const QString path = QDir::cleanPath(folder);
    if (path.isEmpty())
        return QStringLiteral("it has no name");
    const QString parent = QFileInfo(path).path();
    if (parent != path && !MakeFolder(parent))
        return QStringLiteral("its parent folder cannot be created");
    const QByteArray native = NativePath(path);
    // An existing item is no failure yet: the descriptor opened below decides whether it is
    // acceptable.
    if (::mkdir(native.constData(), kFolderMode) != 0 && errno != EEXIST)
        return QStringLiteral("it cannot be created: ") + SystemError(errno);
    // What is looked at is what is opened: a link swapped in after a check would otherwise
    // still be followed.
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP)
            return QStringLiteral("it is a link");
        // Another user's folder may refuse to open at all, so its owner is looked up by path, just
        // to give the clearer reason.
        struct stat st {};
        if (::lstat(native.constData(), &st) == 0 && st.st_uid != ::geteuid())
            return QStringLiteral("it belongs to another user");
        return QStringLiteral("it cannot be opened: ") + SystemError(error);
    }
    QString problem;
    struct stat st {};
    // Type and owner are checked before the mode is touched, so a privileged process does not
    // change a folder belonging to someone else.
    if (::fstat(fd, &st) != 0)
        problem = QStringLiteral("it cannot be read: ") + SystemError(errno);
    else if (!S_ISDIR(st.st_mode))
        problem = QStringLiteral("it is not a folder");
    else if (st.st_uid != ::geteuid())
        problem = QStringLiteral("it belongs to another user");
    else if ((st.st_mode & kOthers) != 0 && ::fchmod(fd, kFolderMode) != 0)
        problem =
            QStringLiteral("its access cannot be limited to its owner: ") + SystemError(errno);
    ::close(fd);
    return problem;
}

} // namespace PrivateFiles
