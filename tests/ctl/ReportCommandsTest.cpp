#include "CtlRunner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "datastore/Database.h"

namespace {
using ReportCommandsTest = CtlRunnerTest;
} // namespace

// Scripts read the schedules in printed order, each with the catalogue position the report
// addresses it by and its account pairs as numbers.
TEST_F(ReportCommandsTest, CatalogueListsTheSchedulesInPrintedOrder) {
    const CtlResult r = Ctl({"--json", "report", "catalogue"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(r.out.toUtf8()).array();
    ASSERT_EQ(rows.size(), 29);

    const QJsonObject d2 = rows[13].toObject();
    EXPECT_EQ(d2["Name"].toString(), "D-2");
    EXPECT_EQ(d2["Description"].toString(), "Agregate Small Expenditures");
    const QJsonObject f3 = rows[27].toObject();
    EXPECT_EQ(f3["Name"].toString(), "F-3");
    EXPECT_EQ(f3["Def"].toInt(), 28);
    EXPECT_EQ(f3["NumColumns"].toInt(), 5);
    EXPECT_TRUE(f3["Trans"].toArray().isEmpty());
    const QJsonObject f4 = rows[28].toObject();
    EXPECT_EQ(f4["Name"].toString(), "F-4");
    EXPECT_EQ(f4["Def"].toInt(), 27);

    const QJsonObject b = rows[9].toObject();
    EXPECT_EQ(b["Name"].toString(), "B");
    EXPECT_TRUE(b["TotalLine"].toBool());
    EXPECT_EQ(b["Trans"].toArray(),
              (QJsonArray{QJsonObject{{"SourceAccount", 610}, {"TargetAccount", 0}}}));
    EXPECT_EQ(b["Fields"].toArray(), (QJsonArray{"NAME", "ADDRESS", "TRANSMEMO"}));

    const CtlResult text = Ctl({"report", "catalogue"});
    ASSERT_EQ(text.code, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains("100 -> 400; 100 -> 700")) << text.out.toStdString();
    EXPECT_EQ(Ctl({"report", "tally"}).code, 1);
}

namespace {

// A PAC (400-0001) and a candidate committee without election year or office (500-0001), the
// PAC with a contribution in cycle 2018 before the 2018 1st quarter, one in it, and an unpaid
// bill of the quarter. Cycle 2018 begins 11/09/2016.
class ReportRunCommandsTest : public CtlRunnerTest {
protected:
    void SetUp() override {
        CtlRunnerTest::SetUp();
        ASSERT_EQ(Ctl({"periods", "list"}).code, 0); // creates the database
        Database conn(QStringLiteral("ctl-report-test"));
        conn.Open(db);
        const QVariant stamp = conn.DateTimeValue(QDateTime(QDate(2018, 1, 1), QTime(0, 0)));
        for (const auto& [filer, type] : {std::pair{"400-0001", 2}, std::pair{"500-0001", 1}})
            conn.Execute("INSERT INTO ORGS (FILERID, COMMITTEETYPEID, NAME, ADDRESS1, CITY, "
                         "STATE, ZIP, CHNAME, TRNAME, MODIFIED_DATE, MODIFIED_USER) VALUES (?, ?, "
                         "'FIXTURE', '1 MAIN ST', 'TUCSON', 'AZ', '85701', 'DOE, JOHN', "
                         "'ROE, JANE', ?, 'USER')",
                         {filer, type, stamp});
        conn.Execute("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, NAME, ADDRESS1, "
                     "CITY, STATE, ZIP, MODIFIED_DATE, MODIFIED_USER) VALUES ('400-0001', 1, ?, "
                     "1, 'SMITH, ANN', '2 ELM ST', 'PHOENIX', 'AZ', '85001-1234', ?, 'USER')",
                     {stamp, stamp});
        const struct {
            int id;
            QDate date;
            int debit, credit;
            double amount;
        } rows[] = {{1, {2017, 6, 1}, 210, 100, 100.00},
                    {2, {2018, 2, 1}, 210, 100, 250.00},
                    {3, {2018, 3, 1}, 400, 700, 500.00}};
        for (const auto& r : rows)
            conn.Execute(
                "INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, MASTERTRANSID, "
                "TRANSDATE, AMOUNT, NAMEID, CREDITACCOUNTID, DEBITACCOUNTID, "
                "MODIFIED_DATE, MODIFIED_USER) VALUES ('400-0001', ?, ?, ?, ?, ?, 1, ?, "
                "?, ?, 'USER')",
                {r.id, stamp, r.id, conn.DateValue(r.date), r.amount, r.credit, r.debit, stamp});
    }

    CtlResult Report(const QString& filer, QStringList args) {
        return Ctl(QStringList{"--committee", filer, "report"} + args);
    }
};

} // namespace

// The periods as the selection lists them: "Filing Through" a day before the stored day, and
// one row marked as the one the window opens on.
TEST_F(ReportRunCommandsTest, PeriodsShowTheFilingThroughDay) {
    const CtlResult r = Ctl({"--json", "report", "periods"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(r.out.toUtf8()).array();
    ASSERT_FALSE(rows.isEmpty());
    const QJsonObject first = rows[0].toObject();
    EXPECT_EQ(first["PERIODNAME"].toString(), "2016 4th Quarter Report");
    EXPECT_EQ(first["FILINGTHROUGH"].toString(), "01/15/2017");
    int initial = 0;
    for (const QJsonValue& v : rows)
        initial += v.toObject()["INITIAL"].toBool() ? 1 : 0;
    EXPECT_EQ(initial, 1);
}

// Summary figures keyed by the record's field names, money with two decimals; the line that
// is never set is null.
TEST_F(ReportRunCommandsTest, SummaryOfAPeriod) {
    const CtlResult r = Report("400-0001", {"--json", "summary", "--period", "2018:8"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("\"SummaryP2_R1A\": 250.00,")) << r.out.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(o["SummaryP2_R1B"].toDouble(), 350.0);
    EXPECT_TRUE(o["SummaryP2_R12A"].isNull());
    EXPECT_EQ(o["SummaryP2_D14A"].toDouble(), 500.0);
    EXPECT_EQ(o["SummaryP2_R1T"].toString(), "1. Contributions - (A1-A8))");
    EXPECT_EQ(o["CycleStart"].toString(), "11/09/2016");
    EXPECT_EQ(o["FilingPeriod"].toString(), "April 1,2018 through April 16,2018");

    const CtlResult text = Report("400-0001", {"summary", "--period", "2018:8"});
    ASSERT_EQ(text.code, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains(
        QRegularExpression("1\\. Contributions - \\(A1-A8\\)\\) +\\$250\\.00 +\\$350\\.00")))
        << text.out.toStdString();
}

// Each printing schedule with its rows; the balance counts the contribution of 2017 (same
// cycle); F-3 lists the unpaid bill with its four values.
TEST_F(ReportRunCommandsTest, SchedulesOfAPeriod) {
    const CtlResult r = Report("400-0001", {"--json", "schedules", "--period", "2018:8"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonArray schedules = QJsonDocument::fromJson(r.out.toUtf8()).array();
    ASSERT_EQ(schedules.size(), 2) << r.out.toStdString();
    const QJsonObject a2 = schedules[0].toObject();
    EXPECT_EQ(a2["Name"].toString(), "A-2");
    const QJsonObject row = a2["Rows"].toArray()[0].toObject();
    EXPECT_EQ(row["TRANSID"].toInt(), 2);
    EXPECT_EQ(row["AMOUNT"].toDouble(), 250.0);
    EXPECT_EQ(row["BALANCE"].toDouble(), 350.0);
    EXPECT_EQ(row["AddressML"].toString(), "SMITH, ANN\n2 ELM ST\nPHOENIX, AZ  85001-1234\n"
                                           "<<occupation not specified>>\n"
                                           "<<employer not specified>>");
    const QJsonObject f3 = schedules[1].toObject();
    EXPECT_EQ(f3["Name"].toString(), "F-3");
    EXPECT_EQ(f3["SumTotal"].toDouble(), 500.0);
    const QJsonObject debt = f3["Rows"].toArray()[0].toObject();
    EXPECT_EQ(debt["ThisPeriod"].toDouble(), 500.0);
    EXPECT_EQ(debt["Balance"].toDouble(), 500.0);

    // One schedule by name, printed even when empty; text lays out its rows.
    const CtlResult one =
        Report("400-0001", {"--json", "schedules", "--period", "2018:8", "--schedule", "D-1"});
    ASSERT_EQ(one.code, 0) << one.err.toStdString();
    EXPECT_TRUE(QJsonDocument::fromJson(one.out.toUtf8())
                    .array()[0]
                    .toObject()["Rows"]
                    .toArray()
                    .isEmpty());
    const CtlResult text = Report("400-0001", {"schedules", "--period", "2018:8"});
    ASSERT_EQ(text.code, 0) << text.err.toStdString();
    EXPECT_TRUE(
        text.out.contains(QRegularExpression("02/01/2018 +SMITH, ANN +\\$250\\.00 +\\$350\\.00")))
        << text.out.toStdString();
    EXPECT_EQ(Report("400-0001", {"schedules", "--period", "2018:8", "--schedule", "Z"}).code, 1);
}

// The custom range is checked as the window checks it, with the window's messages.
TEST_F(ReportRunCommandsTest, CustomRangeChecks) {
    const QStringList range{"summary", "--custom",   "--cycle-start", "01/01/2018",
                            "--from",  "01/01/2018", "--to"};
    CtlResult r = Report("400-0001", range + QStringList{"03/31/2018"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("Filing Period Description is required.")) << r.err.toStdString();
    r = Report("400-0001", range + QStringList{"01/01/2018", "--filing-period", "Q1"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("Period Start Date must be less than Period End Date."));
    r = Report("400-0001", range + QStringList{"03/31/2018", "--filing-period", "Q1", "--json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(o["ReportName"].toString(), "Custom Report");
    EXPECT_EQ(o["FilingPeriod"].toString(), "n/a");
    EXPECT_EQ(o["ReportingPeriod"].toString(), "Q1");
    EXPECT_EQ(o["SummaryP2_R1B"].toDouble(), 250.0); // the cycle starts with 2018
}

// A candidate committee without election year and office needs them for the run.
TEST_F(ReportRunCommandsTest, CandidateNeedsYearAndTerm) {
    CtlResult r = Report("500-0001", {"summary", "--period", "2018:8"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("--year")) << r.err.toStdString();
    r = Report("500-0001",
               {"--json", "summary", "--period", "2018:8", "--year", "2020", "--term", "4"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // (2020 div 2) * 2 - 4 + 2 = 2018: the cycle's own start.
    EXPECT_EQ(QJsonDocument::fromJson(r.out.toUtf8()).object()["CycleStart"].toString(),
              "11/09/2016");
}
