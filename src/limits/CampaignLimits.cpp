/*
 * Reads and changes the rows of the LIMITS table, one per cycle and contribution type. Reads share
 * one column list and one row mapper. Set, Copy and Confirm run their work in Write, which opens a
 * transaction, takes the reference-data lock and commits last, so the lookup that decides what to
 * store happens under the same lock as the store itself. A refusal is a CivError thrown before the
 * commit.
 */
#include "limits/CampaignLimits.h"

#include "datastore/Database.h"
#include "shell/Errors.h"

#include <QSqlQuery>

namespace {

// FromQuery reads these columns by position, so a change in their order has to be made there too.
// Callers append a clause that starts with a space.
const QString kSelect =
    QStringLiteral("SELECT CYCLE, CONTRIBUTIONTYPE, DESCRIPTION, STATUTES, LOCALLIMIT, LEGLIMIT, "
                   "STATEWIDELIMIT, CCECLEGLIMIT, CCECSTATEWIDELIMIT, REVISEDDATE FROM LIMITS");

// An empty REVISEDDATE has to come out as an invalid date, because Confirmed() tests nothing else.
CampaignLimit FromQuery(Database& db, const QSqlQuery& q) {
    CampaignLimit l;
    l.cycle = q.value(0).toInt();
    l.contributionType = q.value(1).toInt();
    l.description = q.value(2).toString();
    l.statutes = q.value(3).toString();
    l.local = Currency::FromVariant(q.value(4));
    l.legislative = Currency::FromVariant(q.value(5));
    l.statewide = Currency::FromVariant(q.value(6));
    l.ccecLegislative = Currency::FromVariant(q.value(7));
    l.ccecStatewide = Currency::FromVariant(q.value(8));
    l.revised = db.ReadDateTime(q.value(9)).date();
    return l;
}

constexpr int kFirstCycle = 1990;
constexpr int kLastCycle = 2200;

// Returns the message to show, or an empty string when the cycle is accepted. Both bounds are
// included: 1990 and 2200 pass, 2025 fails as odd and 1988 as too early.
QString CycleProblem(int cycle) {
    if (cycle < kFirstCycle || cycle > kLastCycle || cycle % 2 != 0)
        return QStringLiteral("The cycle must be an even year from %1 to %2.")
            .arg(kFirstCycle)
            .arg(kLastCycle);
    return QString();
}

// A dollar is 10000 units here: 50.25 is 502500 units, leaves a remainder of 2500 and is refused.
// Zero passes.
bool WholeDollars(Currency c) {
    return c >= Currency() && c.Units() % 10000 == 0;
}

// When body throws, Commit is not reached. The lock comes before body so that what body reads
// still holds when it writes.
template <typename Fn> void Write(Database& db, Fn&& body) {
    Transaction tx(db);
    db.dialect().LockReferenceData(db);
    body();
    tx.Commit();
}

// The order serves both statements: the INSERT lists its columns this way, and the UPDATE binds
// cycle and type last, in its WHERE clause. Changing it means changing the UPDATE and both INSERT
// texts.
QVariantList Values(Database& db, const CampaignLimit& l) {
    return {l.description,
            db.DateValue(l.revised),
            l.local.ToDouble(),
            l.statewide.ToDouble(),
            l.statutes,
            l.legislative.ToDouble(),
            l.ccecLegislative.ToDouble(),
            l.ccecStatewide.ToDouble(),
            l.cycle,
            l.contributionType};
}

} // namespace

std::vector<CampaignLimit> ReadCampaignLimits(Database& db) {
    QSqlQuery q = db.Exec(kSelect + QStringLiteral(" ORDER BY CYCLE DESC, CONTRIBUTIONTYPE"));
    std::vector<CampaignLimit> out;
    while (q.next())
        out.push_back(FromQuery(db, q));
    return out;
}

// Set and Copy call this inside their transaction to learn whether the row exists; nullopt means
// it does not.
std::optional<CampaignLimit> ReadCampaignLimit(Database& db, int cycle, int contributionType) {
    QSqlQuery q = db.Exec(kSelect + QStringLiteral(" WHERE CYCLE = ? AND CONTRIBUTIONTYPE = ?"),
                          {cycle, contributionType});
    if (!q.next())
        return std::nullopt;
    return FromQuery(db, q);
}

namespace CampaignLimits {

// Stops at the first problem, so one message is shown at a time. A description of blanks counts as
// empty, but the length checks count the text untrimmed: 90 characters pass, 91 do not.
QString Problem(const CampaignLimit& l) {
    const QString cycle = CycleProblem(l.cycle);
    if (!cycle.isEmpty())
        return cycle;
    if (l.contributionType < 1 || l.contributionType > 9)
        return QStringLiteral("The contribution type must be a number from 1 to 9.");
    for (Currency c : {l.local, l.legislative, l.statewide, l.ccecLegislative, l.ccecStatewide})
        if (!WholeDollars(c))
            return QStringLiteral("Limits are whole dollars of 0 or more.");
    if (l.description.trimmed().isEmpty())
        return QStringLiteral("The limit needs a description.");
    if (l.description.size() > kDescriptionMaxLength)
        return QStringLiteral("The description may have at most %1 characters.")
            .arg(kDescriptionMaxLength);
    if (l.statutes.size() > kStatutesMaxLength)
        return QStringLiteral("The statute text may have at most %1 characters.")
            .arg(kStatutesMaxLength);
    return QString();
}

// The cycle is checked before Write, so a bad one is refused without taking the lock. The other
// checks wait until the missing texts are filled in.
void Set(Database& db, CampaignLimit limit, const QDate& today) {
    const QString cycle = CycleProblem(limit.cycle);
    if (!cycle.isEmpty())
        throw CivError(cycle);
    Write(db, [&] {
        const std::optional<CampaignLimit> stored =
            ReadCampaignLimit(db, limit.cycle, limit.contributionType);
        // The texts rarely change from one cycle to the next.
        std::optional<CampaignLimit> earlier = stored;
        // `earlier` only supplies texts; `stored` alone decides between UPDATE and INSERT below.
        // With rows for 2022 and 2024, a new 2026 row takes its texts from 2024, the first in
        // descending order.
        if (!earlier) {
            QSqlQuery q = db.Exec(kSelect + QStringLiteral(" WHERE CONTRIBUTIONTYPE = ? AND CYCLE "
                                                           "< ? ORDER BY CYCLE DESC"),
                                  {limit.contributionType, limit.cycle});
            if (q.next())
                earlier = FromQuery(db, q);
        }
        if (earlier && limit.description.trimmed().isEmpty())
            limit.description = earlier->description;
        // Blank means "keep", so a stored statute text can be replaced through Set but not
        // cleared.
        if (earlier && limit.statutes.trimmed().isEmpty())
            limit.statutes = earlier->statutes;
        limit.revised = today;
        // Runs after the texts are filled in; earlier, a blank description that the stored row can
        // supply would be refused.
        const QString problem = Problem(limit);
        if (!problem.isEmpty())
            throw CivError(problem);
        if (stored)
            db.Execute(
                QStringLiteral("UPDATE LIMITS SET DESCRIPTION = ?, REVISEDDATE = ?, "
                               "LOCALLIMIT = ?, STATEWIDELIMIT = ?, STATUTES = ?, LEGLIMIT = "
                               "?, CCECLEGLIMIT = ?, CCECSTATEWIDELIMIT = ? WHERE CYCLE = ? "
                               "AND CONTRIBUTIONTYPE = ?"),
                Values(db, limit));
        else
            db.Execute(QStringLiteral("INSERT INTO LIMITS (DESCRIPTION, REVISEDDATE, LOCALLIMIT, "
                                      "STATEWIDELIMIT, STATUTES, LEGLIMIT, CCECLEGLIMIT, "
                                      "CCECSTATEWIDELIMIT, CYCLE, CONTRIBUTIONTYPE) VALUES (?, ?, "
                                      "?, ?, ?, ?, ?, ?, ?, ?)"),
                       Values(db, limit));
    });
}

// Both cycles must pass the cycle check and differ, but `from` need not be the earlier one.
int Copy(Database& db, int from, int to) {
    for (int cycle : {from, to}) {
        const QString problem = CycleProblem(cycle);
        if (!problem.isEmpty())
            throw CivError(problem);
    }
    if (from == to)
        throw CivError(QStringLiteral("Choose another cycle to copy the limits from."));
    int copied = 0;
    Write(db, [&] {
        QSqlQuery q =
            db.Exec(kSelect + QStringLiteral(" WHERE CYCLE = ? ORDER BY CONTRIBUTIONTYPE"), {from});
        // The source rows are all read before the first insert into the same table.
        std::vector<CampaignLimit> rows;
        while (q.next())
            rows.push_back(FromQuery(db, q));
        if (rows.empty())
            throw CivError(QStringLiteral("Cycle %1 has no limits to copy.").arg(from));
        for (CampaignLimit l : rows) {
            // A row the target cycle already has is left as it is, confirmed or not. If `from` has
            // types 1, 2 and 3 and `to` has 2, then 1 and 3 are copied and the result is 2.
            if (ReadCampaignLimit(db, to, l.contributionType))
                continue;
            l.cycle = to;
            l.revised = QDate(); // not confirmed until the treasurer checks it
            db.Execute(QStringLiteral("INSERT INTO LIMITS (DESCRIPTION, REVISEDDATE, LOCALLIMIT, "
                                      "STATEWIDELIMIT, STATUTES, LEGLIMIT, CCECLEGLIMIT, "
                                      "CCECSTATEWIDELIMIT, CYCLE, CONTRIBUTIONTYPE) VALUES (?, ?, "
                                      "?, ?, ?, ?, ?, ?, ?, ?)"),
                       Values(db, l));
            ++copied;
        }
        // Copying nothing is reported as a refusal, so a normal return is at least 1.
        if (copied == 0)
            throw CivError(
                QStringLiteral("Cycle %1 already has every limit of cycle %2.").arg(to).arg(from));
    });
    return copied;
}

void Confirm(Database& db, int cycle, int contributionType, const QDate& today) {
    Write(db, [&] {
        // Changes the date alone. An update that touches no row means the limit does not exist,
        // and that is refused rather than passed over.
        if (db.Execute(QStringLiteral("UPDATE LIMITS SET REVISEDDATE = ? WHERE CYCLE = ? AND "
                                      "CONTRIBUTIONTYPE = ?"),
                       {db.DateValue(today), cycle, contributionType}) == 0)
            throw CivError(QStringLiteral("Cycle %1 has no limit of contribution type %2.")
                               .arg(cycle)
                               .arg(contributionType));
    });
}

} // namespace CampaignLimits
