/*
 * Saves a window's rectangle as four integers in an INI section, reads it back, and fits a
 * rectangle into a given area. Saving and restoring build the section name with the same function,
 * so the two agree on where the values lie. Restoring does not check the result against a screen;
 * FitIntoArea is the separate step for that.
 */
#include "shell/FormPlacement.h"

#include "shell/IniFile.h"

#include <algorithm>
#include <optional>

// Zero means no number: "Register" gives "Window_Register", and with 12 it gives
// "Window_Register_12".
QString FormPlacementSection(const QString& className, int number) {
    QString section = QStringLiteral("Window_") + className;
    if (number != 0)
        section += QLatin1Char('_') + QString::number(number);
    return section;
}

void SaveFormPlacement(IniFile& ini, const QString& className, int number, const QRect& bounds) {
    const QString section = FormPlacementSection(className, number);
    ini.WriteInteger(section, QStringLiteral("Left"), bounds.x());
    ini.WriteInteger(section, QStringLiteral("Top"), bounds.y());
    ini.WriteInteger(section, QStringLiteral("Width"), bounds.width());
    ini.WriteInteger(section, QStringLiteral("Height"), bounds.height());
}

QRect RestoreFormPlacement(const IniFile& ini, const QString& className, int number,
                           const QRect& current) {
    const QString section = FormPlacementSection(className, number);
    // Reads text rather than an integer with a default, so a missing key can be told from a saved
    // number, zero and negatives included.
    auto read = [&](const char* key) -> std::optional<int> {
        const QString text = ini.ReadString(section, QLatin1String(key));
        bool ok = false;
        const int value = text.toInt(&ok);
        return ok ? std::optional<int>(value) : std::nullopt;
    };
    // Moving keeps the size and resizing keeps the top left corner, so each saved key can be
    // applied without disturbing the others.
    QRect bounds = current;
    if (auto left = read("Left"))
        bounds.moveLeft(*left);
    if (auto top = read("Top"))
        bounds.moveTop(*top);
    if (auto width = read("Width"))
        bounds.setWidth(*width);
    if (auto height = read("Height"))
        bounds.setHeight(*height);
    return bounds;
}

QRect FitIntoArea(const QRect& bounds, const QRect& area, const QMargins& margins) {
    if (area.isEmpty())
        return bounds;
    // Work on the frame, then hand back the inside of it.
    QRect frame = bounds.marginsAdded(margins);
    // Shrinking comes before moving, since a frame larger than the area could not fit wherever it
    // was put. For an area 1920 wide starting at 0, a frame at 1800 with width 400 ends at 2199;
    // moving its right edge to 1919 puts the left at 1520.
    frame.setWidth(std::min(frame.width(), area.width()));
    frame.setHeight(std::min(frame.height(), area.height()));
    if (frame.right() > area.right())
        frame.moveRight(area.right());
    if (frame.bottom() > area.bottom())
        frame.moveBottom(area.bottom());
    if (frame.left() < area.left())
        frame.moveLeft(area.left());
    if (frame.top() < area.top())
        frame.moveTop(area.top());
    return frame.marginsRemoved(margins);
}
