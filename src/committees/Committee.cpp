/*
 * Reads committee records, formats their addresses and works out the dates a committee's cycle
 * covers. For the types with a campaign span, the start is moved back to the cycle in which the
 * campaign began, and that cycle is then turned into a first day. The end depends on the requested
 * cycle alone.
 */
#include "committees/Committee.h"

#include "datastore/Database.h"
#include "datastore/Helpers.h"
#include "datastore/Periods.h"

#include <QSqlQuery>

bool FilerIdExists(Database& db, const QString& filerId) {
    return db.Scalar(QStringLiteral("SELECT count(*) FROM ORGS WHERE FILERID = ?"), {filerId})
               .toInt() > 0;
}

std::optional<CommitteeHeader> ReadCommitteeHeader(Database& db, const QString& filerId) {
    QSqlQuery q = db.Exec(QStringLiteral("SELECT FILERID, COMMITTEETYPEID, NAME, GENREPORTFLAG, "
                                         "GENREPORTDATE FROM ORGS WHERE FILERID = ?"),
                          {filerId});
    if (!q.next())
        return std::nullopt;
    CommitteeHeader c;
    c.filerId = q.value(0).toString();
    c.committeeTypeId = q.value(1).toInt();
    c.name = q.value(2).toString();
    c.genReportFlag = q.value(3).toString();
    // A NULL date leaves genReportDate at its default instead of being parsed.
    if (!q.value(4).isNull())
        c.genReportDate = db.ReadDateTime(q.value(4));
    return c;
}

// Expects the zip digits without a hyphen: "123456789" ends the line as "12345-6789", while
// "12345" gets no suffix.
QString CityLine(const QString& city, const QString& state, const QString& zip) {
    QString line = city + QStringLiteral(", ") + state + QStringLiteral("  ") + zip.left(5);
    const QString plus4 = zip.mid(5, 4);
    if (!plus4.isEmpty())
        line += QLatin1Char('-') + plus4;
    return line;
}

QString OneLineAddress(const QString& line1, const QString& line2, const QString& cityLine) {
    QString address = line1;
    if (!line2.isEmpty())
        address += QStringLiteral(", ") + line2;
    return address + QStringLiteral(", ") + cityLine;
}

bool HasCampaignSpan(int committeeTypeId) {
    return committeeTypeId == 1 || committeeTypeId == 9 || committeeTypeId == 11;
}

int CampaignStartCycle(int candYear, int officeTerm, int cycleYear) {
    const int election = candYear != 0 ? candYear : cycleYear;
    // A term that is unknown, zero or nonsensical counts as two years; a term below one would
    // never step back to the requested cycle.
    const int term = officeTerm > 0 ? officeTerm : 2;
    // Integer division rounds an odd year down to the even one. An election in 2010 with a term of
    // 4 gives 2010 - 4 + 2 = 2008, the first of the term's two cycles.
    int start = (election / 2) * 2 - term + 2;
    // Steps back whole terms for an earlier cycle: with that same election, cycle 2006 turns 2008
    // into 2004. A start already at or before the cycle stays put, so it is never moved forward.
    while (start > cycleYear)
        start -= term;
    return start;
}

CycleStart CommitteeCycleStart(Database& db, Prompter& prompter, const QString& filerId,
                               int cycleYear) {
    QSqlQuery q =
        db.Exec(QStringLiteral(
                    "SELECT COMMITTEETYPEID, CANDYEAR, CANDOFFICEID FROM ORGS WHERE FILERID = ?"),
                {filerId});
    int cycle = cycleYear;
    // An unknown filer or a type without a campaign span keeps the requested cycle.
    if (q.next() && HasCampaignSpan(q.value(0).toInt())) {
        const int candYear = q.value(1).isNull() ? 0 : q.value(1).toInt();
        const QVariant office = q.value(2);
        // Ends this query before the database is used again for the term; the row's values had to
        // be copied out first.
        q.finish();
        // No office means term 0, which CampaignStartCycle counts as two years.
        const int term = office.isNull() ? 0 : OfficeTerm(db, prompter, office.toInt());
        cycle = CampaignStartCycle(candYear, term, cycleYear);
    }
    return FirstDayOfCycle(db, cycle);
}

QDate CommitteeCycleBegin(Database& db, Prompter& prompter, const QString& filerId, int cycleYear) {
    const CycleStart start = CommitteeCycleStart(db, prompter, filerId, cycleYear);
    // The exception carries the cycle that was looked up, which can be earlier than cycleYear.
    if (!start.Known())
        throw NoFilingPeriods(start.cycle);
    return start.firstDay;
}

QDate CommitteeCycleEnd(Database& db, int cycleYear) {
    return RequireCycleEnd(db, cycleYear);
}
