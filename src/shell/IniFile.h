#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// A Windows-style INI file ("[Section]" headers, key=value lines) that both programs share.
// Section and key names compare without regard to case; sections, keys and comment lines
// keep their order. Every change goes to disk at once through a temporary file that replaces
// the old one, so a reader never sees half a file; a new file is created owner-only, and a
// replacement keeps the mode of the file it replaces. Before each operation the file is read
// again when another program (or another IniFile object) changed it since we last looked.
//
// Values are stored trimmed, as Windows does; line breaks inside a value would split it into
// new lines (and new keys), so they are written as blanks.
//
// Write operations raise CivError when the file cannot be written; the file is then left as
// it was. Read operations never raise: an unreadable or missing file reads as empty.
class IniFile {
public:
    explicit IniFile(const QString& fileName);

    const QString& FileName() const { return m_fileName; }

    QString ReadString(const QString& section, const QString& key,
                       const QString& defaultValue = QString()) const;
    // Decimal, or hexadecimal with "0x"; anything else (or a missing key) gives the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // True when the value is a non-zero integer; unreadable values give the default.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);

    void DeleteKey(const QString& section, const QString& key);
    void EraseSection(const QString& section);

    // Key names of the section, in file order.
    QStringList ReadSection(const QString& section) const;
    // "key=value" lines of the section, in file order.
    QStringList ReadSectionValues(const QString& section) const;
    QStringList ReadSections() const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;

private:
    struct Line {
        QString key; // empty for comments, blank lines and lines without "="
        QString value;
        QString raw; // the text as read, for lines that are not key=value
    };
    struct Section {
        QString name; // empty for the lines before the first header
        bool hasHeader = false;
        std::vector<Line> lines;
    };
    struct Stamp {
        bool exists = false;
        qint64 size = -1;
        qint64 mtimeNs = 0;
        quint64 inode = 0;
        bool operator==(const Stamp&) const = default;
    };

    Stamp CurrentStamp() const;
    void Refresh() const;
    void Parse(const QByteArray& data) const;
    QByteArray Serialise() const;
    void Store();

    Section* FindSection(const QString& name) const;
    static const Line* FindLine(const Section& section, const QString& key);

    QString m_fileName;
    mutable std::vector<Section> m_sections;
    mutable Stamp m_stamp;
    mutable bool m_loaded = false;
    mutable QString m_lineEnd = QStringLiteral("\n");
};
