/*
 * Keeps the filing calendar in the PERIODS table: reading, checked changes, the quarterly rule,
 * and a CSV file out and in. A change is first tested on its own values by Problem, then Write
 * opens a transaction and takes the reference-data lock, and the tests against stored rows run
 * inside it. Throwing from inside that block is how a change is refused, because the commit is
 * then never reached. Import works in three stages, parsing the whole file, asking about differing
 * rows, then writing, and it compares the stored rows again in the last stage because they may
 * have changed during the questions.
 */
#include "datastore/PeriodCalendar.h"

#include "datastore/Database.h"
#include "shell/Errors.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QStringList>

namespace PeriodCalendar {

namespace {

const QString kDateFormat = QStringLiteral("MM/dd/yyyy");
// The order of these columns is a contract: FromQuery reads by position, and Values supplies the
// insert parameters in the same sequence. Update spells out its own list in this order as well.
const QString kColumns = QStringLiteral("CYCLE, PERIODID, PERIODNAME, BEGINDATE, ENDDATE, "
                                        "BEGINFILINGDATE, ENDFILINGDATE, SPECIALREPORT");

// Years a cycle may name: well before the first reports this program keeps and well after
// anyone will use it; a typing slip like 226 or 20026 is refused.
constexpr int kFirstCycle = 1990;
constexpr int kLastCycle = 2200;

QString DateText(const QDate& d) {
    return d.isValid() ? d.toString(kDateFormat) : QString();
}

// The query must select kColumns. A SPECIALREPORT other than exactly "Y", NULL included, reads as
// not special.
PeriodRecord FromQuery(Database& db, const QSqlQuery& q) {
    PeriodRecord p;
    p.cycle = q.value(0).toInt();
    p.periodId = q.value(1).toInt();
    p.name = q.value(2).toString();
    p.begin = db.ReadDateTime(q.value(3)).date();
    p.end = db.ReadDateTime(q.value(4)).date();
    p.beginFiling = db.ReadDateTime(q.value(5)).date();
    p.endFiling = db.ReadDateTime(q.value(6)).date();
    p.special = q.value(7).toString() == QLatin1String("Y");
    return p;
}

QVariantList Values(Database& db, const PeriodRecord& p) {
    return {p.cycle,
            p.periodId,
            p.name,
            db.DateValue(p.begin),
            db.DateValue(p.end),
            db.DateValue(p.beginFiling),
            db.DateValue(p.endFiling),
            p.special ? QStringLiteral("Y") : QStringLiteral("N")};
}

bool Exists(Database& db, int cycle, int periodId) {
    return db.Scalar(
                 QStringLiteral("SELECT count(*) FROM PERIODS WHERE CYCLE = ? AND PERIODID = ?"),
                 {cycle, periodId})
               .toInt() > 0;
}

void Insert(Database& db, const PeriodRecord& p) {
    db.Execute(QStringLiteral("INSERT INTO PERIODS (") + kColumns +
                   QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               Values(db, p));
}

// cycle and periodId are the key the row has now, while p may carry a new one. The old key is
// appended after the eight new values because the WHERE placeholders come last in the statement.
void Update(Database& db, int cycle, int periodId, const PeriodRecord& p) {
    QVariantList values = Values(db, p);
    values << cycle << periodId;
    db.Execute(QStringLiteral("UPDATE PERIODS SET CYCLE = ?, PERIODID = ?, PERIODNAME = ?, "
                              "BEGINDATE = ?, ENDDATE = ?, BEGINFILINGDATE = ?, ENDFILINGDATE = ?, "
                              "SPECIALREPORT = ? WHERE CYCLE = ? AND PERIODID = ?"),
               values);
}

QString TakenMessage(int cycle, int periodId) {
    return QStringLiteral("Cycle %1 already has a period %2.").arg(cycle).arg(periodId);
}

QString MissingMessage(int cycle, int periodId) {
    return QStringLiteral("Cycle %1 has no period %2.").arg(cycle).arg(periodId);
}

// Turns the text from Problem into an exception, so a caller can go on as if the record were
// valid.
void Require(const PeriodRecord& p) {
    const QString problem = Problem(p);
    if (!problem.isEmpty())
        throw CivError(problem);
}

// A write of the shared calendar: one transaction holding the reference-data lock.
template <typename Fn> void Write(Database& db, Fn&& body) {
    Transaction tx(db);
    // The lock is taken before body runs, so what body finds with Exists or Read is judged under
    // the same lock as the write that follows.
    db.dialect().LockReferenceData(db);
    body();
    tx.Commit();
}

// --- CSV

QString Quoted(const QString& field) {
    // A comma, a quote or a line break would be taken as structure by a reader of the file, so
    // such a field is wrapped; others go out bare.
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) &&
        !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r')))
        return field;
    QString q = field;
    // Inner quotes are doubled before the outer ones are added: A "B", C becomes "A ""B"", C".
    // SplitLine turns each pair back into one quote.
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// The fields of one line; nullopt when a quoted field is not closed.
std::optional<QStringList> SplitLine(const QString& line) {
    QStringList fields;
    QString field;
    // inQuotes tells whether the scan is between quotes now; quoted remembers until the next comma
    // that the field had them, so that its blanks are kept and not trimmed.
    bool quoted = false;
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                // Two quotes in a row stand for one quote character. The extra step of i skips the
                // second, which would otherwise close the field.
                if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.isEmpty() && !quoted) {
            // A quote opens a quoted field just at the very start of the field. Later on, as in 5"
            // pipe, it is an ordinary character.
            inQuotes = quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << (quoted ? field : field.trimmed());
            field.clear();
            quoted = false;
        } else {
            field += c;
        }
    }
    if (inQuotes)
        return std::nullopt;
    // The last field has no comma behind it and is added here. A line ending in a comma therefore
    // yields a final empty field, and an empty line yields one empty field.
    fields << (quoted ? field : field.trimmed());
    return fields;
}

QString DecodeFile(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end of the bytes count as an error. The conversion
    // runs when the result is assigned to the QString, so hasError has to be asked after that.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Files saved by a spreadsheet of the older Windows machines are not UTF-8.
    if (utf8.hasError())
        text = QStringDecoder(QStringDecoder::System).decode(bytes);
    // A byte order mark left in place would become part of the first header name, and the header
    // comparison in ParseFile would fail.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// Does not return, so the parsing code can go on after a check without an else branch. One bad
// line ends the whole import.
[[noreturn]] void BadLine(int line, const QString& why) {
    throw InvalidImport(QStringLiteral("Line %1: %2 Nothing was imported.").arg(line).arg(why));
}

int ParseInt(int line, const QString& column, const QString& text) {
    bool ok = false;
    // toInt fails on empty text, on trailing letters such as 12a and on numbers too large for an
    // int; ok is what tells these from a real 0.
    const int v = text.toInt(&ok);
    if (!ok)
        BadLine(line, QStringLiteral("%1 \"%2\" is not a number.").arg(column, text));
    return v;
}

QDate ParseDate(int line, const QString& column, const QString& text) {
    // Published calendars drop the leading zeros now and then.
    const QDate d = QDate::fromString(text, QStringLiteral("M/d/yyyy"));
    // A day that does not exist, such as 02/30/2024, fits the pattern but gives an invalid date
    // and is refused here.
    if (!d.isValid())
        BadLine(line, QStringLiteral("%1 \"%2\" is not a date (mm/dd/yyyy).").arg(column, text));
    return d;
}

// The line number stays with the record so that ImportCsv can still name the line when it refuses
// a row at writing time.
struct FileRow {
    int line;
    PeriodRecord period;
};

// Turns the file into checked records without touching the database. The result is complete or an
// InvalidImport is thrown; no partial list is returned.
std::vector<FileRow> ParseFile(const QByteArray& bytes) {
    const QString text = DecodeFile(bytes);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    const QString header = lines.isEmpty() ? QString() : lines.first().trimmed();
    // The header is split and joined again before comparing, so quoted names and blanks around
    // them are accepted, as is any letter case. An unclosed quote gives an empty list, which fails
    // the comparison.
    const QStringList headerFields = SplitLine(header).value_or(QStringList());
    if (headerFields.join(QLatin1Char(','))
            .compare(QLatin1String(kCsvHeader), Qt::CaseInsensitive) != 0)
        throw InvalidImport(QStringLiteral("Line 1: the file does not start with the header ") +
                            QLatin1String(kCsvHeader) + QStringLiteral(". Nothing was imported."));
    std::vector<FileRow> rows;
    QHash<QPair<int, int>, int> seen;
    for (int i = 1; i < lines.size(); ++i) {
        const int line = i + 1;
        if (lines[i].trimmed().isEmpty())
            continue;
        const std::optional<QStringList> fields = SplitLine(lines[i]);
        if (!fields)
            BadLine(line, QStringLiteral("a quoted field is not closed."));
        if (fields->size() != 8)
            BadLine(line, QStringLiteral("expected 8 fields, found %1.").arg(fields->size()));
        const QStringList& f = *fields;
        PeriodRecord p;
        p.cycle = ParseInt(line, QStringLiteral("CYCLE"), f[0]);
        p.periodId = ParseInt(line, QStringLiteral("PERIODID"), f[1]);
        p.name = f[2];
        p.begin = ParseDate(line, QStringLiteral("BEGINDATE"), f[3]);
        p.end = ParseDate(line, QStringLiteral("ENDDATE"), f[4]);
        p.beginFiling = ParseDate(line, QStringLiteral("BEGINFILINGDATE"), f[5]);
        p.endFiling = ParseDate(line, QStringLiteral("ENDFILINGDATE"), f[6]);
        const QString special = f[7].toUpper();
        if (special != QLatin1String("Y") && special != QLatin1String("N"))
            BadLine(line, QStringLiteral("SPECIALREPORT \"%1\" is not Y or N.").arg(f[7]));
        p.special = special == QLatin1String("Y");
        // The same test as for a period passed to Add or Edit, so the file cannot bring in a row
        // those would refuse.
        const QString problem = Problem(p);
        if (!problem.isEmpty())
            BadLine(line, problem);
        // A cycle and number may occur once per file. ImportCsv compares the lines with the stored
        // calendar, not with one another, so a second line with the same key would run into the
        // row the first one wrote.
        const QPair<int, int> key(p.cycle, p.periodId);
        if (seen.contains(key))
            BadLine(line, QStringLiteral("period %1 of cycle %2 is already on line %3.")
                              .arg(p.periodId)
                              .arg(p.cycle)
                              .arg(seen.value(key)));
        seen.insert(key, line);
        rows.push_back({line, p});
    }
    return rows;
}

QString Describe(const PeriodRecord& p) {
    // The texts go into one arg call, which fills the places together. In a chain of calls, a
    // period name containing something like %2 would itself be filled in.
    return QStringLiteral("\"%1\", %2 to %3, filed %4 to %5%6")
        .arg(p.name, DateText(p.begin), DateText(p.end), DateText(p.beginFiling),
             DateText(p.endFiling), p.special ? QStringLiteral(", special report") : QString());
}

} // namespace

// The first broken rule is the one reported. The order matters for the dates: they are known to be
// valid before they are compared.
QString Problem(const PeriodRecord& p) {
    if (p.cycle < kFirstCycle || p.cycle > kLastCycle || p.cycle % 2 != 0)
        return QStringLiteral("The cycle must be an even year from %1 to %2.")
            .arg(kFirstCycle)
            .arg(kLastCycle);
    if (p.periodId < 1)
        return QStringLiteral("The period number must be 1 or more.");
    if (p.name.trimmed().isEmpty())
        return QStringLiteral("The period needs a name.");
    // The full length counts, outer blanks included, although the test for an empty name ignores
    // them.
    if (p.name.size() > kNameMaxLength)
        return QStringLiteral("The period name may have at most %1 characters.")
            .arg(kNameMaxLength);
    if (!p.begin.isValid() || !p.end.isValid() || !p.beginFiling.isValid() ||
        !p.endFiling.isValid())
        return QStringLiteral("The begin, end and filing dates must all be entered.");
    // A period of one day is allowed, and so is a filing window of one day. The window must start
    // at least one day after the end: a period ending 06/30 can be filed from 07/01.
    if (p.end < p.begin)
        return QStringLiteral("The end date must not be before the begin date.");
    if (p.beginFiling <= p.end)
        return QStringLiteral("The filing window must begin after the period ends.");
    if (p.endFiling < p.beginFiling)
        return QStringLiteral("The filing window must not end before it begins.");
    return QString();
}

std::vector<PeriodRecord> QuarterlyReports(int cycle) {
    static const char* const kOrdinal[] = {"1st", "2nd", "3rd", "4th"};
    std::vector<PeriodRecord> out;
    int id = 1;
    // For cycle 2024 the years are 2023 and 2024, and id runs on across both: the second quarter
    // of 2023 is number 2 and the fourth quarter of 2024 is number 8.
    for (int year : {cycle - 1, cycle})
        for (int q = 0; q < 4; ++q) {
            PeriodRecord p;
            p.cycle = cycle;
            p.periodId = id++;
            p.name =
                QStringLiteral("%1 %2 Quarter Report").arg(year).arg(QLatin1String(kOrdinal[q]));
            p.begin = QDate(year, 3 * q + 1, 1);
            // Going three months on and one day back finds the quarter's last day whatever the
            // month length. With q = 1 in 2024, begin is 04/01, end 06/30, and filing runs from
            // 07/01 to 07/16.
            p.end = p.begin.addMonths(3).addDays(-1);
            p.beginFiling = p.end.addDays(1);
            p.endFiling = p.beginFiling.addDays(15);
            out.push_back(p);
        }
    return out;
}

std::vector<PeriodRecord> ReadAll(Database& db, Order order) {
    // By filing date, periods that open for filing on the same day are ordered by begin date, then
    // cycle and number, so the sequence is the same on every read.
    QSqlQuery q = db.Exec(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM PERIODS ") +
                          (order == Order::ByNumber
                               ? QStringLiteral("ORDER BY CYCLE, PERIODID")
                               : QStringLiteral("ORDER BY BEGINFILINGDATE, BEGINDATE, CYCLE, "
                                                "PERIODID")));
    std::vector<PeriodRecord> out;
    while (q.next())
        out.push_back(FromQuery(db, q));
    return out;
}

std::optional<PeriodRecord> Read(Database& db, int cycle, int periodId) {
    QSqlQuery q = db.Exec(QStringLiteral("SELECT ") + kColumns +
                              QStringLiteral(" FROM PERIODS WHERE CYCLE = ? AND PERIODID = ?"),
                          {cycle, periodId});
    if (!q.next())
        return std::nullopt;
    return FromQuery(db, q);
}

// The record's own values are checked before the lock is taken; whether the number is free can be
// judged just inside it.
void Add(Database& db, const PeriodRecord& period) {
    Require(period);
    Write(db, [&] {
        if (Exists(db, period.cycle, period.periodId))
            throw CivError(TakenMessage(period.cycle, period.periodId));
        Insert(db, period);
    });
}

void Edit(Database& db, int cycle, int periodId, const PeriodRecord& period) {
    Require(period);
    Write(db, [&] {
        if (!Exists(db, cycle, periodId))
            throw CivError(MissingMessage(cycle, periodId));
        // A period keeping its key would find itself in Exists and be refused as taken, so the
        // test is made for a changed key alone.
        const bool renumbered = period.cycle != cycle || period.periodId != periodId;
        if (renumbered && Exists(db, period.cycle, period.periodId))
            throw CivError(TakenMessage(period.cycle, period.periodId));
        Update(db, cycle, periodId, period);
    });
}

void Delete(Database& db, int cycle, int periodId, int currentCycle, int currentPeriod) {
    if (cycle == currentCycle && periodId == currentPeriod)
        throw CivError(QStringLiteral("Period %1 of cycle %2 is the current period and cannot be "
                                      "deleted. Choose another one under File > Set current "
                                      "period first.")
                           .arg(periodId)
                           .arg(cycle));
    Write(db, [&] {
        // The count of deleted rows serves as the existence test: 0 means that no such period was
        // there.
        if (db.Execute(QStringLiteral("DELETE FROM PERIODS WHERE CYCLE = ? AND PERIODID = ?"),
                       {cycle, periodId}) == 0)
            throw CivError(MissingMessage(cycle, periodId));
    });
}

int AddQuarterlyReports(Database& db, int cycle) {
    const std::vector<PeriodRecord> rows = QuarterlyReports(cycle);
    // The eight rows share one cycle and are built by one rule, so the first stands for the
    // others. An odd year such as 2025 is refused here, before the lock.
    Require(rows.front());
    int added = 0;
    Write(db, [&] {
        // Being taken is judged by cycle and number. A stored period 3 with other dates or another
        // name counts as present and is left alone.
        for (const PeriodRecord& p : rows)
            if (!Exists(db, p.cycle, p.periodId)) {
                Insert(db, p);
                ++added;
            }
    });
    return added;
}

QByteArray ExportCsv(Database& db) {
    // Header and field order are those ParseFile expects, and the rows come by cycle and number,
    // the default order of ReadAll.
    QString out = QLatin1String(kCsvHeader) + QStringLiteral("\r\n");
    for (const PeriodRecord& p : ReadAll(db))
        out +=
            QStringList{
                QString::number(p.cycle), QString::number(p.periodId),
                Quoted(p.name),           DateText(p.begin),
                DateText(p.end),          DateText(p.beginFiling),
                DateText(p.endFiling),    p.special ? QStringLiteral("Y") : QStringLiteral("N")}
                .join(QLatin1Char(',')) +
            QStringLiteral("\r\n");
    return out.toUtf8();
}

QString ExistingQuestionText(const PeriodRecord& stored, const PeriodRecord& incoming) {
    // The two descriptions are filled in by one call, so a % sign in the stored period's name
    // cannot take the place meant for the incoming one.
    return QStringLiteral("Period %1 of cycle %2 is already in the calendar:\r%3\r\rReplace it "
                          "with the period of the file?\r%4")
        .arg(stored.periodId)
        .arg(stored.cycle)
        .arg(Describe(stored), Describe(incoming));
}

QString ImportResult::Summary() const {
    if (cancelled)
        return QStringLiteral("Import cancelled; the calendar is unchanged.");
    return QStringLiteral(
               "%1 periods added, %2 updated, %3 kept as they were, %4 already the same.")
        .arg(added)
        .arg(updated)
        .arg(kept)
        .arg(unchanged);
}

ImportResult ImportCsv(Database& db, const QByteArray& bytes, const ExistingQuestion& ask) {
    const std::vector<FileRow> rows = ParseFile(bytes);
    ImportResult result;
    // The questions come before the transaction, so nobody else waits on a dialog.
    struct Planned {
        // Points into rows, which is const and lives to the end of ImportCsv, so the pointers stay
        // good while the plan is carried out.
        const FileRow* row;
        bool update;
        // What the user was shown when agreeing to the update; empty for an addition. The writing
        // stage compares the row with it.
        PeriodRecord stored;
    };
    std::vector<Planned> plan;
    bool yesToAll = false, noToAll = false;
    for (const FileRow& row : rows) {
        const std::optional<PeriodRecord> stored = Read(db, row.period.cycle, row.period.periodId);
        if (!stored) {
            plan.push_back({&row, false, {}});
            continue;
        }
        if (*stored == row.period) {
            ++result.unchanged;
            continue;
        }
        // After "yes to all" this starts true and the question is skipped; after "no to all" it
        // stays false and the row is counted as kept.
        bool update = yesToAll;
        if (!yesToAll && !noToAll) {
            switch (ask ? ask(*stored, row.period) : ExistingAnswer::No) {
            case ExistingAnswer::Cancel:
                // Clears the counts gathered so far, so a cancelled import reports zeros. Nothing
                // has been written at this point.
                result = ImportResult{};
                result.cancelled = true;
                return result;
            case ExistingAnswer::YesToAll:
                yesToAll = true;
                // "Yes to all" also answers for the row being asked about, so it goes on into the
                // Yes case.
                [[fallthrough]];
            case ExistingAnswer::Yes:
                update = true;
                break;
            case ExistingAnswer::NoToAll:
                noToAll = true;
                break;
            case ExistingAnswer::No:
                break;
            }
        }
        if (update)
            plan.push_back({&row, true, *stored});
        else
            ++result.kept;
    }
    Write(db, [&] {
        for (const Planned& p : plan) {
            const PeriodRecord& period = p.row->period;
            // An update needs the row to equal the stored copy, so a row deleted meanwhile also
            // counts as changed. An addition needs the key still to be free. One mismatch throws
            // and undoes the rows already written.
            const std::optional<PeriodRecord> now = Read(db, period.cycle, period.periodId);
            // Someone else changed the calendar while the questions were open: what was
            // answered no longer holds.
            if (p.update ? now != p.stored : now.has_value())
                throw CivError(QStringLiteral("Line %1: period %2 of cycle %3 was changed on "
                                              "another workstation during the import. Nothing "
                                              "was imported; import the file again.")
                                   .arg(p.row->line)
                                   .arg(period.periodId)
                                   .arg(period.cycle));
            if (p.update) {
                Update(db, period.cycle, period.periodId, period);
                ++result.updated;
            } else {
                Insert(db, period);
                ++result.added;
            }
        }
    });
    return result;
}

} // namespace PeriodCalendar
