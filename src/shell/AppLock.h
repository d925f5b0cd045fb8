#pragma once

#include <QString>
#include <memory>

class QLockFile;

// Tells the updater that the main program is running: a lock file "TESKAZ.lock" in the data
// folder, held while this object lives. A lock left behind by a program that crashed is
// recognised as stale (its process is gone) and taken over.
class AppLock {
public:
    AppLock();
    ~AppLock();
    AppLock(const AppLock&) = delete;
    AppLock& operator=(const AppLock&) = delete;

    // False when another running program holds the lock (or the folder is not writable).
    bool Acquire(const QString& dataFolder);
    bool IsAcquired() const;

    // True while some program holds the lock of that data folder.
    static bool IsHeld(const QString& dataFolder);

    static QString LockFileName(const QString& dataFolder);

private:
    std::unique_ptr<QLockFile> m_lock;
};
