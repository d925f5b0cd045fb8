#include "limits/Limits.h"

#include "committees/Committee.h"
#include "committees/NameTypes.h"
#include "datastore/Database.h"
#include "datastore/Dm.h"
#include "datastore/MoneySum.h"
#include "ledger/Accounts.h"
#include "shell/OptData.h"

#include <QMutex>
#include <QSet>
#include <QSqlQuery>

namespace {
// The candidate's family may give without limit; the mark sits in the name's USER4.
const QString kFamilyMark = QStringLiteral("FAM");
const QString kSuperPacMark = QStringLiteral("SPAC");

constexpr int kCandidateCommittee = 1; // COMMITTEETYPEID

// The account a contribution of the type comes from besides an in-kind one.
int ContributionAccount(ContributionType type) {
    return type == ContributionType::Individual ? Acct::Individual : Acct::Pac;
}
} // namespace

QString NoLimitsRecordedMessage(int cycle) {
    return QStringLiteral("No contribution limits are recorded for cycle %1. The entry is saved "
                          "without a limit check. Enter the limits under Lists › Campaign Limits.")
        .arg(cycle);
}

namespace {
QMutex g_noticesMutex;
QSet<QString> g_noticesShown;
} // namespace

void ResetOncePerRunNotices() {
    const QMutexLocker lock(&g_noticesMutex);
    g_noticesShown.clear();
}

bool ShowOncePerRun(const QString& notice) {
    const QMutexLocker lock(&g_noticesMutex);
    QSet<QString>& shown = g_noticesShown;
    if (shown.contains(notice))
        return false;
    shown.insert(notice);
    return true;
}

QString NameCondition(ContributionType type, QVariantList& params) {
    switch (type) {
    case ContributionType::Individual:
        params << NameType::Individual << kFamilyMark;
        return QStringLiteral("N.NAMETYPEID = ? AND (N.USER4 IS NULL OR N.USER4 <> ?)");
    case ContributionType::Pac:
        params << NameType::Pac << kSuperPacMark;
        return QStringLiteral("N.NAMETYPEID = ? AND (N.USER4 IS NULL OR N.USER4 <> ?)");
    case ContributionType::SuperPac:
        // Only the marked committees: an unmarked one is a PAC and is held to the PAC limit
        // alone, never to both.
        params << NameType::Pac << kSuperPacMark;
        return QStringLiteral("N.NAMETYPEID = ? AND N.USER4 = ?");
    }
    return QString();
}

Limits::Limits(Database& db, Prompter& prompter, const QString& filerId, int cycle,
               bool disableOverlimitWarning)
    : m_db(db), m_prompter(prompter), m_filerId(filerId), m_cycle(cycle),
      m_disableOverlimitWarning(disableOverlimitWarning) {}

Limits::Limits(Dm& dm)
    : Limits(dm.Db(), dm.prompter(), dm.Opt().CurrentFilerId(), dm.Opt().CurrentCycle(),
             dm.Opt().DisableOverlimitWarning()) {}

const Limits::Committee& Limits::ReadCommittee() {
    if (m_committeeRead)
        return m_committee;
    QSqlQuery q = m_db.Exec(
        QStringLiteral("SELECT COMMITTEETYPEID, CANDOFFICEID, CECDATE FROM ORGS WHERE FILERID = ?"),
        {m_filerId});
    if (q.next()) {
        m_committee.typeId = q.value(0).toInt();
        m_committee.candOfficeId = q.value(1).isNull() ? 0 : q.value(1).toInt();
        m_committee.participating = !q.value(2).isNull();
    }
    m_committeeRead = true;
    return m_committee;
}

int Limits::OfficeLevelOf(int candOfficeId) {
    if (candOfficeId >= 2000 && candOfficeId <= 2999)
        return 1;
    if (candOfficeId >= 3000 && candOfficeId <= 3999)
        return 2;
    if (candOfficeId >= 1000 && candOfficeId <= 1999)
        return 0;
    return 3;
}

int Limits::OfficeLevel() {
    return OfficeLevelOf(ReadCommittee().candOfficeId);
}

std::optional<Currency> Limits::LimitFor(int cycle, ContributionType type, int level,
                                         bool participating) {
    // The committees taking part in the clean-elections programme have their own statewide
    // and legislative limits; local offices have one limit for all.
    QString column = QStringLiteral("LOCALLIMIT");
    if (level == 1)
        column =
            participating ? QStringLiteral("CCECSTATEWIDELIMIT") : QStringLiteral("STATEWIDELIMIT");
    else if (level == 2)
        column = participating ? QStringLiteral("CCECLEGLIMIT") : QStringLiteral("LEGLIMIT");
    QSqlQuery& q =
        m_db.ExecCached(QStringLiteral("SELECT ") + column +
                            QStringLiteral(" FROM LIMITS WHERE CYCLE = ? AND CONTRIBUTIONTYPE = ?"),
                        {cycle, int(type)});
    if (!q.next()) {
        q.finish();
        return std::nullopt;
    }
    const QVariant value = q.value(0);
    q.finish();
    return value.isNull() ? Currency() : Currency::FromVariant(value);
}

bool Limits::LimitRecorded(int cycle, ContributionType type) {
    return m_db.Scalar(QStringLiteral(
                           "SELECT count(*) FROM LIMITS WHERE CYCLE = ? AND CONTRIBUTIONTYPE = ?"),
                       {cycle, int(type)})
               .toInt() > 0;
}

QDate Limits::WindowBegin() {
    if (!m_windowBegin.isValid())
        m_windowBegin = CommitteeCycleBegin(m_db, m_prompter, m_filerId, m_cycle);
    return m_windowBegin;
}

QDate Limits::WindowEnd() {
    if (!m_windowEnd.isValid())
        m_windowEnd = CommitteeCycleEnd(m_db, m_cycle).addDays(1);
    return m_windowEnd;
}

QString Limits::SumColumns(ContributionType type, QVariantList& params) {
    // Contributions arrive in the bank from the type's account or as in-kind; refunds go
    // back the other way; either counts only within the window.
    const QVariant begin = m_db.DateValue(WindowBegin());
    const QVariant end = m_db.DateValue(WindowEnd());
    const int from = ContributionAccount(type);
    params << begin << end << Acct::Bank << from << Acct::InKindReceived << begin << end
           << Acct::Bank << from << Acct::InKindReceived;
    return MoneySum::Of(QStringLiteral("CASE WHEN T.TRANSDATE >= ? AND T.TRANSDATE < ? AND "
                                       "T.CREDITACCOUNTID = ? AND T.DEBITACCOUNTID IN (?, ?) "
                                       "THEN T.AMOUNT ELSE 0 END")) +
           QStringLiteral(", ") +
           MoneySum::Of(QStringLiteral("CASE WHEN T.TRANSDATE >= ? AND T.TRANSDATE < ? AND "
                                       "T.DEBITACCOUNTID = ? AND T.CREDITACCOUNTID IN (?, ?) "
                                       "THEN T.AMOUNT ELSE 0 END"));
}

void Limits::Posted(int nameId, const QDate& date, Currency amount) {
    for (const ContributionType type :
         {ContributionType::Individual, ContributionType::Pac, ContributionType::SuperPac}) {
        const auto it = m_carried.find(QPair<int, int>(int(type), nameId));
        // A total carried was read with its window, so the window is known here.
        if (it != m_carried.end() && it->applies && date >= WindowBegin() && date < WindowEnd())
            it->total += amount;
    }
}

void Limits::Forget(int nameId) {
    for (const ContributionType type :
         {ContributionType::Individual, ContributionType::Pac, ContributionType::SuperPac})
        m_carried.remove(QPair<int, int>(int(type), nameId));
}

LimitCheckResult Limits::Check(ContributionType type, int nameId, Currency amount) {
    LimitCheckResult r;
    r.type = type;
    const QPair<int, int> key(int(type), nameId);
    if (m_carry) {
        const auto it = m_carried.constFind(key);
        if (it != m_carried.constEnd()) {
            if (!it->applies) {
                r.applies = false;
                return r;
            }
            return Held(r, it->total + amount);
        }
    }
    // One pass sums both, and finds no row at all when the name is not of the type (the
    // candidate's family, a super PAC under the PAC check).
    // The window is tested in the sums, not in the join: given a date range there, SQLite
    // walks the committee's whole window by date (tens of thousands of rows for a busy
    // campaign) instead of the one contributor's rows by name.
    QVariantList params;
    const QString sums = SumColumns(type, params);
    params << m_filerId << nameId;
    const QString sql =
        QStringLiteral("SELECT ") + sums +
        QStringLiteral(" FROM NAMELIST N LEFT JOIN TRANSACT T ON T.FILERID = N.FILERID AND "
                       "T.NAMEID = N.NAMEID WHERE N.FILERID = ? AND N.NAMEID = ? AND ") +
        NameCondition(type, params) + QStringLiteral(" GROUP BY N.NAMEID");
    // Kept prepared: an import checks every row of its file.
    QSqlQuery& q = m_db.ExecCached(sql, params);
    if (!q.next()) {
        q.finish();
        if (m_carry)
            m_carried.insert(key, Carried{});
        // Not a contributor of this type: the limit does not apply, whatever is entered.
        r.applies = false;
        return r;
    }
    const Currency contributions = MoneySum::Read(q.value(0));
    const Currency refunds = MoneySum::Read(q.value(1));
    q.finish();
    if (m_carry)
        m_carried.insert(key, Carried{true, contributions - refunds});
    return Held(r, contributions - refunds + amount);
}

LimitCheckResult Limits::Held(LimitCheckResult r, Currency total) {
    r.total = total;
    const ContributionType type = r.type;
    std::optional<Currency> limit;
    if (m_carry && m_limits.contains(int(type))) {
        limit = m_limits.value(int(type));
    } else {
        limit = LimitFor(m_cycle, type, OfficeLevel(), ReadCommittee().participating);
        if (m_carry)
            m_limits.insert(int(type), limit);
    }
    if (!limit) {
        r.recorded = false;
        return r;
    }
    r.limit = *limit;
    r.ok = r.limit >= r.total;
    if (!r.ok)
        r.excess = r.total - r.limit;
    return r;
}

std::array<std::vector<ContributorTotal>, 3> Limits::ContributorTotals() {
    // The name's type picks the account its contributions come from (individuals, or PACs
    // and super PACs alike), so one pair of sums serves every name; the type and mark then
    // say in which list it goes, exactly as the name conditions would.
    QVariantList params;
    const int individualAccount = ContributionAccount(ContributionType::Individual);
    const int pacAccount = ContributionAccount(ContributionType::Pac);
    const QString from = QStringLiteral("((N.NAMETYPEID = ? AND %1 = ?) OR (N.NAMETYPEID = ? AND "
                                        "%1 = ?) OR %1 = ?)");
    params << Acct::Bank << NameType::Individual << individualAccount << NameType::Pac << pacAccount
           << Acct::InKindReceived << Acct::Bank << NameType::Individual << individualAccount
           << NameType::Pac << pacAccount << Acct::InKindReceived;
    const QString sums = MoneySum::Of(QStringLiteral("CASE WHEN T.CREDITACCOUNTID = ? AND ") +
                                      from.arg(QStringLiteral("T.DEBITACCOUNTID")) +
                                      QStringLiteral(" THEN T.AMOUNT ELSE 0 END")) +
                         QStringLiteral(", ") +
                         MoneySum::Of(QStringLiteral("CASE WHEN T.DEBITACCOUNTID = ? AND ") +
                                      from.arg(QStringLiteral("T.CREDITACCOUNTID")) +
                                      QStringLiteral(" THEN T.AMOUNT ELSE 0 END"));
    params << m_filerId << m_db.DateValue(WindowBegin()) << m_db.DateValue(WindowEnd())
           << NameType::Individual << NameType::Pac;
    const QString sql =
        QStringLiteral("SELECT N.NAMEID, N.NAME, N.NAMETYPEID, N.USER4, ") + sums +
        QStringLiteral(" FROM TRANSACT T LEFT JOIN NAMELIST N ON T.FILERID = N.FILERID AND "
                       "T.NAMEID = N.NAMEID WHERE T.FILERID = ? AND T.TRANSDATE >= ? AND "
                       "T.TRANSDATE < ? AND N.NAMETYPEID IN (?, ?) GROUP BY N.NAMEID, N.NAME, "
                       "N.NAMETYPEID, N.USER4 ORDER BY N.NAME, N.NAMEID");
    std::array<std::vector<ContributorTotal>, 3> out;
    QSqlQuery q = m_db.Exec(sql, params);
    while (q.next()) {
        const int nameType = q.value(2).toInt();
        const QVariant user4 = q.value(3);
        const QString mark = user4.isNull() ? QString() : user4.toString();
        int list = 0;
        if (nameType == NameType::Individual) {
            if (!user4.isNull() && mark == kFamilyMark)
                continue;
        } else {
            list = !user4.isNull() && mark == kSuperPacMark ? 2 : 1;
        }
        ContributorTotal t;
        t.nameId = q.value(0).toInt();
        t.name = q.value(1).toString();
        t.contributions = MoneySum::Read(q.value(4));
        t.refunds = MoneySum::Read(q.value(5));
        out[size_t(list)].push_back(std::move(t));
    }
    return out;
}

int Limits::CommitteeTypeId() {
    return ReadCommittee().typeId;
}

bool Limits::Participating() {
    return ReadCommittee().participating;
}

LimitCheckResult Limits::CheckIndividualLimit(int nameId, Currency amount) {
    return Check(ContributionType::Individual, nameId, amount);
}

LimitCheckResult Limits::CheckPacLimit(int nameId, Currency amount) {
    return Check(ContributionType::Pac, nameId, amount);
}

LimitCheckResult Limits::CheckSuperPacLimit(int nameId, Currency amount) {
    return Check(ContributionType::SuperPac, nameId, amount);
}

LimitCheckResult Limits::CheckCommitteeLimit(int nameId, Currency amount) {
    const QVariant mark =
        m_db.Scalar(QStringLiteral("SELECT USER4 FROM NAMELIST WHERE FILERID = ? AND NAMEID = ?"),
                    {m_filerId, nameId});
    return mark.toString() == kSuperPacMark ? CheckSuperPacLimit(nameId, amount)
                                            : CheckPacLimit(nameId, amount);
}

bool Limits::OverLimitWarningApplies() {
    return !m_disableOverlimitWarning && ReadCommittee().typeId == kCandidateCommittee;
}
