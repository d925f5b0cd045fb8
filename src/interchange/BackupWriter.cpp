#include "interchange/BackupWriter.h"

#include "datastore/Database.h"
#include "datastore/Helpers.h"
#include "interchange/BackupFormat.h"
#include "shell/Errors.h"
#include "shell/PrivateFiles.h"
#include "shell/Prompter.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <algorithm>
#include <charconv>
#include <string>
#include <vector>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

const QString kSectionMessages[] = {QStringLiteral("Writing Organization Data"),
                                    QStringLiteral("Writing Names Data"),
                                    QStringLiteral("Writing Transactions Data")};

// Lines are gathered and handed to the file in pieces of about this size; the buffer keeps
// its room between pieces, so a million rows cost no allocation each.
constexpr size_t kFlushSize = 1 << 20;

class LineSink {
public:
    explicit LineSink(QFile& file) : m_file(file) { m_buffer.reserve(kFlushSize + (1 << 16)); }

    std::string& Buffer() { return m_buffer; }
    void Line(const QStringList& fields) {
        m_buffer += fields.join(QLatin1Char('\t')).toStdString();
        EndLine();
    }
    void EndLine() {
        m_buffer += "\r\n";
        if (m_buffer.size() >= kFlushSize)
            Flush();
    }
    void Flush() {
        if (!m_buffer.empty() &&
            m_file.write(m_buffer.data(), qint64(m_buffer.size())) != qint64(m_buffer.size()))
            throw CivError(m_file.errorString());
        m_buffer.clear();
    }

private:
    QFile& m_file;
    std::string m_buffer;
};

// Appends a text value as UTF-8 with its tabs and line breaks as blanks; true when any was
// replaced. Plain ASCII, nearly every value, is copied as it is; anything else takes Qt's
// encoder.
bool AppendText(std::string& out, const QString& text) {
    const qsizetype n = text.size();
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    const size_t start = out.size();
    out.resize(start + size_t(n));
    char* o = out.data() + start;
    bool changed = false;
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = in[i];
        if (c >= 0x80) {
            out.resize(start);
            const QByteArray utf8 = BackupFormat::FieldText(text, &changed).toUtf8();
            out.append(utf8.constData(), size_t(utf8.size()));
            return changed;
        }
        if (c == u'\t' || c == u'\r' || c == u'\n') {
            c = u' ';
            changed = true;
        }
        o[i] = char(c);
    }
    return changed;
}

void AppendInteger(std::string& out, qlonglong value) {
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, r.ptr);
}

// A timestamp stored as ISO text, "yyyy-MM-dd HH:mm:ss.zzz" (the embedded engine's form),
// written without building a QDateTime: that costs a time-zone look-up per value, a good part
// of a backup's time, and the file shows the stored wall-clock time anyway. False for any
// other text, which the database's own reading then takes.
bool AppendIsoTimestamp(std::string& out, const QString& text) {
    if (text.size() != 23)
        return false;
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    if (s[4] != u'-' || s[7] != u'-' || s[10] != u' ' || s[13] != u':' || s[16] != u':' ||
        s[19] != u'.')
        return false;
    bool digits = true;
    auto number = [s, &digits](int at, int count) {
        int n = 0;
        for (int i = at; i < at + count; ++i) {
            const char16_t c = s[i];
            digits = digits && c >= u'0' && c <= u'9';
            n = n * 10 + (c - u'0');
        }
        return n;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2),
              msec = number(20, 3);
    if (!digits || !QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second, msec))
        return false;
    BackupFormat::AppendTimestamp(out, year, month, day, hour, minute, second, msec);
    return true;
}

// The values as the driver hands them, without the copy and conversion of QVariant's own
// accessors when the type is already the expected one.
template <typename T>
const T* As(const QVariant& v, QMetaType::Type type) {
    return v.typeId() == type ? static_cast<const T*>(v.constData()) : nullptr;
}

QString ColumnList(const TableDef& table) {
    QStringList names;
    for (const ColumnDef& c : table.columns)
        names << c.name;
    return names.join(QStringLiteral(", "));
}

QString KeyList(const TableDef& table) {
    QStringList names;
    for (const QString& k : table.primaryKey)
        names << k;
    return names.join(QStringLiteral(", "));
}

// The temporary file beside the target: same folder, so the final rename cannot cross file
// systems; a name no other backup run picks.
QString TemporaryName(const QString& path) {
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() +
           QStringLiteral(".%1.part")
               .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

} // namespace

BackupWriter::BackupWriter(Database& db, Progress& progress, LogFunction log)
    : m_db(db), m_progress(progress), m_log(std::move(log)) {}

void BackupWriter::Write(const QString& path, const QDateTime& now) {
    std::fill(std::begin(m_rows), std::end(m_rows), 0);
    const QString temporary = TemporaryName(path);
    QFile file(temporary);
    if (!PrivateFiles::Open(file, QIODevice::WriteOnly | QIODevice::NewOnly))
        throw CivError(file.errorString());
    try {
        WriteTo(file, now);
        // The data must be on the disk before the name points at it: after a crash the old
        // backup or the complete new one is there, never an empty file.
        if (!file.flush() || ::fsync(file.handle()) != 0)
            throw CivError(file.errorString().isEmpty()
                               ? QString::fromLocal8Bit(std::strerror(errno))
                               : file.errorString());
        file.close();
        if (file.error() != QFileDevice::NoError)
            throw CivError(file.errorString());
        if (std::rename(QFile::encodeName(temporary).constData(),
                        QFile::encodeName(path).constData()) != 0)
            throw CivError(QString::fromLocal8Bit(std::strerror(errno)));
    } catch (...) {
        file.close();
        QFile::remove(temporary);
        throw;
    }
}

void BackupWriter::WriteTo(QFile& file, const QDateTime& now) {
    LineSink sink(file);
    sink.Line(BackupFormat::HeaderNames());
    sink.Line({BackupFormat::kHeaderRow, BackupFormat::kProduct,
               QString::number(ProgramVersionNumber()), BackupFormat::kBackupName,
               BackupFormat::HeaderTime(now)});

    // One moment's state of all three tables: a name is never missing for its transaction.
    Transaction snapshot(m_db, false);
    const std::vector<TableDef>& sections = BackupFormat::Sections();
    std::string& out = sink.Buffer();
    for (size_t s = 0; s < sections.size(); ++s) {
        const TableDef& table = sections[s];
        m_progress.SetMessage(kSectionMessages[s]);
        m_progress.SetProgress(0);
        const qint64 total =
            m_db.Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table.name)).toLongLong();

        QStringList names{QLatin1Char('!') + table.name};
        for (const ColumnDef& c : table.columns)
            names << c.name;
        sink.Line(names);

        const int columns = int(table.columns.size());
        std::vector<ColumnType> types;
        for (const ColumnDef& c : table.columns)
            types.push_back(c.type);
        const std::string rowName = table.name.toStdString();
        // Where each field of the row being built starts in the buffer, for the log line of
        // a row whose text had to be changed.
        std::vector<size_t> starts(size_t(columns) + 1);

        QSqlQuery q = m_db.ExecStream(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                          .arg(ColumnList(table), table.name, KeyList(table)));
        qint64 written = 0;
        int shown = 0;
        while (q.next()) {
            out += rowName;
            QStringList cleaned;
            for (int i = 0; i < columns; ++i) {
                out += '\t';
                starts[size_t(i)] = out.size();
                const QVariant v = q.value(i);
                if (v.isNull())
                    continue;
                switch (types[size_t(i)]) {
                case ColumnType::Text:
                case ColumnType::FixedText: {
                    const QString* text = As<QString>(v, QMetaType::QString);
                    if (text ? AppendText(out, *text) : AppendText(out, v.toString()))
                        cleaned << table.columns[size_t(i)].name;
                    break;
                }
                case ColumnType::Integer:
                case ColumnType::SmallInt: {
                    const qlonglong* n = As<qlonglong>(v, QMetaType::LongLong);
                    AppendInteger(out, n ? *n : v.toLongLong());
                    break;
                }
                case ColumnType::Double: {
                    const double* d = As<double>(v, QMetaType::Double);
                    BackupFormat::AppendDouble(out, d ? *d : v.toDouble());
                    break;
                }
                case ColumnType::Timestamp: {
                    const QString* text = As<QString>(v, QMetaType::QString);
                    if (!text || !AppendIsoTimestamp(out, *text)) {
                        const QDateTime stamp = m_db.ReadDateTime(v);
                        BackupFormat::AppendTimestamp(out, stamp.date(), stamp.time());
                    }
                    break;
                }
                }
            }
            starts[size_t(columns)] = out.size() + 1; // as if a tab followed
            if (!cleaned.isEmpty() && m_log) {
                QStringList key;
                for (const QString& k : table.primaryKey)
                    for (int i = 0; i < columns; ++i)
                        if (table.columns[size_t(i)].name == k)
                            key << QString::fromUtf8(out.data() + starts[size_t(i)],
                                                     qsizetype(starts[size_t(i) + 1] -
                                                               starts[size_t(i)] - 1));
                m_log(QStringLiteral("Backup: %1 %2: tabs or line breaks in %3 written as blanks")
                          .arg(table.name, key.join(QStringLiteral("/")),
                               cleaned.join(QStringLiteral(", "))));
            }
            sink.EndLine();
            ++written;
            const int percent = total > 0 ? int(written * 100 / total) : 100;
            if (percent != shown) {
                shown = percent;
                m_progress.SetProgress(percent);
            }
        }
        m_rows[s] = written;
    }
    snapshot.Commit();
    sink.Flush();
}
