#pragma once

#include <QMargins>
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

// The bounds moved, and shrunk where they are larger, so that the whole of them lies in
// `area`: a placement saved on a larger screen, or a design size taller than the screen,
// must not leave a window's edge (and its buttons or status bar) out of reach. `margins`
// is what the window's frame adds around the bounds (title bar, borders). An empty area
// leaves the bounds as they are.
QRect FitIntoArea(const QRect& bounds, const QRect& area, const QMargins& margins = QMargins());
