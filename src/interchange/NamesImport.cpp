/*
 * Turns a tab-delimited text file into added or updated names for one committee. Run first loads
 * the committee's present names into a map, maps the header to known columns and reads all lines
 * into memory. Only then does it go through the rows, building missing names, skipping bad rows,
 * asking about matches and writing through the name store. The map is kept up to date during the
 * run, so rows of the same file can match each other. Counters and hooks carry the state and
 * messages to the caller.
 */
#include "interchange/NamesImport.h"

#include "committees/NameStore.h"
#include "committees/Record.h"
#include "datastore/Database.h"
#include "datastore/Helpers.h"
#include "interchange/TextDecoding.h"
#include "shell/Errors.h"

#include <QFile>
#include <QHash>
#include <vector>

namespace {

// Position of each column in a working row.
enum Col {
    // The order must match Columns() entry for entry, because a header's index in that list is
    // used directly as the position here. ColumnCount has to stay last, as it sizes each row.
    Type,
    Name,
    LastName,
    FirstName,
    MiddleName,
    Suffix,
    Address1,
    Address2,
    City,
    State,
    Zip,
    Phone,
    FaxPhone,
    Email,
    Occupation,
    Employer,
    PacId,
    User1,
    User2,
    User3,
    User4,
    Affiliation,
    ColumnCount
};

// What an update copies from the file, PACID apart.
const Col kCopied[] = {Address1, Address2,   City,     State, Zip,   Phone, FaxPhone,
                       Email,    Occupation, Employer, User1, User2, User3, User4};

using Row = std::vector<QString>;

// Gives the most characters kept for a column; 0 means no limit. The type code and the name parts
// have fixed widths here, while the others take theirs from the names table's definition.
int Width(int col, const QString& name) {
    switch (col) {
    case Type:
        return 2;
    case LastName:
    case FirstName:
    case Suffix:
        return 50;
    case MiddleName:
        return 25;
    default:
        const ColumnDef* def = NameStore::Columns().Find(name);
        return def ? def->size : 0;
    }
}

// Blanks around a value, inside its quotes or out, are never part of it: "SMITH, JOHN " is
// the stored "SMITH, JOHN".
QString Field(QString value) {
    // Trimmed before the quotes are looked for and again after they come off, since blanks can sit
    // on both sides. One outer pair is removed and quotes inside stay. Upper case makes values
    // from the file compare alike.
    value = value.trimmed();
    if (value.size() >= 3 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    return value.trimmed().toUpper();
}

// Both the stored names and the file's rows must go through this, or matches are missed. The type
// is part of the key, so the same name under types 1 and 2 gives two entries. A tab cannot occur
// in an imported name, because lines are split at tabs.
QString Key(int nameTypeId, const QString& name) {
    return QString::number(nameTypeId) + QLatin1Char('\t') + name.trimmed();
}

// For example AUSTIN, TX and 78701 give "AUSTIN, TX  78701".
QString CityLine(const QString& city, const QString& state, const QString& zip) {
    return city + QStringLiteral(", ") + state + QStringLiteral("  ") + zip;
}

// An empty field becomes a null value rather than an empty text.
QVariant Value(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

// Header names are looked up here and the index found is used as a Col, so a new column goes in
// the same place in both lists.
const QStringList& NamesImport::Columns() {
    static const QStringList columns = {
        "TYPE",     "NAME",     "LASTNAME",   "FIRSTNAME",  "MIDDLENAME", "SUFFIX",
        "ADDRESS1", "ADDRESS2", "CITY",       "STATE",      "ZIP",        "PHONE",
        "FAXPHONE", "EMAIL",    "OCCUPATION", "EMPLOYER",   "PACID",      "USER1",
        "USER2",    "USER3",    "USER4",      "AFFILIATION"};
    return columns;
}

QString NamesImport::CounterText(const Counters& c) {
    return QStringLiteral("Record: %1  Names Added:%2  Names Updated:%3  Transactions Added:%4  "
                          "Errors:%5")
        .arg(c.records)
        .arg(c.added)
        .arg(c.updated)
        .arg(c.transactions)
        .arg(c.errors);
}

NamesImport::NamesImport(Database& db, const QString& filerId, Hooks hooks)
    : m_db(db), m_filerId(filerId), m_hooks(std::move(hooks)) {}

void NamesImport::Log(const QString& line) {
    if (m_hooks.log)
        m_hooks.log(line);
}

// Without a clock hook the system time is used. The name store gets its time from here as well.
QDateTime NamesImport::Now() const {
    return m_hooks.now ? m_hooks.now() : QDateTime::currentDateTime();
}

NamesImport::Result NamesImport::Run(const QString& path) {
    m_count = {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CivError(QStringLiteral("File error: ") + file.errorString());
    const TextDecoding::Encoding encoding = TextDecoding::DetectEncoding(file);
    // Returns false only at the end of the file. A blank line is still a line: it becomes an empty
    // row, which is later counted as a record with missing data.
    auto readLine = [&](QString* line) {
        if (file.atEnd())
            return false;
        QByteArray bytes = file.readLine();
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        *line = TextDecoding::Decode(bytes, encoding);
        return true;
    };
    if (m_hooks.message)
        m_hooks.message(kReading);

    // The committee's names, to find the ones the file already holds.
    NameStore store(m_db, m_filerId, [this] { return Now(); });
    // Keyed by type and name. When two stored names share a key, the one read last is the one a
    // file row is matched with.
    QHash<QString, Record> existing;
    {
        QSqlQuery q =
            m_db.Exec(QStringLiteral("SELECT * FROM NAMELIST WHERE FILERID = ?"), {m_filerId});
        while (q.next()) {
            Record r = Record::FromQuery(q);
            existing.insert(
                Key(r.Value(QStringLiteral("NAMETYPEID")).toInt(), r.Text(QStringLiteral("NAME"))),
                r);
        }
    }

    // The header: which column each field of a line feeds.
    QString line;
    // Indexed by the field's place in the line, holding the column it feeds or -1 for an unknown
    // or blank heading. The header "NAME, COLOR, CITY", split at tabs, gives 1, -1, 8.
    std::vector<int> target;
    if (readLine(&line)) {
        bool warned = false;
        for (const QString& field : line.split(QLatin1Char('\t'))) {
            const QString name = field.trimmed().toUpper();
            const int col = name.isEmpty() ? -1 : int(Columns().indexOf(name));
            target.push_back(col);
            if (col < 0 && !name.isEmpty()) {
                if (!warned)
                    Log(QStringLiteral("WARNING: Import fields that will be ignored on import:"));
                warned = true;
                Log(QStringLiteral("   ") + field.trimmed());
            }
        }
    }
    // A missing column is only reported and its values stay empty. If it is one that every record
    // needs, such as ZIP, all rows are skipped later. An empty file gets this warning for every
    // column.
    for (int col = 0; col < ColumnCount; ++col)
        if (std::find(target.begin(), target.end(), col) == target.end())
            Log(QStringLiteral("WARNING: ignoring work table column ") + Columns()[col] +
                QStringLiteral(" not found in import data."));

    // The whole file into the working table first: a bad line stops the import before any
    // name is written.
    std::vector<Row> rows;
    const qint64 size = qMax<qint64>(1, file.size());
    qint64 lineNumber = 1;
    while (readLine(&line)) {
        ++lineNumber;
        Row row(ColumnCount);
        const QStringList fields = line.split(QLatin1Char('\t'));
        for (qsizetype k = 0; k < fields.size(); ++k) {
            // Tested before the range check, so extra tabs at the end of a line do no harm. With a
            // two-column header, a line with two values and two more tabs passes, but a value
            // after those tabs raises the error.
            if (fields[k].isEmpty())
                continue;
            if (k >= qsizetype(target.size()))
                throw InvalidImport(QStringLiteral("Line %1 has a value beyond the last column "
                                                   "of the header: \"%2\"")
                                        .arg(lineNumber)
                                        .arg(fields[k]));
            const int col = target[k];
            if (col < 0)
                continue;
            const QString value = Field(fields[k]);
            // Longer values are cut without a message, after trimming, so outer blanks use up no
            // width. A TYPE of "individual" ends up as "IN".
            const int width = Width(col, Columns()[col]);
            row[col] = width > 0 ? value.left(width) : value;
        }
        rows.push_back(std::move(row));
        // Measures bytes read, so the bar runs to 100 for reading and then starts again for the
        // rows below.
        if (m_hooks.progress)
            m_hooks.progress(int(file.pos() * 100 / size));
    }
    file.close();

    // At most one of these becomes true, because questions stop once either is set. The choice
    // lasts for the rest of this run.
    bool yesToAll = false, noToAll = false;
    const int total = int(rows.size());
    for (Row& row : rows) {
        // Asked between rows, so a row is never left half handled. Names written for earlier rows
        // are not undone.
        if (m_hooks.cancelRequested && m_hooks.cancelRequested())
            return Finish(Result::Cancelled);
        const int n = ++m_count.records;
        if (m_hooks.message)
            m_hooks.message(CounterText(m_count));
        if (m_hooks.progress)
            m_hooks.progress(n * 100 / total);

        // A NAME in the file wins over the parts. Otherwise SMITH, JOHN, Q and JR become "SMITH,
        // JOHN Q, JR". This has to come before the check for missing data and before the key is
        // made, as both use the result.
        if (row[Name].isEmpty() && !row[LastName].isEmpty()) {
            QString name = row[LastName];
            if (!row[FirstName].isEmpty())
                name += QStringLiteral(", ") + row[FirstName];
            if (!row[MiddleName].isEmpty())
                name += QLatin1Char(' ') + row[MiddleName];
            if (!row[Suffix].isEmpty())
                name += QStringLiteral(", ") + row[Suffix];
            Log(QStringLiteral("Before post"));
            // The parts at full width with their separators can reach 180 characters, so the
            // result is cut to the width of NAME.
            row[Name] = name.left(Width(Name, QStringLiteral("NAME")));
            Log(QStringLiteral("After post"));
        }
        // ADDRESS2 may be empty; these five may not. A skipped row counts both as a record and as
        // an error, and the import goes on.
        if (row[Name].isEmpty() || row[Address1].isEmpty() || row[City].isEmpty() ||
            row[State].isEmpty() || row[Zip].isEmpty()) {
            Log(QStringLiteral("Record %1 has missing data.  Skipping.").arg(n));
            ++m_count.errors;
            continue;
        }
        // Any result below 1 is taken as an unknown code, which skips this row only.
        const int type = NameTypeFromCode(row[Type]);
        if (type < 1) {
            Log(QStringLiteral("Record %1 is of invalid type (\"%2\").  Skipping.")
                    .arg(n)
                    .arg(row[Type]));
            ++m_count.errors;
            continue;
        }

        const QString key = Key(type, row[Name]);
        auto found = existing.find(key);
        if (found != existing.end()) {
            // After "yes to all" the row is updated without asking; after "no to all" it is
            // neither asked about nor updated. A match left alone adds to the record count but not
            // to the added, updated or error counts.
            bool update = yesToAll;
            if (!yesToAll && !noToAll) {
                const Record& old = found.value();
                const QStringList question = {old.Text(QStringLiteral("NAME")),
                                              old.Text(QStringLiteral("ADDRESS1")),
                                              old.Text(QStringLiteral("ADDRESS2")),
                                              CityLine(old.Text(QStringLiteral("CITY")),
                                                       old.Text(QStringLiteral("STATE")),
                                                       old.Text(QStringLiteral("ZIP"))),
                                              QStringLiteral(" already exists in names table."),
                                              QString(),
                                              QStringLiteral("Replace with imported name?"),
                                              row[Name],
                                              row[Address1],
                                              row[Address2],
                                              CityLine(row[City], row[State], row[Zip])};
                // With no question hook each match is answered No, so an unattended import adds
                // names but changes none.
                const Answer answer =
                    m_hooks.ask ? m_hooks.ask(question.join(QLatin1Char('\r'))) : Answer::No;
                switch (answer) {
                case Answer::Cancel:
                    // Stops at once, without the summary.
                    if (m_hooks.message)
                        m_hooks.message(kCancelled);
                    return Result::Cancelled;
                case Answer::YesToAll:
                    yesToAll = true;
                    [[fallthrough]];
                case Answer::Yes:
                    update = true;
                    break;
                case Answer::NoToAll:
                    noToAll = true;
                    break;
                case Answer::No:
                    break;
                }
            }
            if (!update)
                continue;
            // Starts from the stored record, so fields outside the copied list, NAME among them,
            // keep their values. For the copied ones the file decides: an empty field, or a column
            // the file lacks, clears the stored value.
            Record changed = found.value();
            for (Col c : kCopied)
                changed.Set(Columns()[c], Value(row[c]));
            // Treated apart from the copied fields: an empty PACID in the file leaves the stored
            // one as it is.
            if (!row[PacId].isEmpty())
                changed.Set(QStringLiteral("PACID"), row[PacId]);
            // The store is given both the old and the changed record, so the map entry may be
            // replaced only afterwards. A later row with the same key then starts from the new
            // values.
            store.Update(found.value(), changed);
            found.value() = changed;
            Log(QStringLiteral("Updated name ") + row[Name]);
            ++m_count.updated;
            continue;
        }

        // The separate name parts are not set on the record; they serve only to build NAME. An
        // empty PACID is set to null here, as there is no earlier value to keep.
        Record added = store.NewRecord(type);
        added.Set(QStringLiteral("NAME"), row[Name]);
        for (Col c : kCopied)
            added.Set(Columns()[c], Value(row[c]));
        added.Set(QStringLiteral("PACID"), Value(row[PacId]));
        const int nameId = store.Insert(added);
        // As stored, stamps and all: a later row of the file may update it.
        existing.insert(key, store.Read(nameId).value_or(added));
        Log(QStringLiteral("Added name ") + row[Name]);
        ++m_count.added;
    }
    return Finish(Result::Complete);
}

// Ends a completed run and one cancelled between rows with the same summary; only the closing
// message differs. The empty line sets the totals apart from the row messages above them.
NamesImport::Result NamesImport::Finish(Result result) {
    Log(QString());
    Log(QStringLiteral("Records processed: %1").arg(m_count.records));
    Log(QStringLiteral("Names Added:%1").arg(m_count.added));
    Log(QStringLiteral("Names Updated:%1").arg(m_count.updated));
    Log(QStringLiteral("Transactions Added:%1").arg(m_count.transactions));
    Log(QStringLiteral("Errors:%1").arg(m_count.errors));
    if (m_hooks.message)
        m_hooks.message(result == Result::Cancelled ? kCancelled : kComplete);
    return result;
}
