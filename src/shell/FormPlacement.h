#pragma once

#include <QRect>
#include <QString>

class IniFile;

// Where a child window was last placed: section "Window_" + its class name, followed by
// "_" + number when a number is given (account registers use their account number).
QString FormPlacementSection(const QString& className, int number = 0);

// Writes "Left", "Top", "Width" and "Height".
void SaveFormPlacement(IniFile& ini, const QString& className, int number, const QRect& bounds);

// The window's bounds with each saved key that exists applied; keys that are missing or
// unreadable leave that part of `current` as it is.
QRect RestoreFormPlacement(const IniFile& ini, const QString& className, int number,
                           const QRect& current);
