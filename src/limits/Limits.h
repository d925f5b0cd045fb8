#pragma once

#include "datastore/Currency.h"

#include <QDate>
#include <QHash>
#include <QPair>
#include <QString>
#include <array>
#include <optional>
#include <vector>

class Database;
class Dm;
class Prompter;

// LIMITS.CONTRIBUTIONTYPE: which statutory limit a contributor's total is held against.
enum class ContributionType {
    Individual = 1, // individuals not marked "FAM" (the candidate's family is not capped)
    Pac = 2,        // political committees not marked "SPAC"
    SuperPac = 3,   // political committees marked "SPAC"
};

// One contributor's total in the limit window against its limit. `ok` is false when the
// total is over the limit; equality is allowed. A name that is not a contributor of the type
// (the candidate's family, a PAC under the super PAC check) is not held to the limit at all:
// `applies` is false and `ok` true, whatever amount is being entered.
// A limit that is not recorded is unknown, not zero: `recorded` is false, `ok` true and no
// excess is computed (the caller says that nothing was checked).
struct LimitCheckResult {
    ContributionType type = ContributionType::Individual;
    bool applies = true;
    bool recorded = true;
    bool ok = true;
    Currency total;  // contributions - refunds in the window + the amount to add
    Currency limit;  // 0 when not recorded
    Currency excess; // total - limit when not ok, otherwise 0
};

// One contributor's sums in the limit window, as the scan lists them.
struct ContributorTotal {
    int nameId = 0;
    QString name;
    Currency contributions;
    Currency refunds;
    Currency Total() const { return contributions - refunds; }
};

// The statutory contribution limits of the current committee in the current cycle. Only a
// candidate committee is held to them; the checks compute regardless, OverLimitWarningApplies
// says whether anyone is to be warned.
class Limits {
public:
    Limits(Database& db, Prompter& prompter, const QString& filerId, int cycle,
           bool disableOverlimitWarning);
    // The session's committee, cycle and "DisableOverlimitWarning".
    explicit Limits(Dm& dm);

    int Cycle() const { return m_cycle; }

    // 1 statewide, 2 legislative, 0 local, 3 any other office or none (CANDOFFICEID).
    int OfficeLevel();
    static int OfficeLevelOf(int candOfficeId);
    // The limit of the LIMITS row of `cycle` and `type` in the column of the office level;
    // nothing when there is no such row. An empty column of a row that exists reads as 0, as
    // the statute tables write a limit that does not exist.
    std::optional<Currency> LimitFor(int cycle, ContributionType type, int level,
                                     bool participating);
    // Whether the cycle has a LIMITS row of the type.
    bool LimitRecorded(int cycle, ContributionType type);

    // `amount` is added to the stored total: what is being entered, or for an edit the
    // difference between the new and the old amount (negative when it was lowered).
    LimitCheckResult CheckIndividualLimit(int nameId, Currency amount);
    LimitCheckResult CheckPacLimit(int nameId, Currency amount);
    LimitCheckResult CheckSuperPacLimit(int nameId, Currency amount);
    // The PAC or the super PAC check, by the name's USER4.
    LimitCheckResult CheckCommitteeLimit(int nameId, Currency amount);

    // For a run of checks that posts as it goes (an import): each contributor's stored total
    // is read once, on its first check, and then carried forward by Posted instead of read
    // again for every row. The caller must report through Posted every row it posts for a
    // name it has checked.
    void CarryTotals() { m_carry = true; }
    // A row of the kind the checks were asked about has been posted for `nameId`: `amount`
    // as given to the check for a contribution, negated for a refund. It counts when its
    // date is in the window, as it would in the stored total.
    void Posted(int nameId, const QDate& date, Currency amount);
    // The name is gone again (a new name taken back with its refused row): its number may be
    // given to the next new name, which must not inherit what was carried for this one.
    void Forget(int nameId);

    // Every contributor with any row in the limit window (whatever its accounts), by name,
    // in the list of its contribution type (individuals, PACs, super PACs), with the sums
    // the checks hold against the limit: one grouped query for all of them.
    std::array<std::vector<ContributorTotal>, 3> ContributorTotals();

    // COMMITTEETYPEID of the committee; 0 when there is no such committee.
    int CommitteeTypeId();
    bool Participating();

    // True when "DisableOverlimitWarning" is off and the committee is a candidate committee.
    bool OverLimitWarningApplies();

    // The window totals are summed over: [begin, end). NoFilingPeriods when the cycle the
    // campaign starts in, or the current cycle, has no periods.
    QDate WindowBegin();
    QDate WindowEnd();

private:
    struct Committee {
        int typeId = 0;
        int candOfficeId = 0; // 0: none
        bool participating = false;
    };
    const Committee& ReadCommittee();
    LimitCheckResult Check(ContributionType type, int nameId, Currency amount);
    // `r` with its total held against the limit of its type.
    LimitCheckResult Held(LimitCheckResult r, Currency total);
    // The sums of contributions and of refunds of the type within the window, over T, as two
    // select columns, with their bound values appended to `params`.
    QString SumColumns(ContributionType type, QVariantList& params);

    // A contributor's stored total as carried forward; `applies` false when the name is not
    // a contributor of the type.
    struct Carried {
        bool applies = false;
        Currency total;
    };

    Database& m_db;
    Prompter& m_prompter;
    bool m_carry = false;
    QHash<QPair<int, int>, Carried> m_carried;    // (type, NAMEID)
    QHash<int, std::optional<Currency>> m_limits; // by type, while carrying
    QString m_filerId;
    int m_cycle = 0;
    bool m_disableOverlimitWarning = false;
    bool m_committeeRead = false;
    Committee m_committee;
    QDate m_windowBegin, m_windowEnd;
};

// "No contribution limits are recorded for cycle 2026. The entry is saved without a limit
// check. Enter the limits under Lists › Campaign Limits."
QString NoLimitsRecordedMessage(int cycle);

// True the first time in this run of the program that `notice` is asked about: notices that
// would otherwise come with every entry are shown once.
bool ShowOncePerRun(const QString& notice);
// Forgets what was shown, as a new run would (tests).
void ResetOncePerRunNotices();

// The name condition of a contribution type as a SQL fragment over NAMELIST aliased N, with
// its bound values appended to `params`.
QString NameCondition(ContributionType type, QVariantList& params);
