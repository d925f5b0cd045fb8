#pragma once

#include "ReportFixture.h"
#include "reporting/ReportRun.h"
#include "reporting/ReportSetup.h"

#include <QDateTime>

// Hand-made runs: the pages read nothing else, so each case builds exactly the rows it shows.
// The blank run under them is the one the report pictures start from (tools/reportsamples).

inline ReportRun EmptyRun(int committeeType = 1) {
    ReportRun run = BlankRun();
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
    // Figures that tell the lines apart: line n holds n times the line's unit.
    auto figures = [](auto& lines, int count, std::int64_t unitA, std::int64_t unitB) {
        for (int i = 0; i < count; ++i) {
            SummaryLine& line = lines[static_cast<size_t>(i)];
            line.A = Currency::FromUnits((i + 1) * unitA);
            line.B = Currency::FromUnits((i + 1) * unitB);
        }
    };
    figures(run.Summary.Receipts, 11, 1000000, 2500000);
    figures(run.Summary.Disbursements, 14, 150000, 350000);
    figures(run.Summary.Cover, 7, 11110000, 22220000);
    return run;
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
