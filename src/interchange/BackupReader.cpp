/*
 * Turns a tab-separated backup file into database rows, or into a short description of its
 * committees. Restore checks the two header lines, empties the tables inside a transaction, then
 * lets one SectionReader take the sections in file order, and commits after the final updates.
 * Both paths draw their lines from a LineSource, which moves forward through the file and can give
 * back just the latest line. Because that position is shared, sections must be read in sequence:
 * each one stops at the next section's header and leaves it for the following call. Field errors
 * travel up as exceptions, and Restore turns them into messages.
 */
#include "interchange/BackupReader.h"

#include "datastore/Database.h"
#include "datastore/Helpers.h"
#include "datastore/Procedures.h"
#include "interchange/BackupFormat.h"
#include "interchange/TextDecoding.h"
#include "shell/Errors.h"
#include "shell/Prompter.h"

#include <QFile>
#include <QLocale>
#include <algorithm>

namespace {

const QString kReadError = QStringLiteral("Error reading backup file.\r");
const QString kInvalidFile = QStringLiteral("Error: invalid backup file");

// The file line by line as fields; a section's header line, once read ahead by the section
// before it, is handed out again. The file is read in large pieces and each line's fields are
// views into its decoded text, valid until the next line is read.
class LineSource {
public:
    // Keeps a reference to the file, so the QFile must be open and must outlive this object.
    explicit LineSource(QFile& file)
        : m_file(file), m_encoding(TextDecoding::DetectEncoding(file)), m_size(file.size()) {}

    // Copies the views, not the characters: they point into m_text, which the next fresh line
    // overwrites. A caller that needs a field for longer must take the QStringList overload.
    bool Next(std::vector<QStringView>& fields) {
        // A held line needs no second decoding: nothing has touched m_text since it was first
        // handed out, so the views in m_fields still hold.
        if (m_held) {
            m_held = false;
            fields = m_fields;
            return true;
        }
        const char* line = nullptr;
        qsizetype length = 0;
        if (!NextLine(line, length))
            return false;
        // Removes CR LF as well as a lone LF. A line of "A", tab, "B", tab, CR, LF goes from 6
        // bytes to 4, and a blank line goes to 0 and so yields no fields.
        while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
            --length;
        // fromRawData does not copy the bytes, so decoding has to finish before NextLine runs
        // again, since that may shift or reallocate m_buffer.
        m_text = TextDecoding::Decode(QByteArray::fromRawData(line, length), m_encoding);
        BackupFormat::SplitLine(QStringView(m_text), m_fields);
        fields = m_fields;
        return true;
    }
    // Makes real strings of the views, so the result survives later reads. It costs an allocation
    // per field, which suits headers and Describe; the row loop in SectionReader uses the views
    // instead. At the end of the file the caller's list is left as it was.
    bool Next(QStringList& fields) {
        std::vector<QStringView> views;
        if (!Next(views))
            return false;
        fields.clear();
        for (QStringView v : views)
            fields << v.toString();
        return true;
    }
    // Makes the next call to Next repeat the latest line. One line is the limit: a second call
    // before that Next changes nothing.
    void HoldLast() { m_held = true; }
    // Counts bytes handed out as lines, not bytes read ahead into the buffer, so the figure
    // follows the rows. With 500,000 of 2,000,000 bytes consumed it gives 25. An empty file counts
    // as finished, which also avoids dividing by zero.
    int Percent() const { return m_size > 0 ? int(m_consumed * 100 / m_size) : 100; }

private:
    // The next line with its line break, if any; false at the end of the file.
    bool NextLine(const char*& line, qsizetype& length) {
        // Returns from the buffer while it holds a full line, else refills it and looks again. If
        // a piece ends in the middle of a line, that tail moves to the front and the next piece is
        // appended, so the line comes out whole. A line longer than one piece simply makes the
        // buffer grow. The pointer handed out earlier is void once a refill starts.
        for (;;) {
            // Lines are cut at the byte '\n' before decoding, so this relies on an encoding in
            // which that byte stands for a line feed and is not part of another character.
            const qsizetype end = m_buffer.indexOf('\n', m_start);
            if (end >= 0) {
                line = m_buffer.constData() + m_start;
                length = end + 1 - m_start;
                m_consumed += length;
                m_start = end + 1;
                return true;
            }
            // A last line without a line break is still handed out; the call after it finds
            // m_start at the end and returns false.
            if (m_eof) {
                if (m_start >= m_buffer.size())
                    return false;
                line = m_buffer.constData() + m_start;
                length = m_buffer.size() - m_start;
                m_consumed += length;
                m_start = m_buffer.size();
                return true;
            }
            // Keep the unfinished line, drop what was handed out, and read on.
            m_buffer.remove(0, m_start);
            m_start = 0;
            const qsizetype kept = m_buffer.size();
            // Makes room for a full piece first; the second resize cuts the buffer back to the
            // bytes that really arrived, so no filler is mistaken for file content.
            m_buffer.resize(kept + kReadSize);
            const qint64 got = m_file.read(m_buffer.data() + kept, kReadSize);
            if (got < 0)
                throw CivError(m_file.errorString());
            m_buffer.resize(kept + qsizetype(got));
            // Only a read of zero bytes ends the file. A short read just leads to another round.
            m_eof = got == 0;
        }
    }

    static constexpr qsizetype kReadSize = 1 << 20;
    QFile& m_file;
    TextDecoding::Encoding m_encoding;
    qint64 m_size;
    qint64 m_consumed = 0;
    QByteArray m_buffer;
    qsizetype m_start = 0;
    bool m_eof = false;
    QString m_text;
    std::vector<QStringView> m_fields;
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

// A null that still knows its type, unlike the untyped one Convert returns for an empty field.
// Both integer kinds use LongLong, the type Convert produces for them.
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
// Timestamps are wall-clock times: they are built without the local time zone, which would
// cost a look-up per value and could move a time that falls in a daylight-saving gap.
QVariant Convert(const Column& c, QStringView text) {
    if (IsText(c.type)) {
        // An empty field in a required text column gets the placeholder, because a null would
        // break the column's rule; in an optional column it stays null.
        if (text.isEmpty())
            return c.required ? QVariant(BackupFormat::kMissingValue) : QVariant();
        return text.toString();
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
        // The C locale keeps "." as the decimal point whatever the user's regional settings are,
        // matching how BackupFormat writes numbers.
        const double d = QLocale::c().toDouble(text, &ok);
        if (!ok)
            throw ConversionError{
                QStringLiteral("'%1' is not a valid floating point value").arg(text)};
        return d;
    }
    case ColumnType::Timestamp: {
        QDate date;
        QTime time;
        if (!BackupFormat::ParseTimestamp(text, date, time))
            throw ConversionError{QStringLiteral("'%1' is not a valid date and time").arg(text)};
        return QDateTime(date, time, Qt::UTC);
    }
    default:
        return text.toString();
    }
}

// Delphi's zero date, which the Windows program stored for "no date".
bool IsZeroDate(const QVariant& v) {
    // The time of day is ignored: 12/30/1899 at any hour counts as no date, and so does a null.
    return !v.isValid() || v.isNull() || v.toDateTime().date() == QDate(1899, 12, 30);
}

// Messages shown at the failing line before the failure itself is reported.
struct LineFailure {
    // Names the place of the failure and is shown first; error holds the bare reason, which
    // Restore puts into its closing message.
    QString message;
    QString error;
};

// Reads one section per call to Read and inserts its rows. The same object serves the sections in
// turn, and the one m_now gives rows without a time stamp the same moment throughout the restore.
class SectionReader {
public:
    SectionReader(Database& db, Progress& progress, LineSource& source, QDateTime now)
        : m_db(db), m_progress(progress), m_source(source), m_now(std::move(now)) {}

    // Returns the number of rows inserted. Expects the source to stand at the section's header
    // line; a file that ends early fails here with the same error as a wrong section name.
    qint64 Read(const TableDef& table) {
        QStringList header;
        if (!m_source.Next(header) || header.isEmpty() ||
            header.first() != QLatin1Char('!') + table.name)
            throw InvalidBackup(table.name + QStringLiteral(" header invalid"));
        const std::vector<Column> columns = Columns(table, header.mid(1));
        QStringList names, marks;
        for (const Column& c : columns) {
            names << c.name;
            marks << QStringLiteral("?");
        }
        // The repairs name columns the file may leave out: they are added to every row.
        std::vector<Column> all = columns;
        // AddIfMissing skips a name the table does not have, so one list serves the three tables.
        // It must run before the INSERT text is built, since it extends the column names and the
        // placeholders together with the column list.
        for (const char* repaired : {"NAMETS", "TRANSTS", "MASTERTRANSID", "GENREPORTFLAG"})
            AddIfMissing(table, all, QString::fromLatin1(repaired), names, marks);
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(table.name, names.join(QStringLiteral(", ")),
                                        marks.join(QStringLiteral(", ")));
        // Places are looked up in the extended list, so they also fit the columns just added and
        // match the positions in each row.
        const Fixes fixes = FixesFor(table.name, all);
        // What a missing value is bound as, per column, made once.
        std::vector<QVariant> nulls;
        for (const Column& c : all)
            nulls.push_back(TypedNull(c.type));

        const int count = int(all.size());
        // Columns from this position on were added above and have no field in the file; they start
        // each row as empty values.
        const int given = int(columns.size());
        qint64 line = 0;
        int shown = -1;
        // Reused for each row. The conversion loop writes all of its places, so nothing carries
        // over from the row before.
        QVariantList row(count);
        std::vector<QStringView> fields;
        while (m_source.Next(fields)) {
            // A first field starting with "!" is the next section's header. It is held so that the
            // following Read finds it.
            if (!fields.empty() && fields.front().startsWith(u'!')) {
                m_source.HoldLast();
                break;
            }
            // A blank line (a file edited by hand) holds no row.
            if (fields.empty())
                continue;
            // Counts the data rows of this section from 1, leaving out its header and blank lines,
            // so "Line: 3" in a message means the section's third row, not the file's third line.
            ++line;
            for (int i = 0; i < count; ++i) {
                const Column& c = all[size_t(i)];
                // Field 0 is the table name, so column i sits in field i + 1. For a row with the
                // fields ORGS and 100-0001, column 0 is present (1 < 2) but column 1 is not (2 < 2
                // fails) and is treated as empty. Rows shorter than the header are therefore
                // accepted.
                const bool present = i < given && size_t(i) + 1 < fields.size();
                try {
                    row[i] = Convert(c, present ? fields[size_t(i) + 1] : QStringView());
                } catch (const ConversionError& e) {
                    throw LineFailure{QStringLiteral("Error parsing data: Line: %1 Field: %2;%3")
                                          .arg(line)
                                          .arg(c.name, e.text),
                                      e.text};
                }
            }
            // Must come before the loop below: the repairs test for nulls and compare dates as
            // QDateTime, and a stamp they fill in still has to pass through DateTimeValue like the
            // dates from the file.
            FixUp(fixes, row);
            for (int i = 0; i < count; ++i) {
                QVariant& v = row[i];
                if (!v.isValid() || v.isNull())
                    v = nulls[size_t(i)];
                else if (all[size_t(i)].type == ColumnType::Timestamp)
                    v = m_db.DateTimeValue(v.toDateTime());
            }
            try {
                m_db.ExecCached(insert, row);
            } catch (const DatabaseError& e) {
                throw LineFailure{QStringLiteral("Error on line: %1").arg(line), e.message()};
            }
            // The window hears of the figure only when it changes: a hundred times at most.
            const int percent = m_source.Percent();
            if (percent != shown) {
                shown = percent;
                m_progress.SetProgress(percent);
            }
        }
        return line;
    }

private:
    // Matches the file's header names to the table's columns, keeping the file's order because the
    // fields follow it. The INSERT is joined from these names, and they are taken from the table
    // definition rather than from the file's text.
    std::vector<Column> Columns(const TableDef& table, const QStringList& fileNames) {
        std::vector<Column> columns;
        for (const QString& fileName : fileNames) {
            const QString name = BackupFormat::MapColumnName(fileName);
            auto it = std::find_if(table.columns.begin(), table.columns.end(),
                                   [&](const ColumnDef& c) { return c.name == name; });
            if (it == table.columns.end())
                throw CivError(
                    QStringLiteral("Table %1 has no column %2").arg(table.name, fileName));
            // Compared after mapping, so an old name and its present name in the same header also
            // count as a duplicate.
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

    // The repairs of one table's rows, with the places of the columns they read and set
    // (-1: the row has no such column).
    struct Fixes {
        enum class Kind { None, Names, Transactions, Committees } kind = Kind::None;
        int stamp = -1;      // NAMETS, TRANSTS
        int master = -1;     // MASTERTRANSID
        int transId = -1;    // TRANSID
        int reportDate = -1; // GENREPORTDATE
        int reportFlag = -1; // GENREPORTFLAG
    };

    // Finds the column positions once per section, so that FixUp can work by index on each row
    // instead of comparing names.
    static Fixes FixesFor(const QString& table, const std::vector<Column>& all) {
        auto place = [&all](const char* column) {
            for (size_t i = 0; i < all.size(); ++i)
                if (all[i].name == QLatin1String(column))
                    return int(i);
            return -1;
        };
        Fixes f;
        if (table == QLatin1String("NAMELIST")) {
            f.kind = Fixes::Kind::Names;
            f.stamp = place("NAMETS");
        } else if (table == QLatin1String("TRANSACT")) {
            f.kind = Fixes::Kind::Transactions;
            f.stamp = place("TRANSTS");
            f.master = place("MASTERTRANSID");
            f.transId = place("TRANSID");
        } else if (table == QLatin1String("ORGS")) {
            f.kind = Fixes::Kind::Committees;
            f.reportDate = place("GENREPORTDATE");
            f.reportFlag = place("GENREPORTFLAG");
        }
        return f;
    }

    void FixUp(const Fixes& f, QVariantList& row) const {
        auto isNull = [&row](int at) {
            // Answering false for an absent column also keeps the assignments below from using -1
            // as an index.
            if (at < 0)
                return false; // nothing to repair
            const QVariant& v = row[at];
            return !v.isValid() || v.isNull();
        };
        switch (f.kind) {
        case Fixes::Kind::Names:
            if (isNull(f.stamp))
                row[f.stamp] = m_now;
            break;
        case Fixes::Kind::Transactions:
            if (isNull(f.stamp))
                row[f.stamp] = m_now;
            // A transaction without a master becomes its own: TRANSID 7 with no MASTERTRANSID
            // stores 7 in both. If TRANSID is null too, the master stays null.
            if (isNull(f.master) && f.transId >= 0)
                row[f.master] = row[f.transId];
            break;
        case Fixes::Kind::Committees: {
            // The report flag makes sense only with a report date. A row with "Y" and no date, or
            // the zero date 12/30/1899, is stored with "N"; a missing date column counts as no
            // date.
            const bool noDate = f.reportDate < 0 || IsZeroDate(row[f.reportDate]);
            if (noDate && f.reportFlag >= 0 && row[f.reportFlag].toString() == QLatin1String("Y"))
                row[f.reportFlag] = QStringLiteral("N");
            break;
        }
        case Fixes::Kind::None:
            break;
        }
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

// Uses the clock given to the constructor, or the system's local time when it was left empty.
QDateTime BackupReader::Now() const {
    return m_now ? m_now() : QDateTime::currentDateTime();
}

// Logs before showing, so the entry is already written while the prompter has the message. An
// empty log function is skipped, as calling one would throw.
void BackupReader::Show(const QString& message) {
    if (m_log)
        m_log(message);
    m_prompter.Error(message);
}

// Checks the marker but not product or version, so a file that can be described may still be
// refused by Restore. Reading stops at the first header after ORGS, which spares the names and
// transactions.
std::optional<BackupReader::Description> BackupReader::Describe(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    LineSource source(file);
    QStringList names, values;
    if (!source.Next(names) || names.isEmpty() || names.first() != BackupFormat::kHeaderMarker)
        return std::nullopt;
    source.Next(values);
    Description d;
    const qsizetype dateAt = names.indexOf(QStringLiteral("DATE"));
    // Reads the form HeaderTime writes: 2017031514:05:09 becomes March 15, 2017, 14:05:09. Text in
    // another form gives an invalid date, which Text() then leaves out.
    if (dateAt >= 0 && dateAt < values.size())
        d.written = QDateTime::fromString(values.at(dateAt), QStringLiteral("yyyyMMddHH:mm:ss"));
    QStringList columns;
    if (!source.Next(columns) || columns.isEmpty() || columns.first() != QStringLiteral("!ORGS"))
        return d;
    qsizetype filerAt = -1, nameAt = -1;
    // Starts at 1 because place 0 is "!ORGS". Going through MapColumnName lets older column names
    // be found as well.
    for (qsizetype i = 1; i < columns.size(); ++i) {
        const QString column = BackupFormat::MapColumnName(columns.at(i));
        // Data fields follow the table name in the first field.
        if (column == QLatin1String("FILERID"))
            filerAt = i;
        else if (column == QLatin1String("NAME"))
            nameAt = i;
    }
    QStringList row;
    while (source.Next(row)) {
        if (row.isEmpty())
            continue;
        if (row.first().startsWith(QLatin1Char('!')))
            break;
        // A column absent from the header or a row that is too short gives an empty string, so the
        // committee is still listed.
        const QString filerId = filerAt >= 0 && filerAt < row.size() ? row.at(filerAt) : QString();
        const QString name = nameAt >= 0 && nameAt < row.size() ? row.at(nameAt) : QString();
        d.committees << name + QStringLiteral(" (Filer ID ") + filerId + QLatin1Char(')');
    }
    return d;
}

// Gives, for example, "The backup of 03/15/2017 14:05 holds A (Filer ID 1), B (Filer ID 2)."
QString BackupReader::Description::Text() const {
    QString text = QStringLiteral("The backup");
    if (written.isValid())
        text += QStringLiteral(" of ") + written.toString(QStringLiteral("MM/dd/yyyy hh:mm"));
    if (committees.isEmpty())
        return text + QStringLiteral(" holds no committee.");
    return text + QStringLiteral(" holds ") + committees.join(QStringLiteral(", ")) +
           QLatin1Char('.');
}

QString BackupReader::Summary() const {
    return QStringLiteral("Restored %1 committees, %2 names and %3 transactions.")
        .arg(m_rows[0])
        .arg(m_rows[1])
        .arg(m_rows[2]);
}

// Gives nothing both for an empty table and for two or more committees, since then there is no
// single one to open.
std::optional<QString> BackupReader::OnlyCommittee(Database& db) {
    const QStringList committees =
        db.TextColumn(QStringLiteral("SELECT FILERID FROM ORGS ORDER BY FILERID"));
    if (committees.size() != 1)
        return std::nullopt;
    return committees.first();
}

bool BackupReader::Restore(const QString& path) {
    // Cleared first, so after a failed restore Summary and RowsRead report zeros instead of the
    // previous run's counts.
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
    // The result can be ignored: if the file ends here, values stays empty, the product does not
    // match and the loop below refuses the file.
    source.Next(values);
    // The two header lines are paired by position, so the order of the names in the file does not
    // matter. It only decides which refusal comes first when both version and product are wrong.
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

    // Runs before the transaction opens, so what the callback does is not part of what a failed
    // restore undoes.
    if (m_beforeChange)
        m_beforeChange();
    const QString unchanged = QStringLiteral("\r") + kNothingChanged;
    const QDateTime now = Now();
    m_progress.SetMessage(kProgressText);
    m_progress.SetProgress(0);
    // The returns below that come before Commit rely on this object's end of scope to undo the
    // work, which is what the "nothing was changed" text promises.
    Transaction tx(m_db);
    try {
        Procedures::DeleteAll(m_db);
    } catch (const CivError& e) {
        Show(QStringLiteral("Error clearing database: ") + e.message() + unchanged);
        return false;
    }
    // One place per section, filled by the index in Sections(); a further section would need a
    // larger array here, in m_rows and in the messages.
    qint64 rows[3] = {0, 0, 0};
    try {
        SectionReader reader(m_db, m_progress, source, now);
        const std::vector<TableDef>& sections = BackupFormat::Sections();
        for (size_t s = 0; s < sections.size(); ++s)
            rows[s] = reader.Read(sections[s]);
        // The TRANSACT section ends only at the end of the file or at a line starting with "!", so
        // a line found here is such a held header. It is noted in the log and does not fail the
        // restore.
        if (QStringList rest; source.Next(rest) && m_log)
            m_log(QStringLiteral("Restore from %1: lines after the TRANSACT section ignored")
                      .arg(path));
        Procedures::ClearAllTriggers(m_db);
        // Rows of older files that predate the master link and the name categories.
        m_db.Execute(QStringLiteral("UPDATE TRANSACT SET MASTERTRANSID = TRANSID "
                                    "WHERE MASTERTRANSID IS NULL OR MASTERTRANSID = 0"));
        // Fills USER4 only where it is null: type 2 gets "PAC" and type 1 gets "IND", while other
        // types and existing values stay as they are. The values are bound in the order of the
        // question marks, category first.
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
    // Copied only after the commit, so the public counts never describe rows that were rolled
    // back.
    std::copy(std::begin(rows), std::end(rows), std::begin(m_rows));
    if (m_log)
        m_log(QStringLiteral("Restored %1: %2 committees, %3 names, %4 transactions")
                  .arg(path)
                  .arg(rows[0])
                  .arg(rows[1])
                  .arg(rows[2]));
    return true;
}
