/*
 * Tests the calendar of reporting periods: the quarterly rule, the shipped rows, the upgrade,
 * single changes, and CSV export and import. A period is identified by its cycle and number, and a
 * new database already holds the shipped periods, so most tests start by changing or removing some
 * of them. One rule runs through them all: rows a treasurer has entered or edited are kept unless
 * an import answer says otherwise, and a refused or cancelled change leaves the table as it was.
 */
#include "datastore/PeriodCalendar.h"

#include "datastore/Database.h"
#include "datastore/ReferenceData.h"
#include "datastore/Revisions.h"
#include "datastore/Schema.h"
#include "shell/Errors.h"
#include "support/OldRevisionDb.h"
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using PeriodCalendar::ExistingAnswer;

// Takes the date in the order of the CSV files, so D(3, 31, 2025) is QDate(2025, 3, 31).
QDate D(int m, int d, int y) {
    return QDate(y, m, d);
}

class PeriodCalendarTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Open(TestConnectionParams(dir.File(QStringLiteral("teskdb.gdb"))));
        Schema::CreateNew(db);
    }

    // The condition goes into the SQL as it stands; without one, all periods are counted.
    int Count(const QString& where = QStringLiteral("1 = 1")) {
        return db.Scalar(QStringLiteral("SELECT count(*) FROM PERIODS WHERE ") + where).toInt();
    }

    // The filing window opens the day after the period ends and closes 16 days after the end, as
    // in the quarterly rule. An end of 10/17/2026 gives a window from 10/18 to 11/2/2026.
    static PeriodRecord Period(int cycle, int id, const QDate& begin, const QDate& end) {
        return {cycle,           id,   QStringLiteral("Test Report"), begin, end, end.addDays(1),
                end.addDays(16), false};
    }

    TempDataDir dir;
    Database db{QStringLiteral("period-calendar-test")};
};

} // namespace

// The shipped periods of cycle 2016 and of 2024 to 2030 are the quarterly rule's, row for
// row, so a slip in the typed table shows here.
TEST_F(PeriodCalendarTest, ShippedQuarterlyReportsFollowTheRule) {
    for (int cycle : {2016, 2024, 2026, 2028, 2030}) {
        SCOPED_TRACE(cycle);
        for (const PeriodRecord& p : PeriodCalendar::QuarterlyReports(cycle)) {
            if (cycle == 2024 && p.periodId <= 4)
                continue; // shipped earlier, named for the PACs' fourth quarter
            const std::optional<PeriodRecord> stored = PeriodCalendar::Read(db, cycle, p.periodId);
            ASSERT_TRUE(stored.has_value()) << p.periodId;
            EXPECT_EQ(*stored, p) << p.name.toStdString();
        }
        // The loop above only proves that the rule's periods are stored; this count rules out
        // extra rows.
        EXPECT_EQ(Count(QStringLiteral("CYCLE = %1").arg(cycle)), 8);
    }
    // A cycle covers the year before it and its own year, so period 1 of 2026 is the first quarter
    // of 2025 and period 8 the last quarter of 2026, whose filing window falls in January 2027.
    const std::vector<PeriodRecord> q = PeriodCalendar::QuarterlyReports(2026);
    ASSERT_EQ(q.size(), 8u);
    EXPECT_EQ(q[0], (PeriodRecord{2026, 1, "2025 1st Quarter Report", D(1, 1, 2025), D(3, 31, 2025),
                                  D(4, 1, 2025), D(4, 16, 2025), false}));
    EXPECT_EQ(q[7], (PeriodRecord{2026, 8, "2026 4th Quarter Report", D(10, 1, 2026),
                                  D(12, 31, 2026), D(1, 1, 2027), D(1, 16, 2027), false}));
    // Period 6 is the second quarter of 2026, which ends on a 30th and not a 31st.
    EXPECT_EQ(q[5].end, D(6, 30, 2026));
}

// The upgrade adds the calendar to databases of the last revision without touching a row the
// treasurer has entered or changed there.
TEST_F(PeriodCalendarTest, TheUpgradeAddsOnlyMissingPeriods) {
    auto old = OldRevisionDb::Open(dir.Path(), QStringLiteral("rev45"));
    OldRevisionDb::Create(*old, 30);
    // Runs all the way to the current revision, so the calendar rows are already there and have to
    // be taken out again before the second upgrade can be seen to add them.
    UpgradeDatabase(*old, 30, {});
    // Stand in for a database of revision 45 that a treasurer has kept.
    for (const QString& sql :
         {QStringLiteral("DELETE FROM PERIODS WHERE CYCLE IN (2016, 2026, 2028, 2030) OR (CYCLE = "
                         "2024 AND PERIODID > 4)"),
          QStringLiteral("UPDATE GLOBALCONTROL SET DATABASEREVISION = 45")})
        old->Execute(sql);
    // This row takes a number that the upgrade would also fill, with its own name and an earlier
    // filing deadline.
    PeriodCalendar::Add(*old, {2026, 2, "2025 Q2 as I file it", D(4, 1, 2025), D(6, 30, 2025),
                               D(7, 1, 2025), D(7, 15, 2025), false});
    PeriodCalendar::Add(*old, {2016, 1, "Old calendar", D(1, 1, 2015), D(12, 31, 2016),
                               D(1, 1, 2017), D(1, 15, 2017), false});

    // Starts from 45 to match the revision set above, so only the later steps run.
    UpgradeDatabase(*old, 45, {});

    EXPECT_EQ(Schema::ReadRevision(*old), Schema::kCurrentRevision);
    // The upgrade works by number within cycle 2026: number 2 keeps the treasurer's row, and the
    // seven free numbers are filled, which makes 8. In 2024 the four rows that were left gain four
    // more.
    EXPECT_EQ(PeriodCalendar::Read(*old, 2026, 2)->name, "2025 Q2 as I file it");
    EXPECT_EQ(PeriodCalendar::Read(*old, 2026, 3)->name, "2025 3rd Quarter Report");
    EXPECT_EQ(old->Scalar("SELECT count(*) FROM PERIODS WHERE CYCLE = 2026").toInt(), 8);
    // A cycle 2016 of its own stays as it is, whole.
    EXPECT_EQ(old->Scalar("SELECT count(*) FROM PERIODS WHERE CYCLE = 2016").toInt(), 1);
    EXPECT_EQ(old->Scalar("SELECT count(*) FROM PERIODS WHERE CYCLE = 2024").toInt(), 8);
    EXPECT_EQ(old->Scalar("SELECT count(*) FROM PERIODS WHERE CYCLE = 2030").toInt(), 8);
}

TEST_F(PeriodCalendarTest, ChangesAreCheckedAndARefusedOneChangesNothing) {
    // Number 9 is the first one free, since the shipped cycle 2026 uses 1 to 8. The dates lie
    // within period 8's quarter, and the valid add further down succeeds, so overlapping another
    // period is no ground for refusal.
    const PeriodRecord good = Period(2026, 9, D(10, 1, 2026), D(10, 17, 2026));
    struct Case {
        PeriodRecord period;
        const char* message;
    };
    // Applies one change to a fresh copy of the good period, so each case breaks a single rule and
    // its message cannot come from another.
    auto with = [&](auto change) {
        PeriodRecord p = good;
        change(p);
        return p;
    };
    const Case cases[] = {
        {with([](PeriodRecord& p) { p.cycle = 2027; }),
         "The cycle must be an even year from 1990 to 2200."},
        {with([](PeriodRecord& p) { p.cycle = 226; }),
         "The cycle must be an even year from 1990 to 2200."},
        {with([](PeriodRecord& p) { p.periodId = 0; }), "The period number must be 1 or more."},
        {with([](PeriodRecord& p) { p.name = QStringLiteral("  "); }), "The period needs a name."},
        {with([](PeriodRecord& p) { p.name = QString(31, QLatin1Char('x')); }),
         "The period name may have at most 30 characters."},
        {with([](PeriodRecord& p) { p.endFiling = QDate(); }),
         "The begin, end and filing dates must all be entered."},
        {with([](PeriodRecord& p) { p.end = D(9, 30, 2026); }),
         "The end date must not be before the begin date."},
        {with([](PeriodRecord& p) { p.beginFiling = p.end; }),
         "The filing window must begin after the period ends."},
        {with([](PeriodRecord& p) { p.endFiling = p.beginFiling.addDays(-1); }),
         "The filing window must not end before it begins."},
        {with([](PeriodRecord& p) { p.periodId = 8; }), "Cycle 2026 already has a period 8."},
    };
    const int before = Count();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Caught by hand because the exact message is compared, not only the exception's type.
        try {
            PeriodCalendar::Add(db, c.period);
            ADD_FAILURE() << "accepted";
        } catch (const CivError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    EXPECT_EQ(Count(), before);
    // A one-day period is allowed; so is a filing window of one day.
    PeriodCalendar::Add(db, with([](PeriodRecord& p) {
                            p.end = p.begin;
                            p.beginFiling = p.begin.addDays(1);
                            p.endFiling = p.beginFiling;
                        }));
    EXPECT_EQ(Count(), before + 1);

    // Renumbering onto a taken number, and deleting the current period, are refused.
    EXPECT_THROW(PeriodCalendar::Edit(db, 2026, 9, with([](PeriodRecord& p) { p.periodId = 1; })),
                 CivError);
    // The last two arguments name the current period. Here they match the period to be deleted,
    // and that is what is refused; the delete of period 10 below passes because 9 is current.
    EXPECT_THROW(PeriodCalendar::Delete(db, 2026, 9, 2026, 9), CivError);
    // The arguments give the old number and the record carries the new one, so this moves period 9
    // to 10 and leaves 9 empty.
    PeriodCalendar::Edit(db, 2026, 9, with([](PeriodRecord& p) { p.periodId = 10; }));
    EXPECT_FALSE(PeriodCalendar::Read(db, 2026, 9).has_value());
    PeriodCalendar::Delete(db, 2026, 10, 2026, 9);
    EXPECT_EQ(Count(), before);
    // The period is already gone, and deleting one that does not exist is an error, not a silent
    // success.
    EXPECT_THROW(PeriodCalendar::Delete(db, 2026, 10, 0, 0), CivError);
}

TEST_F(PeriodCalendarTest, QuarterlyReportsFillOnlyFreeNumbers) {
    db.Execute(QStringLiteral("DELETE FROM PERIODS WHERE CYCLE = 2028 AND PERIODID > 2"));
    db.Execute(QStringLiteral("UPDATE PERIODS SET PERIODNAME = 'Mine' WHERE CYCLE = 2028 AND "
                              "PERIODID = 1"));
    // Numbers 3 to 8 are free, hence 6. Numbers 1 and 2 are passed over whether or not they were
    // edited, and a second call finds nothing left to add.
    EXPECT_EQ(PeriodCalendar::AddQuarterlyReports(db, 2028), 6);
    EXPECT_EQ(PeriodCalendar::Read(db, 2028, 1)->name, "Mine");
    EXPECT_EQ(PeriodCalendar::AddQuarterlyReports(db, 2028), 0);
    EXPECT_EQ(PeriodCalendar::AddQuarterlyReports(db, 2100), 8);
    EXPECT_EQ(PeriodCalendar::Read(db, 2100, 8)->endFiling, D(1, 16, 2101));
}

// Import: new periods are added, changed ones follow the answers, and the file is read whole
// before anything is asked or written.
TEST_F(PeriodCalendarTest, ImportAsksForChangedPeriodsAndWritesInOneGo) {
    QByteArray csv = PeriodCalendar::ExportCsv(db);
    const int stored = Count();
    // One line for each period plus the header.
    ASSERT_EQ(csv.count('\n'), stored + 1);
    // A name with a comma and a quote survives the round trip.
    PeriodCalendar::Add(db, {2032, 1, "Q1, \"early\"", D(1, 1, 2031), D(3, 31, 2031), D(4, 1, 2031),
                             D(4, 16, 2031), true});
    csv = PeriodCalendar::ExportCsv(db);
    // The field is quoted because of its comma, and its own quotes are doubled. Dates are written
    // with two-digit months and days, and lines end in CR LF.
    ASSERT_TRUE(csv.contains("2032,1,\"Q1, \"\"early\"\"\",01/01/2031,03/31/2031,04/01/2031,"
                             "04/16/2031,Y\r\n"));
    // Three stored periods change in the file; one new period comes along (LF line ends).
    csv.replace("2026,1,2025 1st Quarter Report,", "2026,1,2025 First Quarter,");
    csv.replace("2026,2,2025 2nd Quarter Report,", "2026,2,2025 Second Quarter,");
    csv.replace("2026,3,2025 3rd Quarter Report,", "2026,3,2025 Third Quarter,");
    // The import is more lenient than the export: dates without leading zeros and a small n are
    // accepted too.
    csv += "2034,1,2033 1st Quarter Report,1/1/2033,3/31/2033,4/1/2033,4/16/2033,n\n";

    struct Case {
        std::vector<ExistingAnswer> answers;
        int asked, updated, kept;
        QStringList names; // of 2026 periods 1 to 3 afterwards
    };
    const QStringList original = {"2025 1st Quarter Report", "2025 2nd Quarter Report",
                                  "2025 3rd Quarter Report"};
    // YesToAll and NoToAll settle the current period and the ones after it without further
    // questions. With No, then YesToAll, only two questions are asked: period 1 is kept and
    // periods 2 and 3 are updated. Cancel also discards the earlier Yes, so the names stay and the
    // counts are 0.
    const Case cases[] = {
        {{ExistingAnswer::Yes, ExistingAnswer::No, ExistingAnswer::Yes},
         3,
         2,
         1,
         {"2025 First Quarter", "2025 2nd Quarter Report", "2025 Third Quarter"}},
        {{ExistingAnswer::No, ExistingAnswer::YesToAll},
         2,
         2,
         1,
         {"2025 1st Quarter Report", "2025 Second Quarter", "2025 Third Quarter"}},
        {{ExistingAnswer::NoToAll}, 1, 0, 3, original},
        {{ExistingAnswer::Yes, ExistingAnswer::Cancel}, 2, 0, 0, original},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        // Back to the shipped calendar.
        for (int id : {1, 2, 3})
            db.Execute(QStringLiteral("UPDATE PERIODS SET PERIODNAME = ? WHERE CYCLE = 2026 AND "
                                      "PERIODID = ?"),
                       {original[id - 1], id});
        // An earlier case has added this period, and it must be new again for the added count to
        // be 1.
        db.Execute(QStringLiteral("DELETE FROM PERIODS WHERE CYCLE = 2034"));
        size_t asked = 0;
        const PeriodCalendar::ImportResult r = PeriodCalendar::ImportCsv(
            db, csv, [&](const PeriodRecord& before, const PeriodRecord& incoming) {
                EXPECT_EQ(before.cycle, incoming.cycle);
                EXPECT_NE(before.name, incoming.name);
                // If the import asks more often than the case allows, at() throws and the test
                // fails.
                return c.answers.at(asked++);
            });
        EXPECT_EQ(int(asked), c.asked);
        const bool cancelled = c.answers.back() == ExistingAnswer::Cancel;
        EXPECT_EQ(r.cancelled, cancelled);
        EXPECT_EQ(r.updated, c.updated);
        EXPECT_EQ(r.kept, c.kept);
        EXPECT_EQ(r.added, cancelled ? 0 : 1);
        // The file holds the stored periods, the one of cycle 2032 added after they were counted,
        // and the new one of 2034. Without the new one and the three changed ones, stored + 1 - 3
        // are unchanged.
        EXPECT_EQ(r.unchanged, cancelled ? 0 : stored + 1 - 3);
        EXPECT_EQ(Count(QStringLiteral("CYCLE = 2034")), cancelled ? 0 : 1);
        QStringList names;
        for (int id : {1, 2, 3})
            names << PeriodCalendar::Read(db, 2026, id)->name;
        EXPECT_EQ(names, c.names);
    }
}

TEST_F(PeriodCalendarTest, ABadFileNamesItsLineAndChangesNothing) {
    const QByteArray header = PeriodCalendar::kCsvHeader + QByteArray("\r\n");
    const QByteArray good = "2034,1,2033 1st Quarter Report,01/01/2033,03/31/2033,04/01/2033,"
                            "04/16/2033,N\r\n";
    struct Case {
        QByteArray file;
        const char* message;
    };
    // The filing window case shows that rows from a file obey the same rules as Add: the message
    // is the same, with the line number in front. A period repeated within the file is refused
    // too, and the message names both lines.
    const Case cases[] = {
        {"CYCLE,PERIODID,PERIODNAME\r\n" + good,
         "Line 1: the file does not start with the header CYCLE,PERIODID,PERIODNAME,BEGINDATE,"
         "ENDDATE,BEGINFILINGDATE,ENDFILINGDATE,SPECIALREPORT. Nothing was imported."},
        {header + good + "2034,2,Q2,04/01/2033,06/31/2033,07/01/2033,07/16/2033,N\r\n",
         "Line 3: ENDDATE \"06/31/2033\" is not a date (mm/dd/yyyy). Nothing was imported."},
        {header + good + "2034,x,Q2,04/01/2033,06/30/2033,07/01/2033,07/16/2033,N\r\n",
         "Line 3: PERIODID \"x\" is not a number. Nothing was imported."},
        {header + good + "2034,2,Q2,04/01/2033,06/30/2033,07/01/2033,07/16/2033\r\n",
         "Line 3: expected 8 fields, found 7. Nothing was imported."},
        {header + good + "2034,2,Q2,04/01/2033,06/30/2033,07/01/2033,07/16/2033,X\r\n",
         "Line 3: SPECIALREPORT \"X\" is not Y or N. Nothing was imported."},
        {header + good + "2034,2,Q2,04/01/2033,06/30/2033,06/30/2033,07/16/2033,N\r\n",
         "Line 3: The filing window must begin after the period ends. Nothing was imported."},
        {header + good + good,
         "Line 3: period 1 of cycle 2034 is already on line 2. Nothing was imported."},
        {header + good + "2034,2,\"Q2,04/01/2033,06/30/2033,07/01/2033,07/16/2033,N\r\n",
         "Line 3: a quoted field is not closed. Nothing was imported."},
    };
    // The whole export is kept, not only a count, so a changed field would show as well as an
    // added row.
    const QByteArray before = PeriodCalendar::ExportCsv(db);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        int asked = 0;
        try {
            // Answers yes to everything, so only the refusal of the file can keep the table
            // unchanged.
            PeriodCalendar::ImportCsv(db, c.file, [&](const PeriodRecord&, const PeriodRecord&) {
                ++asked;
                return ExistingAnswer::YesToAll;
            });
            ADD_FAILURE() << "accepted";
        } catch (const InvalidImport& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(PeriodCalendar::ExportCsv(db), before);
    }
}
