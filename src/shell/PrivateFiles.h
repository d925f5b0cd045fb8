#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// Folders and files only their owner may read: the data folder, its log folder and everything
// the programs write there by default hold every contributor's name and address, every amount
// and perhaps the server password. Whatever writes there goes through these, so a file is
// private from the moment it exists, whatever the process's umask.
//
// A folder the user chose on purpose elsewhere (a backup on a shared drive) is never tightened:
// only the callers that own a folder call Tighten on it.
namespace PrivateFiles {

// Read and write for the owner (0600); folders get the owner's search bit too (0700).
inline constexpr QFileDevice::Permissions FileMode =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Creates the folder and any missing parents owner-only. Folders that exist are left as they
// are. False when the folder cannot be created (or is a file).
bool MakeFolder(const QString& folder);

// Opens the file; when the open creates it, it is created owner-only, so no other account can
// open it even between its creation and its first byte. An existing file keeps its mode.
bool Open(QFile& file, QIODevice::OpenMode mode);

// Creates an empty owner-only file unless the path exists already, for files another library
// fills in (the database). False only when the file cannot be created.
bool CreateEmpty(const QString& path);

// Removes group and other access from an existing folder or regular file. Links are never
// followed. Returns the line for the log: what was changed, or why it could not be; empty when
// there was nothing to do.
QString Tighten(const QString& path);

// Tighten for the folder and for each regular file directly in it; one log line per change.
QStringList TightenFolder(const QString& folder);

// Makes sure the folder is a private folder of this user before anything is written there:
// creates it owner-only, or accepts an existing one only when it is a real folder (not a link)
// owned by this user, and then takes group and other access away from it. Returns why the
// folder is refused ("it belongs to another user", "it is a link" ...), empty when it may be
// used.
QString EnsureOwnFolder(const QString& folder);

} // namespace PrivateFiles
