#pragma once

#include <QString>
#include <array>
#include <compare>

// A program file's version: four whole numbers a.b.c.d, compared from the left.
struct FileVersion {
    std::array<quint32, 4> parts{};

    // Takes the text up to each "." in turn; a missing or non-numeric part counts as 0, so
    // "10.0.0" is 10.0.0.0 and a damaged manifest line can only look older, never fail.
    static FileVersion Parse(const QString& text);
    // The four numbers joined by ".".
    QString Text() const;

    auto operator<=>(const FileVersion&) const = default;
};
