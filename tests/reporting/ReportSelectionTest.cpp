#include "reporting/ReportSelection.h"

#include "datastore/Database.h"
#include "datastore/Periods.h"
#include "datastore/Schema.h"
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// The reference periods: cycle 2018 starts 11/09/2016 with "2016 4th Quarter Report"
// (11/09/2016 - 12/31/2016, filed 01/01/2017 - 01/16/2017 stored as the day after).
class ReportSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Open(TestConnectionParams(dir.File(QStringLiteral("teskdb.gdb"))));
        Schema::CreateNew(db);
        selection.Load(db);
    }

    int RowOf(int cycle, int period) const {
        const auto& p = selection.Periods();
        for (size_t i = 0; i < p.size(); ++i)
            if (p[i].cycle == cycle && p[i].periodId == period)
                return static_cast<int>(i);
        return -2;
    }

    TempDataDir dir;
    Database db{QStringLiteral("report-selection-test")};
    ReportSelection selection;
};

} // namespace

// The list runs by first filing day, then first day; it opens on the period before the one
// holding today (the last one completed), on the first row when today is in the first, and,
// when no period holds today, on the period that ended most recently before it.
TEST_F(ReportSelectionTest, ListOrderAndInitialRow) {
    const auto& periods = selection.Periods();
    ASSERT_GT(periods.size(), 10u);
    for (size_t i = 1; i < periods.size(); ++i) {
        const auto key = [](const PeriodRecord& p) {
            return std::make_pair(p.beginFiling, p.begin);
        };
        EXPECT_LE(key(periods[i - 1]), key(periods[i])) << i;
    }
    // 02/15/2018 lies in 2018 1st quarter (cycle 2018, period 8).
    EXPECT_EQ(selection.InitialRow(db, QDate(2018, 2, 15)), RowOf(2018, 8) - 1);
    // 11/20/2016 lies in cycle 2016's last quarter; 02/01/2015 in the first period listed.
    EXPECT_EQ(selection.InitialRow(db, QDate(2016, 11, 20)), RowOf(2016, 8) - 1);
    EXPECT_EQ(selection.InitialRow(db, QDate(2015, 2, 1)), 0);
    // Today in no period: the period that ended last before today, not the list's last row
    // (which lies years ahead); before every period, the first.
    int lastEnded = -1;
    const QDate after = periods.back().end.addYears(1);
    for (size_t i = 0; i < periods.size(); ++i)
        if (lastEnded < 0 || periods[i].end >= periods[size_t(lastEnded)].end)
            lastEnded = int(i);
    EXPECT_EQ(selection.InitialRow(db, after), lastEnded);
    EXPECT_EQ(selection.InitialRow(db, QDate(1990, 1, 1)), 0);
    // A day between two periods of the reference data, if the table leaves one, opens on the
    // one that ended just before it.
    for (size_t i = 0; i + 1 < periods.size(); ++i) {
        const QDate gap = periods[i].end.addDays(1);
        if (FindPeriodOfDate(db, gap).cycle != 0)
            continue;
        int expected = -1;
        for (size_t j = 0; j < periods.size(); ++j)
            if (periods[j].end < gap &&
                (expected < 0 || periods[j].end >= periods[size_t(expected)].end))
                expected = int(j);
        EXPECT_EQ(selection.InitialRow(db, gap), expected)
            << gap.toString(Qt::ISODate).toStdString();
        break;
    }
    ReportSelection empty;
    EXPECT_EQ(empty.InitialRow(db, QDate(2018, 2, 15)), -1);

    // A day the table leaves to no period while the list runs on for years: the period that
    // ended just before it (a 2017 4th quarter report), never the list's last row.
    db.Execute(QStringLiteral("DELETE FROM PERIODS WHERE CYCLE = 2018 AND PERIODID = 8"));
    ReportSelection gapped;
    gapped.Load(db);
    ASSERT_EQ(FindPeriodOfDate(db, QDate(2018, 2, 15)).cycle, 0);
    const int row = gapped.InitialRow(db, QDate(2018, 2, 15));
    ASSERT_GE(row, 0);
    EXPECT_EQ(gapped.Periods()[size_t(row)].cycle, 2018);
    EXPECT_EQ(gapped.Periods()[size_t(row)].end, QDate(2017, 12, 31));
}

// "Filing Through" is the stored day less one; the custom page takes the cycle's first day,
// the period's first day and the day before its last.
TEST_F(ReportSelectionTest, FilingThroughAndCustomPreFill) {
    const PeriodRecord& first = selection.Periods().front();
    EXPECT_EQ(first.endFiling, QDate(2015, 4, 16));
    EXPECT_EQ(FilingThrough(first), QDate(2015, 4, 15));

    PeriodRecord q1 = selection.Periods()[static_cast<size_t>(RowOf(2018, 8))];
    ASSERT_EQ(q1.end, QDate(2018, 3, 31));
    const CustomReportRange r = ReportSelection::CustomFromPeriod(db, q1);
    EXPECT_EQ(r.CycleStart, QDate(2016, 11, 9));
    EXPECT_EQ(r.FromDate, QDate(2018, 1, 1));
    EXPECT_EQ(r.ToDate, QDate(2018, 3, 30));
}

// The three checks of the custom page, first failure first, each with the field it sends the
// cursor to.
TEST(ReportSelectionValidate, CustomRangeChecks) {
    using F = ReportSelection::Field;
    struct Case {
        QDate cycleStart, from, to;
        const char* description;
        const char* message; // nullptr: passes
        F focus;
    };
    const QDate d1(2018, 1, 1), d2(2018, 4, 1), d3(2018, 6, 30);
    const Case cases[] = {
        {d1, d2, d3, "Q2", nullptr, F::FromDate},
        {d2, d2, d3, "Q2", nullptr, F::FromDate}, // the first day may be the cycle start
        {d1, d2, d3, "   ", "Filing Period Description is required.", F::FilingPeriodDescription},
        {d2, d1, d1, "", "Filing Period Description is required.", F::FilingPeriodDescription},
        {d2, d1, d3, "Q2", "Cycle Start Date must be less than Period Start Date.", F::FromDate},
        {d1, d2, d2, "Q2", "Period Start Date must be less than Period End Date.", F::FromDate},
        {d1, d3, d2, "Q2", "Period Start Date must be less than Period End Date.", F::FromDate},
    };
    for (const Case& c : cases) {
        const auto problem = ReportSelection::Validate(
            {c.cycleStart, c.from, c.to, "Custom Report", QString::fromLatin1(c.description)});
        if (!c.message) {
            EXPECT_FALSE(problem.has_value()) << problem->Message.toStdString();
            continue;
        }
        ASSERT_TRUE(problem.has_value()) << c.message;
        EXPECT_EQ(problem->Message, c.message);
        EXPECT_EQ(problem->Focus, c.focus) << c.message;
    }
}
