/*
 * Checks the import of names from tab-separated files: how rows become stored names, when existing
 * names are replaced, how a run is cancelled, and which files are refused. Import writes the given
 * bytes to a file, runs NamesImport with hooks that record log lines, messages and questions, and
 * keeps the counters. Tests queue replies in answers beforehand and read the table back through
 * Stored. Names stay in the database between imports of one test, and several tests build on that.
 */
#include "InterchangeFixture.h"

#include "interchange/NamesImport.h"
#include "shell/Errors.h"

#include <deque>

namespace {

using Answer = NamesImport::Answer;

class NamesImportTest : public InterchangeTest {
protected:
    // Log and questions start afresh with each import, while messages goes on growing over the
    // test. When Run throws, count keeps the values of the import before.
    NamesImport::Result Import(const QByteArray& bytes) {
        const QString path = WriteFile("import.txt", bytes);
        log.clear();
        questions.clear();
        NamesImport::Hooks hooks;
        hooks.log = [this](const QString& l) { log << l; };
        hooks.message = [this](const QString& m) { messages << m; };
        hooks.ask = [this](const QString& q) {
            questions << q;
            // An empty queue answers No, so an import without prepared answers leaves existing
            // names as they are.
            if (answers.empty())
                return Answer::No;
            const Answer a = answers.front();
            answers.pop_front();
            return a;
        };
        hooks.cancelRequested = [this] {
            // A negative value turns cancelling off. Otherwise the import is asked to stop once
            // more than that many messages have arrived.
            return cancelAfter >= 0 && messages.size() > cancelAfter;
        };
        hooks.now = [] { return QDateTime(QDate(2019, 5, 1), QTime(8, 0)); };
        NamesImport import(db, kCommittee, hooks);
        const NamesImport::Result result = import.Run(path);
        count = import.Count();
        return result;
    }
    // "NAME|CITY|ZIP" of every name of the committee, by NAMEID.
    QStringList Stored() {
        // Each entry holds type, name, first address line, city, zip and PACID, so a name without
        // a PACID ends in a bar.
        QStringList out;
        QSqlQuery q = db.Exec("SELECT NAMETYPEID, NAME, ADDRESS1, CITY, ZIP, PACID FROM NAMELIST "
                              "WHERE FILERID = ? ORDER BY NAMEID",
                              {kCommittee});
        while (q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString(), q.value(4).toString(), q.value(5).toString()}
                       .join('|');
        return out;
    }

    QStringList log, messages, questions;
    std::deque<Answer> answers;
    int cancelAfter = -1;
    NamesImport::Counters count;
};

const QByteArray kHeader = "TYPE\tNAME\tADDRESS1\tCITY\tSTATE\tZIP\r\n";

TEST_F(NamesImportTest, ReadsRowsAsTheFileDescribesThem) {
    // The rows cover a name built from its parts, lower case input, quoted fields, an unusable
    // type, a missing zip and an empty line. COLOR is a column the import does not know.
    const QByteArray file =
        "type\tname\tlastname\tfirstname\tmiddlename\tsuffix\taddress1\tcity\tstate\tzip\tpacid\t"
        "COLOR\r\n"
        "i\t\tsmith\tjohn\tq\t\t1 elm st\ttempe\taz\t85281\t\tred\r\n"
        "I\t\tSMITH\t\t\t\t2 ELM ST\tTEMPE\tAZ\t85281\r\n"
        "I\t\tDOE\tJANE\t\tJR\t3 ELM ST\t\"PHOENIX\"\tAZ\t85001\r\n"
        "CO\tACME CORP\t\t\t\t\t4 ELM ST\tPHOENIX\tAZ\t85001\r\n"
        "P\tNO ZIP PAC\t\t\t\t\t5 ELM ST\tPHOENIX\tAZ\t\r\n"
        "PT\tSTATE PARTY\t\t\t\t\t\"\"\tPHOENIX\tAZ\t85001\tPT-9\r\n"
        "\r\n"
        "P\t\"\"\"QUOTED\"\" PAC\"\t\t\t\t\t6 ELM ST\tPHOENIX\tAZ\t85001\r\n";
    ASSERT_EQ(Import(file), NamesImport::Result::Complete);
    EXPECT_EQ(Stored(),
              QStringList({"1|SMITH, JOHN Q|1 ELM ST|TEMPE|85281|", "1|SMITH|2 ELM ST|TEMPE|85281|",
                           "1|DOE, JANE, JR|3 ELM ST|PHOENIX|85001|",
                           "8|STATE PARTY|\"\"|PHOENIX|85001|PT-9",
                           "2|\"\"QUOTED\"\" PAC|6 ELM ST|PHOENIX|85001|"}));
    // The eight records are five added names and three errors: record 4 for its type, record 5 for
    // its missing zip and record 7 for being empty.
    EXPECT_EQ(count.records, 8);
    EXPECT_EQ(count.added, 5);
    EXPECT_EQ(count.errors, 3); // the empty line has no data either
    const QStringList expected = {
        "WARNING: Import fields that will be ignored on import:",
        "   COLOR",
        "WARNING: ignoring work table column ADDRESS2 not found in import data.",
        "WARNING: ignoring work table column PHONE not found in import data.",
        "WARNING: ignoring work table column FAXPHONE not found in import data.",
        "WARNING: ignoring work table column EMAIL not found in import data.",
        "WARNING: ignoring work table column OCCUPATION not found in import data.",
        "WARNING: ignoring work table column EMPLOYER not found in import data.",
        "WARNING: ignoring work table column USER1 not found in import data.",
        "WARNING: ignoring work table column USER2 not found in import data.",
        "WARNING: ignoring work table column USER3 not found in import data.",
        "WARNING: ignoring work table column USER4 not found in import data.",
        "WARNING: ignoring work table column AFFILIATION not found in import data.",
        "Before post",
        "After post",
        "Added name SMITH, JOHN Q",
        "Before post",
        "After post",
        "Added name SMITH",
        "Before post",
        "After post",
        "Added name DOE, JANE, JR",
        "Record 4 is of invalid type (\"CO\").  Skipping.",
        "Record 5 has missing data.  Skipping.",
        "Added name STATE PARTY",
        "Record 7 has missing data.  Skipping.",
        "Added name \"\"QUOTED\"\" PAC",
        "",
        "Records processed: 8",
        "Names Added:5",
        "Names Updated:0",
        "Transactions Added:0",
        "Errors:3"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(messages.first(), "Reading import file.");
    // Record 8 is announced before it is stored, so the message says four added although the run
    // ends with five.
    EXPECT_TRUE(messages.contains(
        "Record: 8  Names Added:4  Names Updated:0  Transactions Added:0  Errors:3"));
    EXPECT_EQ(messages.last(), "Import Complete.");
}

TEST_F(NamesImportTest, ExistingNamesAreUpdatedOnlyWhenTheUserSaysSo) {
    const QByteArray first = kHeader + "I\tSMITH, ANN\t1 OLD RD\tMESA\tAZ\t85201\r\n"
                                       "P\tACME PAC\t2 OLD RD\tMESA\tAZ\t85201\r\n";
    ASSERT_EQ(Import(first), NamesImport::Result::Complete);
    const QStringList before = Stored();
    ASSERT_EQ(before.size(), 2);

    // The same names again: No to All changes nothing and adds nothing.
    const QByteArray second = kHeader + "I\tSMITH, ANN\t9 NEW RD\tTEMPE\tAZ\t85281\r\n"
                                        "P\tACME PAC\t9 NEW RD\tTEMPE\tAZ\t85281\r\n";
    // One answer serves both names: the first raises the question, and the second is skipped
    // without one.
    answers = {Answer::NoToAll};
    ASSERT_EQ(Import(second), NamesImport::Result::Complete);
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(questions.size(), 1);
    // Old and new name are shown in the same layout. The doubled line break stands where the
    // second address line is empty.
    EXPECT_EQ(questions[0], "SMITH, ANN\r1 OLD RD\r\rMESA, AZ  85201\r already exists in names "
                            "table.\r\rReplace with imported name?\rSMITH, ANN\r9 NEW RD\r\r"
                            "TEMPE, AZ  85281");

    // No, then Yes: only the second changes. Without a question hook's answer, No.
    answers = {Answer::No, Answer::Yes};
    ASSERT_EQ(Import(second), NamesImport::Result::Complete);
    EXPECT_EQ(Stored(), QStringList({before[0], "2|ACME PAC|9 NEW RD|TEMPE|85281|"}));
    EXPECT_EQ(count.updated, 1);
    EXPECT_EQ(db.Scalar("SELECT MODIFIED_USER FROM NAMELIST WHERE NAME = 'ACME PAC'").toString(),
              "USER");

    // Cancel stops at once: nothing more is written and no summary is logged.
    answers = {Answer::Cancel};
    ASSERT_EQ(Import(kHeader + "I\tSMITH, ANN\t7 RD\tMESA\tAZ\t85201\r\n"
                               "I\tNEW, NAME\t7 RD\tMESA\tAZ\t85201\r\n"),
              NamesImport::Result::Cancelled);
    // NEW, NAME came after the cancelled question and was not added, so the two earlier names are
    // still all there is.
    EXPECT_EQ(Stored().size(), 2);
    EXPECT_FALSE(log.contains("Records processed: 1"));
    EXPECT_EQ(messages.last(), "Import Cancelled.");

    // A name repeated in one file finds the row added moments before; a name of another
    // type is another name.
    answers = {Answer::YesToAll};
    ASSERT_EQ(Import(kHeader + "V\tSMITH, ANN\t1 A ST\tMESA\tAZ\t85201\r\n"
                               "V\tSMITH, ANN\t2 B ST\tMESA\tAZ\t85201\r\n"
                               "V\tSMITH, ANN\t3 C ST\tMESA\tAZ\t85201\r\n"),
              NamesImport::Result::Complete);
    EXPECT_EQ(questions.size(), 1); // Yes to All answers the third too
    EXPECT_EQ(Stored().last(), "4|SMITH, ANN|3 C ST|MESA|85201|");
    EXPECT_EQ(count.added, 1);
    EXPECT_EQ(count.updated, 2);
}

TEST_F(NamesImportTest, CancelBetweenRowsEndsWithTheSummary) {
    cancelAfter = 1; // after "Reading import file." and the first record's counters
    ASSERT_EQ(
        Import(kHeader + "I\tA, B\t1 RD\tMESA\tAZ\t85201\r\nI\tC, D\t1 RD\tMESA\tAZ\t85201\r\n"),
        NamesImport::Result::Cancelled);
    EXPECT_EQ(Stored().size(), 1);
    // The record already taken is stored and counted. Unlike a Cancel given to a question, this
    // way of stopping still logs the summary.
    EXPECT_TRUE(log.contains("Records processed: 1"));
    EXPECT_EQ(messages.last(), "Import Cancelled.");
}

TEST_F(NamesImportTest, AccentedNamesArriveIntactFromEitherEncoding) {
    const QString name = QString::fromUtf8("MU\u00d1OZ, JOS\u00c9");
    // The UTF-8 row is in lower case and ends in a bare LF, so it also shows that accented letters
    // are put in upper case and that the CR may be missing.
    struct Case {
        const char* encoding;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", kHeader + "I\tmu\xc3\xb1oz, jos\xc3\xa9\t1 RD\tMESA\tAZ\t85201\n"},
        {"Windows-1252", kHeader + "I\tMU\xd1OZ, JOS\xc9\t1 RD\tMESA\tAZ\t85201\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        // Without this the second case would find the name of the first and ask about it instead
        // of adding it.
        db.Execute("DELETE FROM NAMELIST");
        ASSERT_EQ(Import(c.bytes), NamesImport::Result::Complete);
        EXPECT_EQ(Stored(), QStringList{"1|" + name + "|1 RD|MESA|85201|"});
    }
}

TEST_F(NamesImportTest, ABadFileStopsBeforeAnyNameIsWritten) {
    // A value beyond the last header field.
    try {
        Import(kHeader + "I\tA, B\t1 RD\tMESA\tAZ\t85201\r\nI\tC, D\t1 RD\tMESA\tAZ\t85201\tX\r\n");
        ADD_FAILURE() << "accepted";
    } catch (const InvalidImport& e) {
        EXPECT_EQ(e.message(), "Line 3 has a value beyond the last column of the header: \"X\"");
    }
    // The first row was good and still was not stored, so the extra value is found before any name
    // is written.
    EXPECT_TRUE(Stored().isEmpty());
    // Empty fields beyond it are nothing.
    EXPECT_EQ(Import(kHeader + "I\tA, B\t1 RD\tMESA\tAZ\t85201\t\t\r\n"),
              NamesImport::Result::Complete);
    // Values longer than their column are cut to it.
    EXPECT_EQ(Import(kHeader + "I\tLONG, NAME\t1 RD\tA VERY LONG CITY NAME INDEED\tARIZONA\t"
                               "85201-1234-5678\r\n"),
              NamesImport::Result::Complete);
    // The city is cut to 20 characters and the zip to 10.
    EXPECT_EQ(Stored().last(), "1|LONG, NAME|1 RD|A VERY LONG CITY NAM|85201-1234|");

    try {
        Import(QByteArray());
        // Built by hand because the helper writes its file before importing, and this case needs a
        // path with no file behind it.
        NamesImport import(db, kCommittee, {});
        import.Run(dir.File("missing.txt"));
        ADD_FAILURE() << "opened";
    } catch (const CivError& e) {
        EXPECT_TRUE(e.message().startsWith("File error: ")) << e.message().toStdString();
    }
}

} // namespace

namespace {

// Blanks around an imported value are never stored, and a name with them is the stored name
// it matches, not a new one beside it.
TEST_F(NamesImportTest, ImportedNamesAreTrimmedAndMatchTheirStoredTwin) {
    ASSERT_EQ(Import(kHeader + "I\tSMITH, JOHN \t 1 OLD RD \tMESA \tAZ\t85201\r\n"),
              NamesImport::Result::Complete);
    EXPECT_EQ(Stored(), QStringList{"1|SMITH, JOHN|1 OLD RD|MESA|85201|"});
    // Each row is the stored name in another form: unchanged, with a blank inside quotes, and in
    // lower case after leading blanks.
    struct Case {
        const char* row;
        int questions;
    } cases[] = {
        {"I\tSMITH, JOHN\t2 RD\tMESA\tAZ\t85201\r\n", 1},
        {"I\t\"SMITH, JOHN \"\t2 RD\tMESA\tAZ\t85201\r\n", 1},
        {"I\t  smith, john\t2 RD\tMESA\tAZ\t85201\r\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_EQ(Import(kHeader + c.row), NamesImport::Result::Complete);
        // One question shows that the stored name was matched. No answer is queued, so it counts
        // as No, and the row stays the same for the next case.
        EXPECT_EQ(questions.size(), c.questions);
        EXPECT_EQ(Stored().size(), 1);
    }
}

} // namespace
