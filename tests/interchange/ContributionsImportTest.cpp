/*
 * Runs contribution files through the import against a temporary database and checks the summary
 * it returns, the rows it stores and the messages it gives for refused rows. The fixture sets up
 * one committee, its current period, a fixed clock and a single vendor name; each test then builds
 * a file as bytes and hands it to Import, which writes it to disk and either previews or posts it.
 * Options and hooks are fixture members read afresh at each call, so a test changes them between
 * imports. The database is what one import leaves for the next, and several tests run two or more
 * in a row to see its effect.
 */
#include "interchange/ContributionsImport.h"
#include "committees/NameStore.h"
#include "committees/NameTypes.h"
#include "datastore/Dm.h"
#include "shell/Errors.h"
#include "shell/OptData.h"
#include "support/FakePrompter.h"
#include "support/TempDataDir.h"
#include "support/TestDataModule.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

// Failures show texts as texts.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QString kCommittee = QStringLiteral("100-0001");

// A candidate committee for a legislative office (3005) in cycle 2018, where an individual may
// give 5,000; the current period is the first quarter of 2018 (01/01 - 03/31). The clock
// stands at 04/02/2018.
class ContributionsImportTest : public ::testing::Test {
protected:
    // The clock has to be in the options before the data module is made from them. The vendor goes
    // in last, as the committee's only name, and so gets NAMEID 1; the expected rows spell out
    // that 1, and the first contributor an import adds gets 2.
    void SetUp() override {
        Dm::Options options = TestDmOptions(data);
        // The fixed day shows up in default batch names, I180330-1 for 30 March 2018, and is the
        // date of an import that posts nothing. Moving the clock means changing those expected
        // texts.
        options.clock = [] { return QDateTime(QDate(2018, 3, 30), QTime(9, 30)); };
        dm = CreateTestDm(prompter, data, options);
        const QVariant stamp = dm->Db().DateTimeValue(QDateTime(QDate(2017, 1, 1), QTime(0, 0)));
        dm->Db().Execute(
            "INSERT INTO ORGS (FILERID, COMMITTEETYPEID, CANDOFFICEID, NAME, ADDRESS1, CITY, "
            "STATE, ZIP, CHNAME, TRNAME, MODIFIED_DATE, MODIFIED_USER) VALUES (?, 1, 3005, "
            "'FRIENDS OF DOE', '1 MAIN ST', 'TUCSON', 'AZ', '85701', 'DOE, JOHN', 'ROE, JANE', ?, "
            "'USER')",
            {kCommittee, stamp});
        dm->Opt().SetCurrentFilerId(kCommittee);
        dm->Opt().SetCurrentCycle(2018);
        // Period 8 is the one the messages call 2018 1st Quarter Report. A test that leaves
        // options.dates alone has its rows held to 01/01 - 03/31/2018.
        dm->Opt().SetCurrentPeriod(8);
        vendor = AddName(NameType::Vendor, "CARD PROCESSOR", "5 PAY WAY", "85001");
    }

    // Stores a name directly, without an import, and returns its NAMEID for later comparison.
    // Texts are passed in capitals because that is how the import's own names end up, "Smith" and
    // "Ann" becoming "SMITH, ANN".
    int AddName(int type, const QString& name, const QString& address1, const QString& zip) {
        NameStore store(dm->Db(), kCommittee);
        Record r = store.NewRecord(type);
        r.Set("NAME", name);
        r.Set("ADDRESS1", address1);
        r.Set("CITY", "TUCSON");
        r.Set("ZIP", zip);
        return store.Insert(r);
    }

    // Each call overwrites the same gifts.csv unless another name is given. The file is closed and
    // flushed when f goes out of scope, before the caller opens the returned path. EXPECT is used
    // because the ASSERT macros can't return from a function that yields a value.
    QString File(const QByteArray& bytes, const QString& name = "gifts.csv") {
        QFile f(data.File(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return f.fileName();
    }

    // Makes a new importer for each call, so no totals or matched names can pass from one import
    // to the next except through the database. With write false the same file goes through
    // Preview.
    ImportSummary Import(const QByteArray& bytes, bool write = true) {
        ContributionsImport import(*dm, options, hooks);
        const QString path = File(bytes);
        return write ? import.Import(path) : import.Preview(path);
    }

    // The table name is joined into the SQL since a placeholder can't stand for one; callers pass
    // fixed names. For NAMELIST the result includes the vendor from SetUp, so 1 means that no
    // contributor was added.
    int Count(const QString& table) {
        return dm->Db()
            .Scalar("SELECT COUNT(*) FROM " + table + " WHERE FILERID = ?", {kCommittee})
            .toInt();
    }
    // "NAME|NAMEID|debit>credit|date|amount|receipt|batch|memo" of every row, in TRANSID order.
    QStringList Rows() {
        // The left join keeps a transaction whose name is missing, which then shows an empty name
        // and still counts as a row. Null columns come out as empty text, as the fee row's receipt
        // does.
        QStringList out;
        QSqlQuery q = dm->Db().Exec(
            "SELECT N.NAME, T.NAMEID, T.DEBITACCOUNTID, T.CREDITACCOUNTID, T.TRANSDATE, T.AMOUNT, "
            "T.RECEIPTNO, T.DEPOSITBATCH, T.TRANSMEMO FROM TRANSACT T LEFT JOIN NAMELIST N ON "
            "N.FILERID = T.FILERID AND N.NAMEID = T.NAMEID WHERE T.FILERID = ? ORDER BY T.TRANSID",
            {kCommittee});
        while (q.next())
            out << QStringList{q.value(0).toString(),
                               q.value(1).toString(),
                               q.value(2).toString() + ">" + q.value(3).toString(),
                               q.value(4).toDateTime().date().toString("MM/dd/yyyy"),
                               Currency::FromVariant(q.value(5)).Plain(),
                               q.value(6).toString(),
                               q.value(7).toString(),
                               q.value(8).toString()}
                       .join('|');
        return out;
    }
    static QStringList Messages(const ImportSummary& s) {
        QStringList out;
        for (const ImportRowNote& n : s.notes)
            out << QString::number(n.line) + ": " + n.message;
        return out;
    }

    TempDataDir data;
    FakePrompter prompter;
    // Declared after the folder and the prompter it is made from, so it is destroyed before them.
    std::unique_ptr<Dm> dm;
    ContributionsImportOptions options;
    ContributionsImport::Hooks hooks;
    // Zero stands for no vendor chosen; SetUp replaces it with the real NAMEID.
    int vendor = 0;
};

// Ten columns, so a row added to this header needs nine separating commas, with empty fields kept.
// An amount that itself has a comma must be quoted, as in "$1,000.00".
const QByteArray kGeneric =
    "RECEIPTID,DATE,AMOUNT,FEE,FIRSTNAME,LASTNAME,ADDRESS1,CITY,STATE,ZIP\r\n";

// The three rows use three date forms and three amount forms. Parentheses make R3 a refund, which
// swaps the accounts to 100>210 and lowers the gross: 1000 + 50 - 20 = 1030. The fees are 30 +
// 1.75 = 31.75 and leave a net of 998.25. They go in as one last row, dated 03/03 like the latest
// contribution row.
TEST_F(ContributionsImportTest, PostsContributionsRefundsAndTheFeesAsOneBatch) {
    options.feeVendorId = vendor;
    const ImportSummary s =
        Import(kGeneric + "R1,03/01/2018,\"$1,000.00\",30.00,Ann,Smith,2 Elm St,Tucson,AZ,85701\r\n"
                          "R2,2018-03-02,50,1.75,Bob,Jones,3 Oak St,Tucson,AZ,85702-1234\r\n"
                          "R3,3/3/18,(20.00),,Ann,Smith,2 Elm St,Tucson,AZ,85701\r\n");
    EXPECT_TRUE(s.written);
    EXPECT_EQ(s.rowsRead, 3);
    EXPECT_EQ(s.contributions, 2);
    EXPECT_EQ(s.refunds, 1);
    // Ann Smith is in both R1 and R3 but is added once. Her second row reuses the name just made,
    // and that doesn't count as a match with an existing name.
    EXPECT_EQ(s.namesNew, 2);
    EXPECT_EQ(s.namesMatched, 0);
    EXPECT_EQ(s.gross.Plain(), "1030.00");
    EXPECT_EQ(s.fees.Plain(), "31.75");
    EXPECT_EQ(s.Net().Plain(), "998.25");
    EXPECT_EQ(s.batch, "I180330-1");
    EXPECT_EQ(Rows(), (QStringList{
                          "SMITH, ANN|2|210>100|03/01/2018|1000.00|R1|I180330-1|",
                          "JONES, BOB|3|210>100|03/02/2018|50.00|R2|I180330-1|",
                          "SMITH, ANN|2|100>210|03/03/2018|20.00|R3|I180330-1|",
                          "CARD PROCESSOR|1|100>700|03/03/2018|31.75||I180330-1|Processing fees "
                          "I180330-1",
                      }));
    // The log lands in the log folder with the summary.
    ASSERT_FALSE(s.logPath.isEmpty());
    EXPECT_TRUE(s.logPath.startsWith(dm->LogFolder()));
    QFile log(s.logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains("Net: $998.25")) << text.toStdString();

    // The same file again adds nothing; the next batch of the day takes the next number.
    const ImportSummary again =
        Import(kGeneric + "R1,03/01/2018,\"$1,000.00\",30.00,Ann,Smith,2 Elm St,Tucson,AZ,85701\r\n"
                          "R2,2018-03-02,50,1.75,Bob,Jones,3 Oak St,Tucson,AZ,85702-1234\r\n"
                          "R3,3/3/18,(20.00),,Ann,Smith,2 Elm St,Tucson,AZ,85701\r\n");
    EXPECT_EQ(again.skipped, 3);
    EXPECT_EQ(again.contributions + again.refunds + again.refused, 0);
    EXPECT_EQ(Messages(again),
              (QStringList{"2: already imported", "3: already imported", "4: already imported"}));
    EXPECT_EQ(again.batch, "I180330-2");
    // Still the three rows and one fee row of the first run: skipped rows bring neither their
    // amounts nor their fees in again.
    EXPECT_EQ(Count("TRANSACT"), 4);
    EXPECT_EQ(Count("NAMELIST"), 3);
}

// The one name counted after the preview is the vendor. Fees without a vendor are handled in two
// ways: the preview returns the problem as text, while the import throws and doesn't post even the
// contribution, which is valid by itself.
TEST_F(ContributionsImportTest, ThePreviewWritesNothingAndTellsWhatTheImportWould) {
    options.feeVendorId = vendor;
    const QByteArray file = kGeneric + "R1,03/01/2018,100,3,Ann,Smith,2 Elm St,Tucson,AZ,85701\r\n";
    const ImportSummary preview = Import(file, false);
    EXPECT_FALSE(preview.written);
    EXPECT_EQ(preview.contributions, 1);
    EXPECT_EQ(preview.namesNew, 1);
    EXPECT_EQ(preview.fees.Plain(), "3.00");
    EXPECT_TRUE(preview.logPath.isEmpty());
    EXPECT_EQ(Count("TRANSACT"), 0);
    EXPECT_EQ(Count("NAMELIST"), 1);
    // Without a vendor the preview says why the fees cannot go in, and the import refuses.
    options.feeVendorId = 0;
    EXPECT_EQ(Import(file, false).feeProblem,
              "The file has fees of $3.00: choose the processor's vendor name.");
    EXPECT_THROW(Import(file), CivError);
    EXPECT_EQ(Count("TRANSACT"), 0);
    EXPECT_EQ(Count("NAMELIST"), 1);
}

// The fee row's date: the batch date when one is given (and the default batch name carries
// it), else the latest date of the rows posted — a refused row's date does not count — and
// today when no row is posted.
TEST_F(ContributionsImportTest, TheFeeRowIsDatedTheBatchDateOrTheLatestRowPosted) {
    options.feeVendorId = vendor;
    // The latest date is on the first row, so taking the last row's date would give 02/10 and
    // fail. D3 lies outside the period and is refused, and its fee is left out too: the stored fee
    // row is 2.00, not 3.00.
    const QByteArray rows = kGeneric +
                            "D1,03/05/2018,10,1.00,Ann,Smith,2 Elm St,Tucson,AZ,85701\r\n"
                            "D2,02/10/2018,10,1.00,Bob,Jones,3 Oak St,Tucson,AZ,85702\r\n"
                            "D3,04/20/2018,10,1.00,Cy,Young,4 Ash St,Tucson,AZ,85703\r\n";
    // The cases are only previewed, so none affects the next and the batch number stays at 1 in
    // each. In the last one the rows are fine but the batch date puts the fee row itself outside
    // the period, which is reported as a fee problem and not as a refused row.
    const struct {
        QDate batchDate;
        QString feeDate, batch, problem;
    } cases[] = {
        {QDate(), "03/05/2018", "I180330-1", ""},
        {QDate(2018, 3, 20), "03/20/2018", "I180320-1", ""},
        {QDate(2018, 4, 20), "04/20/2018", "I180420-1",
         "The fee row of 04/20/2018: Date not in period 2018 1st Quarter Report (01/01/2018 - "
         "03/31/2018). Choose another period under File \u203A Set current period."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.feeDate.toStdString());
        options.batchDate = c.batchDate;
        const ImportSummary s = Import(rows, false);
        EXPECT_EQ(s.contributions, 2);
        EXPECT_EQ(s.batchDate.toString("MM/dd/yyyy"), c.feeDate);
        EXPECT_EQ(s.batch, c.batch);
        EXPECT_EQ(s.feeProblem, c.problem);
        EXPECT_TRUE(ContributionsImport::SummaryLines(s).contains("Fees dated: " + c.feeDate));
    }
    // Clears the 04/20 date left by the last case, which would put the fee row outside the period.
    options.batchDate = QDate();
    ASSERT_TRUE(Import(rows).written);
    EXPECT_EQ(Rows().last().section('|', 3, 4), "03/05/2018|2.00");
    // Nothing posted: no fees and the day of the import.
    const ImportSummary again = Import(rows, false);
    // D1 and D2 are already stored and are skipped; D3 is refused once more. With no row posted
    // the date falls back to the clock's day.
    EXPECT_EQ(again.skipped, 2);
    EXPECT_EQ(again.batchDate, QDate(2018, 3, 30));
}

TEST_F(ContributionsImportTest, RowsAreRefusedWithTheEntryWindowsMessagesInItsOrder) {
    const ImportSummary s =
        Import(kGeneric +
               "A1,11/08/2016,10,,Ann,Smith,2 Elm St,Tucson,AZ,85701\r\n"   // statute before period
               "A2,04/01/2018,10,,Ann,Smith,2 Elm St,Tucson,AZ,85701\r\n"   // after the period
               "A3,,10,,Ann,Smith,2 Elm St,Tucson,AZ,85701\r\n"             // no date
               "A4,03/01/2018,0.00,,Ann,Smith,2 Elm St,Tucson,AZ,85701\r\n" // zero
               "A5,03/01/2018,,,Ann,Smith,2 Elm St,Tucson,AZ,85701\r\n"     // no amount
               "A6,03/01/2018,10,,,,2 Elm St,Tucson,AZ,85701\r\n"           // no name
               "A7,03/01/2018,ten,,Ann,Smith,2 Elm St,Tucson,AZ,85701\r\n"
               "A8,31/01/2018,10,,Ann,Smith,2 Elm St,Tucson,AZ,85701\r\n"
               "A9,03/01/2018,10,,Ann,Smith,,Tucson,AZ,85701\r\n" // name without address
               "A10,03/01/2018,4000,,Ann,Smith,2 Elm St,Tucson,AZ,85701\r\n"
               "A11,03/02/2018,1500,,Ann,Smith,2 Elm St,Tucson,AZ,85701\r\n" // over, counting A10
               "A12,03/03/2018,1000,,Ann,Smith,2 Elm St,Tucson,AZ,85701\r\n" // exactly the limit
               "ABCDEFGHIJK,03/03/2018,1,,Ann,Smith,2 Elm St,Tucson,AZ,85701\r\n");
    EXPECT_EQ(Messages(s),
              (QStringList{
                  "2: Statute Change Date Violation (date must be 11/9/2016 or later)",
                  "3: Date not in period 2018 1st Quarter Report (01/01/2018 - 03/31/2018). Choose "
                  "another period under File \u203A Set current period.",
                  "4: Date must be entered",
                  "5: Amount must be entered and must be positive",
                  "6: Amount must be entered and must be positive",
                  "7: Name must be specified",
                  "8: Amount \"ten\" is not an amount",
                  "9: Date \"31/01/2018\" is not a date",
                  "10: Field 'ADDRESS1' must have a value",
                  "12: Over limit contribution for Invididual Contributor SMITH, ANN by $500.00",
                  "14: The receipt ID holds at most 10 characters",
              }));
    EXPECT_EQ(s.refused, 11);
    EXPECT_EQ(s.contributions, 2);
    // Refused rows add no names, so only Ann Smith joins the vendor.
    EXPECT_EQ(s.namesNew, 1);
    EXPECT_EQ(s.gross.Plain(), "5000.00");
    EXPECT_EQ(Count("NAMELIST"), 2);

    // Widening the dates to the cycle lets the April row in.
    options.dates = ContributionsImportOptions::Dates::Cycle;
    const ImportSummary wide =
        Import(kGeneric + "B1,04/01/2018,10,,Cy,Lee,4 Fir St,Tucson,AZ,85704\r\n");
    EXPECT_EQ(wide.contributions, 1) << Messages(wide).join('\n').toStdString();
    // A chosen period holds the rows to it.
    options.dates = ContributionsImportOptions::Dates::Period;
    options.cycle = 2018;
    options.period = 8;
    EXPECT_EQ(
        Messages(Import(kGeneric + "B2,04/01/2018,10,,Cy,Lee,4 Fir St,Tucson,AZ,85704\r\n")),
        QStringList{"2: Date not in period 2018 1st Quarter Report (01/01/2018 - 03/31/2018). "
                    "Choose another period under File \u203A Set current period."});
}

// The totals a file's rows are checked on are carried from row to row; they must give what
// importing the same rows one file each gives: a stored gift before the file, a refused gift
// that is not counted, a refund that makes room, and two contributors taking turns.
TEST_F(ContributionsImportTest, TheLimitCheckOfAFileAgreesWithImportingItRowByRow) {
    // One step of the shared script. It is run for two contributors whose totals must be kept
    // apart although their rows alternate.
    struct Row {
        const char* date;
        const char* amount;
        bool first;          // the first or the second contributor
        const char* refusal; // the over-limit excess, or empty
    };
    // First contributor: 3000 + 1500 = 4500; 1000 more is refused; the refund leaves 3800; 1200
    // fills it to 5000, so even 0.01 is over. Second contributor: 4000, then 1001 would make 5001
    // and is refused by $1.00.
    const Row rows[] = {
        {"03/02/2018", "1500", true, ""},        // 3,000 stored + 1,500
        {"03/03/2018", "4000", false, ""},       // the second contributor
        {"03/04/2018", "1000", true, "$500.00"}, // refused: 5,500
        {"03/05/2018", "(700.00)", true, ""},    // refund: 3,800
        {"03/06/2018", "1001", false, "$1.00"},
        {"03/07/2018", "1200", true, ""}, // exactly the limit
        {"03/08/2018", "0.01", true, "$0.01"},
    };
    for (const bool wholeFile : {true, false}) {
        // The second pass uses other people, because the first pass has already brought its own to
        // their totals in the same database.
        const QByteArray who[] = {wholeFile ? "Bo,Diaz,1 Oak St" : "Di,Fox,8 Ash St",
                                  wholeFile ? "Cy,Lee,4 Fir St" : "Ed,Gray,9 Elm St"};
        const QString names[] = {wholeFile ? "DIAZ, BO" : "FOX, DI",
                                 wholeFile ? "LEE, CY" : "GRAY, ED"};
        const QByteArray tail = ",Tucson,AZ,85704\r\n";
        // This gift comes in a file of its own, so the whole-file pass has to start from the
        // stored total and not from zero.
        ASSERT_EQ(Import(kGeneric + ",03/01/2018,3000,," + who[0] + tail).contributions, 1);
        QStringList expected, got;
        QByteArray file = kGeneric;
        for (const Row& r : rows) {
            // The leading comma leaves the receipt ID empty. The amount is quoted in each row,
            // whether or not it needs it.
            const QByteArray line =
                QByteArray(",") + r.date + ",\"" + r.amount + "\",," + who[r.first ? 0 : 1] + tail;
            if (*r.refusal)
                expected << "Over limit contribution for Invididual Contributor " +
                                names[r.first ? 0 : 1] + " by " + r.refusal;
            if (wholeFile) {
                file += line;
                continue;
            }
            // The loop reads the notes of a temporary summary. This is valid because notes is a
            // data member, and binding to it keeps the whole summary alive until the loop ends; a
            // function returning a reference to the notes would not do that.
            for (const ImportRowNote& n : Import(kGeneric + line).notes)
                got << n.message;
        }
        if (wholeFile) {
            const ImportSummary s = Import(file);
            EXPECT_EQ(s.contributions, 3);
            EXPECT_EQ(s.refunds, 1);
            for (const ImportRowNote& n : s.notes)
                got << n.message;
        }
        EXPECT_EQ(got, expected) << (wholeFile ? "whole file" : "row by row");
        // Contributions credit account 100 and refunds debit it, so the signed sum is the net
        // given: 3000 + 1500 - 700 + 1200 = 5000.
        const QVariant total = dm->Db().Scalar(
            "SELECT SUM(CASE WHEN T.CREDITACCOUNTID = 100 THEN T.AMOUNT ELSE -T.AMOUNT END) FROM "
            "TRANSACT T JOIN NAMELIST N ON N.FILERID = T.FILERID AND N.NAMEID = T.NAMEID WHERE "
            "T.FILERID = ? AND N.NAME = ?",
            {kCommittee, names[0]});
        EXPECT_EQ(Currency::FromVariant(total).Plain(), "5000.00");
    }
}

// A new contributor whose first gift is over the limit is refused with the name it would have
// had: the name is not left behind, and the next new name, which takes its number, starts
// with nothing carried from it. An organisation, posted as an individual contribution by
// default, is not held to the individual limit.
TEST_F(ContributionsImportTest, ARefusedNewContributorLeavesNothingForTheNextNewName) {
    // The header has no receipt ID, fee or state column, and the rows are still accepted. An O
    // under ENTITY marks the organisation, whose 6000 passes where the same amount from Al Zed is
    // refused by 1000.
    const ImportSummary s =
        Import("ENTITY,NAME,FIRSTNAME,LASTNAME,ADDRESS1,ZIP,CITY,DATE,AMOUNT\r\n"
               ",,Al,Zed,1 Oak St,85701,TUCSON,03/01/2018,6000\r\n"
               "O,Mesa Supply,,,2 Mill Rd,85702,TUCSON,03/02/2018,6000\r\n"
               ",,Bo,Yu,3 Elm St,85703,TUCSON,03/03/2018,5000\r\n");
    EXPECT_EQ(Messages(s).join('\n').toStdString(),
              "2: Over limit contribution for Invididual Contributor ZED, AL by $1000.00");
    EXPECT_EQ(s.contributions, 2);
    EXPECT_EQ(s.namesNew, 2);
    QStringList names;
    // The condition on NAMEID leaves out the vendor, so the list holds just the names this import
    // added, in the order they were added.
    QSqlQuery q = dm->Db().Exec(
        "SELECT NAME FROM NAMELIST WHERE FILERID = ? AND NAMEID > ? ORDER BY NAMEID",
        {kCommittee, vendor});
    while (q.next())
        names << q.value(0).toString();
    EXPECT_EQ(names, (QStringList{"MESA SUPPLY", "YU, BO"}));
    EXPECT_EQ(Rows().size(), 2);
}

// The cases go through one import in order, and some depend on earlier ones: the second Bob Jones
// at 8 New Rd must find the name made by the first. Reordering the table or inserting a case that
// adds a name changes the expected numbers.
TEST_F(ContributionsImportTest, MatchingRules) {
    // Existing names: two SMITH, ANN at different places, one JONES, BOB, and an
    // organisation of type 6.
    const int annElm = AddName(1, "SMITH, ANN", "2 ELM ST", "85701");
    const int annOak = AddName(1, "SMITH, ANN", "9 OAK ST", "85709-1111");
    const int bob = AddName(1, "JONES, BOB", "3 ASH ST", "85703");
    const int acme = AddName(6, "ACME LLC", "7 MILL RD", "85707");
    // Names are numbered one after another: the vendor is 1 and the four above are 2 to 5, so the
    // import's first new name is 6 and the next one 7.
    const int newId = acme + 1; // the first name the import adds
    struct Case {
        const char* what;
        QByteArray row; // ENTITY,NAME,FIRSTNAME,LASTNAME,ADDRESS1,ZIP
        int nameId;     // 0: refused
    };
    // A name match also needs the ZIP's first five digits or the address to agree, ignoring case.
    // In the refused case 85701 points to the Elm Street Ann and 9 OAK ST to the other, so there
    // are two candidates and the import doesn't choose.
    const Case cases[] = {
        {"name and ZIP agree", ",,Ann,Smith,1 OTHER RD,85701", annElm},
        {"name and ZIP+4's first five agree", ",,Ann,Smith,1 OTHER RD,85709", annOak},
        {"name and address agree, the ZIP does not", ",,ann,smith,9 Oak St,85000", annOak},
        {"ZIP of one and address of the other: never merged", ",,Ann,Smith,9 OAK ST,85701", 0},
        {"name agrees, place does not: a new name", ",,Bob,Jones,8 NEW RD,85000", newId},
        {"the same new person again: the same new name", ",,Bob,Jones,8 New Rd,85999", newId},
        {"type differs: an organisation is not a person", "O,\"JONES, BOB\",,,3 ASH ST,85703",
         newId + 1},
        {"organisation by name and ZIP", "O,Acme LLC,,,1 X ST,85707", acme},
        {"organisation without ENTITY, by NAME alone", ",ACME LLC,,,7 Mill Rd,00000", acme},
        {"blanks around the name are trimmed", ",,  Bob , Jones ,3 ASH ST,85703", bob},
    };
    QByteArray file = "ENTITY,NAME,FIRSTNAME,LASTNAME,ADDRESS1,ZIP,CITY,DATE,AMOUNT\r\n";
    for (const Case& c : cases)
        file += c.row + ",TUCSON,03/01/2018,10\r\n";
    const ImportSummary s = Import(file);
    QSqlQuery q = dm->Db().Exec("SELECT NAMEID FROM TRANSACT WHERE FILERID = ? ORDER BY TRANSID",
                                {kCommittee});
    std::vector<int> posted;
    while (q.next())
        posted.push_back(q.value(0).toInt());
    // Refused cases leave no transaction, so posted is shorter than cases and has its own index.
    // The check after the loop that both ends meet catches rows no case accounts for.
    size_t next = 0;
    for (const Case& c : cases) {
        if (c.nameId == 0)
            continue;
        ASSERT_LT(next, posted.size()) << c.what;
        EXPECT_EQ(posted[next++], c.nameId) << c.what;
    }
    EXPECT_EQ(next, posted.size());
    ASSERT_EQ(s.refused, 1);
    EXPECT_TRUE(s.notes[0].message.startsWith("Matches more than one name (NAMEID "));
    EXPECT_EQ(s.namesNew, 2);
    // Counts names, not rows: six rows matched, but they share the two Anns, Bob and Acme.
    // Likewise the two rows for the new Bob Jones make one new name.
    EXPECT_EQ(s.namesMatched, 4);
    // The organisation's new name took the type chosen for the import.
    EXPECT_EQ(dm->Db()
                  .Scalar("SELECT NAMETYPEID FROM NAMELIST WHERE FILERID = ? AND NAMEID = ?",
                          {kCommittee, newId + 1})
                  .toInt(),
              6);
}

// Covers a file with a byte order mark and the platform's own headings, a vendor given by name in
// another case, and a batch name that replaces the default one.
TEST_F(ContributionsImportTest, TheOnlinePlatformLayoutReadsAPlatformsFile) {
    options.layout = ContributionLayout::OnlinePlatform();
    options.feeVendorName = "card processor";
    options.batch = "MAR-01";
    const QByteArray bom = "\xEF\xBB\xBF";
    // The time 18:05 at -07:00 is already 01:05 on 2 March in UTC, yet the row must be dated
    // 03/01, the day written in the file. The quoted fields hold a comma, a line break and doubled
    // quotes. The literal is split after \xB1 because the following "a" would otherwise be read as
    // part of the hex escape.
    const ImportSummary s = Import(
        bom +
        "Receipt ID,Date,Amount,Fee,Donor First Name,Donor Last Name,Donor Addr1,Donor Addr2,"
        "Donor City,Donor State,Donor ZIP,Donor Occupation,Donor Employer,Donor Email,Donor "
        "Phone\r\n"
        "P-1,2018-03-01 18:05:00 -07:00,25.00,1.03,Jos\xC3\xA9,Pe\xC3\xB1"
        "a,\"12 Main St, Apt "
        "4\",\"Building\nB\",Phoenix,AZ,85004,Teacher,\"Desert \"\"Sun\"\" School\",jp@example.com,"
        "602-555-1212\r\n");
    ASSERT_EQ(s.contributions, 1) << Messages(s).join('\n').toStdString();
    EXPECT_EQ(s.feeVendorId, vendor);
    // Type 1 is the type used for persons here, which picks the donor and leaves out the vendor.
    QSqlQuery q = dm->Db().Exec("SELECT NAME, ADDRESS1, ADDRESS2, OCCUPATION, EMPLOYER FROM "
                                "NAMELIST WHERE FILERID = ? AND NAMETYPEID = 1",
                                {kCommittee});
    ASSERT_TRUE(q.next());
    // Capitals apply beyond ASCII: the bytes C3 B1 and C3 A9 in the file become C3 91 and C3 89.
    EXPECT_EQ(q.value(0).toString(), QString::fromUtf8("PE\xC3\x91"
                                                       "A, JOS\xC3\x89"));
    EXPECT_EQ(q.value(1).toString(), "12 MAIN ST, APT 4");
    EXPECT_EQ(q.value(2).toString(), "BUILDING\nB");
    EXPECT_EQ(q.value(3).toString(), "TEACHER");
    EXPECT_EQ(q.value(4).toString(), "DESERT \"SUN\" SCHOOL");
    EXPECT_EQ(Rows().last(),
              "CARD PROCESSOR|1|100>700|03/01/2018|1.03||MAR-01|Processing fees MAR-01");

    // A file the layout cannot cover says which field it lacks, and nothing is written.
    try {
        Import("Receipt ID,Date,Donor Last Name\r\nP-2,03/01/2018,Smith\r\n");
        // Reached only when Import doesn't throw; without it a missing exception would let the
        // test pass.
        ADD_FAILURE();
    } catch (const InvalidImport& e) {
        EXPECT_EQ(e.message(),
                  "The file has no column for AMOUNT (\"Amount\") (layout \"Online platform\").");
    }
}

// The bytes FC and E9 aren't valid UTF-8 where they stand and must be read as Windows-1252
// letters. With tabs as separators the comma in $1,234.56 needs no quotes.
TEST_F(ContributionsImportTest, Windows1252TabDelimitedFile) {
    const ImportSummary s =
        Import("DATE\tAMOUNT\tLASTNAME\tFIRSTNAME\tADDRESS1\tCITY\tZIP\r\n"
               "03/01/2018\t$1,234.56\tM\xFCller\tRen\xE9\t1 A St\tMesa\t85201\r\n");
    ASSERT_EQ(s.contributions, 1) << Messages(s).join('\n').toStdString();
    EXPECT_EQ(Rows().first().section('|', 0, 0), QString::fromUtf8("M\xC3\x9CLLER, REN\xC3\x89"));
    EXPECT_EQ(s.gross.Plain(), "1234.56");
}

// The import must be all or nothing at each row, even after names and transactions of earlier rows
// have been handled. F3 has a bad amount, so the hook is also tried on a row that is refused.
TEST_F(ContributionsImportTest, AFaultAtAnyRowLeavesTheDatabaseAsItWas) {
    options.feeVendorId = vendor;
    const QByteArray file = kGeneric + "F1,03/01/2018,100,1,Ann,Smith,2 Elm St,Tucson,AZ,85701\r\n"
                                       "F2,03/02/2018,200,2,Bob,Jones,3 Oak St,Tucson,AZ,85702\r\n"
                                       "F3,03/03/2018,bad,,Cy,Lee,4 Fir St,Tucson,AZ,85704\r\n"
                                       "F4,03/04/2018,400,4,Ann,Smith,2 Elm St,Tucson,AZ,85701\r\n";
    for (int faultAt = 1; faultAt <= 4; ++faultAt) {
        hooks.rowDone = [faultAt](int row) {
            if (row == faultAt)
                throw DatabaseError(QStringLiteral("disk full"));
        };
        EXPECT_THROW(Import(file), DatabaseError) << faultAt;
        EXPECT_EQ(Count("TRANSACT"), 0) << faultAt;
        EXPECT_EQ(Count("NAMELIST"), 1) << faultAt;
        // The log is part of the rule: a run that fails must not leave one that tells of an
        // import.
        EXPECT_TRUE(
            QDir(dm->LogFolder()).entryList({"ImportContributions-*"}, QDir::Files).isEmpty());
    }
    // Cancel before the write: nothing either.
    hooks.rowDone = {};
    int asked = 0;
    // Says yes at the third time of asking, so the import has already gone on after two answers of
    // no. Cancelling returns a summary with its flag set and doesn't throw.
    hooks.cancelRequested = [&asked] { return ++asked == 3; };
    const ImportSummary cancelled = Import(file);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_FALSE(cancelled.written);
    EXPECT_EQ(Count("TRANSACT"), 0);
    EXPECT_EQ(Count("NAMELIST"), 1);
    // And without a fault all of it.
    hooks.cancelRequested = {};
    // F1, F2 and F4 post and one fee row makes four. None is skipped as already imported, which
    // also shows that the failed and cancelled runs left nothing behind.
    EXPECT_EQ(Import(file).contributions, 3);
    EXPECT_EQ(Count("TRANSACT"), 4);
}

} // namespace
