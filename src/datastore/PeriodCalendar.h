#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class Database;

// One PERIODS row as the treasurer keeps it.
struct PeriodRecord {
    int cycle = 0;
    int periodId = 0;
    QString name;
    QDate begin, end;             // the days the report covers, both included
    QDate beginFiling, endFiling; // its filing window
    bool special = false;         // SPECIALREPORT "Y"
    bool operator==(const PeriodRecord&) const = default;
};

// The filing calendar (table PERIODS) as data the treasurer or an office's administrator
// keeps: the checks every change passes, the quarterly rule that fills a cycle, and the CSV
// file a filing office can publish. Every change runs in one transaction under the lock that
// the start-up upgrade of the reference rows takes, and raises CivError with the message to
// show when it is refused; nothing is then changed.
namespace PeriodCalendar {

constexpr int kNameMaxLength = 30;

// Why the period cannot be stored as it stands; empty when it can. Only the row itself is
// looked at (not whether its number is taken).
QString Problem(const PeriodRecord& period);

// The four quarterly reports of each year of the cycle (the odd year before it and the cycle
// year), numbered 1 to 8: each covers its calendar quarter and is filed from the day after
// the quarter ends to fifteen days after that.
std::vector<PeriodRecord> QuarterlyReports(int cycle);

// The periods by cycle and number, or as the report selection lists them: by first filing
// day, then first day.
enum class Order { ByNumber, ByFilingDate };
std::vector<PeriodRecord> ReadAll(Database& db, Order order = Order::ByNumber);
std::optional<PeriodRecord> Read(Database& db, int cycle, int periodId);

void Add(Database& db, const PeriodRecord& period);
// Replaces the period (cycle, periodId) with `period`, which may carry a new cycle or number.
void Edit(Database& db, int cycle, int periodId, const PeriodRecord& period);
// The current period of this workstation cannot be deleted.
void Delete(Database& db, int cycle, int periodId, int currentCycle, int currentPeriod);
// Adds the quarterly reports of the cycle whose numbers are still free; periods already there
// stay as they are. Returns how many were added.
int AddQuarterlyReports(Database& db, int cycle);

// --- The calendar file: comma-separated, a header line, dates mm/dd/yyyy, lines ending in
// CR LF (LF is read too), UTF-8.
inline const char* const kCsvHeader =
    "CYCLE,PERIODID,PERIODNAME,BEGINDATE,ENDDATE,BEGINFILINGDATE,ENDFILINGDATE,SPECIALREPORT";

QByteArray ExportCsv(Database& db);

enum class ExistingAnswer { Yes, YesToAll, No, NoToAll, Cancel };
// Asked for every period of the file whose cycle and number are stored with other values;
// the answers "to all" are not asked again. Unset: No.
using ExistingQuestion =
    std::function<ExistingAnswer(const PeriodRecord& stored, const PeriodRecord& incoming)>;
// The question the window shows for it.
QString ExistingQuestionText(const PeriodRecord& stored, const PeriodRecord& incoming);

struct ImportResult {
    int added = 0;
    int updated = 0;
    int unchanged = 0; // stored exactly as in the file
    int kept = 0;      // answered No
    bool cancelled = false;
    QString Summary() const;
};

// Reads the whole file first: a line that cannot be taken raises InvalidImport naming the
// line, before anything is asked or written. Then asks about the periods that differ, and
// writes every addition and accepted update in one transaction; Cancel writes nothing.
ImportResult ImportCsv(Database& db, const QByteArray& bytes, const ExistingQuestion& ask);

} // namespace PeriodCalendar
