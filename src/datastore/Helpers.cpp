/*
 * Puts names, versions and codes into the form the program shows or stores, and reads single
 * values from tables by key. The text functions work from their arguments and fixed tables alone,
 * and the version functions without arguments pass CompiledVersion to their namesakes. OfficeName
 * and OfficeTerm both go through LookupValue, which checks every name before it builds SQL and
 * raises what it cannot answer; these two turn such errors into a prompter message and an empty
 * result.
 */
#include "datastore/Helpers.h"

#include "Version.h"
#include "datastore/Database.h"
#include "shell/Errors.h"
#include "shell/Prompter.h"

#include <QRegularExpression>

// Walks the name once, with wordStart telling whether the next letter opens a word. Prefixes and
// suffixes are looked for only at such a point and are compared in capitals, so input in any case
// matches.
QString ProperCaseName(const QString& name) {
    const qsizetype len = name.size();
    QString out;
    out.reserve(len);
    bool wordStart = true;
    qsizetype i = 0;
    while (i < len) {
        if (wordStart) {
            const QString two = name.mid(i, 2).toUpper();
            const QString three = name.mid(i, 3).toUpper();
            if (len > 1 && two == QLatin1String("MC")) {
                out += QLatin1String("Mc");
                // wordStart stays true after the prefix, so the next letter is a capital too:
                // "MCDONALD" gives "Mc", then "D", then "onald".
                i += 2;
                continue;
            }
            if (len > 2 && three == QLatin1String("MAC")) {
                out += QLatin1String("Mac");
                i += 3;
                continue;
            }
            if (len > 2 && three == QLatin1String("VAN")) {
                out += QLatin1String("Van");
                i += 3;
                // Unlike Mc and Mac, the prefix ends the word start, so "VANCE" becomes "Vance"
                // and not "VanCe"; in "VAN DYKE" the blank turns it on again.
                wordStart = false;
                continue;
            }
            if (len > 2 && three == QLatin1String("III")) {
                out += QLatin1String("III");
                i += 3;
                continue;
            }
            // "II" and "IV" count as suffixes only as the last two characters, so that
            // "IVAN" and "II SMITH" are treated as ordinary words.
            if (len > 2 && (three == QLatin1String("II") || three == QLatin1String("IV"))) {
                // mid returns fewer than three characters only at the end of the text, which is
                // how a two-letter match proves the suffix is last. A name that is just "II" fails
                // the length test and becomes "Ii".
                out += three;
                i += 2;
                continue;
            }
        }
        // Any letter, not only A-Z: an accented letter inside a word ("MUÑOZ") must not
        // start a new word and leave the rest of it in capitals.
        const QChar c = name.at(i++);
        if (c.isLetter()) {
            out += wordStart ? c.toUpper() : c.toLower();
            wordStart = false;
        } else {
            out += c;
            // Hyphens, apostrophes and digits open a new word as blanks do: "O'BRIEN" becomes
            // "O'Brien".
            wordStart = true;
        }
    }
    return out;
}

// Works from the outside in: commas first, then the first blank of the given names. "Smith, John Q
// Adams, Jr., MD" gives last "Smith", first "John", middle "Q Adams" and suffix "Jr., MD", because
// later commas stay in the suffix.
SplitNameResult SplitName(const QString& name) {
    SplitNameResult r;
    const QString text = name.trimmed();
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0) {
        r.last = text;
    } else {
        r.last = text.left(comma).trimmed();
        const QString rest = text.mid(comma + 1).trimmed();
        const qsizetype second = rest.indexOf(QLatin1Char(','));
        if (second >= 0) {
            r.first = rest.left(second).trimmed();
            r.suffix = rest.mid(second + 1).trimmed();
        } else {
            r.first = rest;
        }
    }
    const qsizetype blank = r.first.indexOf(QLatin1Char(' '));
    if (blank >= 0) {
        // The middle name must be taken before the next line cuts r.first down to its first word.
        r.middle = r.first.mid(blank + 1).trimmed();
        r.first = r.first.left(blank).trimmed();
    }
    return r;
}

VersionNumbers CompiledVersion() {
    VersionNumbers v;
    // "+ 0" keeps this compiling when the project version has fewer than four numbers.
    v.major = CIVORA_VERSION_MAJOR + 0;
    // An empty macro leaves only a unary plus before the 0, so a missing number becomes 0.
    v.minor = CIVORA_VERSION_MINOR + 0;
    v.release = CIVORA_VERSION_RELEASE + 0;
    v.build = CIVORA_VERSION_BUILD + 0;
    v.present = true;
    return v;
}

QString ProgramVersionText(const VersionNumbers& v) {
    if (!v.present)
        return {};
    return QStringLiteral("%1.%2 Rel %3 Bld %4")
        .arg(v.major)
        .arg(v.minor)
        .arg(v.release)
        .arg(v.build);
}

QString FileVersionText(const VersionNumbers& v) {
    if (!v.present)
        return {};
    return QStringLiteral("%1.%2.%3.%4").arg(v.major).arg(v.minor).arg(v.release).arg(v.build);
}

qint64 ProgramVersionNumber(const VersionNumbers& v) {
    if (!v.present)
        return 0;
    return qint64(v.major) * 1000000 + qint64(v.minor) * 10000 + qint64(v.release) * 100 + v.build;
}

QString ProgramVersionText() {
    return ProgramVersionText(CompiledVersion());
}
QString FileVersionText() {
    return FileVersionText(CompiledVersion());
}
qint64 ProgramVersionNumber() {
    return ProgramVersionNumber(CompiledVersion());
}

bool IsValidEmail(const QString& address) {
    // The accepted language is that of
    //   ^[a-zA-Z]([\w\.-]*[a-zA-Z0-9])*@[a-zA-Z0-9]+([\w\.-]*[a-zA-Z0-9])*\.[a-zA-Z][a-zA-Z\.]*[a-zA-Z]$
    // rewritten without the nested repetitions, on which an address that almost matches
    // makes the matcher backtrack until its match limit stops it. Anchoring with \A and \z also
    // refuses a trailing line break, which "$" lets through.
    static const QRegularExpression re(
        QStringLiteral("\\A[a-zA-Z](?:[\\w.-]*[a-zA-Z0-9])?@[a-zA-Z0-9](?:[\\w.-]*[a-zA-Z0-9])?"
                       "\\.[a-zA-Z][a-zA-Z.]*[a-zA-Z]\\z"));
    return re.match(address).hasMatch();
}

// The position in the list is the type number less one, so a code inserted anywhere but at the end
// would renumber those after it.
const QStringList& NameTypeCodes() {
    static const QStringList codes = {
        QStringLiteral("I"),  QStringLiteral("P"),  QStringLiteral("B"),  QStringLiteral("V"),
        QStringLiteral("C"),  QStringLiteral("O"),  QStringLiteral("CC"), QStringLiteral("PT"),
        QStringLiteral("PA"), QStringLiteral("CO"), QStringLiteral("LA")};
    return codes;
}

QString NameTypeCode(int nameTypeId) {
    const QStringList& codes = NameTypeCodes();
    // Types 1 to 11 give "I" to "LA"; 0 and 12 give "U", which is not in the table and so cannot
    // be turned back into a type.
    if (nameTypeId < 1 || nameTypeId > codes.size())
        return QStringLiteral("U");
    return codes.at(nameTypeId - 1);
}

int NameTypeFromCode(const QString& code) {
    // Imports only create names of the first eight types.
    const QStringList& codes = NameTypeCodes();
    // The comparison is exact, case included: "PT" gives 8, while "pt" and "PA", the code of type
    // 9, give -1.
    for (int id = 1; id <= 8; ++id) {
        if (codes.at(id - 1) == code)
            return id;
    }
    return -1;
}

// Table and column names cannot be bound as values and go into the SQL text itself, so only
// letters, digits and underscores pass, with no digit first. A name with a dot, blank or quote
// raises.
static void RequireIdentifier(const QString& name) {
    static const QRegularExpression re(QStringLiteral("\\A[A-Za-z_][A-Za-z0-9_]*\\z"));
    if (!re.match(name).hasMatch())
        throw DatabaseError(QStringLiteral("Invalid table or column name: \"%1\"").arg(name));
}

QVariant LookupValue(Database& db, const QString& table, const QString& keyColumn,
                     const QVariant& keyValue, const QString& resultColumn) {
    RequireIdentifier(table);
    RequireIdentifier(resultColumn);
    // split keeps empty parts, so a stray semicolon as in "FilerID;" yields an empty name, which
    // RequireIdentifier refuses.
    const QStringList keys = keyColumn.split(QLatin1Char(';'));
    for (const QString& k : keys)
        RequireIdentifier(k);
    QVariantList values;
    if (keys.size() == 1) {
        values << keyValue;
    } else {
        values = keyValue.toList();
        // The loop below reads one value for each key by index, so the counts must agree before it
        // runs.
        if (values.size() != keys.size())
            throw DatabaseError(QStringLiteral("LookupValue: %1 key values given for \"%2\"")
                                    .arg(values.size())
                                    .arg(keyColumn));
    }

    // Whatever fails here leaves the caller's transaction as it was and usable.
    Savepoint savepoint(db);

    // A table that cannot be read is an error for the caller; anything that goes wrong
    // in the look-up itself only means "no value".
    db.Exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table)).finish();

    QStringList conditions;
    QVariantList params;
    for (int i = 0; i < keys.size(); ++i) {
        const QVariant& v = values.at(i);
        // In SQL "= NULL" is never true, so a null key needs IS NULL and binds nothing. Keys
        // "FilerID;NameID" with 5 and null give "FilerID = ? AND NameID IS NULL" and the single
        // parameter 5.
        if (!v.isValid() || v.isNull()) {
            conditions << keys.at(i) + QStringLiteral(" IS NULL");
        } else {
            conditions << keys.at(i) + QStringLiteral(" = ?");
            params << v;
        }
    }
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                            .arg(resultColumn, table, conditions.join(QStringLiteral(" AND ")));
    QVariant result;
    try {
        QSqlQuery q = db.Exec(sql, params);
        if (q.next())
            result = q.value(0);
    } catch (const DatabaseError&) {
        // This return skips Release, which is reached only when the query has run without error.
        return {};
    }
    savepoint.Release();
    // Stays null when no row matched, and a stored NULL looks the same to the caller.
    return result;
}

// A failed query inside LookupValue comes back as null and gives an empty name without a message;
// only what LookupValue raises, such as an unreadable table, reaches the prompter.
QString OfficeName(Database& db, Prompter& prompter, int officeId) {
    try {
        const QVariant v = LookupValue(db, QStringLiteral("OffCode"), QStringLiteral("OfficeID"),
                                       officeId, QStringLiteral("OfficeName"));
        return v.isNull() ? QString() : v.toString();
    } catch (const CivError& e) {
        prompter.Error(QStringLiteral("OfficeLookup: ") + e.message());
        return {};
    }
}

// Takes the same path as OfficeName. A result of 0 can also mean a stored NULL or a value that
// does not convert to a number.
int OfficeTerm(Database& db, Prompter& prompter, int officeId) {
    try {
        const QVariant v = LookupValue(db, QStringLiteral("OffCode"), QStringLiteral("OfficeID"),
                                       officeId, QStringLiteral("OfficeTerm"));
        return v.isNull() ? 0 : v.toInt();
    } catch (const CivError& e) {
        prompter.Error(QStringLiteral("LookupTerm: ") + e.message());
        return 0;
    }
}
