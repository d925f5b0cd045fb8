#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

class Database;
class Prompter;

// Small shared helpers: name casing and splitting, the program's version,
// e-mail validation, name-type codes and office look-ups. None keeps state.

// "MCDONALD, JOHN III" -> "McDonald, John III": each word capitalised, with the Mc/Mac/Van
// prefixes and the II/III/IV suffixes kept as people write them.
QString ProperCaseName(const QString& name);

// Splits "Last, First Middle, Suffix"; a name without a comma is all last name.
struct SplitNameResult {
    QString last, first, middle, suffix;
};
SplitNameResult SplitName(const QString& name);

// The program's version from the four numbers compiled in. `present` is false only when
// the build carries no version, in which case the texts are empty and the number is 0.
struct VersionNumbers {
    int major = 0;
    int minor = 0;
    int release = 0;
    int build = 0;
    bool present = false;
};
VersionNumbers CompiledVersion();
QString ProgramVersionText(const VersionNumbers& v);  // "1.2 Rel 3 Bld 4"
QString FileVersionText(const VersionNumbers& v);     // "1.2.3.4"
qint64 ProgramVersionNumber(const VersionNumbers& v); // 1020304
QString ProgramVersionText();
QString FileVersionText();
qint64 ProgramVersionNumber();

bool IsValidEmail(const QString& address);

// Short codes of the name types, index 0 holding type 1.
const QStringList& NameTypeCodes();
// The code of a name type, "U" for a number outside the table.
QString NameTypeCode(int nameTypeId);
// The type whose code is exactly `code`, searched among types 1 to 8 only; -1 otherwise.
int NameTypeFromCode(const QString& code);

// Value of `resultColumn` in the first row of `table` whose `keyColumn` equals `keyValue`;
// a null QVariant when there is no such row or the look-up itself fails (unknown column).
// A composite key is written "FilerID;NameID" with a QVariantList of values in the same
// order. Names must be plain identifiers; anything else, a table that cannot be read, or a
// key list of the wrong length raises DatabaseError.
QVariant LookupValue(Database& db, const QString& table, const QString& keyColumn,
                     const QVariant& keyValue, const QString& resultColumn);

// Office name and term of office in years; empty / 0 when the office is unknown. A database
// failure is reported through the prompter and gives the same empty result.
QString OfficeName(Database& db, Prompter& prompter, int officeId);
int OfficeTerm(Database& db, Prompter& prompter, int officeId);
