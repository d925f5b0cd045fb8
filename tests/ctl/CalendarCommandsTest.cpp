// The filing calendar and the limits as data the treasurer keeps, through civctl, with the
// checks that depend on them: a cycle's first day and a limit that may not be recorded.

#include "CtlRunner.h"

#include "datastore/Database.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kFiler = QStringLiteral("300-0001");
constexpr int kCountyOffice = 5701; // a countywide office: four-year term, local limit

// Works on one database from two sides: civctl commands make the changes under test, while conn
// writes starting rows and reads results without passing through the command being checked.
class CalendarCommandsTest : public CtlRunnerTest {
protected:
    // The order matters: the base prepares the test's files, the first command creates the
    // database, and only then can conn open one that has its tables.
    void SetUp() override {
        CtlRunnerTest::SetUp();
        // The first run makes the database.
        ASSERT_EQ(Ctl({"periods", "list"}).code, 0);
        conn.Open(db);
    }

    // Writes the committee together with name 1, the contributor that Give uses. candYear is the
    // election year from which the start of the campaign follows. The fixed stamp keeps the rows
    // independent of the day the test runs.
    void AddCandidateCommittee(int candYear) {
        const QVariant stamp = conn.DateTimeValue(QDateTime(QDate(2016, 11, 9), QTime(0, 0)));
        conn.Execute("INSERT INTO ORGS (FILERID, COMMITTEETYPEID, CANDOFFICEID, CANDYEAR, NAME, "
                     "ADDRESS1, CITY, STATE, ZIP, CHNAME, TRNAME, MODIFIED_DATE, MODIFIED_USER) "
                     "VALUES (?, 1, ?, ?, 'DOE FOR SUPERVISOR', '1 MAIN ST', 'TUCSON', 'AZ', "
                     "'85701', 'DOE, JOHN', 'ROE, JANE', ?, 'USER')",
                     {kFiler, kCountyOffice, candYear, stamp});
        conn.Execute("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, NAME, ADDRESS1, "
                     "CITY, STATE, ZIP, MODIFIED_DATE, MODIFIED_USER) VALUES (?, 1, ?, 1, "
                     "'DOE, JOHN', '2 ELM ST', 'TUCSON', 'AZ', '85701', ?, 'USER')",
                     {kFiler, stamp, stamp});
    }

    CtlResult Committee(const QStringList& args) {
        return Ctl(QStringList{"--committee", kFiler} + args);
    }
    // Returns the result unchecked, because callers expect refusals as well as saved entries.
    CtlResult Give(const QString& date, const QString& amount) {
        return Committee(
            {"entry", "new", "0", "--name-id", "1", "--date", date, "--amount", amount});
    }
    // A nonzero exit code is recorded as a failure but does not stop the test. Output that is not
    // a JSON object gives an empty object, so the array printed by the limits list is parsed
    // separately.
    QJsonObject Json(const CtlResult& r) {
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out.toUtf8()).object();
    }
    int Rows(const QString& sql) { return conn.Scalar(sql).toInt(); }

    Database conn{QStringLiteral("ctl-calendar-test")};
};

} // namespace

// A committee for 2026 in a fresh database: today has a period, a gift is saved while no
// limit is recorded (and says so), and once the limits are entered an over-limit gift is
// refused with the right excess.
TEST_F(CalendarCommandsTest, ACommitteeFor2026WorksInAFreshDatabase) {
    // A cycle covers two calendar years in eight quarters, so cycle 2026 runs through 2025 and
    // 2026 and the last quarter of 2026 is period 8.
    EXPECT_EQ(Ctl({"periods", "find", "12/15/2026"}).out, "2026 8 \"2026 4th Quarter Report\"\n");
    AddCandidateCommittee(2026);
    ASSERT_EQ(Ctl({"periods", "set", "2026", "8"}).code, 0);

    CtlResult r = Give("12/15/2026", "100");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Compared whole, so the warning must be the only thing written to the error output.
    EXPECT_EQ(r.err, "No contribution limits are recorded for cycle 2026. The entry is saved "
                     "without a limit check. Enter the limits under Lists › Campaign Limits.\n");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM TRANSACT"), 1);

    // A missing limit is reported as null and not as 0, and the check still passes: not recorded
    // differs from exceeded.
    const QJsonObject unknown = Json(Committee({"--json", "limits", "check", "1"}));
    EXPECT_TRUE(unknown["LIMIT"].isNull());
    EXPECT_FALSE(unknown["RECORDED"].toBool());
    EXPECT_TRUE(unknown["OK"].toBool());
    EXPECT_DOUBLE_EQ(unknown["TOTAL"].toDouble(), 100);

    r = Committee({"limits", "scan"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The leading line break requires the message to begin a line of its own.
    EXPECT_TRUE(
        r.out.contains("\nLimits not recorded for cycle 2026: individual, PAC, super PAC\n"))
        << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("Violation"));

    // The office is a local one, so 6550 is the limit that applies; the other two amounts differ
    // from it, so using the wrong column would change the excess reported below.
    ASSERT_EQ(Ctl({"limits", "set", "2026", "1", "--local", "6550", "--statewide", "5300",
                   "--legislative", "5300"})
                  .code,
              0);
    // The saved 100 plus 6500 makes 6600, which is 50 over the limit of 6550.
    r = Give("12/15/2026", "6500");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Over limit contribution for Invididual Contributor DOE, JOHN by $50.00\n");
    // Still only the first gift: the refused one left no row behind.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM TRANSACT"), 1);
    // 100 plus 6450 is exactly 6550, so reaching the limit is allowed and only passing it is
    // refused. The empty error output also shows that the warning about missing limits is gone.
    r = Give("12/15/2026", "6450");
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();

    // The description and statute came from the type's latest earlier row.
    const QJsonArray limits =
        QJsonDocument::fromJson(Ctl({"--json", "limits", "list"}).out.toUtf8()).array();
    ASSERT_FALSE(limits.isEmpty());
    EXPECT_EQ(limits[0].toObject()["CYCLE"].toInt(), 2026);
    EXPECT_EQ(limits[0].toObject()["DESCRIPTION"].toString(),
              "Individual contribution to a candidate");
    // A limit entered with set counts as confirmed at once, unlike one brought over with copy.
    EXPECT_TRUE(limits[0].toObject()["CONFIRMED"].toBool());
}

// A four-year office elected in 2018 has a campaign that starts in cycle 2016: gifts since
// cycle 2016's first period count against the limit, and the refund list finds them.
TEST_F(CalendarCommandsTest, AFourYearOfficeElectedIn2018CountsFromCycle2016) {
    AddCandidateCommittee(2018);
    ASSERT_EQ(Ctl({"periods", "set", "2018", "1"}).code, 0);
    ASSERT_EQ(Give("11/20/2016", "6000").code, 0);
    ASSERT_EQ(Ctl({"periods", "set", "2018", "8"}).code, 0);
    // Both gifts together make 6500, and an excess of 150 means a limit of 6350. The 500 alone
    // would pass, so the refusal proves that the 2016 gift was counted.
    const CtlResult r = Give("02/01/2018", "500");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Over limit contribution for Invididual Contributor DOE, JOHN by $150.00\n");

    const CtlResult list = Committee({"wizard", "refund", "--pair", "100:210", "list"});
    ASSERT_EQ(list.code, 0) << list.err.toStdString();
    EXPECT_TRUE(list.out.contains("DOE, JOHN")) << list.out.toStdString();
}

// Every caller that needs the first day of a campaign gets it from one place, and none runs
// when that cycle has no periods: four-year offices elected in 2018, 2022 and 2026 start in
// 2016, 2020 and 2024; without the periods of that cycle each caller names it and stops (the
// entry saves unchecked).
TEST_F(CalendarCommandsTest, TheCampaignsFirstDayDecidesEveryCaller) {
    // firstDay is empty exactly when removedCycle is set; such a case expects the callers to
    // report the missing cycle.
    struct Case {
        int elected;
        QString current; // CYCLE PERIOD
        QString firstDay;
        int removedCycle; // 0: none
    };
    // A four-year campaign covers the cycle of the election and the one before. For 2018 that
    // earlier cycle is 2016, which begins on January 1 of the year before it, 01/01/2015.
    const Case cases[] = {
        {2018, "2018 5", "01/01/2015", 0}, {2022, "2022 5", "01/01/2019", 0},
        {2026, "2026 5", "01/01/2023", 0}, {2018, "2018 5", "", 2016},
        {2026, "2026 5", "", 2024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("elected %1, cycle %2 removed")
                         .arg(c.elected)
                         .arg(c.removedCycle)
                         .toStdString());
        // The cases share one database and reuse the same filer, name and transaction ids, so each
        // starts by emptying these tables.
        conn.Execute("DELETE FROM TRANSACT");
        conn.Execute("DELETE FROM NAMELIST");
        conn.Execute("DELETE FROM ORGS");
        conn.Execute("DELETE FROM PERIODS");
        // Every cycle from 2016 to 2026 is generated, so a case that removes one leaves just that
        // gap. Generated cycles begin on January 1, as the expected first days require.
        ASSERT_EQ(Ctl({"periods", "generate", "2016"}).code, 0);
        for (int cycle : {2018, 2020, 2022, 2024, 2026})
            ASSERT_EQ(Ctl({"periods", "generate", QString::number(cycle)}).code, 0);
        AddCandidateCommittee(c.elected);
        const QStringList current = c.current.split(' ');
        // Set while all cycles are present. The cycle removed later is the one where the campaign
        // starts, never the current one.
        ASSERT_EQ(Ctl({"periods", "set", current[0], current[1]}).code, 0);
        // A gift on the first day of the campaign and one the day before it.
        const QDate first = c.firstDay.isEmpty() ? QDate(c.removedCycle - 1, 1, 1)
                                                 : QDate::fromString(c.firstDay, "MM/dd/yyyy");
        // The amounts tell the outcomes apart: a total of 1000 means only the first day counted,
        // 1007 that the day before slipped in, and 7 that the wrong gift was taken. Where the
        // cycle is to be removed, the dates lie around the day it would have begun, such as
        // 01/01/2015 for 2016.
        for (const auto& [id, date, amount] :
             {std::tuple{1, first, 1000.0}, std::tuple{2, first.addDays(-1), 7.0}})
            conn.Execute("INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, MASTERTRANSID, "
                         "TRANSDATE, AMOUNT, NAMEID, CREDITACCOUNTID, DEBITACCOUNTID, "
                         "MODIFIED_DATE, MODIFIED_USER) VALUES (?, ?, ?, ?, ?, ?, 1, 100, 210, "
                         "?, 'USER')",
                         {kFiler, id, conn.DateTimeValue(QDateTime(first, QTime(0, 0))), id,
                          conn.DateValue(date), amount,
                          conn.DateTimeValue(QDateTime(first, QTime(0, 0)))});
        // Done after the gifts are stored, so the callers meet existing contributions whose
        // campaign start can no longer be found.
        if (c.removedCycle)
            conn.Execute("DELETE FROM PERIODS WHERE CYCLE = ?", {c.removedCycle});
        // Also built when nothing is removed, but then the loop continues before it is used.
        const QString missing = QStringLiteral("Cycle %1 has no filing periods. Add them under "
                                               "Lists › Filing Periods.")
                                    .arg(c.removedCycle);
        const QString exportFile = data.File("contributors.txt");
        // A file left by the previous case would spoil the check that a stopped export writes no
        // contributors.
        QFile::remove(exportFile);

        // All the commands run before any result is checked, so every caller sees the same state
        // of the calendar.
        const CtlResult check = Committee({"--json", "limits", "check", "1"});
        const CtlResult scan = Committee({"limits", "scan"});
        // 100 and 210 are the two account ids that the inserted gifts carry.
        const CtlResult refunds = Committee({"wizard", "refund", "--pair", "100:210", "list"});
        const CtlResult exported = Committee({"export", "contributors", exportFile});
        // Joins the parts of the current period with a colon, so "2018 5" is passed as 2018:5.
        const CtlResult report = Committee({"report", "summary", "--period", current.join(':')});
        // Comes last because it stores a gift of 1, which would raise the total checked below from
        // 1000 to 1001. February 1 of the election year falls in its first quarter, the current
        // period 5.
        const CtlResult entry = Give(
            QDate::fromString(c.current.left(4) + "-02-01", Qt::ISODate).toString("MM/dd/yyyy"),
            "1");

        if (c.removedCycle == 0) {
            // Only the gift on the first day counts.
            EXPECT_DOUBLE_EQ(Json(check)["TOTAL"].toDouble(), 1000);
            EXPECT_EQ(scan.code, 0) << scan.err.toStdString();
            EXPECT_TRUE(refunds.out.contains("DOE, JOHN")) << refunds.err.toStdString();
            EXPECT_EQ(exported.code, 0) << exported.err.toStdString();
            EXPECT_EQ(report.code, 0) << report.err.toStdString();
            EXPECT_EQ(entry.code, 0) << entry.err.toStdString();
            continue;
        }
        EXPECT_EQ(check.code, 1);
        EXPECT_TRUE(check.err.contains(missing)) << check.err.toStdString();
        EXPECT_EQ(scan.code, 1);
        EXPECT_TRUE(scan.err.contains(missing)) << scan.err.toStdString();
        // The refund list is judged by its output alone: the contributor must not appear and the
        // missing cycle must be named.
        EXPECT_FALSE(refunds.out.contains("DOE, JOHN"));
        EXPECT_TRUE(refunds.err.contains(missing)) << refunds.err.toStdString();
        EXPECT_EQ(exported.code, 1);
        EXPECT_TRUE(exported.err.contains(missing)) << exported.err.toStdString();
        // An empty file may remain after the stopped export, but not one with content.
        EXPECT_FALSE(QFile::exists(exportFile) && QFile(exportFile).size() > 0);
        EXPECT_EQ(report.code, 1);
        EXPECT_TRUE(report.err.contains(missing)) << report.err.toStdString();
        // The entry goes on without the limit check, and says why.
        EXPECT_EQ(entry.code, 0) << entry.err.toStdString();
        // The same gap that stops the other callers is only a warning here, so the exit code is 0
        // and the message still appears.
        EXPECT_TRUE(entry.err.contains(missing)) << entry.err.toStdString();
    }
}

// The calendar verbs check what the window checks, and an import with a bad line names it
// and changes nothing.
TEST_F(CalendarCommandsTest, PeriodVerbsCheckAndImportIsAllOrNothing) {
    // Each row breaks one rule. In the second, for example, filing would begin on 10/20 although
    // the period runs to 10/24. The expected text is searched for within the error output, so it
    // may be part of a longer message.
    struct Case {
        QStringList args;
        const char* err;
    } refused[] = {
        {{"add", "2026", "9", "--name", "2026 Pre-General", "--from", "10/01/2026", "--to",
          "09/30/2026", "--filing-from", "10/25/2026", "--filing-to", "11/01/2026"},
         "The end date must not be before the begin date."},
        {{"add", "2026", "9", "--name", "2026 Pre-General", "--from", "10/01/2026", "--to",
          "10/24/2026", "--filing-from", "10/20/2026", "--filing-to", "11/01/2026"},
         "The filing window must begin after the period ends."},
        {{"add", "2026", "8", "--name", "Again", "--from", "10/01/2026", "--to", "10/24/2026",
          "--filing-from", "10/25/2026", "--filing-to", "11/01/2026"},
         "Cycle 2026 already has a period 8."},
        {{"add", "2027", "1", "--name", "Odd", "--from", "10/01/2026", "--to", "10/24/2026",
          "--filing-from", "10/25/2026", "--filing-to", "11/01/2026"},
         "The cycle must be an even year from 1990 to 2200."},
        {{"delete", "2026", "8"},
         "Period 8 of cycle 2026 is the current period and cannot be deleted. Choose another one "
         "under File > Set current period first."},
        {{"generate", "2027"}, "The cycle must be an even year from 1990 to 2200."},
    };
    // Makes period 8 current, which is the reason the delete in the table is refused.
    ASSERT_EQ(Ctl({"periods", "set", "2026", "8"}).code, 0);
    const int before = Rows("SELECT COUNT(*) FROM PERIODS");
    for (const Case& c : refused) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CtlResult r = Ctl(QStringList{"periods"} + c.args);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
    }
    // An equal count shows that no refused command added or removed a period.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM PERIODS"), before);

    // Number 9 follows the eight quarterly periods. Its dates lie inside those of the fourth
    // quarter, so a special report may overlap a regular one.
    ASSERT_EQ(Ctl({"periods", "add", "2026", "9", "--name", "2026 Pre-General Report", "--from",
                   "10/01/2026", "--to", "10/17/2026", "--filing-from", "10/18/2026", "--filing-to",
                   "10/27/2026", "--special"})
                  .code,
              0);
    // Both dates move together: an end of 10/18 with filing still starting on 10/18 would break
    // the rule that filing begins after the period ends. Options not given keep their values, as
    // the exported line below shows.
    ASSERT_EQ(
        Ctl({"periods", "edit", "2026", "9", "--to", "10/18/2026", "--filing-from", "10/19/2026"})
            .code,
        0);
    EXPECT_EQ(conn.ReadDateTime(conn.Scalar("SELECT ENDDATE FROM PERIODS WHERE CYCLE = 2026 AND "
                                            "PERIODID = 9"))
                  .date(),
              QDate(2026, 10, 18));
    ASSERT_EQ(Ctl({"periods", "generate", "2032"}).out,
              "8 quarterly reports of cycle 2032 added.\n");

    // Export, change one period in the file and add one: an import without --existing keeps
    // the stored one, with yes-all takes it; a bad date anywhere changes nothing.
    const QString file = data.File("calendar.csv");
    ASSERT_EQ(Ctl({"periods", "export", file}).code, 0);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray csv = f.readAll();
    f.close();
    // Fixes the header and the line endings, since the lines changed and added below must have the
    // same form.
    ASSERT_TRUE(csv.startsWith("CYCLE,PERIODID,PERIODNAME,BEGINDATE,ENDDATE,BEGINFILINGDATE,"
                               "ENDFILINGDATE,SPECIALREPORT\r\n"));
    ASSERT_TRUE(csv.contains("2026,9,2026 Pre-General Report,10/01/2026,10/18/2026,10/19/2026,"
                             "10/27/2026,Y\r\n"));
    // The file now ends period 9 on 10/17 while the database still has 10/18, which gives the
    // import one conflict to settle.
    csv.replace("2026,9,2026 Pre-General Report,10/01/2026,10/18/2026",
                "2026,9,2026 Pre-General Report,10/01/2026,10/17/2026");
    // Cycle 2034 is not in the calendar yet, so this line is the one addition.
    csv += "2034,1,2033 1st Quarter Report,01/01/2033,03/31/2033,04/01/2033,04/16/2033,N\r\n";
    // The local QFile closes on leaving the lambda, so the bytes are on disk before the next
    // command reads them. A failed assertion leaves only the lambda.
    auto write = [&](const QByteArray& bytes) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    };
    // Spoils only the added last line, with a day that no February has; csv itself stays good for
    // the later imports.
    const QByteArray bad = QByteArray(csv).replace("2033,03/31/2033", "2033,02/30/2033");
    write(bad);
    const int lines = bad.count('\n');
    // With yes-all the changed period 9 comes before the bad line and would be overwritten if
    // lines were applied as they are read.
    CtlResult r = Ctl({"periods", "import", file, "--existing", "yes-all"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Line %1: ENDDATE \"02/30/2033\" is not a date "
                                              "(mm/dd/yyyy). Nothing was imported.")
                                   .arg(lines)))
        << r.err.toStdString();
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM PERIODS WHERE CYCLE = 2034"), 0);

    write(csv);
    r = Ctl({"periods", "import", file});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Only period 9 counts as kept; the many identical periods are not counted. That it still
    // differs from the file also proves that the failed import did not touch it.
    EXPECT_TRUE(r.out.startsWith("1 periods added, 0 updated, 1 kept as they were"))
        << r.out.toStdString();
    r = Ctl({"periods", "import", file, "--existing", "yes-all"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The 2034 period was stored by the previous import, so nothing is added, and period 9 now
    // takes the file's date.
    EXPECT_TRUE(r.out.startsWith("0 periods added, 1 updated, 0 kept as they were"))
        << r.out.toStdString();
    EXPECT_EQ(conn.ReadDateTime(conn.Scalar("SELECT ENDDATE FROM PERIODS WHERE CYCLE = 2026 AND "
                                            "PERIODID = 9"))
                  .date(),
              QDate(2026, 10, 17));
}

// A limit is unconfirmed while its REVISEDDATE is NULL. The test follows that count for cycle
// 2024: 2 after the copy, 1 after a confirm and 0 after a set.
TEST_F(CalendarCommandsTest, LimitsCopyMarksTheRowsNotConfirmedAndSetChecks) {
    // Must run before the next copy, which gives cycle 2024 the limits that this one finds
    // missing.
    CtlResult r = Ctl({"limits", "copy", "2024", "2026"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("Cycle 2024 has no limits to copy.")) << r.err.toStdString();
    r = Ctl({"limits", "copy", "2022", "2024"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("2 limits of cycle 2022 copied to cycle 2024"))
        << r.out.toStdString();
    // Repeating a copy is refused, and the count below stays at 2, so no duplicates arise.
    r = Ctl({"limits", "copy", "2022", "2024"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("Cycle 2024 already has every limit of cycle 2022."));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM LIMITS WHERE CYCLE = 2024 AND REVISEDDATE IS NULL"), 2);
    // Confirms contribution type 1 only; type 2 stays open for the set commands below.
    ASSERT_EQ(Ctl({"limits", "confirm", "2024", "1"}).code, 0);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM LIMITS WHERE CYCLE = 2024 AND REVISEDDATE IS NULL"), 1);

    // A fraction of a dollar is refused, not rounded.
    r = Ctl({"limits", "set", "2024", "2", "--local", "6550.50", "--statewide", "5300",
             "--legislative", "5300"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("Limits are whole dollars of 0 or more.")) << r.err.toStdString();
    r = Ctl({"limits", "set", "2024", "2", "--local", "6600", "--statewide", "5300",
             "--legislative", "5300", "--statutes", "A.R.S. 16-905"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Setting the limit for type 2 also confirmed it, without a separate confirm.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM LIMITS WHERE CYCLE = 2024 AND REVISEDDATE IS NULL"), 0);
    EXPECT_EQ(conn.Scalar("SELECT LOCALLIMIT FROM LIMITS WHERE CYCLE = 2024 AND "
                          "CONTRIBUTIONTYPE = 2")
                  .toDouble(),
              6600.0);
    // For type 7 there is no earlier row to lend its description, as there was for type 1 in cycle
    // 2026, so the command fails without one.
    r = Ctl(
        {"limits", "set", "2024", "7", "--local", "1", "--statewide", "1", "--legislative", "1"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("The limit needs a description.")) << r.err.toStdString();
}
