#include "reporting/Summary.h"
#include "ReportFixture.h"
#include "reporting/ReportData.h"

#include <gtest/gtest.h>

namespace {

using SummaryTest = ReportLedgerTest;

Currency M(double v) {
    return Currency::FromDouble(v);
}

struct Expected {
    const char* label;
    double a;
    double b;
};

void ExpectLines(const SummaryLine* lines, const Expected* expected, size_t count,
                 const char* page) {
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(std::string(page) + " line " + std::to_string(i + 1));
        EXPECT_EQ(lines[i].Label, QString::fromLatin1(expected[i].label));
        EXPECT_EQ(lines[i].A.Plain(), M(expected[i].a).Plain());
        EXPECT_EQ(lines[i].B.Plain(), M(expected[i].b).Plain());
    }
}

} // namespace

// Every line of both pages for the fixture's run (cycle 01/01/2018, period 04/01 - 06/30/2018),
// worked out by hand from the ledger in ReportFixture.h:
//
// Receipts                                           A (period)   B (to date)
//  1  210,220,223 -> 100: 425+500+150 | +100 (row 4)    1075.00    1175.00
//  2  200 -> 100 (row 17)                                  30.00      30.00
//  3  1 + 2                                              1105.00    1205.00
//  4  100 -> 220 (row 16)                                1200.00    1200.00
//  5  3 - 4: refunds beyond the period's contributions    -95.00       5.00
//  6  300 -> any: 1000 + 12.50 (row 3 is before the cycle) 1012.50   1012.50
//  7  500 -> any                                           80.00      80.00
//  8  240 -> 100                                           20.00      20.00
//  9  230 -> 100                                            3.25       3.25
// 10  610 -> 100                                          400.00     400.00
// 11  5+6+7+8+9+10                                       1420.75    1520.75
// (surplus rows 5 and 25 are in no receipt line)
//
// Disbursements
//  1  100 -> 700: 120-20 | +50;  100 -> 400: 300+600+300 | +100   1300.00  1450.00
//  2  100 -> 410, 461: 300 + 100                           400.00     400.00
//  3  100 -> 460                                            60.00      60.00
//  4  100 -> 320 (printed, not added into line 10)        250.00     250.00
//  5  100 -> 300                                          300.00     300.00
//  6  100 -> 600                                           50.00      50.00
//  7  100 -> 811                                           25.00      25.00
//  8  100 -> 450                                           15.00      15.00
//  9  100 -> 630                                          200.00     200.00
// 10  1+2+3+5+6+7+8+9                                    2350.00    2500.00
// 11  710 -> 100                                           10.00      10.00
// 12  10 - 11                                            2340.00    2490.00
// 13  any -> 510                                           80.00      80.00
// 14  A: bills 31,34,36 (2050) - 600-400-300 = 750 (row 37 is after the period)
//     B: + bill 6 (500) - 100 - 300 = 850                  750.00     850.00
//
// Surplus = Pre bank in 1000 - out 200 + accrued 5 + 620 -> 100 in the cycle 300+200 = 1305.00
// Carry   = Gap bank in 400 - out 150 + accrued 0 - 620 -> 100 in the gap 300    =  -50.00
// PreviousCommitteeDebt = 700 - 200 = 500.00
//
// Cover                                                  A            B
//  1  5a: Surplus                                           0.00    1305.00
//  2  5b: Surplus + Carry                                1255.00       0.00
//  3  5c: receipt 11                                     1420.75    1520.75
//  4  5d: 2A + 3A | 1B + 3B                              2675.75    2825.75
//  5  6a: PreviousCommitteeDebt                             0.00     500.00
//  6  6b: disbursement 12 + 13                           2420.00    2570.00
//  7  7:  4 - 6                                           255.75     255.75
TEST_F(SummaryTest, EveryLineOfTheFixture) {
    const SummaryData s = ComputeSummary(db, kFiler, Run());

    const Expected receipts[] = {
        {"1. Contributions - (A1-A8))", 1075.00, 1175.00},
        {"2. Aggregate $50 or less (Total from Schedule A9)", 30.00, 30.00},
        {"3. Subtotal Contributions [add 1 and 2]", 1105.00, 1205.00},
        {"4. Refund of contributions including (Total from Schedule F-4)", 1200.00, 1200.00},
        {"5. Total Contributions Other than Loans and In-Kind [subtract 4 from 3]", -95.00, 5.00},
        {"6. Incoming Loans (From C-1 and C-2)", 1012.50, 1012.50},
        {"7. In-Kind contributions (Total from Schedule E)", 80.00, 80.00},
        {"8. Non-Contribution Income (from F-1)", 20.00, 20.00},
        {"9. Dividends and Interest (from F-2)", 3.25, 3.25},
        {"10. Transfers from other committees for shared expenses", 400.00, 400.00},
        {"11. Total New Equity [add 4,5,6,7,8,9,10]", 1420.75, 1520.75},
    };
    ExpectLines(s.Receipts.data(), receipts, std::size(receipts), "receipt");
    // Line 12 has fields in the record, but nothing ever sets them.
    EXPECT_TRUE(s.Receipts[11].Label.isEmpty());
    EXPECT_TRUE(s.Receipts[11].A.IsZero() && s.Receipts[11].B.IsZero());

    const Expected disbursements[] = {
        {"1. Cash Operating Expenses (Total from Schedule D-1)", 1300.00, 1450.00},
        {"2. Independent and Recall Election Expenditures (Total from Schedule D-3)", 400.00,
         400.00},
        {"3. Ballot Measure Expenditures (Total from Schedule D-3A)", 60.00, 60.00},
        {"4. Loans made by reporting committee (Total from Schedule D-4)", 250.00, 250.00},
        {"5. Repayment of loans (Total from Schedule D-5)", 300.00, 300.00},
        {"6. Transfers to other committees for Shared Expenses", 50.00, 50.00},
        {"7. Contriubtions to Committees (Total from Schedule D-8(a,b,c))", 25.00, 25.00},
        {"7.5. Aggregate Small Expenditures (D-2))", 15.00, 15.00},
        {"7.6. Any other Disbursements (D-7))", 200.00, 200.00},
        {"8. Subtotal Disbursements (Add 1,2,3,5,6,7,7.5,7.6)", 2350.00, 2500.00},
        {"9. Rebates, refunds and other offsets to expenses (From Schedule D-3B)", 10.00, 10.00},
        {"10. Total disbursements [subtract line 9 from line 8]", 2340.00, 2490.00},
        {"11. Value of In-Kind expenditures (Total from Schedule E)", 80.00, 80.00},
        {"12. Total Outstanding Debts owed by Committee (Schedule F-3)", 750.00, 850.00},
    };
    ExpectLines(s.Disbursements.data(), disbursements, std::size(disbursements), "disbursement");

    EXPECT_EQ(s.PreviousCommitteeDebt.Plain(), "500.00");
    const Expected cover[] = {
        {"5a. Surplus from previous Campaign", 0.00, 1305.00},
        {"5b. Equity at Beginning of this Reporting Period", 1255.00, 0.00},
        {"5c. Total Receipts", 1420.75, 1520.75},
        {"5d. Subtotal", 2675.75, 2825.75},
        {"6a. Total Debts and Obligations from Previous Committee", 0.00, 500.00},
        {"6b. Total Disbursements", 2420.00, 2570.00},
        {"7. Equity at Close of Report Period", 255.75, 255.75},
    };
    ExpectLines(s.Cover.data(), cover, std::size(cover), "cover");
}

// A period that starts on the cycle start has no gap: the equity at its beginning is the
// surplus itself. Here Pre takes in rows 1-8: bank in 1000+100+300, out 200+100+50, accrued 5;
// the surplus dated in the period (row 25, 200) adds to both 5a and 5b and to no receipt line.
TEST_F(SummaryTest, PeriodStartingOnTheCycleStartHasNoGap) {
    const SummaryData s = ComputeSummary(db, kFiler, Run({2018, 4, 1}, {2018, 4, 1}));
    EXPECT_EQ(s.Cover[0].B.Plain(), "1255.00");
    EXPECT_EQ(s.Cover[1].A.Plain(), "1255.00");
    EXPECT_EQ(s.Receipts[10].A, s.Receipts[10].B); // nothing of the gap remains to date
    EXPECT_EQ(s.Receipts[0].B.Plain(), "1075.00");
    // Disbursement line 14 B still counts the bill of March (unpaid 100), A does not.
    EXPECT_EQ(s.Disbursements[13].A.Plain(), "750.00");
    EXPECT_EQ(s.Disbursements[13].B.Plain(), "850.00");
}

// The pages' record: field names as the layouts bind them; receipt line 12 present but
// never set.
TEST_F(SummaryTest, RecordFieldsCarryTheLinesUnderTheirNames) {
    const RunParameters p = Run();
    const SummaryData s = ComputeSummary(db, kFiler, p);
    const std::vector<SummaryField> fields = SummaryRecord(s, p);
    ASSERT_EQ(fields.size(), size_t(14 + 5 + 24 + 28 + 11 + 14));
    const auto find = [&](const QString& name) -> const SummaryField& {
        for (const SummaryField& f : fields)
            if (f.Name == name)
                return f;
        ADD_FAILURE() << name.toStdString();
        return fields.front();
    };
    EXPECT_EQ(find("SummaryData7A").Money->Plain(), "255.75");
    EXPECT_EQ(find("SummaryData1B").Money->Plain(), "1305.00");
    EXPECT_EQ(find("SummaryP2_R5A").Money->Plain(), "-95.00");
    EXPECT_EQ(find("SummaryP2_D14B").Money->Plain(), "850.00");
    EXPECT_FALSE(find("SummaryP2_R12A").Money.has_value());
    EXPECT_FALSE(find("SummaryP2_R12B").Money.has_value());
    EXPECT_EQ(find("SummaryP2_D7T").Text,
              "7. Contriubtions to Committees (Total from Schedule D-8(a,b,c))");
    EXPECT_EQ(find("ReportingPeriod").Text, p.ReportingPeriod);
    EXPECT_EQ(find("EndDate").Date, p.EndDate);
}

// An independent-expenditure committee's report has no summary pages; its schedules are
// read all the same.
TEST_F(SummaryTest, IndependentExpenditureRunHasNoSummary) {
    db.Execute(QStringLiteral("UPDATE ORGS SET COMMITTEETYPEID = 14 WHERE FILERID = ?"),
               {QString::fromLatin1(kFiler)});
    const ReportRun run = BuildReportRun(db, kFiler, Run());
    EXPECT_EQ(run.Filer.CommitteeTypeId, 14);
    EXPECT_TRUE(run.Summary.Receipts[0].Label.isEmpty());
    EXPECT_TRUE(run.Summary.Cover[6].A.IsZero());
    ASSERT_EQ(run.Schedules.size(), 29u);
    EXPECT_EQ(run.Schedules[12].Schedule.Name, "D-1");
    EXPECT_EQ(run.Schedules[12].SumTotal.Plain(), "1300.00");
}
