/*
 * Reads the INI-like manifest in layers: SectionEntries finds the key=value lines of a section,
 * SplitItems cuts a value into items, and ParseLine turns seven items into a Line. Nothing is kept
 * between calls. Lines that do not fit are passed over or give nullopt, so one bad line does not
 * spoil the others.
 */
#include "update/Manifest.h"

#include <QDate>
#include <QTime>

namespace Manifest {

QList<Entry> SectionEntries(const QByteArray& text, const QString& section) {
    QList<Entry> entries;
    bool inside = false;
    QString all = QString::fromUtf8(text);
    // Editors on Windows like to start the file with a byte-order mark.
    if (all.startsWith(QChar(0xFEFF)))
        all.remove(0, 1);
    for (QString line : all.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        // Each header decides anew whether the following lines count, which is how a repeated
        // section continues an earlier one.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inside =
                line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        // The first "=" divides the line, so "1=a=b" has key "1" and value "a=b". A line without
        // "=" or with nothing before it is dropped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (inside && eq > 0)
            entries << Entry{line.left(eq).trimmed(), line.mid(eq + 1).trimmed()};
    }
    return entries;
}

QStringList FilesValues(const QByteArray& text) {
    QStringList values;
    for (const Entry& entry : SectionEntries(text, FilesSection))
        values << entry.value;
    return values;
}

QStringList SplitItems(const QString& value) {
    QStringList items;
    QString current;
    bool quoted = false;
    // Quotes may open and close anywhere in an item. The value "a,""b""",c gives two items: a,"b"
    // and c. A comma inside quotes is text, and the doubled quote is taken as one by skipping its
    // second half.
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < value.size() && value[i + 1] == QLatin1Char('"')) {
                    current += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            items << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    // The last item has no comma after it, so even an empty value yields one empty item.
    items << current.trimmed();
    return items;
}

QDateTime ParseDateTime(const QString& date, const QString& time) {
    QDate d;
    for (const char* format : {"MM/dd/yyyy", "M/d/yyyy"}) {
        d = QDate::fromString(date.trimmed(), QLatin1String(format));
        if (d.isValid())
            break;
    }
    QTime t;
    // The first format that fits wins: "3:05 pm" is upper-cased and fits "h:mm AP", while "15:04"
    // fails the AP forms and reaches "H:mm".
    for (const char* format : {"h:mm:ss AP", "h:mm AP", "h:mm:ssAP", "h:mmAP", "H:mm:ss", "H:mm"}) {
        t = QTime::fromString(time.trimmed().toUpper(), QLatin1String(format));
        if (t.isValid())
            break;
    }
    if (!d.isValid() || !t.isValid())
        return QDateTime();
    // No zone is given, so the result is in the reader's local time.
    return QDateTime(d, t);
}

std::optional<Line> ParseLine(const QString& value) {
    const QStringList items = SplitItems(value);
    // An unquoted comma inside an item makes eight items, and the line is refused instead of being
    // read shifted.
    if (items.size() != 7)
        return std::nullopt;
    Line line;
    line.dateTime = ParseDateTime(items[2], items[3]);
    if (!line.dateTime.isValid())
        return std::nullopt;
    line.fileName = items[0];
    line.versionText = items[1];
    line.version = FileVersion::Parse(items[1]);
    line.folderUrl = items[4];
    // With the slash ensured, a file name can be appended directly.
    if (!line.folderUrl.endsWith(QLatin1Char('/')))
        line.folderUrl += QLatin1Char('/');
    // Folders written the Windows way still name the same folder here.
    line.installFolder = items[5];
    line.installFolder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!line.installFolder.endsWith(QLatin1Char('/')))
        line.installFolder += QLatin1Char('/');
    // Anything but exactly "1" means do not run.
    line.run = items[6] == QLatin1String("1");
    return line;
}

} // namespace Manifest
