#include "interchange/BackupReader.h"

#include "datastore/Database.h"
#include "datastore/Helpers.h"
#include "datastore/Procedures.h"
#include "interchange/BackupFormat.h"
#include "interchange/TextDecoding.h"
#include "shell/Errors.h"
#include "shell/Prompter.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <algorithm>

namespace {

const QString kReadError = QStringLiteral("Error reading backup file.\r");
const QString kInvalidFile = QStringLiteral("Error: invalid backup file");

// The file line by line as fields; a section's header line, once read ahead by the section
// before it, is handed out again.
class LineSource {
public:
    explicit LineSource(QFile& file)
        : m_file(file), m_encoding(TextDecoding::DetectEncoding(file)), m_size(file.size()) {}

    bool Next(QStringList& fields) {
        if (m_held) {
            m_held = false;
            fields = m_last;
            return true;
        }
        if (m_file.atEnd())
            return false;
        QByteArray bytes = m_file.readLine();
        if (bytes.isEmpty() && m_file.error() != QFileDevice::NoError)
            throw CivError(m_file.errorString());
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        m_last = BackupFormat::SplitLine(TextDecoding::Decode(bytes, m_encoding));
        fields = m_last;
        return true;
    }
    void HoldLast() { m_held = true; }
    int Percent() const { return m_size > 0 ? int(m_file.pos() * 100 / m_size) : 100; }

private:
    QFile& m_file;
    TextDecoding::Encoding m_encoding;
    qint64 m_size;
    QStringList m_last;
    bool m_held = false;
};

// A value the file gives for a column that cannot be read as the column's kind.
struct ConversionError {
    QString text;
};

struct Column {
    QString name;
    ColumnType type = ColumnType::Text;
    bool required = false;
};

bool IsText(ColumnType t) {
    return t == ColumnType::Text || t == ColumnType::FixedText;
}

QVariant TypedNull(ColumnType type) {
    switch (type) {
    case ColumnType::Text:
    case ColumnType::FixedText:
        return QVariant(QMetaType(QMetaType::QString));
    case ColumnType::Integer:
    case ColumnType::SmallInt:
        return QVariant(QMetaType(QMetaType::LongLong));
    case ColumnType::Double:
        return QVariant(QMetaType(QMetaType::Double));
    case ColumnType::Timestamp:
        return QVariant(QMetaType(QMetaType::QDateTime));
    }
    return {};
}

// The value of one field as its column holds it; a null QVariant for an empty value.
QVariant Convert(const Column& c, const QString& text) {
    if (IsText(c.type)) {
        if (text.isEmpty())
            return c.required ? QVariant(BackupFormat::kMissingValue) : QVariant();
        return text;
    }
    if (text.isEmpty())
        return {};
    bool ok = false;
    switch (c.type) {
    case ColumnType::Integer:
    case ColumnType::SmallInt: {
        const qlonglong n = text.toLongLong(&ok);
        if (!ok)
            throw ConversionError{QStringLiteral("'%1' is not a valid integer value").arg(text)};
        return n;
    }
    case ColumnType::Double: {
        const double d = QLocale::c().toDouble(text, &ok);
        if (!ok)
            throw ConversionError{
                QStringLiteral("'%1' is not a valid floating point value").arg(text)};
        return d;
    }
    case ColumnType::Timestamp: {
        const auto stamp = BackupFormat::ParseTimestamp(text);
        if (!stamp)
            throw ConversionError{QStringLiteral("'%1' is not a valid date and time").arg(text)};
        return *stamp;
    }
    default:
        return text;
    }
}

// Delphi's zero date, which the Windows program stored for "no date".
bool IsZeroDate(const QVariant& v) {
    return !v.isValid() || v.isNull() || v.toDateTime().date() == QDate(1899, 12, 30);
}

// Messages shown at the failing line before the failure itself is reported.
struct LineFailure {
    QString message;
    QString error;
};

class SectionReader {
public:
    SectionReader(Database& db, Progress& progress, LineSource& source, QDateTime now)
        : m_db(db), m_progress(progress), m_source(source), m_now(std::move(now)) {}

    qint64 Read(const TableDef& table) {
        QStringList fields;
        if (!m_source.Next(fields) || fields.isEmpty() ||
            fields.first() != QLatin1Char('!') + table.name)
            throw InvalidBackup(table.name + QStringLiteral(" header invalid"));
        const std::vector<Column> columns = Columns(table, fields.mid(1));
        QStringList names, marks;
        for (const Column& c : columns) {
            names << c.name;
            marks << QStringLiteral("?");
        }
        // The repairs name columns the file may leave out: they are added to every row.
        std::vector<Column> all = columns;
        for (const char* repaired : {"NAMETS", "TRANSTS", "MASTERTRANSID", "GENREPORTFLAG"})
            AddIfMissing(table, all, QString::fromLatin1(repaired), names, marks);
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(table.name, names.join(QStringLiteral(", ")),
                                        marks.join(QStringLiteral(", ")));
        QHash<QString, int> index;
        for (int i = 0; i < int(all.size()); ++i)
            index.insert(all[i].name, i);

        qint64 line = 0;
        int shown = -1;
        QVariantList row;
        while (m_source.Next(fields)) {
            if (!fields.isEmpty() && fields.first().startsWith(QLatin1Char('!'))) {
                m_source.HoldLast();
                break;
            }
            // A blank line (a file edited by hand) holds no row.
            if (fields.isEmpty())
                continue;
            ++line;
            row.clear();
            for (int i = 0; i < int(all.size()); ++i) {
                const Column& c = all[i];
                const bool present = i < int(columns.size()) && i + 1 < fields.size();
                const QString text = present ? fields.at(i + 1) : QString();
                try {
                    row << Convert(c, text);
                } catch (const ConversionError& e) {
                    throw LineFailure{QStringLiteral("Error parsing data: Line: %1 Field: %2;%3")
                                          .arg(line)
                                          .arg(c.name, e.text),
                                      e.text};
                }
            }
            FixUp(table.name, index, row);
            for (int i = 0; i < int(all.size()); ++i)
                row[i] = Bindable(all[i], row[i]);
            try {
                m_db.ExecCached(insert, row);
            } catch (const DatabaseError& e) {
                throw LineFailure{QStringLiteral("Error on line: %1").arg(line), e.message()};
            }
            const int percent = m_source.Percent();
            if (percent != shown) {
                shown = percent;
                m_progress.SetProgress(percent);
            }
        }
        return line;
    }

private:
    std::vector<Column> Columns(const TableDef& table, const QStringList& fileNames) {
        std::vector<Column> columns;
        for (const QString& fileName : fileNames) {
            const QString name = BackupFormat::MapColumnName(fileName);
            auto it = std::find_if(table.columns.begin(), table.columns.end(),
                                   [&](const ColumnDef& c) { return c.name == name; });
            if (it == table.columns.end())
                throw CivError(
                    QStringLiteral("Table %1 has no column %2").arg(table.name, fileName));
            if (std::any_of(columns.begin(), columns.end(),
                            [&](const Column& c) { return c.name == name; }))
                throw CivError(QStringLiteral("Column %1 appears twice in the %2 header")
                                   .arg(name, table.name));
            columns.push_back({it->name, it->type, it->required});
        }
        return columns;
    }

    static void AddIfMissing(const TableDef& table, std::vector<Column>& all, const QString& name,
                             QStringList& names, QStringList& marks) {
        if (std::any_of(all.begin(), all.end(), [&](const Column& c) { return c.name == name; }))
            return;
        for (const ColumnDef& c : table.columns)
            if (c.name == name) {
                all.push_back({c.name, c.type, c.required});
                names << c.name;
                marks << QStringLiteral("?");
            }
    }

    void FixUp(const QString& table, const QHash<QString, int>& index, QVariantList& row) {
        auto isNull = [&](const char* column) {
            const QVariant& v = row[index.value(QString::fromLatin1(column))];
            return !v.isValid() || v.isNull();
        };
        auto set = [&](const char* column, const QVariant& value) {
            row[index.value(QString::fromLatin1(column))] = value;
        };
        if (table == QLatin1String("NAMELIST")) {
            if (isNull("NAMETS"))
                set("NAMETS", m_now);
        } else if (table == QLatin1String("TRANSACT")) {
            if (isNull("TRANSTS"))
                set("TRANSTS", m_now);
            if (isNull("MASTERTRANSID") && index.contains(QStringLiteral("TRANSID")))
                set("MASTERTRANSID", row[index.value(QStringLiteral("TRANSID"))]);
        } else if (table == QLatin1String("ORGS")) {
            const bool noDate = !index.contains(QStringLiteral("GENREPORTDATE")) ||
                                IsZeroDate(row[index.value(QStringLiteral("GENREPORTDATE"))]);
            if (noDate &&
                row[index.value(QStringLiteral("GENREPORTFLAG"))].toString() == QLatin1String("Y"))
                set("GENREPORTFLAG", QStringLiteral("N"));
        }
    }

    QVariant Bindable(const Column& c, const QVariant& v) const {
        if (!v.isValid() || v.isNull())
            return TypedNull(c.type);
        if (c.type == ColumnType::Timestamp)
            return m_db.DateTimeValue(v.toDateTime());
        return v;
    }

    Database& m_db;
    Progress& m_progress;
    LineSource& m_source;
    QDateTime m_now;
};

} // namespace

BackupReader::BackupReader(Database& db, Prompter& prompter, Progress& progress, LogFunction log,
                           Clock now)
    : m_db(db), m_prompter(prompter), m_progress(progress), m_log(std::move(log)),
      m_now(std::move(now)) {}

QDateTime BackupReader::Now() const {
    return m_now ? m_now() : QDateTime::currentDateTime();
}

void BackupReader::Show(const QString& message) {
    if (m_log)
        m_log(message);
    m_prompter.Error(message);
}

bool BackupReader::Restore(const QString& path) {
    std::fill(std::begin(m_rows), std::end(m_rows), 0);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const QString error = file.errorString();
        Show(QStringLiteral("File error: ") + error);
        Show(kReadError + error);
        return false;
    }
    LineSource source(file);

    // The header decides before anything is touched.
    QStringList names, values;
    if (!source.Next(names) || names.isEmpty() || names.first() != BackupFormat::kHeaderMarker) {
        if (m_log)
            m_log(QStringLiteral("Restore from %1: Header invalid").arg(path));
        Show(kInvalidFile);
        return false;
    }
    source.Next(values);
    for (int i = 0; i < names.size(); ++i) {
        const QString value = i < values.size() ? values.at(i) : QString();
        if (names.at(i) == BackupFormat::kVersionKey &&
            value.toLongLong() > ProgramVersionNumber()) {
            Show(QStringLiteral(
                "Backup file is up version.  Cannot restore.\nUpgrade your software."));
            return false;
        }
        if (names.at(i) == BackupFormat::kProductKey && value != BackupFormat::kProduct) {
            Show(QStringLiteral("Backup file is different product (") + value +
                 QStringLiteral(").  Cannot restore.") + QStringLiteral("\n") +
                 QStringLiteral("Contact provider for more information."));
            return false;
        }
    }

    if (m_beforeChange)
        m_beforeChange();
    const QString unchanged = QStringLiteral("\r") + kNothingChanged;
    const QDateTime now = Now();
    m_progress.SetMessage(kProgressText);
    m_progress.SetProgress(0);
    Transaction tx(m_db);
    try {
        Procedures::DeleteAll(m_db);
    } catch (const CivError& e) {
        Show(QStringLiteral("Error clearing database: ") + e.message() + unchanged);
        return false;
    }
    qint64 rows[3] = {0, 0, 0};
    try {
        SectionReader reader(m_db, m_progress, source, now);
        const std::vector<TableDef>& sections = BackupFormat::Sections();
        for (size_t s = 0; s < sections.size(); ++s)
            rows[s] = reader.Read(sections[s]);
        if (QStringList rest; source.Next(rest) && m_log)
            m_log(QStringLiteral("Restore from %1: lines after the TRANSACT section ignored")
                      .arg(path));
        Procedures::ClearAllTriggers(m_db);
        // Rows of older files that predate the master link and the name categories.
        m_db.Execute(QStringLiteral("UPDATE TRANSACT SET MASTERTRANSID = TRANSID "
                                    "WHERE MASTERTRANSID IS NULL OR MASTERTRANSID = 0"));
        for (const auto& [type, category] : {std::pair{2, "PAC"}, std::pair{1, "IND"}})
            m_db.Execute(QStringLiteral("UPDATE NAMELIST SET USER4 = ? "
                                        "WHERE NAMETYPEID = ? AND USER4 IS NULL"),
                         {QString::fromLatin1(category), type});
        m_progress.SetProgress(100);
        tx.Commit();
    } catch (const InvalidBackup& e) {
        if (m_log)
            m_log(QStringLiteral("Restore from %1: %2").arg(path, e.message()));
        Show(kInvalidFile + unchanged);
        return false;
    } catch (const LineFailure& f) {
        Show(f.message);
        Show(kReadError + f.error + unchanged);
        return false;
    } catch (const std::exception& e) {
        Show(kReadError + ErrorMessage(e) + unchanged);
        return false;
    }
    std::copy(std::begin(rows), std::end(rows), std::begin(m_rows));
    if (m_log)
        m_log(QStringLiteral("Restored %1: %2 committees, %3 names, %4 transactions")
                  .arg(path)
                  .arg(rows[0])
                  .arg(rows[1])
                  .arg(rows[2]));
    return true;
}
