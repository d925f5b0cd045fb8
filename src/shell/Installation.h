#pragma once

#include <QString>

// How this copy of the programs was built and laid out on disk.
namespace Installation {

// The id the desktop knows the program by: its desktop entry, metadata, icon and, under
// Wayland, the window's application id.
QString AppId();

// False in a build for a system package: civupdate is not there, no update check is made,
// and the system's package manager brings new versions.
bool SelfUpdater();

// What stands in place of the update commands when the program comes without its updater.
inline const QString SystemPackagesText =
    QStringLiteral("Updates of this installation come from your system's packages.");

// The folder holding the help topics and the other files the programs read (notice, splash
// picture), with a trailing '/'. An installed tree keeps them in share/civora beside bin/,
// wherever the tree was put (/usr, /usr/local, ~/.local, an unpacked package); the build
// folder keeps them beside the programs, which is also where they are looked for when the
// installed folder is missing.
QString SharedFilesFolder(const QString& programFolder);

} // namespace Installation
