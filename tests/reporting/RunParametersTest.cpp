/*
 * Checks how DeriveRunParameters turns a committee, a predefined period or custom range, and a
 * current cycle and day into the dates and texts of a report run. Google Test builds the fixture
 * anew for each TEST_F, so SetUp fills a new database with known periods and offices. A test sets
 * the answer for the year and term question, calls Derive, then looks at the result, at how often
 * the question came up and at the messages the prompter recorded. An empty result means the run
 * was abandoned. The last test instead reads committees back from their stored records.
 */
#include "reporting/RunParameters.h"

#include "datastore/Database.h"
#include "datastore/Schema.h"
#include "support/FakePrompter.h"
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <ostream>

// Failures name the day rather than the bytes of a QDate.
static void PrintTo(const QDate& date, std::ostream* out) {
    *out << date.toString(Qt::ISODate).toStdString();
}

namespace {

constexpr int kCandidate = 1;
constexpr int kPac = 2;

// Offices of the fixture, by their term.
constexpr int kFourYearOffice = 9004;
constexpr int kTwoYearOffice = 9002;
constexpr int kNoTermOffice = 9000;
// SetUp leaves this id out of OFFCODE on purpose; adding it would undo the "office not in the
// list" case.
constexpr int kUnknownOffice = 9999;

// The reference periods start with cycle 2018 (its first day is 11/09/2016); the fixture adds
// one period to each of the three cycles before it, each starting on a day of its own so a
// cycle start names the cycle it came from.
class RunParametersTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Open(TestConnectionParams(dir.File(QStringLiteral("teskdb.gdb"))));
        // The schema has to exist before the statements below. It also supplies the periods of
        // cycles 2018 and 2020, which the fixture does not add itself.
        Schema::CreateNew(db);
        // The shipped cycle 2016 starts with its quarters; the fixture's own start says more.
        db.Execute(QStringLiteral("DELETE FROM PERIODS WHERE CYCLE = 2016"));
        // These begin dates are repeated in the kCycle...Start constants below, so change both
        // together. The 2016 row must follow the DELETE above, which would otherwise remove it
        // too.
        AddPeriod(2012, QDate(2010, 11, 3), QDate(2012, 12, 31));
        AddPeriod(2014, QDate(2012, 11, 7), QDate(2014, 12, 31));
        AddPeriod(2016, QDate(2014, 11, 5), QDate(2016, 11, 8));
        AddOffice(kFourYearOffice, 4);
        AddOffice(kTwoYearOffice, 2);
        AddOffice(kNoTermOffice, 0);
    }

    // Gives the cycle a single period with id 1. The filing window is derived from the end date:
    // an end of 12/31/2012 stores 01/01/2013 and 01/16/2013.
    void AddPeriod(int cycle, const QDate& begin, const QDate& end) {
        db.Execute(QStringLiteral("INSERT INTO PERIODS (CYCLE, PERIODID, PERIODNAME, BEGINDATE, "
                                  "ENDDATE, BEGINFILINGDATE, ENDFILINGDATE, SPECIALREPORT) VALUES "
                                  "(?, 1, 'FIXTURE', ?, ?, ?, ?, 'N')"),
                   {cycle, db.DateValue(begin), db.DateValue(end), db.DateValue(end.addDays(1)),
                    db.DateValue(end.addDays(16))});
    }

    // Only the id and the term vary, since the term is what the cycle start is worked out from;
    // the other columns hold fixed filler.
    void AddOffice(int id, int term) {
        db.Execute(
            QStringLiteral("INSERT INTO OFFCODE (PLANYEAR, OFFICEID, OFFICENAME, OFFICETERM, "
                           "DISTRICTNO, SEATS, SORTORDER, COUNTYID) VALUES "
                           "(2010, ?, 'FIXTURE OFFICE', ?, 0, 1, 0, 11)"),
            {id, term});
    }

    std::optional<RunParameters> Derive(const ReportCommittee& committee,
                                        const ReportChoice& choice) {
        // 2020 serves as the current cycle and May 6, 2020 as today, so the results do not depend
        // on the clock of the machine.
        return DeriveRunParameters(db, prompter, ask, {committee, choice, 2020, QDate(2020, 5, 6)});
    }

    // Declared before the database because members are destroyed in reverse order: the database
    // object goes first, and the directory holding its file after it.
    TempDataDir dir;
    Database db{QStringLiteral("run-parameters-test")};
    FakePrompter prompter;
    int asked = 0;
    std::optional<YearTerm> answer;
    // Reads the answer at the moment of the call, so a test can change it between two runs. An
    // empty answer plays the user cancelling.
    AskYearTerm ask = [this] {
        ++asked;
        return answer;
    };
};

// A period of the given cycle; only its cycle matters to the cycle start.
PeriodRecord PeriodOfCycle(int cycle) {
    return {cycle,
            1,
            "P",
            QDate(cycle, 1, 1),
            QDate(cycle, 3, 31),
            QDate(cycle, 4, 1),
            QDate(cycle, 4, 16),
            false};
}

const QDate kCycle2012Start(2010, 11, 3);
const QDate kCycle2014Start(2012, 11, 7);
const QDate kCycle2016Start(2014, 11, 5);
// This start and the next come from the schema's own periods, not from SetUp.
const QDate kCycle2018Start(2016, 11, 9);
const QDate kCycle2020Start(2019, 1, 1);

} // namespace

TEST(ReportDateText, FullMonthDayWithoutZeroCommaWithoutBlank) {
    EXPECT_EQ(ReportDateText(QDate(2020, 1, 5)), "January 5,2020");
    EXPECT_EQ(ReportDateText(QDate(2018, 12, 31)), "December 31,2018");
    EXPECT_EQ(ReportDateText(QDate(2017, 9, 30)), "September 30,2017");
}

// The candidate's term decides where "to date" starts: S = (Y div 2) * 2 - T + 2, lowered by
// T while above the period's cycle. Whether Y and T come from the committee record or are
// asked for, the rule is the same.
TEST_F(RunParametersTest, CandidateCycleStartFollowsTheTerm) {
    // An empty "entered" also states that the question must not come up. Two rows traced: year
    // 2018 with term 4 gives 2018 - 4 + 2 = 2016, which is above cycle 2014 and so drops by 4 to
    // 2012; year 2019 with term 2 counts as 2018 and gives 2018 - 2 + 2 = 2018, which is not above
    // cycle 2018 and stays.
    struct Case {
        int type;
        std::optional<int> office, year;
        std::optional<YearTerm> entered;
        int periodCycle;
        QDate cycleStart;
        const char* what;
    };
    // clang-format off
    const Case cases[] = {
        // type       office           year  asked for             cycle  cycle start
        {kCandidate, kFourYearOffice, 2018, {},                   2018, kCycle2016Start,
         "2018, four years, cycle 2018: 2016"},
        {kCandidate, kFourYearOffice, 2018, {},                   2014, kCycle2012Start,
         "2018, four years, cycle 2014: lowered to 2012"},
        {kCandidate, kFourYearOffice, 2019, {},                   2018, kCycle2016Start,
         "odd year 2019 counts as 2018"},
        {kCandidate, kTwoYearOffice,  2019, {},                   2018, kCycle2018Start,
         "odd year, two years: 2018, not lowered to 2016"},
        {kCandidate, kFourYearOffice, 2016, {},                   2020, kCycle2014Start,
         "a later cycle does not raise the start"},
        {9,          kFourYearOffice, 2018, {},                   2014, kCycle2012Start,
         "type 9 is a candidate committee"},
        {11,         kFourYearOffice, 2018, {},                   2014, kCycle2012Start,
         "type 11 is a candidate committee"},
        {kPac,       kFourYearOffice, 2018, {},                   2014, kCycle2014Start,
         "a PAC starts with the period's cycle"},
        {kCandidate, {},              2018, YearTerm{2018, 4},    2014, kCycle2012Start,
         "no office: asked"},
        {kCandidate, kTwoYearOffice,  {},   YearTerm{2018, 4},    2018, kCycle2016Start,
         "no year: asked, the office's term is not used"},
        {kCandidate, {},              {},   YearTerm{2018.4, 3.6}, 2014, kCycle2012Start,
         "asked values are rounded"},
        {kCandidate, {},              {},   YearTerm{2020, 2},    2020, kCycle2020Start,
         "asked, a cycle of the reference periods"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answer = c.entered;
        // The rows share one fixture object, so the count has to start again for each of them.
        asked = 0;
        const auto p = Derive({c.type, c.office, c.year}, PeriodOfCycle(c.periodCycle));
        // An ASSERT leaves the test here, before the lines below would dereference an empty
        // optional.
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->CycleStart, c.cycleStart);
        EXPECT_EQ(asked, c.entered ? 1 : 0);
        // The entries are not cleared between rows, so a message from one row makes the later rows
        // fail as well; look at the first failure.
        EXPECT_TRUE(prompter.entries.empty());
    }
}

// No figure is summed from a made-up first day: a cycle without periods stops the run.
TEST_F(RunParametersTest, ACycleWithoutPeriodsStopsTheRun) {
    EXPECT_FALSE(Derive({kCandidate, kTwoYearOffice, 2010}, PeriodOfCycle(2010)).has_value());
    // The period's own cycle 2012 does have a period, but the start falls in 2012 - 4 + 2 = 2010,
    // which has none. So both calls name cycle 2010 and the same message is expected twice.
    EXPECT_FALSE(Derive({kCandidate, kFourYearOffice, 2012}, PeriodOfCycle(2012)).has_value());
    EXPECT_EQ(prompter.Texts(),
              QStringList({"Cycle 2010 has no filing periods. Add them under Lists › Filing "
                           "Periods.",
                           "Cycle 2010 has no filing periods. Add them under Lists › Filing "
                           "Periods."}));
}

TEST_F(RunParametersTest, CandidateRunIsAbandonedWithoutAUsableTerm) {
    struct Case {
        const char* what;
        std::optional<int> office;
        std::optional<YearTerm> entered;
        QStringList messages;
    };
    // A term of 0 cannot give a start: 2018 - 0 + 2 = 2020 lies above cycle 2018, and lowering it
    // by 0 would never bring it down.
    const QStringList invalid = {"Invalid office code set."};
    const Case cases[] = {
        {"office term 0", kNoTermOffice, {}, invalid},
        {"office not in the list", kUnknownOffice, {}, invalid},
        {"asked, cancelled: silent", {}, {}, {}},
        {"asked, term rounds to 0", {}, YearTerm{2018, 0.4}, invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous row left, so that the comparison below sees this row's messages
        // only; for the cancelled question that must be an empty list.
        prompter.entries.clear();
        answer = c.entered;
        EXPECT_FALSE(Derive({kCandidate, c.office, 2018}, PeriodOfCycle(2018)).has_value());
        EXPECT_EQ(prompter.Texts(), c.messages);
    }
}

TEST_F(RunParametersTest, PredefinedPeriodTextsShowTheFilingWindowsLastDay) {
    // The stored end of the filing window is the day after its last day: April 17 here has to
    // print as April 16. The reporting period's end, March 31, prints unchanged.
    const PeriodRecord period{2018,
                              8,
                              "2018 1st Quarter Report",
                              QDate(2018, 1, 1),
                              QDate(2018, 3, 31),
                              QDate(2018, 4, 1),
                              QDate(2018, 4, 17),
                              false};
    // A PAC needs no term, so office and year can stay empty without the question coming up.
    const auto p = Derive({kPac, {}, {}}, period);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->ReportName, "2018 1st Quarter Report");
    EXPECT_EQ(p->FilingPeriod, "April 1,2018 through April 16,2018");
    EXPECT_EQ(p->ReportingPeriod, "January 1,2018 through March 31,2018");
    // The start is that of the whole cycle, 11/09/2016, not the first day of the chosen period.
    EXPECT_EQ(p->CycleStart, kCycle2018Start);
    EXPECT_EQ(p->BeginDate, QDate(2018, 1, 1));
    EXPECT_EQ(p->EndDate, QDate(2018, 3, 31));
    EXPECT_EQ(p->Cycle, 2018);
    EXPECT_EQ(p->Period, 8);
    EXPECT_FALSE(p->Custom);
}

// The custom page's dates are taken as entered, even for a candidate committee, which is
// never asked for its term then.
TEST_F(RunParametersTest, CustomRangeTakesTheFiveFields) {
    const CustomReportRange range{QDate(2017, 1, 1), QDate(2018, 2, 1), QDate(2018, 2, 28),
                                  "Custom Report", "February 2018"};
    // With neither office nor year, this candidate committee would be asked for both if a
    // predefined period were chosen.
    const auto p = Derive({kCandidate, {}, {}}, range);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(p->ReportName, "Custom Report");
    EXPECT_EQ(p->FilingPeriod, "n/a");
    EXPECT_EQ(p->ReportingPeriod, "February 2018");
    EXPECT_EQ(p->CycleStart, QDate(2017, 1, 1));
    EXPECT_EQ(p->BeginDate, QDate(2018, 2, 1));
    EXPECT_EQ(p->EndDate, QDate(2018, 2, 28));
    // A custom range belongs to no stored period, which shows as 0 in both cycle and period.
    EXPECT_EQ(p->Cycle, 0);
    EXPECT_EQ(p->Period, 0);
    EXPECT_TRUE(p->Custom);
}

// An independent-expenditure committee reports from the current cycle's start to today,
// whatever the selection held.
TEST_F(RunParametersTest, IndependentExpenditureCommitteeReportsTheCurrentCycleToToday) {
    // For a candidate committee this selection would give the 2012 start. The expected dates come
    // from the current cycle and day that Derive passes.
    const auto p =
        Derive({kIndependentExpenditureCommittee, kFourYearOffice, 2018}, PeriodOfCycle(2014));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(p->ReportName, "Independent Expenditure Report");
    EXPECT_EQ(p->CycleStart, kCycle2020Start);
    EXPECT_EQ(p->BeginDate, kCycle2020Start);
    EXPECT_EQ(p->EndDate, QDate(2020, 5, 6));
    EXPECT_EQ(p->FilingPeriod, "May 6,2020");
    // This text joins its dates with "to", while a predefined period uses "through".
    EXPECT_EQ(p->ReportingPeriod, "January 1,2019 to May 6,2020");
    EXPECT_EQ(p->Cycle, 0);
    EXPECT_EQ(p->Period, 0);
    // Cycle and period are 0 here as they are for a custom range, so only this flag tells the two
    // kinds of run apart.
    EXPECT_FALSE(p->Custom);
}

TEST_F(RunParametersTest, CommitteeRecordZeroOfficeOrYearIsNotSet) {
    // Adds a committee of which only the id, type, office and year matter; the remaining columns
    // are filler.
    const auto add = [this](const QString& id, int type, const QVariant& office,
                            const QVariant& year) {
        db.Execute(
            QStringLiteral("INSERT INTO ORGS (FILERID, COMMITTEETYPEID, CANDOFFICEID, "
                           "CANDYEAR, NAME, ADDRESS1, CITY, STATE, ZIP, CHNAME, TRNAME, "
                           "MODIFIED_DATE, MODIFIED_USER) VALUES (?, ?, ?, ?, 'COMMITTEE', "
                           "'1 MAIN ST', 'TUCSON', 'AZ', '85701', 'DOE, JOHN', 'ROE, JANE', ?, "
                           "'USER')"),
            {id, type, office, year, db.DateTimeValue(QDateTime(QDate(2018, 1, 1), QTime(0, 0)))});
    };
    add("100-0001", 9, kFourYearOffice, 0);
    add("100-0002", 1, kTwoYearOffice, 2018);
    // A QVariant that has a type but no value is bound as SQL NULL. The office is therefore
    // missing in this record, while the first record holds a year of 0; both must read back as
    // nullopt.
    add("100-0003", 11, QVariant(QMetaType(QMetaType::Int)), 2018);
    const ReportCommittee a = ReadReportCommittee(db, "100-0001");
    EXPECT_EQ(a.CommitteeTypeId, 9);
    EXPECT_EQ(a.CandOfficeId, kFourYearOffice);
    EXPECT_EQ(a.CandYear, std::nullopt);
    const ReportCommittee b = ReadReportCommittee(db, "100-0002");
    EXPECT_EQ(b.CommitteeTypeId, 1);
    EXPECT_EQ(b.CandOfficeId, kTwoYearOffice);
    EXPECT_EQ(b.CandYear, 2018);
    EXPECT_EQ(ReadReportCommittee(db, "100-0003").CandOfficeId, std::nullopt);
}
