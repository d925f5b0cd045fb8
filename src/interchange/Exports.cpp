/*
 * Turns a committee's names and contributions into rows for DelimitedWriter. The names and
 * contributors exports count their rows, run one query and stream its cursor through WriteQuery,
 * building each row as it is written. The filtered export sums in SQL but applies the bounds on
 * the total and the sort in memory, so its file is not opened until the rows are complete. Values
 * go out by position, so the order in which a row is built must match its header.
 */
#include "interchange/Exports.h"

#include "committees/Committee.h"
#include "datastore/Database.h"
#include "datastore/Helpers.h"
#include "datastore/MoneySum.h"
#include "interchange/BackupFormat.h"
#include "interchange/DelimitedWriter.h"
#include "shell/Errors.h"
#include "shell/Prompter.h"

#include <QSqlRecord>
#include <algorithm>

namespace {

// Columns copied as stored, in the order the names export writes them.
const QStringList kNamesColumns = {"ADDRESS1", "ADDRESS2",   "CITY",     "STATE", "ZIP",
                                   "PHONE",    "OCCUPATION", "EMPLOYER", "PACID", "FAXPHONE",
                                   "EMAIL",    "USER1",      "USER2",    "USER3", "USER4"};

QString Text(const QSqlQuery& q, const char* column) {
    const QVariant v = q.value(QString::fromLatin1(column));
    return v.isNull() ? QString() : v.toString();
}

// A null date becomes an empty field. Other values go through the database's own reader first, as
// the stored form is its concern, and DateValue is its counterpart for parameters.
QString DateText(Database& db, const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return QString();
    return db.ReadDateTime(value).date().toString(QStringLiteral("MM/dd/yyyy"));
}

// The order last, first, suffix, middle is the order of the lastname, firstname, suffix and
// middlename columns in both headers that use it; change them together.
QStringList NameParts(const QString& name, bool properCase) {
    const SplitNameResult parts = SplitName(name);
    QStringList out = {parts.last, parts.first, parts.suffix, parts.middle};
    if (properCase)
        for (QString& p : out)
            p = ProperCaseName(p);
    return out;
}

// Streams the rows of a query through the writer; `row` turns the current row into values.
qint64 WriteQuery(const QString& path, const QStringList& columns, QSqlQuery& q, qint64 count,
                  Progress& progress, const std::function<QStringList(QSqlQuery&)>& row) {
    DelimitedWriter writer(progress);
    // The query must be executed but not yet advanced, since the first call to next() moves it to
    // its first row. Capturing by reference is sound because Write drains the source before it
    // returns.
    writer.Write(path, {columns, count, [&]() -> std::optional<QStringList> {
                            if (!q.next())
                                return std::nullopt;
                            return row(q);
                        }});
    return writer.RowsWritten();
}

} // namespace

qint64 Exports::WriteNames(Database& db, const QString& filerId, const QString& path,
                           Progress& progress) {
    progress.SetMessage(kNamesText);
    // The count only drives the progress bar; the query below decides which rows are written.
    const qint64 count =
        db.Scalar(QStringLiteral("SELECT COUNT(*) FROM NAMELIST WHERE FILERID = ?"), {filerId})
            .toLongLong();
    QSqlQuery q =
        db.Exec(QStringLiteral("SELECT * FROM NAMELIST WHERE FILERID = ? ORDER BY NAME, NAMEID"),
                {filerId});
    const QStringList header = {"Type",  "Name",  "Address1",   "Address2", "City",  "State",
                                "Zip",   "Phone", "Occupation", "Employer", "PACID", "FaxPhone",
                                "Email", "User1", "User2",      "User3",    "User4", "Affiliation"};
    return WriteQuery(path, header, q, count, progress, [](QSqlQuery& r) {
        // Type and name, the 15 stored columns, then the affiliation make the 18 values the header
        // names.
        QStringList values = {NameTypeCode(r.value(QStringLiteral("NAMETYPEID")).toInt()),
                              ProperCaseName(Text(r, "NAME"))};
        for (const QString& c : kNamesColumns)
            values << Text(r, c.toLatin1().constData());
        values << ProperCaseName(Text(r, "AFFILIATION"));
        return values;
    });
}

qint64 Exports::WriteContributors(Database& db, Prompter& prompter, const QString& filerId,
                                  int cycle, const QString& path, Progress& progress) {
    progress.SetMessage(kCombinedText);
    const QDate begin = CommitteeCycleBegin(db, prompter, filerId, cycle);
    // The day after the cycle's last day, compared with "<", so that a transaction at any time on
    // the last day still counts.
    const QDate end = CommitteeCycleEnd(db, cycle).addDays(1);
    // One pass: every name with a gift or a refund in the span, with both sums and the
    // latest gift's date.
    const QString received =
        QStringLiteral("t.CREDITACCOUNTID = 100 AND t.DEBITACCOUNTID IN (210, 220)");
    // A refund is the same pair of accounts with debit and credit swapped. The two conditions
    // cannot both hold for one transaction, so no amount is counted on both sides.
    const QString refunded =
        QStringLiteral("t.CREDITACCOUNTID IN (210, 220) AND t.DEBITACCOUNTID = 100");
    const QString from =
        QStringLiteral(" FROM NAMELIST n JOIN TRANSACT t ON t.FILERID = n.FILERID AND t.NAMEID = "
                       "n.NAMEID WHERE n.FILERID = ? AND t.TRANSDATE >= ? AND t.TRANSDATE < ? "
                       "AND ((%1) OR (%2))")
            .arg(received, refunded);
    // Both queries below share these values because their only placeholders are the three in
    // `from`, in this order.
    const QVariantList params = {filerId, db.DateValue(begin), db.DateValue(end)};
    // The join gives one row per transaction, so a name with five gifts must be counted once to
    // agree with the grouped query.
    const qint64 count =
        db.Scalar(QStringLiteral("SELECT COUNT(DISTINCT n.NAMEID)") + from, params).toLongLong();
    // Each CASE feeds zero into a sum for transactions of the other kind. The one for LASTDATE has
    // no ELSE, so refunds give null, which MAX ignores; a name with refunds alone has no last date
    // and gets an empty field.
    QSqlQuery q = db.Exec(
        QStringLiteral("SELECT n.*, %1 AS RECEIVED, %2 AS REFUNDED, MAX(CASE WHEN %3 THEN "
                       "t.TRANSDATE END) AS LASTDATE")
                .arg(MoneySum::Of(
                         QStringLiteral("(CASE WHEN %1 THEN t.AMOUNT ELSE 0 END)").arg(received)),
                     MoneySum::Of(
                         QStringLiteral("(CASE WHEN %1 THEN t.AMOUNT ELSE 0 END)").arg(refunded)),
                     received) +
            from + QStringLiteral(" GROUP BY n.FILERID, n.NAMEID ORDER BY n.NAME, n.NAMEID"),
        params);
    const QStringList header = {
        "Type",      "Name",   "Address1",   "Address2", "City",         "State",
        "Zip",       "Phone",  "Occupation", "Employer", "FaxPhone",     "Email",
        "User1",     "User2",  "User3",      "User4",    "AFFILIATION",  "lastname",
        "firstname", "suffix", "middlename", "PACID",    "CONTRIBUTION", "LASTDATE"};
    return WriteQuery(path, header, q, count, progress, [&db](QSqlQuery& r) {
        QStringList values = {NameTypeCode(r.value(QStringLiteral("NAMETYPEID")).toInt()),
                              ProperCaseName(Text(r, "NAME"))};
        for (const char* c :
             {"ADDRESS1", "ADDRESS2", "CITY", "STATE", "ZIP", "PHONE", "OCCUPATION", "EMPLOYER",
              "FAXPHONE", "EMAIL", "USER1", "USER2", "USER3", "USER4", "AFFILIATION"})
            values << Text(r, c);
        values << NameParts(Text(r, "NAME"), true);
        values << Text(r, "PACID");
        // Gifts of 100 and 50 with a refund of 30 give 120; a name with only refunds in the span
        // comes out negative.
        const Currency total = MoneySum::Read(r.value(QStringLiteral("RECEIVED"))) -
                               MoneySum::Read(r.value(QStringLiteral("REFUNDED")));
        values << total.Plain() << DateText(db, r.value(QStringLiteral("LASTDATE")));
        return values;
    });
}

namespace {

struct FilteredRow {
    QStringList values; // as written, CONTRIBUTION last
    Currency total;
};

} // namespace

qint64 Exports::WriteFiltered(Database& db, const QString& filerId, const FilterCriteria& criteria,
                              const QString& path, Progress& progress) {
    // Checked before any query or file access. It also matters later: Minimum and Maximum return
    // nothing for text that does not parse, which would otherwise pass for no bound at all.
    const QString invalid = criteria.Validate();
    if (!invalid.isEmpty())
        throw CivError(invalid);
    progress.SetMessage(kFilteredText);

    static const QStringList kStored = {
        "NAME",     "ADDRESS1", "ADDRESS2", "CITY",  "STATE", "ZIP",   "PHONE", "OCCUPATION",
        "EMPLOYER", "PACID",    "FAXPHONE", "EMAIL", "USER1", "USER2", "USER3", "USER4"};
    QString sql = QStringLiteral("SELECT n.NAMETYPEID, n.AFFILIATION");
    for (const QString& c : kStored)
        sql += QStringLiteral(", n.") + c;
    // Only credits to account 100 are summed, so refunds do not lower these totals, unlike in
    // WriteContributors. The left join keeps contributions that match no name; they fall into one
    // group with null name columns unless a pattern on a name column excludes them.
    sql += QStringLiteral(", %1 AS CONTRIBUTION FROM TRANSACT t LEFT JOIN NAMELIST n ON "
                          "n.FILERID = t.FILERID AND n.NAMEID = t.NAMEID WHERE t.FILERID = ? "
                          "AND t.CREDITACCOUNTID = 100 AND t.DEBITACCOUNTID IN (210, 500)")
               .arg(MoneySum::Of(QStringLiteral("t.AMOUNT")));
    QVariantList params = {filerId};
    // Appends the condition and its value together, which keeps the parameters in placeholder
    // order. A blank pattern adds nothing, because even "%" would drop rows whose column is null.
    // Without a wildcard the whole value must match: "SEA" does not find SEATTLE, "sea%" does.
    auto like = [&](const char* column, const QString& pattern, bool upper) {
        if (pattern.trimmed().isEmpty())
            return;
        const QString c = QString::fromLatin1(column);
        sql += upper ? QStringLiteral(" AND UPPER(%1) LIKE ?").arg(c)
                     : QStringLiteral(" AND %1 LIKE ?").arg(c);
        params << (upper ? pattern.trimmed().toUpper() : pattern.trimmed());
    };
    like("n.CITY", criteria.city, true);
    like("n.STATE", criteria.state, true);
    like("n.ZIP", criteria.zip, false);
    like("n.AFFILIATION", criteria.affiliation, true);
    like("n.OCCUPATION", criteria.occupation, true);
    like("n.EMPLOYER", criteria.employer, true);
    like("t.EVENTCODE", criteria.event, true);
    auto range = [&](const char* column, const std::optional<QDate>& from,
                     const std::optional<QDate>& to) {
        const QString c = QString::fromLatin1(column);
        if (from) {
            sql += QStringLiteral(" AND %1 >= ?").arg(c);
            params << db.DateValue(*from);
        }
        // An end date of June 30 becomes "before July 1", which takes in the whole day whatever
        // time is stored.
        if (to) {
            sql += QStringLiteral(" AND %1 < ?").arg(c);
            params << db.DateValue(to->addDays(1));
        }
    };
    range("t.TRANSDATE", criteria.fromDate, criteria.toDate);
    range("t.TRANSTS", criteria.enteredFrom, criteria.enteredTo);
    // Every plain column of the SELECT is repeated here, as strict SQL engines demand. NAMEID
    // among them keeps two people with identical details apart.
    sql += QStringLiteral(" GROUP BY n.FILERID, n.NAMEID, n.NAMETYPEID, n.AFFILIATION");
    for (const QString& c : kStored)
        sql += QStringLiteral(", n.") + c;

    // The rows of one committee's contributors fit in memory; sorting them here keeps the
    // order the same on every engine and the sort fields out of the SQL.
    const std::optional<Currency> minimum = criteria.Minimum();
    const std::optional<Currency> maximum = criteria.Maximum();
    std::vector<FilteredRow> rows;
    QSqlQuery q = db.Exec(sql, params);
    while (q.next()) {
        const Currency total = MoneySum::Read(q.value(QStringLiteral("CONTRIBUTION")));
        // The bounds apply to the sum, not to single gifts: with a minimum of 100, two gifts of 50
        // are kept.
        if ((minimum && total < *minimum) || (maximum && total > *maximum))
            continue;
        FilteredRow row;
        row.total = total;
        row.values << NameTypeCode(q.value(0).toInt());
        for (const QString& c : kStored)
            row.values << Text(q, c.toLatin1().constData());
        // These follow the type and the 16 stored columns, which puts AFFILIATION at index 17. The
        // name parts keep their stored case here.
        row.values << Text(q, "AFFILIATION") << NameParts(Text(q, "NAME"), false)
                   << BackupFormat::FormatDouble(total.ToDouble());
        rows.push_back(std::move(row));
    }
    const QStringList sortFields =
        criteria.sortFields.isEmpty() ? QStringList{QStringLiteral("NAME")} : criteria.sortFields;
    auto columnOf = [](const QString& field) {
        // Index into FilteredRow::values: Type, then the stored columns, then Affiliation.
        if (field == QLatin1String("AFFILIATION"))
            return int(kStored.size()) + 1;
        // The 1 skips the type: NAME is at index 1, ZIP at 6. Validate has limited the fields to
        // known choices, so indexOf finds each one, and CONTRIBUTION is handled before this is
        // called.
        return int(kStored.indexOf(field)) + 1;
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const FilteredRow& a, const FilteredRow& b) {
        for (const QString& field : sortFields) {
            // Amounts are compared as money, since as text 100 would sort before 90. Equal totals
            // pass on to the next field.
            if (field == QLatin1String("CONTRIBUTION")) {
                if (a.total != b.total)
                    return a.total < b.total;
                continue;
            }
            const int c = columnOf(field);
            // Plain text order, case-sensitive, for ZIP codes too. Rows equal in every field keep
            // the order the query returned them in.
            const int cmp = a.values[c].compare(b.values[c]);
            if (cmp != 0)
                return cmp < 0;
        }
        return false;
    });

    const QStringList header = {"Type",   "NAME",       "ADDRESS1",    "ADDRESS2",   "CITY",
                                "STATE",  "ZIP",        "PHONE",       "OCCUPATION", "EMPLOYER",
                                "PACID",  "FAXPHONE",   "EMAIL",       "User1",      "User2",
                                "User3",  "User4",      "Affiliation", "lastname",   "firstname",
                                "suffix", "middlename", "CONTRIBUTION"};
    size_t next = 0;
    DelimitedWriter writer(progress);
    writer.Write(path, {header, qint64(rows.size()), [&]() -> std::optional<QStringList> {
                            if (next >= rows.size())
                                return std::nullopt;
                            return rows[next++].values;
                        }});
    return writer.RowsWritten();
}
