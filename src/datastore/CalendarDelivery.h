#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class Database;
class Prompter;

// A filing calendar that arrived with a verified update: the question to the treasurer and
// the import, the same for civdesk and civctl. The update module only fetches and checks the
// file; it never touches the database.
namespace CalendarDelivery {

// The cycles the calendar file holds: its CYCLE column, in order, each once.
QList<int> Cycles(const QByteArray& csv);
// "New filing periods and limits are available (cycle 2028). Add them?"
QString Question(const QList<int>& cycles);

enum class Outcome { Added, Declined, Failed };

// Asks the question and, on Yes, adds the calendar through the calendar import: in one
// transaction, under the lock the reference rows are changed under. Periods the treasurer
// already keeps with other dates stay as they are (an update never overrides what was entered
// here). A file the import refuses is shown and logged, and changes nothing.
Outcome OfferAndImport(Database& db, Prompter& prompter, const QByteArray& csv,
                       const std::function<void(const QString&)>& log);

} // namespace CalendarDelivery
