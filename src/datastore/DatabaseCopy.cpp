#include "datastore/DatabaseCopy.h"

#include "datastore/Database.h"
#include "datastore/Schema.h"
#include "shell/Errors.h"
#include "shell/Prompter.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

namespace DatabaseCopy {

namespace {

const QString kStampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

// About this many values go into one INSERT: few round trips, well under every engine's
// limit on the values of one statement.
constexpr int kValuesPerStatement = 4000;

bool IsWhole(ColumnType t) {
    return t == ColumnType::Integer || t == ColumnType::SmallInt;
}
bool IsText(ColumnType t) {
    return t == ColumnType::Text || t == ColumnType::FixedText;
}
bool IsNull(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

QString Columns(const TableDef& t) {
    QStringList names;
    for (const ColumnDef& c : t.columns)
        names << c.name;
    return names.join(QStringLiteral(", "));
}

// Read straight through: nothing else runs on the connection while the rows come in.
QSqlQuery SelectAll(Database& db, const TableDef& t) {
    return db.ExecStream(QStringLiteral("SELECT %1 FROM %2").arg(Columns(t), t.name));
}

[[noreturn]] void BadValue(const TableDef& t, const ColumnDef& c, const QVariant& v,
                           const char* what) {
    throw CivError(QStringLiteral("Table %1, column %2: \"%3\" is not %4. Nothing was copied.")
                       .arg(t.name, c.name, v.toString(), QString::fromLatin1(what)));
}

// The value as the target should receive it; a value the column cannot hold stops the copy
// rather than arriving changed.
QVariant Convert(Database& from, Database& to, const TableDef& t, const ColumnDef& c,
                 const QVariant& v) {
    bool ok = true;
    switch (c.type) {
    case ColumnType::Text:
    case ColumnType::FixedText:
        return IsNull(v) ? QVariant(QMetaType(QMetaType::QString)) : QVariant(v.toString());
    case ColumnType::Integer:
    case ColumnType::SmallInt: {
        if (IsNull(v))
            return QVariant(QMetaType(QMetaType::LongLong));
        const qlonglong n = v.toLongLong(&ok);
        if (!ok)
            BadValue(t, c, v, "a whole number");
        return n;
    }
    case ColumnType::Double: {
        if (IsNull(v))
            return QVariant(QMetaType(QMetaType::Double));
        const double d = v.toDouble(&ok);
        if (!ok)
            BadValue(t, c, v, "a number");
        return d;
    }
    case ColumnType::Timestamp: {
        if (IsNull(v))
            return QVariant(QMetaType(QMetaType::QDateTime));
        const QDateTime dt = from.ReadDateTime(v);
        if (!dt.isValid())
            BadValue(t, c, v, "a date");
        return to.DateTimeValue(dt);
    }
    }
    return v;
}

// Values as plain comparable forms: whole numbers, doubles, text (dates as sortable text).
QVariant Comparable(Database& db, const ColumnDef& c, const QVariant& v) {
    if (IsNull(v))
        return {};
    if (IsWhole(c.type))
        return v.toLongLong();
    if (c.type == ColumnType::Double)
        return v.toDouble();
    if (c.type == ColumnType::Timestamp) {
        const QDateTime dt = db.ReadDateTime(v);
        return dt.isValid() ? dt.toString(kStampFormat) : QStringLiteral("?") + v.toString();
    }
    return v.toString();
}

void AppendCanonical(QByteArray& out, const ColumnDef& c, const QVariant& comparable) {
    if (IsNull(comparable)) {
        out += "N;";
        return;
    }
    if (IsWhole(c.type)) {
        out += 'I' + QByteArray::number(comparable.toLongLong()) + ';';
    } else if (c.type == ColumnType::Double) {
        out += 'D' + QByteArray::number(comparable.toDouble(), 'g', 17) + ';';
    } else {
        // Length first: no text can pass for two values or for a different split.
        const QByteArray utf8 = comparable.toString().toUtf8();
        out += (IsText(c.type) ? 'T' : 'S') + QByteArray::number(utf8.size()) + ':' + utf8 + ';';
    }
}

// Orders keys the same way whatever the engine's collation: numbers by value, text by
// character codes, no value first.
int Compare(const QVariant& a, const QVariant& b, ColumnType type) {
    const bool na = IsNull(a), nb = IsNull(b);
    if (na || nb)
        return int(nb) - int(na);
    if (IsWhole(type)) {
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (type == ColumnType::Double) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return a.toString().compare(b.toString());
}

std::vector<int> KeyColumns(const TableDef& t) {
    std::vector<int> key;
    for (const QString& k : t.primaryKey)
        for (int i = 0; i < int(t.columns.size()); ++i)
            if (t.columns[i].name.compare(k, Qt::CaseInsensitive) == 0)
                key.push_back(i);
    if (key.empty()) // no key: all columns order the rows
        for (int i = 0; i < int(t.columns.size()); ++i)
            key.push_back(i);
    return key;
}

QString InsertSql(const TableDef& t, int rows) {
    QStringList marks;
    for (size_t i = 0; i < t.columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString row = QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    QStringList all;
    for (int i = 0; i < rows; ++i)
        all << row;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(t.name, Columns(t), all.join(QStringLiteral(", ")));
}

qint64 CopyRows(Database& from, Database& to, const TableDef& t, qint64 done, qint64 total,
                Progress* progress) {
    const int perStatement = std::max(1, kValuesPerStatement / int(t.columns.size()));
    QSqlQuery q = SelectAll(from, t);
    QVariantList values;
    int pending = 0;
    while (q.next()) {
        for (size_t i = 0; i < t.columns.size(); ++i)
            values << Convert(from, to, t, t.columns[i], q.value(int(i)));
        if (++pending == perStatement) {
            to.Execute(InsertSql(t, pending), values);
            values.clear();
            done += pending;
            pending = 0;
            if (progress && total > 0)
                progress->SetProgress(int(done * 100 / total));
        }
    }
    if (pending > 0) {
        to.Execute(InsertSql(t, pending), values);
        done += pending;
    }
    if (progress && total > 0)
        progress->SetProgress(int(done * 100 / total));
    return done;
}

} // namespace

TableSum Sum(Database& db, const TableDef& t) {
    const std::vector<int> key = KeyColumns(t);
    struct Row {
        std::vector<QVariant> key;
        QByteArray digest;
    };
    std::vector<Row> rows;
    QSqlQuery q = SelectAll(db, t);
    while (q.next()) {
        QByteArray bytes;
        std::vector<QVariant> values;
        values.reserve(t.columns.size());
        for (size_t i = 0; i < t.columns.size(); ++i) {
            values.push_back(Comparable(db, t.columns[i], q.value(int(i))));
            AppendCanonical(bytes, t.columns[i], values.back());
        }
        Row r;
        for (int k : key)
            r.key.push_back(values[k]);
        r.digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
        rows.push_back(std::move(r));
    }
    std::sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        for (size_t i = 0; i < key.size(); ++i)
            if (int c = Compare(a.key[i], b.key[i], t.columns[key[i]].type); c != 0)
                return c < 0;
        return a.digest < b.digest; // rows of equal key (a table without one)
    });
    QCryptographicHash all(QCryptographicHash::Sha256);
    for (const Row& r : rows)
        all.addData(r.digest);
    return {qint64(rows.size()), all.result().toHex()};
}

std::vector<TableResult> Copy(Database& source, Database& target, Progress* progress) {
    if (!Schema::Exists(source))
        throw CivError(QStringLiteral("The database to copy holds no data of this program."));
    const QStringList existing = target.dialect().TableNames(target);
    if (!existing.isEmpty())
        throw CivError(QStringLiteral("The target database is not empty: it holds %1 table(s) "
                                      "(%2). Copy only into a new, empty database.")
                           .arg(existing.size())
                           .arg(existing.mid(0, 5).join(QStringLiteral(", "))));

    const std::vector<TableDef> tables = Schema::Tables();
    // One read transaction: the copy and its check see the source as it stood at one moment.
    Transaction read(source, false);
    qint64 total = 0;
    for (const TableDef& t : tables)
        total += source.Scalar(QStringLiteral("SELECT count(*) FROM ") + t.name).toLongLong();

    Transaction write(target);
    if (progress)
        progress->SetMessage(QStringLiteral("Creating the tables"));
    for (const TableDef& t : tables)
        target.Execute(target.dialect().CreateTableSql(t));
    qint64 done = 0;
    for (const TableDef& t : tables) {
        if (progress)
            progress->SetMessage(QStringLiteral("Copying ") + t.name);
        done = CopyRows(source, target, t, done, total, progress);
    }
    if (progress)
        progress->SetMessage(QStringLiteral("Creating the indexes"));
    for (const IndexDef& i : Schema::Indexes())
        target.Execute(target.dialect().CreateIndexSql(i));

    std::vector<TableResult> results;
    for (const TableDef& t : tables) {
        if (progress)
            progress->SetMessage(QStringLiteral("Checking ") + t.name);
        TableResult r{t.name, Sum(source, t), Sum(target, t)};
        if (!(r.source == r.target))
            throw CivError(QStringLiteral("Table %1 differs after the copy: %2 rows (checksum %3) "
                                          "against %4 rows (checksum %5). Nothing was copied.")
                               .arg(t.name)
                               .arg(r.source.rows)
                               .arg(QString::fromLatin1(r.source.checksum))
                               .arg(r.target.rows)
                               .arg(QString::fromLatin1(r.target.checksum)));
        results.push_back(r);
    }
    write.Commit();
    read.Commit();
    return results;
}

} // namespace DatabaseCopy
