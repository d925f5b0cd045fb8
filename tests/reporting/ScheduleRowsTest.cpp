#include "reporting/ScheduleRows.h"
#include "ReportFixture.h"
#include "reporting/ReportData.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using ScheduleRowsTest = ReportLedgerTest;

// One expected printed row: TRANSID, amount, balance (-1: the schedule prints none), and the
// description's lines joined by "|".
struct Row {
    int transId;
    double amount;
    double balance;
    const char* description;
};

const ScheduleData& Find(const ReportRun& run, const char* name) {
    for (const ScheduleData& s : run.Schedules)
        if (s.Schedule.Name == QLatin1String(name))
            return s;
    throw std::runtime_error(name);
}

void ExpectRows(const ScheduleData& s, std::initializer_list<Row> expected, double total) {
    SCOPED_TRACE(s.Schedule.Name.toStdString());
    ASSERT_EQ(s.Rows.size(), expected.size());
    size_t i = 0;
    for (const Row& e : expected) {
        const ScheduleRow& r = s.Rows[i++];
        SCOPED_TRACE(e.transId);
        EXPECT_EQ(r.TransId, e.transId);
        EXPECT_EQ(r.Amount, Currency::FromDouble(e.amount));
        EXPECT_EQ(r.HasBalance, e.balance >= 0);
        if (e.balance >= 0) {
            EXPECT_EQ(r.Balance.Plain(), Currency::FromDouble(e.balance).Plain());
        }
        EXPECT_EQ(r.AddressML, QString::fromLatin1(e.description).replace('|', '\n'));
    }
    EXPECT_EQ(s.SumTotal.Plain(), Currency::FromDouble(total).Plain());
}

const char* const kAdams =
    "ADAMS, ANN|1 ELM ST|PHOENIX, AZ  85001-1234|<<occupation not specified>>|"
    "<<employer not specified>>";
const char* const kBakerF5 = "BAKER, BOB|2 OAK AVE|APT 3|TUCSON, AZ  85702|TEACHER|SCHOOL DISTRICT";
const char* const kBakerF3 = "BAKER, BOB|2 OAK AVE|APT 3|TUCSON, AZ  85702";
const char* const kCitizens = "CITIZENS PAC|3 PINE RD|MESA, AZ  85201";
const char* const kVendor = "VENDOR CO|5 CEDAR CT|PHOENIX, AZ  85003";
const char* const kAcme = "ACME SUPPLY|8 FIR ST|GLENDALE, AZ  85301";
const char* const kMedia = "MEDIA INC|7 ASH BLVD|PHOENIX, AZ  85004";

} // namespace

// Every schedule of the fixture's run in printed order, with its rows, descriptions,
// aggregates to date and footer totals, worked out by hand from ReportFixture.h:
//  - row 10 (0.00) is not listed; rows 9 and 11 share a day and sort by name; ADAMS's
//    balance starts from row 4 (in the cycle), not row 1 (before it); rows 12 and 13 share a
//    day and a name and show 390 then 450 in TRANSID order.
//  - C-1: row 3 is the same lender's interest before the cycle: not in the balance.
//  - D-1: the negative row 46 is listed; the bill payments (100 -> 400) are D-1 rows.
//  - A-9 has no name: its description is the bare city line.
TEST_F(ScheduleRowsTest, EveryScheduleOfTheFixture) {
    const ReportRun run = BuildReportRun(db, kFiler, Run());
    ASSERT_EQ(run.Schedules.size(), 29u);
    QStringList order;
    for (const ScheduleData& s : run.Schedules)
        order << s.Schedule.Name;
    EXPECT_EQ(order.join(' '), "A-1 A-2 A-3 A-4 A-5 A-6 A-7 A-8 A-9 B C-1 C-2 D-1 D-2 D-3 D-3A "
                               "D-3B D-4 D-5 D-6 D-7 D-8a D-8b D-8c E F-1 F-2 F-3 F-4");

    ExpectRows(Find(run, "A-2"),
               {{9, 250.00, 350.00, kAdams},
                {11, 75.00, 75.00, kBakerF5},
                {12, 40.00, 390.00, kAdams},
                {13, 60.00, 450.00, kAdams}},
               425.00);
    // Rows carry their own day, the one their date column prints.
    QStringList days;
    for (const ScheduleRow& r : Find(run, "A-2").Rows)
        days << r.TransDate.toString(Qt::ISODate);
    EXPECT_EQ(days.join(' '), "2018-04-05 2018-04-05 2018-04-20 2018-04-20");
    ExpectRows(Find(run, "A-4"), {{14, 500.00, 500.00, kCitizens}}, 500.00);
    ExpectRows(Find(run, "A-6"),
               {{15, 150.00, 150.00, "DELTA PARTNERS|4 MAPLE LN|TEMPE, AZ  85281|LAW"}}, 150.00);
    ExpectRows(Find(run, "A-9"), {{17, 30.00, -1, ",   "}}, 30.00);
    ExpectRows(Find(run, "B"), {{24, 400.00, 400.00, kCitizens}}, 400.00);
    ExpectRows(Find(run, "C-1"), {{18, 1000.00, 1000.00, kBakerF3}, {19, 12.50, 1012.50, kBakerF3}},
               1012.50);
    ExpectRows(Find(run, "D-1"),
               {{30, 300.00, -1, kVendor},
                {32, 600.00, -1, kAcme},
                {35, 300.00, -1, kAcme},
                {45, 120.00, -1, kVendor},
                {46, -20.00, -1, kVendor}},
               1300.00);
    ExpectRows(Find(run, "D-2"), {{42, 15.00, -1, ",   "}}, 15.00);
    ExpectRows(Find(run, "D-3"),
               {{26, 300.00, -1,
                 "MEDIA INC|7 ASH BLVD|PHOENIX, AZ  85004|TV AD|Benefitted|Candidate:SMITH, "
                 "SAM|Office:FIXTURE SENATE|Year:2018"},
                {27, 100.00, -1,
                 "MEDIA INC|7 ASH BLVD|PHOENIX, AZ  85004|Opposed|Candidate:|Office:|Year:"}},
               400.00);
    ExpectRows(Find(run, "D-3A"), {{44, 60.00, -1, kMedia}}, 60.00);
    ExpectRows(Find(run, "D-3B"), {{43, 10.00, -1, kVendor}}, 10.00);
    ExpectRows(Find(run, "D-4"), {{28, 250.00, -1, kBakerF3}}, 250.00);
    ExpectRows(Find(run, "D-5"), {{29, 300.00, -1, kBakerF3}}, 300.00);
    ExpectRows(Find(run, "D-6"), {{40, 50.00, -1, kCitizens}}, 50.00);
    ExpectRows(Find(run, "D-7"), {{39, 200.00, -1, kVendor}}, 200.00);
    ExpectRows(Find(run, "D-8a"), {{41, 25.00, -1, kCitizens}}, 25.00);
    ExpectRows(Find(run, "E"),
               {{20, 80.00, -1,
                 "BAKER, BOB|2 OAK AVE|APT 3|TUCSON, AZ  85702|TEACHER|SCHOOL "
                 "DISTRICT|CATERING|CONTRIBUTION"},
                {21, 80.00, -1,
                 "BAKER, BOB|2 OAK AVE|APT 3|TUCSON, AZ  85702|TEACHER|SCHOOL "
                 "DISTRICT|EXPENDITURE"}},
               160.00);
    ExpectRows(Find(run, "F-1"), {{22, 20.00, -1, ",   "}}, 20.00);
    ExpectRows(Find(run, "F-2"), {{23, 3.25, -1, ",   "}}, 3.25);
    ExpectRows(Find(run, "F-4"), {{16, 1200.00, -1, kCitizens}}, 1200.00);
    for (const char* empty : {"A-1", "A-3", "A-5", "A-7", "A-8", "C-2", "D-8b", "D-8c"})
        EXPECT_FALSE(Find(run, empty).HasRows()) << empty;
}

// F-3 lists the bills still owed at the end of the period, by name, date and TRANSID:
//   bill 34 (ACME, 800): paid 300 in the period       prior 0    new 800  paid 300  owed 500
//   bill 6 (VENDOR, 500, before the period): 100 paid before, 300 within
//                                                     prior 400  new 0    paid 300  owed 100
//   bill 36 (VENDOR, 250): paid in full after the end prior 0    new 250  paid 0    owed 250
// Bill 31 was paid and credited in full within the period: not listed. The footer adds the
// bills' full amounts: 800 + 500 + 250 = 1550.
TEST_F(ScheduleRowsTest, OutstandingDebts) {
    const ReportRun run = BuildReportRun(db, kFiler, Run());
    const ScheduleData& f3 = Find(run, "F-3");
    EXPECT_TRUE(f3.Rows.empty());
    struct Debt {
        int transId;
        QDate date;
        double amount, prior, thisPeriod, payments, balance;
        const char* description;
    };
    const Debt expected[] = {
        {34, {2018, 6, 5}, 800, 0, 800, 300, 500, kAcme},
        {6, {2018, 3, 1}, 500, 400, 0, 300, 100, kVendor},
        {36, {2018, 6, 20}, 250, 0, 250, 0, 250, kVendor},
    };
    ASSERT_EQ(f3.F3Rows.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Debt& e = expected[i];
        const F3Row& r = f3.F3Rows[i];
        SCOPED_TRACE(e.transId);
        EXPECT_EQ(r.TransId, e.transId);
        EXPECT_EQ(r.TransDate, e.date);
        EXPECT_EQ(r.Amount.Plain(), Currency::FromDouble(e.amount).Plain());
        EXPECT_EQ(r.PriorBalance.Plain(), Currency::FromDouble(e.prior).Plain());
        EXPECT_EQ(r.ThisPeriod.Plain(), Currency::FromDouble(e.thisPeriod).Plain());
        EXPECT_EQ(r.Payments.Plain(), Currency::FromDouble(e.payments).Plain());
        EXPECT_EQ(r.Balance.Plain(), Currency::FromDouble(e.balance).Plain());
        EXPECT_EQ(r.AddressML, QString::fromLatin1(e.description).replace('|', '\n'));
    }
    EXPECT_EQ(f3.SumTotal.Plain(), "1550.00");
    EXPECT_TRUE(f3.HasRows());

    // At the end of May the bills of June do not exist yet; bill 6 is owed 100.
    const std::vector<F3Row> may =
        OutstandingDebts(db, kFiler, Run({2018, 1, 1}, {2018, 5, 1}, {2018, 5, 31}));
    ASSERT_EQ(may.size(), 1u);
    EXPECT_EQ(may[0].TransId, 6);
    EXPECT_EQ(may[0].Balance.Plain(), "100.00");
}

// One schedule alone gives the same rows as the whole run, and the balance of a row counts
// what the name gave from the cycle start: a later cycle start leaves row 4 out.
TEST_F(ScheduleRowsTest, ScheduleAloneAndCycleStart) {
    const ReportSetup setup = BuildCatalogue();
    std::vector<ScheduleListRow> list;
    FillScheduleList(setup, list);
    const ScheduleListRow a2 = list[1];
    ASSERT_EQ(a2.Name, "A-2");
    const ScheduleData alone = AssembleSchedule(db, kFiler, Run({2018, 3, 1}), setup, a2);
    ASSERT_EQ(alone.Rows.size(), 4u);
    EXPECT_EQ(alone.Rows[0].Balance.Plain(), "250.00");
    EXPECT_EQ(alone.Rows[3].Balance.Plain(), "350.00");
    EXPECT_EQ(alone.SumTotal.Plain(), "425.00");
}

// The description's lines, whatever the order of the tokens, and its 240 characters as the
// record held them (each line break two characters).
TEST(RowDescription, LinesAndLength) {
    const ReportSetup setup = BuildCatalogue();
    const ReportSetupItem& a2 = setup.At(setup.DefOf("A-2"));
    RowDescriptionSource row;
    row.Name = QString(50, 'N');
    row.Address1 = QString(40, 'A');
    row.Address2 = QString(40, 'B');
    row.City = QString(20, 'C');
    row.State = "AZ";
    row.Zip = "85001-1234"; // city line: 20 + 2 + 2 + 2 + 10 = 36 characters
    row.Occupation = QString(50, 'O');
    row.Employer = QString(50, 'E');
    row.TransMemo = QString(70, 'M');
    // 50+2+40+2+40+2+36+2+50+2 = 226: 14 characters of the employer fit.
    QString d = RowDescription(a2, row);
    EXPECT_TRUE(d.endsWith("\n" + QString(14, 'E'))) << d.toStdString();
    EXPECT_EQ(d.count('\n'), 5);
    EXPECT_EQ(d.size(), 240 - 5);
    EXPECT_FALSE(d.contains('\r'));
    // An employer of 13 characters ends at 239: the cut falls between CR and LF.
    row.Employer = QString(13, 'E');
    d = RowDescription(a2, row);
    EXPECT_TRUE(d.endsWith("\n" + QString(13, 'E'))) << d.toStdString();
    EXPECT_FALSE(d.contains('\r'));

    // The E schedule names OCCUPATION and EMPLOYER after TRANSMEMO; they print before it.
    const ReportSetupItem& e = setup.At(setup.DefOf("E"));
    RowDescriptionSource gift;
    gift.Name = "ROE, RITA";
    gift.NameTypeId = 1;
    gift.TransMemo = "FOOD";
    gift.CreditAccount = 510;
    EXPECT_EQ(RowDescription(e, gift), "ROE, RITA\n,   \n<<occupation not specified>>\n"
                                       "<<employer not specified>>\nFOOD\nEXPENDITURE");
}

TEST(ScheduleCityLine, ZipForms) {
    EXPECT_EQ(ScheduleCityLine("PHOENIX", "AZ", "850011234"), "PHOENIX, AZ  85001-1234");
    EXPECT_EQ(ScheduleCityLine("PHOENIX", "AZ", "85001-1234"), "PHOENIX, AZ  85001-1234");
    EXPECT_EQ(ScheduleCityLine("PHOENIX", "AZ", "85001"), "PHOENIX, AZ  85001");
    EXPECT_EQ(ScheduleCityLine("", "", ""), ",   ");
}
