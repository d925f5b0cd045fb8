/*
 * Reads modes and changes ownership and the umask through POSIX calls, so that tests can check a
 * folder tree for privacy; NotOwnerOnly judges each path from Tree by what ModeOf returns.
 */
#include "FileModes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

mode_t ModeOf(const QString& path) {
    struct stat st {};
    // cleanPath drops a trailing slash, with which lstat would follow a link to a folder.
    if (::lstat(QFile::encodeName(QDir::cleanPath(path)).constData(), &st) != 0)
        return mode_t(-1);
    return st.st_mode;
}

QStringList Tree(const QString& folder) {
    QStringList paths{QDir::cleanPath(folder)};
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << QDir::cleanPath(it.next());
    paths.sort();
    return paths;
}

std::string NotOwnerOnly(const QString& folder) {
    QStringList wrong;
    for (const QString& path : Tree(folder)) {
        const mode_t mode = ModeOf(path);
        // 07777 takes in the setuid, setgid and sticky bits, so a 02700 folder is reported. The
        // mode_t(-1) of a failed lstat matches neither type and is listed too.
        const bool ok =
            (S_ISDIR(mode) && (mode & 07777) == 0700) || (S_ISREG(mode) && (mode & 07777) == 0600);
        if (!ok)
            wrong << path + QStringLiteral(" %1").arg(uint(mode & 0177777), 0, 8);
    }
    return wrong.join(QLatin1Char('\n')).toStdString();
}

ScopedUmask::ScopedUmask(mode_t mask) : m_previous(::umask(mask)) {}

ScopedUmask::~ScopedUmask() {
    ::umask(m_previous);
}

bool GiveToAnotherUser(const QString& path) {
    return ::lchown(QFile::encodeName(QDir::cleanPath(path)).constData(), 65534, 65534) == 0;
}
