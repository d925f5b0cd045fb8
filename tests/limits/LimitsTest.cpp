/*
 * Checks the contribution limit rules against a newly created database: the check of one
 * contributor, the scan of a whole committee, and the checkup that decides whether to scan and
 * whether its window may close. The fixture inserts committees, names and transactions with plain
 * SQL, and the code under test then reads them back through a Limits object. The fixture's filerId
 * is shared state: AddName and Row use it when no owner is given, and Make reads it at the call,
 * so a test that switches committees must assign it first. Scan output arrives through callbacks
 * that Reported gathers into lists, which lets a test compare texts, colours and order at once.
 */
#include "limits/Limits.h"

#include "limits/CampaignLimits.h"
#include "limits/LimitScan.h"

#include "committees/NameTypes.h"
#include "datastore/Database.h"
#include "datastore/Periods.h"
#include "datastore/Schema.h"
#include "ledger/Accounts.h"
#include "support/FakePrompter.h"
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {
Currency Money(double v) {
    return Currency::FromDouble(v);
}

// A candidate committee for a legislative office (3005) in cycle 2018, whose limit window is
// the cycle: 11/09/2016 to 12/31/2018. Cycle 2018 limits an individual to 5,000 for a
// legislative office, a PAC (type 2) to 5,000 and a super PAC (type 3) to 10,000.
class LimitsTest : public ::testing::Test {
protected:
    // Runs before each test, so no test sees rows of another. The second committee lets a test
    // give names and rows to a filer other than the one being checked.
    void SetUp() override {
        db.Open(TestConnectionParams(dir.File(QStringLiteral("teskdb.gdb"))));
        Schema::CreateNew(db);
        AddCommittee(filerId, 1);
        AddCommittee(QStringLiteral("400-0004"), 1);
    }

    // Type 1 is a candidate committee; the tests use type 2 for one that is not. CECDATE is left
    // out, so a new committee does not participate until a test fills that column.
    void AddCommittee(const QString& id, int typeId, int office = 3005) {
        db.Execute(QStringLiteral("INSERT INTO ORGS (FILERID, COMMITTEETYPEID, CANDOFFICEID, NAME, "
                                  "ADDRESS1, CITY, STATE, ZIP, CHNAME, TRNAME, MODIFIED_DATE, "
                                  "MODIFIED_USER) VALUES (?, ?, ?, ?, '1 MAIN ST', 'TUCSON', 'AZ', "
                                  "'85701', 'DOE, JOHN', 'ROE, JANE', ?, 'USER')"),
                   {id, typeId, office, QStringLiteral("COMMITTEE ") + id, Stamp()});
    }

    // Returns the NAMEID that Row and the checks expect. USER4 carries the mark that the checks
    // look at, such as "FAM" or "SPAC".
    int AddName(int type, const QString& name, const QVariant& user4 = QVariant(),
                const QString& owner = QString()) {
        // One counter serves all owners, so two committees in a test never share a NAMEID.
        const int id = ++lastNameId;
        // Without a mark, USER4 is bound as a null of string type, not as an invalid QVariant, so
        // the parameter still has a type.
        db.Execute(
            QStringLiteral("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, NAME, "
                           "ADDRESS1, CITY, STATE, ZIP, USER4, MODIFIED_DATE, MODIFIED_USER) "
                           "VALUES (?, ?, ?, ?, ?, '2 ELM ST', 'TUCSON', 'AZ', '85701', ?, "
                           "?, 'USER')"),
            {owner.isEmpty() ? filerId : owner, id, Stamp(), type, name,
             user4.isValid() ? user4 : QVariant(QMetaType(QMetaType::QString)), Stamp()});
        return id;
    }

    // The debit account comes before the credit account here, while the SQL lists the credit
    // column first; the bound values are swapped to match. Row(id, Acct::Individual, Acct::Bank,
    // 500) is a contribution, and the same call with the two accounts exchanged is its refund.
    // Amounts stay positive either way.
    void Row(int nameId, int debit, int credit, double amount,
             const QDate& date = QDate(2018, 2, 1), const QString& owner = QString()) {
        // The same id goes into TRANSID and MASTERTRANSID, so each row is its own master.
        const int id = ++lastTransId;
        db.Execute(QStringLiteral("INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, MASTERTRANSID, "
                                  "TRANSDATE, AMOUNT, NAMEID, CREDITACCOUNTID, DEBITACCOUNTID, "
                                  "MODIFIED_DATE, MODIFIED_USER) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                                  "?, ?, 'USER')"),
                   {owner.isEmpty() ? filerId : owner, id, Stamp(), id, db.DateValue(date), amount,
                    nameId, credit, debit, Stamp()});
    }

    // A fixed time for the columns that need one; the date that decides whether a row counts is
    // TRANSDATE, not this.
    QVariant Stamp() { return db.DateTimeValue(QDateTime(QDate(2018, 1, 1), QTime(0, 0))); }

    Limits Make(bool disableOverlimitWarning = false) {
        return Limits(db, prompter, filerId, 2018, disableOverlimitWarning);
    }

    // The database file lies in this directory. Members are destroyed in reverse order, so
    // declaring dir first keeps it alive until db is gone.
    TempDataDir dir;
    Database db{QStringLiteral("limits-test")};
    FakePrompter prompter;
    // Tests may reassign this. Limits objects already built are not meant to follow the change;
    // call Make again.
    QString filerId = QStringLiteral("300-0001");
    int lastNameId = 0;
    int lastTransId = 0;
};
} // namespace

TEST(OfficeLevel, ByTheRangeOfTheOfficeNumber) {
    // Both ends of each range are tried: 1000 to 1999 gives level 0, 2000 to 2999 level 1, 3000 to
    // 3999 level 2, and numbers outside these, zero and negatives included, give 3.
    const std::pair<int, int> cases[] = {{2000, 1}, {2999, 1}, {3000, 2}, {3005, 2},
                                         {3999, 2}, {1000, 0}, {1999, 0}, {999, 3},
                                         {4000, 3}, {0, 3},    {-1, 3},   {5001, 3}};
    for (const auto& [office, level] : cases)
        EXPECT_EQ(Limits::OfficeLevelOf(office), level) << office;
}

TEST_F(LimitsTest, LimitForTakesTheColumnOfTheLevelAndParticipation) {
    // Five different amounts, so a limit taken from the wrong column cannot pass by chance.
    db.Execute(QStringLiteral("UPDATE LIMITS SET LOCALLIMIT = 1000, STATEWIDELIMIT = 2000, "
                              "LEGLIMIT = 3000, CCECLEGLIMIT = 4000, CCECSTATEWIDELIMIT = 5000 "
                              "WHERE CYCLE = 2018 AND CONTRIBUTIONTYPE = 1"));
    // Levels 0 and 3 both use the local limit, and participation changes nothing there. It matters
    // only for level 1, where 2000 becomes 5000, and level 2, where 3000 becomes 4000.
    struct Case {
        int level;
        bool participating;
        double limit;
    } cases[] = {{0, false, 1000}, {0, true, 1000}, {1, false, 2000}, {1, true, 5000},
                 {2, false, 3000}, {2, true, 4000}, {3, false, 1000}, {3, true, 1000}};
    Limits limits = Make();
    for (const Case& c : cases)
        EXPECT_EQ(limits.LimitFor(2018, ContributionType::Individual, c.level, c.participating),
                  Money(c.limit))
            << c.level << " " << c.participating;
    // No row: the limit is unknown, which is not a limit of 0.
    EXPECT_FALSE(limits.LimitFor(1990, ContributionType::Individual, 2, false).has_value());
    // Cycle 2022 has a row for individuals but none for super PACs, so a limit is looked up by
    // cycle and type together; a known cycle alone is not enough.
    EXPECT_FALSE(limits.LimitFor(2022, ContributionType::SuperPac, 2, false).has_value());
    EXPECT_FALSE(limits.LimitRecorded(2022, ContributionType::SuperPac));
    EXPECT_TRUE(limits.LimitRecorded(2022, ContributionType::Individual));
}

TEST_F(LimitsTest, IndividualTotalIsContributionsLessRefundsInTheWindow) {
    const int smith = AddName(NameType::Individual, QStringLiteral("SMITH, ANN"));
    // This and the next row are the only ones that count at first: 4000 + 1500 = 5500.
    Row(smith, Acct::Individual, Acct::Bank, 4000);
    Row(smith, Acct::Individual, Acct::Bank, 1500, QDate(2018, 6, 30));
    // Not counted: before the window, after it, another pair, another committee's name.
    Row(smith, Acct::Individual, Acct::Bank, 900, QDate(2016, 11, 8));
    // The window ends on 12/31/2018, so this is the first day outside it, as 11/08/2016 is the
    // last day before it.
    Row(smith, Acct::Individual, Acct::Bank, 900, QDate(2019, 1, 1));
    Row(smith, Acct::CandidateFamily, Acct::Bank, 900);
    // The same name text under another committee gets its own NAMEID. Totals go by id and filer,
    // so equal spelling must not join them.
    const int other =
        AddName(NameType::Individual, QStringLiteral("SMITH, ANN"), {}, QStringLiteral("400-0004"));
    Row(other, Acct::Individual, Acct::Bank, 900, QDate(2018, 2, 1), QStringLiteral("400-0004"));

    Limits limits = Make();
    // A zero amount checks only what is stored: 5500 against 5000 leaves an excess of 500.
    LimitCheckResult r = limits.CheckIndividualLimit(smith, Currency());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.total, Money(5500));
    EXPECT_EQ(r.limit, Money(5000));
    EXPECT_EQ(r.excess, Money(500));
    EXPECT_EQ(r.excess.Message(), QStringLiteral("$500.00"));

    // A refund of 500 brings the total to the limit, which is allowed.
    Row(smith, Acct::Bank, Acct::Individual, 500);
    // The same Limits object sees the refund added after it was built, so totals have to be read
    // at each check and not kept from an earlier one.
    r = limits.CheckIndividualLimit(smith, Currency());
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.total, Money(5000));
    EXPECT_EQ(r.excess, Currency());

    // The amount being entered counts: a new 0.01, or an edit's difference either way.
    EXPECT_EQ(limits.CheckIndividualLimit(smith, Money(0.01)).excess, Money(0.01));
    // Lowering a stored gift by 50 passes the difference, not the new amount: 5000 - 50 = 4950.
    // Nothing is written, so each of these checks starts again from 5000.
    EXPECT_TRUE(limits.CheckIndividualLimit(smith, Money(-50)).ok);
    EXPECT_EQ(limits.CheckIndividualLimit(smith, Money(-50)).total, Money(4950));

    // In-kind contributions and their refunds count as well.
    Row(smith, Acct::InKindReceived, Acct::Bank, 250.25);
    // The in-kind pair adds 250.25 - 0.25 = 250 to the 5000 already there. The cents cancel
    // exactly, which the comparison below relies on.
    Row(smith, Acct::Bank, Acct::InKindReceived, 0.25);
    r = limits.CheckIndividualLimit(smith, Currency());
    EXPECT_EQ(r.total, Money(5250));
    EXPECT_EQ(r.excess, Money(250));
}

TEST_F(LimitsTest, TheCandidatesFamilyIsNeverHeldToTheLimit) {
    // Both names hold 6000, over the limit of 5000, and differ in their mark, so only the mark can
    // explain the different results.
    const int family = AddName(NameType::Individual, QStringLiteral("DOE, MARY"), "FAM");
    const int marked = AddName(NameType::Individual, QStringLiteral("DOE, MAX"), "X");
    for (int id : {family, marked})
        Row(id, Acct::Individual, Acct::Bank, 6000);
    Limits limits = Make();
    // Not even a single gift over the limit, entered now, is warned about.
    const LimitCheckResult r = limits.CheckIndividualLimit(family, Money(7000));
    EXPECT_FALSE(r.applies);
    EXPECT_TRUE(r.ok);
    // The total stays zero although 6000 is stored: a result that does not apply carries no sums,
    // so callers must look at applies before they use them.
    EXPECT_EQ(r.total, Currency());
    EXPECT_EQ(r.excess, Currency());
    // Any other mark is no exemption.
    EXPECT_TRUE(limits.CheckIndividualLimit(marked, Currency()).applies);
    EXPECT_EQ(limits.CheckIndividualLimit(marked, Currency()).excess, Money(1000));
}

TEST_F(LimitsTest, CommitteeCheckRoutesByTheSuperPacMark) {
    // Only the mark "SPAC" leads to the super PAC limit. A name without a mark, or with some other
    // one, is held to the PAC limit.
    struct Case {
        QVariant user4;
        ContributionType type;
        double limit;
    } cases[] = {{QVariant(), ContributionType::Pac, 5000},
                 {QStringLiteral(""), ContributionType::Pac, 5000},
                 {QStringLiteral("OTHER"), ContributionType::Pac, 5000},
                 {QStringLiteral("SPAC"), ContributionType::SuperPac, 10000}};
    Limits limits = Make();
    for (const Case& c : cases) {
        const int pac =
            AddName(NameType::Pac, QStringLiteral("PAC ") + c.user4.toString(), c.user4);
        // 7000 lies between the two limits, so the same gift is 2000 over for a PAC and allowed
        // for a super PAC.
        Row(pac, Acct::Pac, Acct::Bank, 7000);
        const LimitCheckResult r = limits.CheckCommitteeLimit(pac, Currency());
        SCOPED_TRACE(c.user4.toString().toStdString());
        EXPECT_EQ(r.type, c.type);
        EXPECT_EQ(r.total, Money(7000));
        EXPECT_EQ(r.limit, Money(c.limit));
        EXPECT_EQ(r.ok, c.limit >= 7000);
        // Each committee is held to one limit only: the other check does not see it.
        const LimitCheckResult other = c.type == ContributionType::Pac
                                           ? limits.CheckSuperPacLimit(pac, Currency())
                                           : limits.CheckPacLimit(pac, Currency());
        // The check that does not fit the mark returns a result that does not apply, with no
        // total, instead of measuring the 7000 against the wrong limit.
        EXPECT_FALSE(other.applies);
        EXPECT_EQ(other.total, Currency());
    }
}

// Values travel bound, so a Filer ID with a quote is just a Filer ID.
TEST_F(LimitsTest, AFilerIdWithAQuoteIsMatchedAsItStands) {
    // Assigned before the calls below, because they all fall back on filerId. The quote then
    // passes through the inserts as well as through the checks.
    filerId = QStringLiteral("30'-0001");
    AddCommittee(filerId, 1);
    const int pac = AddName(NameType::Pac, QStringLiteral("O'HARA PAC"), "SPAC");
    Row(pac, Acct::Pac, Acct::Bank, 12000);
    const LimitCheckResult r = Make().CheckCommitteeLimit(pac, Currency());
    EXPECT_EQ(r.type, ContributionType::SuperPac);
    EXPECT_EQ(r.total, Money(12000));
    // 12000 less the super PAC limit of 10000. The excess can only come out if the filer, the name
    // and its rows were all found under the quoted id.
    EXPECT_EQ(r.excess, Money(2000));
}

TEST_F(LimitsTest, ParticipatingCommitteesUseTheirOwnLegislativeLimit) {
    // Set apart from the ordinary legislative limit of 5000, so the result shows which column was
    // used.
    db.Execute(QStringLiteral("UPDATE LIMITS SET CCECLEGLIMIT = 4000 WHERE CYCLE = 2018 AND "
                              "CONTRIBUTIONTYPE = 1"));
    // A filled CECDATE is what makes the committee a participating one. The row must be updated
    // before Make, so the object cannot have read the earlier state.
    db.Execute(QStringLiteral("UPDATE ORGS SET CECDATE = ? WHERE FILERID = ?"), {Stamp(), filerId});
    const int smith = AddName(NameType::Individual, QStringLiteral("SMITH, ANN"));
    // 4500 is within the ordinary 5000 but 500 over the participating limit of 4000.
    Row(smith, Acct::Individual, Acct::Bank, 4500);
    const LimitCheckResult r = Make().CheckIndividualLimit(smith, Currency());
    EXPECT_EQ(r.limit, Money(4000));
    EXPECT_EQ(r.excess, Money(500));
}

TEST_F(LimitsTest, OverLimitWarningOnlyForCandidateCommitteesAndWhenEnabled) {
    // It has the same default office as the candidate committee, so only the committee type can
    // make the difference.
    AddCommittee(QStringLiteral("500-0005"), 2);
    EXPECT_TRUE(Make(false).OverLimitWarningApplies());
    EXPECT_FALSE(Make(true).OverLimitWarningApplies());
    filerId = QStringLiteral("500-0005");
    EXPECT_FALSE(Make(false).OverLimitWarningApplies());
    // An unknown filer gives a plain false, not an exception.
    filerId = QStringLiteral("999-9999"); // no such committee
    EXPECT_FALSE(Make(false).OverLimitWarningApplies());
}

namespace {
// Keeps what a scan reports, in the order of the calls. The lists only grow, so each scan needs a
// fresh object if its output is to be compared as a whole.
struct Reported {
    QStringList lines;  // "colour|text"
    QStringList status; // every status text, in order
    std::vector<LimitViolation> violations;

    // The callbacks capture this, so the Reported object must outlive the returned report and must
    // not be moved while a scan uses it.
    LimitScanReport Report() {
        LimitScanReport r;
        r.line = [this](const QString& text, ScanColor color) {
            // A colour other than red or blue is recorded as black, so a new ScanColor would need
            // its own branch here to be told apart.
            const char* c = color == ScanColor::Red    ? "red"
                            : color == ScanColor::Blue ? "blue"
                                                       : "black";
            lines << QString::fromLatin1(c) + QLatin1Char('|') + text;
        };
        r.status = [this](const QString& text) { status << text; };
        r.violation = [this](const LimitViolation& v) { violations.push_back(v); };
        return r;
    }
};

// A scan that runs to its end closes with an empty line and this text, whether it found
// violations, found none or lacked limits.
const QString kDisclaimer =
    QStringLiteral("black|The limit checks are the baseline limits established by statute and "
                   "may not account for special circumstances of the contributions.  It is the "
                   "committee's treasurer who must make the final determination if a limit is "
                   "exceeded.");
} // namespace

// Every kind of contributor at once: who is listed under which check, who is over, and the
// texts in their order and colours.
TEST_F(LimitsTest, ScanListsEachContributorUnderItsCheckAndReportsTheViolations) {
    const int smith = AddName(NameType::Individual, QStringLiteral("SMITH, ANN"));
    // Added after Smith but scanned first: the status texts below expect the names in alphabetical
    // order, not in order of entry.
    const int adams = AddName(NameType::Individual, QStringLiteral("ADAMS, BO"));
    const int family = AddName(NameType::Individual, QStringLiteral("DOE, MARY"), "FAM");
    const int pac = AddName(NameType::Pac, QStringLiteral("CITIZENS PAC"));
    const int spac = AddName(NameType::Pac, QStringLiteral("BIG MONEY PAC"), "SPAC");
    // Name type 4 with an expense only. It belongs to no check, so it must appear in neither the
    // lines nor the status.
    const int vendor = AddName(4, QStringLiteral("PRINT SHOP"));
    Row(smith, Acct::Individual, Acct::Bank, 4000);
    Row(smith, Acct::Individual, Acct::Bank, 1500);
    // With the refund below, Adams comes to 200 - 50 = 150: counted and shown in the status, but
    // far under 5000.
    Row(adams, Acct::Individual, Acct::Bank, 200);
    // A refund to a name whose only rows are refunds: listed, nothing over.
    Row(adams, Acct::Bank, Acct::Individual, 50);
    // Well over the limit but marked as family, so this name is left out of the scan altogether;
    // the status counts 2 individuals, not 3.
    Row(family, Acct::Individual, Acct::Bank, 9000);
    // One cent over, the smallest excess there can be. The limit itself is still allowed.
    Row(pac, Acct::Pac, Acct::Bank, 5000.01);
    Row(spac, Acct::Pac, Acct::Bank, 12000);
    Row(vendor, Acct::Bank, Acct::Expenses, 300);

    Limits limits = Make();
    Reported got;
    // True means that violations were found, not that the scan went well.
    EXPECT_TRUE(ScanLimitViolations(limits, got.Report()));
    // Each check writes its heading before its violations, in the fixed order individual, PAC,
    // super PAC. The amounts are the excess, for example 12000 - 10000 = 2000, not the total
    // given.
    EXPECT_EQ(got.lines,
              (QStringList{"black|Checking individual contribution limits",
                           "red|Individual Contribution Limit Violation: SMITH, ANN $500.00",
                           "black|Checking PAC contribution limits",
                           "red|PAC Contribution Limit Violation: CITIZENS PAC $0.01",
                           "black|Checking Super PAC contribution limits",
                           "red|Super PAC Contribution Limit Violation: BIG MONEY PAC $2000.00",
                           "black|", kDisclaimer}));
    // Individuals have their count before the name, committees after it. The last, empty text
    // clears the status once the scan is over.
    EXPECT_EQ(
        got.status,
        (QStringList{"Scanning: (1 of 2) ADAMS, BO", "Scanning: (2 of 2) SMITH, ANN",
                     "Scanning: CITIZENS PAC (1 of 1)", "Scanning: BIG MONEY PAC (1 of 1)", ""}));
    // Asserted because the lines below index into the list. Violations come in the order of the
    // checks, so index 2 is the super PAC.
    ASSERT_EQ(got.violations.size(), 3u);
    EXPECT_EQ(got.violations[0].nameId, smith);
    EXPECT_EQ(got.violations[0].total, Money(5500));
    EXPECT_EQ(got.violations[0].limit, Money(5000));
    EXPECT_EQ(got.violations[2].type, ContributionType::SuperPac);

    // The scan agrees with the check the entry window runs, name by name.
    for (const LimitViolation& v : got.violations) {
        // CheckCommitteeLimit chooses between PAC and super PAC by the name's mark, so both types
        // can share this branch.
        const LimitCheckResult r = v.type == ContributionType::Individual
                                       ? limits.CheckIndividualLimit(v.nameId, Currency())
                                       : limits.CheckCommitteeLimit(v.nameId, Currency());
        EXPECT_EQ(r.excess, v.excess) << v.name.toStdString();
    }

    // A refund of 500 brings Smith to the limit, which is allowed.
    Row(smith, Acct::Bank, Acct::Individual, 500);
    // A new collector, since the old one still holds Smith's violation from the first scan.
    Reported after;
    ScanLimitViolations(limits, after.Report());
    EXPECT_FALSE(after.lines.join('\n').contains(QStringLiteral("SMITH")));
}

// Gifts split across names that differ only in blanks or case escape the limit: the scan lists
// such names of one kind for the treasurer to merge, and merges nothing itself.
TEST_F(LimitsTest, ScanListsNamesThatDifferOnlyInBlanksOrCase) {
    // The three spellings differ by a trailing blank and by case. Their gifts are 3000 + 2000 +
    // 100 = 5100, over the limit if they were one person, yet each NAMEID alone stays below it.
    const QStringList twins = {QStringLiteral("SMITH, JOHN"), QStringLiteral("SMITH, JOHN "),
                               QStringLiteral("Smith, John")};
    Row(AddName(NameType::Individual, twins[0]), Acct::Individual, Acct::Bank, 3000);
    Row(AddName(NameType::Individual, twins[1]), Acct::Individual, Acct::Bank, 2000);
    Row(AddName(NameType::Individual, twins[2]), Acct::Individual, Acct::Bank, 100);
    // One letter differs, so this name must not join the group.
    Row(AddName(NameType::Individual, QStringLiteral("SMITH, JOAN")), Acct::Individual, Acct::Bank,
        100);
    // The same letters under another kind of contributor are another contributor.
    Row(AddName(NameType::Pac, QStringLiteral("SMITH, JOHN")), Acct::Pac, Acct::Bank, 100);

    Limits limits = Make();
    Reported got;
    ScanLimitViolations(limits, got.Report());
    // Possible duplicates are only a hint: they add a red line but no violation.
    EXPECT_TRUE(got.violations.empty());
    const QStringList listed = got.lines.filter(QStringLiteral("Possible duplicate names"));
    // Exactly one line for the whole group, which also shows that neither JOAN nor the PAC of the
    // same name started another.
    ASSERT_EQ(listed.size(), 1) << got.lines.join('\n').toStdString();
    // The names in whichever order the engine sorts them.
    QStringList order = twins;
    // next_permutation stops after the highest order, so it must begin with the lowest to produce
    // all 6 orders of the three names.
    std::sort(order.begin(), order.end());
    QStringList accepted;
    do {
        QStringList quoted;
        for (const QString& n : order)
            quoted << QLatin1Char('"') + n + QLatin1Char('"');
        accepted << QStringLiteral("red|Possible duplicate names: ") +
                        quoted.join(QStringLiteral(", "));
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_TRUE(accepted.contains(listed[0])) << listed[0].toStdString();
    // Four individuals and one PAC were added, and all five must still be there after the scan.
    EXPECT_EQ(
        db.Scalar(QStringLiteral("SELECT count(*) FROM NAMELIST WHERE FILERID = ?"), {filerId})
            .toInt(),
        5);
}

TEST_F(LimitsTest, ScanWithoutViolationsSaysSoInBlue) {
    const int smith = AddName(NameType::Individual, QStringLiteral("SMITH, ANN"));
    // Exactly at the limit, which is no violation; one cent more would be.
    Row(smith, Acct::Individual, Acct::Bank, 5000);
    Limits limits = Make();
    Reported got;
    EXPECT_FALSE(ScanLimitViolations(limits, got.Report()));
    // The blue line stands only after all three checks, since no single check can tell that the
    // others found nothing.
    EXPECT_EQ(got.lines, (QStringList{"black|Checking individual contribution limits",
                                      "black|Checking PAC contribution limits",
                                      "black|Checking Super PAC contribution limits",
                                      "blue|No limit violations found", "black|", kDisclaimer}));
}

// A missing LIMITS row is an unknown limit: nobody is reported over a limit of 0; the check says
// it is not recorded, and the scan lists the missing types instead of violations.
TEST_F(LimitsTest, WithoutALimitRowTheLimitIsUnknownNotZero) {
    // Types 1 and 3 are the individual and super PAC limits. The PAC row, type 2, stays, so known
    // and unknown limits meet in one scan.
    db.Execute(QStringLiteral("DELETE FROM LIMITS WHERE CYCLE = 2018 AND CONTRIBUTIONTYPE IN (1, "
                              "3)"));
    const int smith = AddName(NameType::Individual, QStringLiteral("SMITH, ANN"));
    const int pac = AddName(NameType::Pac, QStringLiteral("CITIZENS PAC"));
    Row(smith, Acct::Individual, Acct::Bank, 25000);
    Row(pac, Acct::Pac, Acct::Bank, 5000.01);
    Limits limits = Make();
    // The total is still summed, 25000 + 100 = 25100, but without a limit there is no excess, and
    // ok stays true. A caller must look at recorded to tell this from a gift within the limit.
    const LimitCheckResult r = limits.CheckIndividualLimit(smith, Money(100));
    EXPECT_TRUE(r.applies);
    EXPECT_FALSE(r.recorded);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.total, Money(25100));
    EXPECT_EQ(r.excess, Currency());
    // The PAC limit is there and still holds.
    EXPECT_FALSE(limits.CheckPacLimit(pac, Currency()).ok);

    Reported got;
    bool missing = false;
    // The return value and the flag are independent: true comes from the PAC being one cent over,
    // missing from the two absent rows.
    EXPECT_TRUE(ScanLimitViolations(limits, got.Report(), &missing));
    EXPECT_TRUE(missing);
    EXPECT_EQ(got.lines,
              (QStringList{"black|Checking individual contribution limits",
                           "black|Checking PAC contribution limits",
                           "red|PAC Contribution Limit Violation: CITIZENS PAC $0.01",
                           "black|Checking Super PAC contribution limits",
                           "red|Limits not recorded for cycle 2018: individual, super PAC",
                           "black|", kDisclaimer}));

    // At close the window stays so the treasurer sees what is missing.
    db.Execute(QStringLiteral("DELETE FROM TRANSACT WHERE NAMEID = ?"), {pac});
    // The last argument makes this the automatic check, which would otherwise close its window
    // when no violation is found.
    LimitCheckup checkup(limits, false, true);
    Reported atClose;
    checkup.Run(atClose.Report());
    EXPECT_FALSE(checkup.ViolationsFound());
    EXPECT_TRUE(checkup.LimitsMissing());
    EXPECT_FALSE(checkup.CloseWhenDone());
    // Finding nothing proves little when limits are unknown, so the all-clear line must not
    // appear.
    EXPECT_FALSE(atClose.lines.contains("blue|No limit violations found"));
}

// Without the campaign's first day nothing is summed: the checks raise, the checkup stops
// with the message in red and keeps its window open.
TEST_F(LimitsTest, ACycleWithoutPeriodsStopsTheChecks) {
    const int smith = AddName(NameType::Individual, QStringLiteral("SMITH, ANN"));
    Row(smith, Acct::Individual, Acct::Bank, 6000);
    // The first day of the limit window comes from this cycle's periods, so without them there is
    // no range of dates to sum over.
    db.Execute(QStringLiteral("DELETE FROM PERIODS WHERE CYCLE = 2018"));
    const QString message =
        QStringLiteral("Cycle 2018 has no filing periods. Add them under Lists › Filing Periods.");
    Limits limits = Make();
    // A try block instead of EXPECT_THROW, because the message and the cycle of the exception are
    // checked too. ADD_FAILURE reports the case where nothing is thrown.
    try {
        limits.CheckIndividualLimit(smith, Currency());
        ADD_FAILURE() << "checked without a window";
    } catch (const NoFilingPeriods& e) {
        EXPECT_EQ(e.message(), message);
        EXPECT_EQ(e.Cycle(), 2018);
    }
    LimitCheckup checkup(limits, false, true);
    Reported got;
    checkup.Run(got.Report());
    // Run catches the exception and keeps its text in Stopped. Error stays empty, as it is meant
    // for failures such as a broken query, which are handled differently when the window closes.
    EXPECT_EQ(checkup.Stopped(), message);
    EXPECT_TRUE(checkup.Error().isEmpty());
    EXPECT_FALSE(checkup.CloseWhenDone());
    EXPECT_TRUE(got.lines.contains(QStringLiteral("red|") + message));
    EXPECT_TRUE(got.violations.empty());
}

// Which committees the checkup scans, and whether its window closes by itself.
TEST_F(LimitsTest, CheckupScansOnlyCandidateCommitteesAndStaysOpenForViolations) {
    // This committee gets a gift of 6000 as well, so an empty result for it means that no scan
    // ran, not that nothing was over.
    AddCommittee(QStringLiteral("500-0005"), 2);
    const int smith = AddName(NameType::Individual, QStringLiteral("SMITH, ANN"));
    Row(smith, Acct::Individual, Acct::Bank, 6000);
    const int other =
        AddName(NameType::Individual, QStringLiteral("LEE, AL"), {}, QStringLiteral("500-0005"));
    Row(other, Acct::Individual, Acct::Bank, 6000, QDate(2018, 2, 1), QStringLiteral("500-0005"));
    // The disableCheck switch matters only for the automatic check, and a window closes by itself
    // only if it is automatic and has no violation to show.
    struct Case {
        const char* filer;
        bool disableCheck;
        bool automatic;
        bool scanned;
        bool closesItself;
    } cases[] = {
        {"300-0001", false, false, true, false},  // manual: violations shown
        {"300-0001", false, true, true, false},   // at close: stays for the violation
        {"300-0001", true, true, false, true},    // at close, check off: nothing, gone
        {"300-0001", true, false, true, false},   // the menu scans even with the check off
        {"500-0005", false, false, false, false}, // not a candidate committee: nothing
        {"500-0005", false, true, false, true},
    };
    for (const Case& c : cases) {
        // Has to come before Make, which copies nothing from the earlier rounds and takes the
        // filer as it is now.
        filerId = QString::fromLatin1(c.filer);
        Limits limits = Make();
        LimitCheckup checkup(limits, c.disableCheck, c.automatic);
        Reported got;
        checkup.Run(got.Report());
        SCOPED_TRACE(std::string(c.filer) + (c.automatic ? " automatic" : " manual") +
                     (c.disableCheck ? " disabled" : ""));
        // The heading is written even when the committee is not scanned, so a second line is the
        // sign that a scan took place.
        EXPECT_EQ(got.lines.first(), "black|Checking for limit violations");
        EXPECT_EQ(checkup.Scanned(), c.scanned);
        EXPECT_EQ(got.lines.size() > 1, c.scanned);
        EXPECT_EQ(checkup.CloseWhenDone(), c.closesItself);
        EXPECT_TRUE(checkup.Error().isEmpty());
    }
}

TEST_F(LimitsTest, ACheckupWhoseScanFailsEndsAndKeepsTheError) {
    const int smith = AddName(NameType::Individual, QStringLiteral("SMITH, ANN"));
    Row(smith, Acct::Individual, Acct::Bank, 6000);
    // The name and its gift remain, so the scan has work to do and fails when it needs the limits.
    db.Execute(QStringLiteral("DROP TABLE LIMITS"));
    for (bool automatic : {false, true}) {
        Limits limits = Make();
        LimitCheckup checkup(limits, false, automatic);
        Reported got;
        checkup.Run(got.Report());
        EXPECT_FALSE(checkup.Error().isEmpty());
        // After an error the automatic window still closes, unlike after missing periods, where it
        // stays. The error is kept for the caller to raise.
        EXPECT_EQ(checkup.CloseWhenDone(), automatic);
    }
}

TEST_F(LimitsTest, CampaignLimitsComeLatestCycleFirstThenByType) {
    const std::vector<CampaignLimit> limits = ReadCampaignLimits(db);
    ASSERT_FALSE(limits.empty());
    // Compares neighbours only, which is enough to prove the order of the whole list. Both
    // comparisons are strict, so a cycle and type listed twice would fail too.
    for (size_t i = 1; i < limits.size(); ++i) {
        const CampaignLimit& a = limits[i - 1];
        const CampaignLimit& b = limits[i];
        EXPECT_TRUE(a.cycle > b.cycle ||
                    (a.cycle == b.cycle && a.contributionType < b.contributionType));
    }
    auto found = std::find_if(limits.begin(), limits.end(), [](const CampaignLimit& l) {
        return l.cycle == 2018 && l.contributionType == 1;
    });
    // Asserted before found is used, since the end iterator must not be dereferenced.
    ASSERT_NE(found, limits.end());
    EXPECT_EQ(found->legislative, Money(5000));
}
