/*
 * Checks how dates map to reporting periods and cycles, and how transactions are summed over a
 * range of days. Every test runs on a database of its own that Schema::CreateNew fills, so the
 * expected answers depend on the calendar it writes; changing a period there can break tests here.
 * Missing periods and dates give empty results (0/0, an invalid date, an empty name) rather than
 * errors. The stateless checks and the caching CurrentPeriodCheck are held to the same answers.
 */
#include "datastore/Periods.h"
#include "datastore/Database.h"
#include "datastore/Schema.h"
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Takes month, day, year so that the tables below read like the mm/dd/yyyy calendar; QDate itself
// wants the year first.
QDate D(int m, int d, int y) {
    return QDate(y, m, d);
}

class PeriodsTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Open(TestConnectionParams(dir.File(QStringLiteral("teskdb.gdb"))));
        Schema::CreateNew(db);
    }

    void AddCommittee(const QString& filerId) {
        // Only the columns that matter for a valid row are filled; the sums look at nothing but
        // the FILERID. Add the committee before its transactions.
        db.Execute(
            QStringLiteral("INSERT INTO ORGS (FILERID, COMMITTEETYPEID, NAME, ADDRESS1, CITY, "
                           "STATE, ZIP, CHNAME, TRNAME, MODIFIED_DATE, MODIFIED_USER) "
                           "VALUES (?, 1, 'C', 'A', 'C', 'AZ', '85701', 'CH', 'TR', ?, 'USER')"),
            {filerId, db.DateTimeValue(QDateTime(D(1, 1, 2017), QTime(0, 0)))});
    }

    // The debit account comes before the credit account here, while the INSERT lists
    // CREDITACCOUNTID first, so the bound values swap the two. Keep both orders in step or every
    // account filter below tests the wrong side.
    void AddTransaction(const QString& filerId, const QDateTime& date, double amount, int debit,
                        int credit) {
        // One counter serves all committees of a test, so ids never repeat. The id is also bound
        // as MASTERTRANSID, which makes each row its own master.
        const int id = ++m_lastId;
        const QVariant stamp = db.DateTimeValue(date);
        db.Execute(QStringLiteral("INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, MASTERTRANSID, "
                                  "TRANSDATE, AMOUNT, NAMEID, CREDITACCOUNTID, DEBITACCOUNTID, "
                                  "MODIFIED_DATE, MODIFIED_USER, DELETED) "
                                  "VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, 'USER', 'F')"),
                   {filerId, id, stamp, id, stamp, amount, credit, debit, stamp});
    }

    // Declared before the database because members are destroyed in reverse order: the database
    // object goes first, while the directory object that gave it its path still exists.
    TempDataDir dir;
    Database db{QStringLiteral("periods-test")};

private:
    int m_lastId = 0;
};

// Where periods overlap, the earliest begin date wins, not the lowest number or the nearest cycle.
// For 11/15/2017, period 7 begins 01/01/2017 and period 5 begins 10/01/2017, so 7 is the answer.
// The answers 2016/8, 2024/5 and 2026/8 have no row in a new PERIODS table, so the lookup can't be
// reduced to a plain query on it. Dates outside the known span and the null date give 0/0.
TEST_F(PeriodsTest, FindPeriodOfDatePicksTheEarliestBeginningPeriod) {
    struct Case {
        QDate date;
        int cycle, period;
    } cases[] = {
        {D(11, 15, 2017), 2018, 7}, // also in (2018, 5), which begins later
        {D(5, 1, 2019), 2022, 13},  // also in (2020, 2)
        // Cycle 2016's last quarter begins before the statute change's period.
        {D(11, 9, 2016), 2016, 8},
        {D(12, 31, 2016), 2016, 8},
        {D(1, 1, 2017), 2018, 7},
        {D(12, 31, 2023), 2024, 4}, // last covered day
        {D(1, 1, 2024), 2024, 5},
        {D(12, 15, 2026), 2026, 8},
        {D(12, 31, 2014), 0, 0},
        {D(1, 1, 2031), 0, 0},
        {QDate(), 0, 0},
    };
    for (const auto& c : cases) {
        const CyclePeriod cp = FindPeriodOfDate(db, c.date);
        EXPECT_EQ(cp.cycle, c.cycle) << qPrintable(c.date.toString());
        EXPECT_EQ(cp.period, c.period) << qPrintable(c.date.toString());
    }
    EXPECT_EQ(PeriodName(db, 2018, 7), "2017 4th Q Rpt (Candidates)");
    EXPECT_EQ(PeriodName(db, 2022, 13), "2021 4th Q Rpt (CANDIDATES)");
    // Cycle 2022 skips from period 6 to 8, so 7 has no name to return.
    EXPECT_TRUE(PeriodName(db, 2022, 7).isEmpty());
}

TEST_F(PeriodsTest, FindPeriodOfDateFindsNothingWithoutPeriods) {
    // 11/15/2017 lies in two stored periods, so an empty result here comes from the emptied table
    // and not from the date.
    db.Execute(QStringLiteral("DELETE FROM PERIODS"));
    EXPECT_EQ(FindPeriodOfDate(db, D(11, 15, 2017)), CyclePeriod{});
}

TEST_F(PeriodsTest, IsDateInPeriodIncludesBothEndDays) {
    struct Case {
        int cycle, period;
        QDate date;
        bool in;
    } cases[] = {
        {2018, 1, D(12, 31, 2016), true}, {2018, 1, D(1, 1, 2017), false},
        {2018, 1, D(11, 9, 2016), true},  {2018, 1, D(11, 8, 2016), false},
        {2018, 7, D(6, 15, 2017), true},  {2022, 13, D(1, 1, 2019), true},
        {2022, 7, D(7, 10, 2022), false}, // cycle 2022 has no period 7
        {2018, 1, QDate(), false},
    };
    // The kept check moves between periods in the order of the table, so it must re-read
    // whenever the period changes.
    CurrentPeriodCheck kept;
    // Each row goes through the stateless check and the kept one, which must agree. Period 2018/1
    // runs 11/09/2016 to 12/31/2016: both of those days are in, 11/08 and 01/01 are out.
    for (const auto& c : cases) {
        EXPECT_EQ(IsDateInPeriod(db, c.cycle, c.period, c.date), c.in)
            << c.cycle << "/" << c.period << " " << qPrintable(c.date.toString());
        EXPECT_EQ(kept.IsDateInCurrentPeriod(db, c.cycle, c.period, false, c.date), c.in)
            << "kept " << c.cycle << "/" << c.period << " " << qPrintable(c.date.toString());
    }
}

// A refused date names the period it had to lie in and where another is chosen.
TEST_F(PeriodsTest, DateNotInPeriodNamesThePeriodAndWhereToChangeIt) {
    // The name is read from the table and trimmed, so the expected message holds no padding,
    // whatever the column returns.
    const QString name =
        db.Scalar(QStringLiteral("SELECT PERIODNAME FROM PERIODS WHERE CYCLE = 2018 AND "
                                 "PERIODID = 8"))
            .toString()
            .trimmed();
    // With an empty name the comparison below could pass without showing that the message names
    // the period.
    ASSERT_FALSE(name.isEmpty());
    EXPECT_EQ(DateNotInPeriodMessage(db, 2018, 8),
              QStringLiteral("Date not in period ") + name +
                  QStringLiteral(" (01/01/2018 - 03/31/2018). Choose another period under File "
                                 "\u203A Set current period."));
    // No period is numbered 0/0, so the message drops both the name and the date range but still
    // says where to choose another.
    EXPECT_EQ(DateNotInPeriodMessage(db, 0, 0),
              QStringLiteral("Date not in period. Choose another period under File \u203A Set "
                             "current period."));
}

// Cycle and period stay the same across the reopening, so a cache keyed on those two numbers alone
// would still answer with the old end date, 12/31/2016.
TEST_F(PeriodsTest, KeptPeriodCheckReadsThePeriodAgainAfterTheDatabaseReopens) {
    CurrentPeriodCheck kept;
    EXPECT_TRUE(kept.IsDateInCurrentPeriod(db, 2018, 1, false, D(12, 31, 2016)));
    // A copy, taken while the database is open, so that reopening uses the same parameters.
    const ConnectionParams params = db.Params();
    db.Close();
    db.Open(params);
    db.Execute(QStringLiteral("UPDATE PERIODS SET ENDDATE = ? WHERE CYCLE = 2018 AND PERIODID = 1"),
               {db.DateValue(D(12, 30, 2016))});
    EXPECT_FALSE(kept.IsDateInCurrentPeriod(db, 2018, 1, false, D(12, 31, 2016)));
    EXPECT_TRUE(kept.IsDateInCurrentPeriod(db, 2018, 1, false, D(12, 30, 2016)));
    // The fourth argument switches the check off, and a filled cache must not override that.
    EXPECT_TRUE(kept.IsDateInCurrentPeriod(db, 2018, 1, true, D(1, 1, 1990)));
}

// The flag wins even over period 0/0, which accepts no date when the check is on. With the flag
// off, the result equals that of IsDateInPeriod.
TEST_F(PeriodsTest, DisabledPeriodCheckPassesEveryDate) {
    for (const QDate& date : {D(1, 1, 1990), D(12, 31, 2016), D(1, 1, 2017)}) {
        EXPECT_TRUE(IsDateInCurrentPeriod(db, 2018, 1, true, date));
        EXPECT_TRUE(IsDateInCurrentPeriod(db, 0, 0, true, date));
        EXPECT_EQ(IsDateInCurrentPeriod(db, 2018, 1, false, date),
                  IsDateInPeriod(db, 2018, 1, date));
    }
    EXPECT_TRUE(IsDateInCurrentPeriod(db, 2018, 1, false, D(12, 31, 2016)));
    EXPECT_FALSE(IsDateInCurrentPeriod(db, 2018, 1, false, D(1, 1, 2017)));
    EXPECT_FALSE(IsDateInCurrentPeriod(db, 0, 0, false, D(12, 31, 2016)));
}

TEST_F(PeriodsTest, CycleSpansTheEarliestBeginToTheLatestEnd) {
    EXPECT_EQ(CycleBeginDate(db, 2018), D(11, 9, 2016));
    EXPECT_EQ(CycleEndDate(db, 2018), D(12, 31, 2018));
    // Period 13 reaches back into 2019, before the cycle's first quarter.
    EXPECT_EQ(CycleBeginDate(db, 2022), D(1, 1, 2019));
    EXPECT_EQ(CycleEndDate(db, 2022), D(12, 31, 2022));
    // Only the four quarters of 2023 are stored for cycle 2024, so its end is a year short of what
    // the cycle number suggests.
    EXPECT_EQ(CycleEndDate(db, 2024), D(12, 31, 2023));
    // A cycle without rows gives an invalid date. That includes 2026, although FindPeriodOfDate
    // does place dates in it.
    for (int none : {2019, 2026, 0}) {
        EXPECT_FALSE(CycleBeginDate(db, none).isValid()) << none;
        EXPECT_FALSE(CycleEndDate(db, none).isValid()) << none;
    }
}

TEST_F(PeriodsTest, SumTransactionsByAccountsAndDays) {
    const QString us = QStringLiteral("100-0001"), them = QStringLiteral("100-0002");
    AddCommittee(us);
    AddCommittee(them);
    auto at = [](const QDate& d, QTime t = QTime(0, 0)) { return QDateTime(d, t); };
    AddTransaction(us, at(D(12, 31, 2016)), 1000, 210, 100); // the day before the range
    AddTransaction(us, at(D(1, 1, 2017)), 100.10, 210, 100);
    AddTransaction(us, at(D(2, 15, 2017)), 30.00, 100, 700);
    AddTransaction(us, at(D(3, 31, 2017)), 50.05, 210, 100);
    AddTransaction(us, at(D(3, 31, 2017), QTime(23, 59, 59)), 0.01, 400,
                   700);                                    // late on the last day
    AddTransaction(us, at(D(4, 1, 2017)), 25.00, 210, 100); // the day after
    AddTransaction(them, at(D(2, 1, 2017)), 999.00, 210, 100);

    // Currency counts 10000 units to the dollar, hence 100 to the cent: cents(2500) is 250000
    // units, or 25.00.
    auto cents = [](qint64 c) { return Currency::FromUnits(c * 100); };
    const QDate begin = D(1, 1, 2017), end = D(3, 31, 2017);
    // Account 0 matches any account on that side, and two nonzero accounts must both match. All
    // four rows in range add up to 18016 cents; debit 210 keeps 10010 + 5005. The last case
    // reverses a pair that exists, so it must find nothing.
    struct Case {
        int debit, credit;
        Currency sum;
    } cases[] = {
        {0, 0, cents(10010 + 3000 + 5005 + 1)},
        {210, 0, cents(10010 + 5005)},
        {0, 100, cents(10010 + 5005)},
        {210, 100, cents(10010 + 5005)},
        {0, 700, cents(3000 + 1)},
        {100, 700, cents(3000)},
        {100, 210, Currency()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SumTransactions(db, us, c.debit, c.credit, begin, end).Units(), c.sum.Units())
            << c.debit << " -> " << c.credit;

    // A range of one day covers that whole day, so the row stamped 23:59:59 counts along with the
    // one at midnight.
    EXPECT_EQ(SumTransactions(db, us, 0, 0, end, end), cents(5005 + 1));
    EXPECT_EQ(SumTransactions(db, us, 0, 0, D(4, 1, 2017), D(4, 1, 2017)), cents(2500));
    EXPECT_EQ(SumTransactions(db, them, 0, 0, begin, end), cents(99900));
    EXPECT_EQ(SumTransactions(db, QStringLiteral("999-9999"), 0, 0, begin, end), Currency());
    EXPECT_EQ(SumTransactions(db, us, 0, 0, end, begin), Currency()); // an empty range
}

} // namespace
