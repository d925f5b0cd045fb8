#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <sys/types.h>

// File modes as the tests see them: lstat's permission bits, never through a link.
mode_t ModeOf(const QString& path);

// Every folder under `folder` (itself included) that is not 0700 and every file that is not
// 0600, one "path 40755" line each; links are listed too, as they are never meant to be
// there. Empty when all are private.
std::string NotOwnerOnly(const QString& folder);

// Every folder and file under `folder` (itself included), in a stable order.
QStringList Tree(const QString& folder);

// Sets the process's file creation mask while it lives. The tests run with the most
// permissive mask (0), so whatever relies on the mask for privacy shows at once.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask);
    ~ScopedUmask();
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_previous;
};

// Hands the path to another account (uid 65534, "nobody"), as if that account had made it.
// Only root may; false otherwise, and the test is then skipped.
bool GiveToAnotherUser(const QString& path);
