/*
 * Builds a run from two fixed label tables and the schedule catalogue, and hands out its schedules
 * by name so that callers can fill them in place.
 */
#include "ReportFixture.h"

#include "reporting/ReportSetup.h"

#include <iterator>
#include <stdexcept>
#include <vector>

ReportRun BlankRun() {
    ReportRun run;
    const char* const receipts[] = {
        "1. Contributions - (A1-A8))",
        "2. Aggregate $50 or less (Total from Schedule A9)",
        "3. Subtotal Contributions [add 1 and 2]",
        "4. Refund of contributions including (Total from Schedule F-4)",
        "5. Total Contributions Other than Loans and In-Kind [subtract 4 from 3]",
        "6. Incoming Loans (From C-1 and C-2)",
        "7. In-Kind contributions (Total from Schedule E)",
        "8. Non-Contribution Income (from F-1)",
        "9. Dividends and Interest (from F-2)",
        "10. Transfers from other committees for shared expenses",
        "11. Total New Equity [add 4,5,6,7,8,9,10]"};
    // Position and printed number part company here: 7.5 and 7.6 take indexes 7 and 8, so the line
    // labelled 8 is at index 9 and the one labelled 12 at index 13. Whoever fills in figures must
    // go by index.
    const char* const disbursements[] = {
        "1. Cash Operating Expenses (Total from Schedule D-1)",
        "2. Independent and Recall Election Expenditures (Total from Schedule D-3)",
        "3. Ballot Measure Expenditures (Total from Schedule D-3A)",
        "4. Loans made by reporting committee (Total from Schedule D-4)",
        "5. Repayment of loans (Total from Schedule D-5)",
        "6. Transfers to other committees for Shared Expenses",
        "7. Contriubtions to Committees (Total from Schedule D-8(a,b,c))",
        "7.5. Aggregate Small Expenditures (D-2))",
        "7.6. Any other Disbursements (D-7))",
        "8. Subtotal Disbursements (Add 1,2,3,5,6,7,7.5,7.6)",
        "9. Rebates, refunds and other offsets to expenses (From Schedule D-3B)",
        "10. Total disbursements [subtract line 9 from line 8]",
        "11. Value of In-Kind expenditures (Total from Schedule E)",
        "12. Total Outstanding Debts owed by Committee (Schedule F-3)"};
    // Figures are matched to these labels by position, so a label added or dropped stops the build
    // here instead of shifting the lines after it.
    static_assert(std::size(receipts) == 11 && std::size(disbursements) == 14);
    for (size_t i = 0; i < std::size(receipts); ++i)
        run.Summary.Receipts[i].Label = QString::fromLatin1(receipts[i]);
    for (size_t i = 0; i < std::size(disbursements); ++i)
        run.Summary.Disbursements[i].Label = QString::fromLatin1(disbursements[i]);

    std::vector<ScheduleListRow> list;
    FillScheduleList(BuildCatalogue(), list);
    for (const ScheduleListRow& row : list) {
        ScheduleData data;
        // Only the catalogue row is set; rows and total keep their defaults.
        data.Schedule = row;
        run.Schedules.push_back(data);
    }
    return run;
}

// The result refers into run, so it is good only while run lives and its schedule list is not
// changed. The first match wins.
ScheduleData& ScheduleOf(ReportRun& run, const QString& name) {
    for (ScheduleData& s : run.Schedules)
        if (s.Schedule.Name == name)
            return s;
    // A misspelt name ends the run here, since there is no schedule to return a reference to.
    throw std::logic_error("no such schedule: " + name.toStdString());
}
