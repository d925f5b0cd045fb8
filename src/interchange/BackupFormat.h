#pragma once

#include "datastore/TableDef.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

// The backup file as writer and reader share it: a two-line header, then the sections
// ORGS, NAMELIST and TRANSACT, tab-separated, lines ended by CR LF.
namespace BackupFormat {

inline const QString kHeaderMarker = QStringLiteral("!HDR");
inline const QString kHeaderRow = QStringLiteral("HDR");
inline const QString kProduct = QStringLiteral("CIVORA DESKTOP");
inline const QString kBackupName = QStringLiteral("DATA BACKUP");
inline const QString kProductKey = QStringLiteral("PROD");
inline const QString kVersionKey = QStringLiteral("VER");
// Stored in a required text column whose value the file leaves empty.
inline const QString kMissingValue = QStringLiteral("<missing value>");

// "!HDR", "PROD", "VER", "NAME", "DATE".
const QStringList& HeaderNames();
// "yyyymmddhh:nn:ss" on the 24-hour clock, as in 2017031514:05:09.
QString HeaderTime(const QDateTime& time);

// The sections in file order, each with the columns of its table in table order.
const std::vector<TableDef>& Sections();

// A column name of an older file as the table now calls it (any case in, upper case out).
QString MapColumnName(const QString& name);

// mm/dd/yyyy, followed by " h:mm:ss AM" (or PM) when the time of day is not midnight.
QString FormatTimestamp(const QDateTime& value);
// The same appended to a line being built (UTF-8), for the writer's million rows.
void AppendTimestamp(std::string& out, QDate date, QTime time);
void AppendTimestamp(std::string& out, int year, int month, int day, int hour, int minute,
                     int second, int msec);
// What FormatTimestamp writes; also one-digit months, days and hours, a 24-hour time and a
// time without seconds, as hand-edited files have them. Nothing when it is none of these.
std::optional<QDateTime> ParseTimestamp(const QString& text);
// The same as a date and a time of day, without the local time zone: what a file says is a
// wall-clock time, stored as such.
bool ParseTimestamp(QStringView text, QDate& date, QTime& time);
// General form with up to 15 significant digits and "." (150, 150.5, 1234.56).
QString FormatDouble(double value);
void AppendDouble(std::string& out, double value);

// The fields of one line: split at each tab, each field trimmed of blanks and control
// characters; nothing after the last tab, and no field at all from an empty line.
QStringList SplitLine(const QString& line);
QString TrimField(const QString& field);
// The same as views into the line, for the reader's million lines.
void SplitLine(QStringView line, std::vector<QStringView>& fields);
QStringView TrimField(QStringView field);

// A value made fit for one field: tabs and line breaks become blanks. `changed` tells the
// caller to log the row.
QString FieldText(const QString& value, bool* changed);

} // namespace BackupFormat
