#pragma once

#include "update/FileVersion.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The update site's list of files: section "FILES" of an INI-format text, one file a line,
// key=value where the key only tells the lines apart and the value holds seven items.
namespace Manifest {

// One usable line of the "FILES" section.
struct Line {
    QString fileName;
    QString versionText; // as written, for the log
    FileVersion version;
    QDateTime dateTime;
    QString folderUrl;     // ends in "/"
    QString installFolder; // as written (macros not expanded), ends in a delimiter
    bool run = false;
};

inline const QString FilesSection = QStringLiteral("FILES");

// One key=value line of a section, as written (both trimmed).
struct Entry {
    QString key;
    QString value;
};

// The lines of a section in file order; the section name compares without regard to case,
// later sections of the same name continue it.
QList<Entry> SectionEntries(const QByteArray& text, const QString& section);

// The values of the "FILES" section in file order.
QStringList FilesValues(const QByteArray& text);

// Splits a value at its commas; an item may be enclosed in double quotes (and then hold
// commas, a doubled quote standing for one). Items are trimmed.
QStringList SplitItems(const QString& value);

// The line for a value of seven items whose date and time can be read; nullopt otherwise.
std::optional<Line> ParseLine(const QString& value);

// The manifest's date (mm/dd/yyyy) and time (12-hour with AM/PM or 24-hour, with or without
// seconds) as one value; invalid when either cannot be read.
QDateTime ParseDateTime(const QString& date, const QString& time);

} // namespace Manifest
