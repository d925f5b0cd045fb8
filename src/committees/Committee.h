#pragma once

#include "datastore/Periods.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

class Database;
class Prompter;

// Values derived from a committee row and the committee's campaign span.

// True when an ORGS row carries this Filer ID.
bool FilerIdExists(Database& db, const QString& filerId);

// What the main window and the command line need of a committee row.
struct CommitteeHeader {
    QString filerId;
    int committeeTypeId = 0;
    QString name;
    QString genReportFlag;   // "Y": the committee is reminded of its report at start-up
    QDateTime genReportDate; // invalid when not set
};
// nullopt when no ORGS row carries this Filer ID.
std::optional<CommitteeHeader> ReadCommitteeHeader(Database& db, const QString& filerId);

// "PHOENIX, AZ  85001" or, with a nine-digit ZIP, "PHOENIX, AZ  85001-1234".
QString CityLine(const QString& city, const QString& state, const QString& zip);
// Line 1, line 2 when there is one, and the city line, joined by ", ".
QString OneLineAddress(const QString& line1, const QString& line2, const QString& cityLine);

// Committee types whose span follows the candidate's election year.
bool HasCampaignSpan(int committeeTypeId);
// The first cycle of the campaign span that contains cycle year `cycleYear`, for a candidate
// elected in `candYear` (0: none given) to an office of `officeTerm` years (0: unknown).
int CampaignStartCycle(int candYear, int officeTerm, int cycleYear);

// First day of the committee's campaign span for the cycle: for candidate-style committees
// the first day of the cycle the span starts in, for all others the first day of the cycle.
// Office look-up failures are reported through the prompter and count as an unknown term.
// Raises NoFilingPeriods when the cycle the span starts in has no periods.
QDate CommitteeCycleBegin(Database& db, Prompter& prompter, const QString& filerId, int cycleYear);
// The cycle the span starts in and its first day, which is unknown when that cycle has no
// periods (CycleStart::Message says so).
CycleStart CommitteeCycleStart(Database& db, Prompter& prompter, const QString& filerId,
                               int cycleYear);
// Last day of the cycle; raises NoFilingPeriods when the cycle has no periods.
QDate CommitteeCycleEnd(Database& db, int cycleYear);
