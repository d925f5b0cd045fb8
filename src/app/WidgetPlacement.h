#pragma once

#include <QString>

class IniFile;
class QWidget;

// Window placement for widgets: the class name of the section is the one the window is
// known by in the settings file ("TNamesListForm"), and an MDI child is placed by its frame
// inside the work area.

// The window's property "formClassName" when set, else "T" + its C++ class name.
QString FormClassName(const QWidget* window);

void SaveFormPlacement(IniFile& ini, const QWidget* window, int number = 0);
// Applies each saved value that exists; always succeeds.
bool RestoreFormPlacement(const IniFile& ini, QWidget* window, int number = 0);
