#pragma once

#include "interchange/FilterCriteria.h"

#include <QString>

class Database;
class Progress;
class Prompter;

// The three exports of a committee's names to tab-delimited files for other programs
// (mailing lists, spreadsheets). Each writes through DelimitedWriter and raises CivError
// when the file cannot be written; the rows already written stay in the file.
namespace Exports {

inline const QString kCaption = QStringLiteral("Exporting Civora Data");
inline const QString kNamesText = QStringLiteral("Writing Name Data");
inline const QString kCombinedText = QStringLiteral("Writing Combined Data");
inline const QString kFilteredText = QStringLiteral("Writing Filtered Data");
inline const QString kSuccess = QStringLiteral("Data exported successfully.");
inline const QString kNamesError = QStringLiteral("Error writing name data to export file!");
// Followed by the error text.
inline const QString kCombinedError =
    QStringLiteral("Error writing combined data to export file! ");

// Every name of the committee, of every type, by name. Returns the rows written.
qint64 WriteNames(Database& db, const QString& filerId, const QString& path, Progress& progress);

// The names that gave or were refunded contributions (accounts 210 and 220) within the
// committee's campaign span for `cycle`, each with received minus refunded and the date of
// the latest gift. Office look-up failures go to the prompter.
qint64 WriteContributors(Database& db, Prompter& prompter, const QString& filerId, int cycle,
                         const QString& path, Progress& progress);

// The contributors (accounts 210 and 500) matching the criteria, with their summed
// contributions. Criteria that fail FilterCriteria::Validate raise CivError before the
// file is touched.
qint64 WriteFiltered(Database& db, const QString& filerId, const FilterCriteria& criteria,
                     const QString& path, Progress& progress);

} // namespace Exports
