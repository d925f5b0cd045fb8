/*
 * Saves and restores a window's bounds under a section name derived from the window itself, while
 * the position and size are taken from whichever widget really moves on screen.
 */
#include "app/WidgetPlacement.h"

#include "shell/FormPlacement.h"
#include "shell/IniFile.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace {

// An MDI child is moved and sized by its frame, a top-level window by itself.
QWidget* PlacedWidget(const QWidget* window) {
    // Without a parent the cast yields null, so a top-level window falls through to itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        return sub;
    return const_cast<QWidget*>(window);
}

} // namespace

QString FormClassName(const QWidget* window) {
    const QVariant name = window->property("formClassName");
    if (name.isValid() && !name.toString().isEmpty())
        return name.toString();
    // A class NamesListForm without the property gives "TNamesListForm"; renaming the class would
    // therefore lose its saved placement.
    return QLatin1Char('T') + QString::fromLatin1(window->metaObject()->className());
}

void SaveFormPlacement(IniFile& ini, const QWidget* window, int number) {
    const QWidget* placed = PlacedWidget(window);
    SaveFormPlacement(ini, FormClassName(window), number, QRect(placed->pos(), placed->size()));
}

bool RestoreFormPlacement(const IniFile& ini, QWidget* window, int number) {
    QWidget* placed = PlacedWidget(window);
    // The present bounds go in as the starting values.
    const QRect bounds = RestoreFormPlacement(ini, FormClassName(window), number,
                                              QRect(placed->pos(), placed->size()));
    placed->move(bounds.topLeft());
    placed->resize(bounds.size());
    return true;
}
