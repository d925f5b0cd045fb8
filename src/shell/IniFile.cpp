/*
 * Keeps an INI file in memory as an ordered list of sections and lines, and writes the whole of it
 * back on each change. Public calls start from Refresh(), directly or through another call, which
 * parses the file again only if its stamp differs from the remembered one. Changes are then made
 * to the parsed lines and handed to Store(), which serialises them and replaces the file. Lines
 * that are not key=value are carried along as raw text, so comments and blank lines survive a
 * rewrite. The cache is mutable because even const reads may have to reload it.
 */
#include "shell/IniFile.h"

#include "shell/Errors.h"
#include "shell/PrivateFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Each break character becomes one blank, so a CR LF pair leaves two.
QString OneLine(QString text) {
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniFile::IniFile(const QString& fileName) : m_fileName(fileName) {}

// Size and modification time alone miss two saves within one clock tick that leave the same
// size; the replaced file's inode tells those apart, as every save creates a new file.
IniFile::Stamp IniFile::CurrentStamp() const {
    // The default stamp stands for a missing file. Two such stamps compare equal, so an absent
    // file is not parsed again on every call.
    Stamp stamp;
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(m_fileName).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = st.st_size;
    stamp.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.inode = st.st_ino;
#else
    QFileInfo info(m_fileName);
    if (!info.exists())
        return stamp;
    stamp.exists = true;
    stamp.size = info.size();
    // Milliseconds are scaled to the unit of the field; the inode stays 0 here and plays no part
    // in the comparison.
    stamp.mtimeNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
#endif
    return stamp;
}

void IniFile::Refresh() const {
    // The stamp is taken before the file is read. If the file is replaced in between, the
    // remembered stamp is the older one, and the next call reads again instead of trusting stale
    // data.
    const Stamp now = CurrentStamp();
    if (m_loaded && now == m_stamp)
        return;
    QByteArray data;
    if (now.exists) {
        QFile file(m_fileName);
        if (file.open(QIODevice::ReadOnly))
            data = file.readAll();
    }
    Parse(data);
    m_stamp = now;
    m_loaded = true;
}

void IniFile::Parse(const QByteArray& data) const {
    m_sections.clear();
    // This section without a header takes the lines before the first header. It also guarantees
    // that m_sections.back() exists for the loop below.
    m_sections.push_back(Section{});
    // Keep the line ends the file already has; new files get the platform's own.
    m_lineEnd = data.contains("\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");

    QString text = QString::fromUtf8(data);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    // A file ending in a line break splits into one extra empty piece: "a=1\n" gives "a=1" and "".
    // Left in, it would add a blank line at every save.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();

    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            int close = trimmed.indexOf(QLatin1Char(']'));
            // A header without its closing bracket runs to the end of the line: "[Main" has size
            // 5, so mid(1, 4) yields "Main".
            if (close < 0)
                close = trimmed.size();
            Section section;
            section.name = trimmed.mid(1, close - 1).trimmed();
            section.hasHeader = true;
            m_sections.push_back(section);
            continue;
        }
        Line entry;
        const int eq = trimmed.indexOf(QLatin1Char('='));
        // Only the first "=" separates, so "a=b=c" has the value "b=c". A line starting with "="
        // has no key and is kept as raw text.
        if (eq > 0 && !trimmed.startsWith(QLatin1Char(';')) &&
            !trimmed.startsWith(QLatin1Char('#'))) {
            entry.key = trimmed.left(eq).trimmed();
            entry.value = trimmed.mid(eq + 1).trimmed();
        }
        // An empty key is the mark of a raw line; Serialise() and the searches rely on it. The
        // untrimmed text is kept so that indentation survives.
        if (entry.key.isEmpty())
            entry.raw = line;
        m_sections.back().lines.push_back(entry);
    }
}

// Writes the parsed form back in order, ending each line with m_lineEnd, the last one included.
// Blanks around "=" are not kept, since keys and values were trimmed on parsing.
QByteArray IniFile::Serialise() const {
    QString out;
    for (const Section& section : m_sections) {
        if (section.hasHeader)
            out += QLatin1Char('[') + section.name + QLatin1Char(']') + m_lineEnd;
        for (const Line& line : section.lines) {
            if (line.key.isEmpty())
                out += line.raw + m_lineEnd;
            else
                out += line.key + QLatin1Char('=') + line.value + m_lineEnd;
        }
    }
    return out.toUtf8();
}

void IniFile::Store() {
    // The settings may hold the server password. QSaveFile gives its replacement the mode of
    // the file it replaces, and a new file the process's default: a first save therefore
    // starts from an empty owner-only file.
    const bool created = !QFileInfo::exists(m_fileName) && PrivateFiles::CreateEmpty(m_fileName);
    QSaveFile file(m_fileName);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        const QByteArray data = Serialise();
        // Only commit() puts the new content in place of the old file. After a short write it is
        // not called, and QSaveFile discards its temporary file.
        ok = file.write(data) == data.size() && file.commit();
    }
    if (!ok) {
        // Removes only the empty file this call made; a file that was there before is left alone.
        if (created)
            QFile::remove(m_fileName);
        // What is in memory no longer matches the disk: read the file again next time.
        m_loaded = false;
        throw CivError(QStringLiteral("Unable to write to ") + m_fileName);
    }
    // Remembers the stamp of our own save, so the next Refresh() does not parse what is already in
    // memory.
    m_stamp = CurrentStamp();
}

// The first section of that name wins. The pointer leads into m_sections and becomes invalid when
// a reload or an added section changes that list, so call Refresh() before this, not after. Lines
// before the first header cannot be reached by an empty name.
IniFile::Section* IniFile::FindSection(const QString& name) const {
    for (Section& section : m_sections) {
        if (section.hasHeader && SameName(section.name, name))
            return &section;
    }
    return nullptr;
}

const IniFile::Line* IniFile::FindLine(const Section& section, const QString& key) {
    for (const Line& line : section.lines) {
        if (!line.key.isEmpty() && SameName(line.key, key))
            return &line;
    }
    return nullptr;
}

QString IniFile::ReadString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    Refresh();
    const Section* s = FindSection(section);
    const Line* line = s ? FindLine(*s, key) : nullptr;
    // The default is for a missing key only; a key stored with no value returns an empty text.
    return line ? line->value : defaultValue;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    const QString text = ReadString(section, key);
    bool ok = false;
    int value = 0;
    // "0x1F" gives 31. A bare "0x" is too short for this branch, fails as a decimal and yields the
    // default.
    if (text.size() > 2 && text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = text.mid(2).toInt(&ok, 16);
    else
        value = text.toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

// Names are cleaned the same way as values, since a line break in one would also split the line.
// Both the integer and the boolean writers end up here.
void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    const QString name = OneLine(section).trimmed();
    const QString k = OneLine(key).trimmed();
    const QString v = OneLine(value).trimmed();
    // A line with an empty key would be treated as raw text, so nothing is written for it.
    if (k.isEmpty())
        return;
    // Store() writes the whole file, so changes saved by others since the last look must be loaded
    // before this one is added.
    Refresh();
    Section* s = FindSection(name);
    if (!s) {
        Section added;
        added.name = name;
        added.hasHeader = true;
        m_sections.push_back(added);
        // Taken after push_back, which may move the sections in memory.
        s = &m_sections.back();
    }
    for (Line& line : s->lines) {
        if (!line.key.isEmpty() && SameName(line.key, k)) {
            // An unchanged value costs no disk write. A changed one keeps the key's existing
            // spelling and place.
            if (line.value == v)
                return;
            line.value = v;
            Store();
            return;
        }
    }
    // New keys go after the section's last entry, before any blank lines that separate it
    // from the next section.
    auto at = s->lines.end();
    while (at != s->lines.begin() && std::prev(at)->key.isEmpty() &&
           std::prev(at)->raw.trimmed().isEmpty())
        --at;
    // In a section holding "a=1" and two blank lines, the new key lands right after "a=1". A
    // comment at the end stops the search, so the key goes below it.
    s->lines.insert(at, Line{k, v, QString()});
    Store();
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::DeleteKey(const QString& section, const QString& key) {
    Refresh();
    Section* s = FindSection(section);
    if (!s)
        return;
    // Removes every line with this key, not just the first; otherwise a duplicate further down
    // would become the value that is read. Raw lines stay.
    const auto removed = std::erase_if(
        s->lines, [&](const Line& line) { return !line.key.isEmpty() && SameName(line.key, key); });
    if (removed > 0)
        Store();
}

void IniFile::EraseSection(const QString& section) {
    Refresh();
    // Sections of the same name all go, with their comments; the lines before the first header are
    // never matched.
    const auto removed = std::erase_if(
        m_sections, [&](const Section& s) { return s.hasHeader && SameName(s.name, section); });
    if (removed > 0)
        Store();
}

// Looks at the first section of that name only, as the other reads do. A key that occurs twice is
// listed twice.
QStringList IniFile::ReadSection(const QString& section) const {
    Refresh();
    QStringList keys;
    if (const Section* s = FindSection(section)) {
        for (const Line& line : s->lines) {
            if (!line.key.isEmpty())
                keys << line.key;
        }
    }
    return keys;
}

QStringList IniFile::ReadSectionValues(const QString& section) const {
    Refresh();
    QStringList values;
    if (const Section* s = FindSection(section)) {
        for (const Line& line : s->lines) {
            if (!line.key.isEmpty())
                values << line.key + QLatin1Char('=') + line.value;
        }
    }
    return values;
}

QStringList IniFile::ReadSections() const {
    Refresh();
    QStringList names;
    for (const Section& s : m_sections) {
        if (s.hasHeader)
            names << s.name;
    }
    return names;
}

bool IniFile::SectionExists(const QString& section) const {
    Refresh();
    return FindSection(section) != nullptr;
}

// True also for a key with an empty value, which ReadString() with its usual default cannot tell
// from a missing one.
bool IniFile::ValueExists(const QString& section, const QString& key) const {
    Refresh();
    const Section* s = FindSection(section);
    return s && FindLine(*s, key);
}
