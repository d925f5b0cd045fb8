#include "shell/AppLock.h"

#include "shell/PrivateFiles.h"

#include <QLockFile>

namespace {

std::unique_ptr<QLockFile> MakeLock(const QString& dataFolder) {
    auto lock = std::make_unique<QLockFile>(AppLock::LockFileName(dataFolder));
    // The program runs for hours without touching the file: only a dead owner makes the lock
    // stale, never its age.
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

AppLock::AppLock() = default;
AppLock::~AppLock() = default;

QString AppLock::LockFileName(const QString& dataFolder) {
    QString folder = dataFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("TESKAZ.lock");
}

bool AppLock::Acquire(const QString& dataFolder) {
    if (IsAcquired())
        return true;
    auto lock = MakeLock(dataFolder);
    if (!lock->tryLock(0))
        return false;
    // QLockFile creates the file with the process's default mode. It holds only the process
    // id and the host name, inside the owner-only data folder, so making it owner-only once
    // written is enough to keep the folder's files uniform.
    PrivateFiles::Tighten(lock->fileName());
    m_lock = std::move(lock);
    return true;
}

bool AppLock::IsAcquired() const {
    return m_lock && m_lock->isLocked();
}

bool AppLock::IsHeld(const QString& dataFolder) {
    auto lock = MakeLock(dataFolder);
    if (lock->tryLock(0)) {
        lock->unlock();
        return false;
    }
    return lock->error() == QLockFile::LockFailedError;
}
