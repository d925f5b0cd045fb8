#pragma once

#include "reporting/ReportRun.h"
#include "reporting/ReportSetup.h"

#include <QDateTime>

// Hand-made runs: the pages read nothing else, so each case builds exactly the rows it shows.

inline ReportRun EmptyRun(int committeeType = 1) {
    ReportRun run;
    run.Filer.FilerId = QStringLiteral("123-4567");
    run.Filer.CommitteeTypeId = committeeType;
    run.Filer.CommitteeName = QStringLiteral("FRIENDS OF JANE DOE");
    run.Filer.AddressML = QStringLiteral("100 MAIN ST\nSUITE 4\nTUCSON, AZ  85701");
    run.Filer.CandName = QStringLiteral("JANE DOE");
    run.Filer.CandOfficeName = QStringLiteral("COUNTY SUPERVISOR");
    run.Parameters.ReportName = QStringLiteral("2nd Quarter 2026");
    run.Parameters.ReportingPeriod = QStringLiteral("April 1,2026 to June 30,2026");
    run.Parameters.FilingPeriod = QStringLiteral("July 1,2026 to July 15,2026");
    run.Texts = StandardReportTexts(QStringLiteral("Pima County"));
    const char* receipts[] = {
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
    const char* disbursements[] = {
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
    for (int i = 0; i < 11; ++i)
        run.Summary.Receipts[static_cast<size_t>(i)] = {QString::fromLatin1(receipts[i]),
                                                        Currency::FromUnits((i + 1) * 1000000),
                                                        Currency::FromUnits((i + 1) * 2500000)};
    for (int i = 0; i < 14; ++i)
        run.Summary.Disbursements[static_cast<size_t>(i)] = {QString::fromLatin1(disbursements[i]),
                                                             Currency::FromUnits((i + 1) * 150000),
                                                             Currency::FromUnits((i + 1) * 350000)};
    for (int i = 0; i < 7; ++i)
        run.Summary.Cover[static_cast<size_t>(i)] = {QString(),
                                                     Currency::FromUnits((i + 1) * 11110000),
                                                     Currency::FromUnits((i + 1) * 22220000)};
    std::vector<ScheduleListRow> list;
    FillScheduleList(BuildCatalogue(), list);
    for (const ScheduleListRow& row : list) {
        ScheduleData data;
        data.Schedule = row;
        run.Schedules.push_back(data);
    }
    return run;
}

inline ScheduleData& ScheduleOf(ReportRun& run, const QString& name) {
    for (ScheduleData& s : run.Schedules)
        if (s.Schedule.Name == name)
            return s;
    throw std::logic_error("no such schedule");
}

// `count` rows of one schedule, amounts 10.00, 20.00 ... and a total to match.
inline void AddRows(ScheduleData& s, int count, const QString& prefix = QStringLiteral("DONOR")) {
    for (int i = 1; i <= count; ++i) {
        ScheduleRow row;
        row.TransId = i;
        row.TransDate = QDate(2026, 4, 1).addDays(i % 80);
        row.Amount = Currency::FromUnits(i * 100000);
        row.HasBalance = s.Schedule.TotalLine;
        row.Balance = Currency::FromUnits(i * 150000);
        row.AddressML =
            QStringLiteral("%1 %2\n%3 ELM ST\nTUCSON, AZ  85701").arg(prefix).arg(i).arg(i);
        s.Rows.push_back(row);
        s.SumTotal += row.Amount;
    }
}

inline void AddDebt(ScheduleData& s, const QString& name, Currency amount, Currency paid) {
    F3Row row;
    row.TransId = static_cast<int>(s.F3Rows.size()) + 1;
    row.Name = name;
    row.AddressML = name + QStringLiteral("\n1 VENDOR WAY\nPHOENIX, AZ  85001");
    row.Amount = amount;
    row.ThisPeriod = amount;
    row.Payments = paid;
    row.Balance = amount - paid;
    s.F3Rows.push_back(row);
    s.SumTotal += amount;
}

inline QDateTime FixedPrintTime() {
    return QDateTime(QDate(2026, 7, 2), QTime(9, 30));
}
