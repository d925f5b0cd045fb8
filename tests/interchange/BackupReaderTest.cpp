/*
 * Tests restoring a backup file by comparing text dumps of the tables before and after. The usual
 * course is to write a backup, alter the database, restore the file or a damaged copy of it, and
 * then expect either the saved state or exactly the altered one. Damaged copies are made by
 * splitting the file into lines, changing some and joining them again. The prompter and the
 * progress recorder collect what the restore reports and keep it between calls, so tests that loop
 * clear the entries first.
 */
#include "BackupFixture.h"

#include "datastore/Helpers.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Ends the messages of a restore that failed after the header was accepted. Refusals by the header
// itself, and a file that cannot be opened, come without it.
const QString kUnchanged = "\r" + BackupReader::kNothingChanged;

// The committees' data as the tests change it after taking a backup, so that a refused or
// failed restore shows by leaving exactly this.
void Alter(Database& db) {
    // The result differs both from the backup and from emptied tables, so a restore that stopped
    // halfway cannot be mistaken for one that changed nothing.
    db.Execute("DELETE FROM TRANSACT WHERE FILERID = ?", {"200-0002"});
    db.Execute("UPDATE ORGS SET TRIGGERLEVELPRIMARY = 7"); // the restore would clear it
}

// The line of the section's header.
int SectionLine(const QList<QByteArray>& lines, const QByteArray& table) {
    // The tab after the name makes the match exact: a table whose name merely begins the same way
    // is not found.
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith("!" + table + "\t"))
            return i;
    return -1;
}

// Splitting at the line feed leaves the carriage return at the end of each line, so joining with a
// line feed alone gives back the CR LF of the file.
QByteArray Lines(const QList<QByteArray>& lines) {
    return lines.join('\n');
}

TEST_F(BackupTest, BackupRestoreBackupGivesTheSameFileButForTheHeaderTime) {
    // The values are chosen to be easily lost on the way: letters outside ASCII, the last second
    // of a day and an amount with cents.
    db.Execute("UPDATE NAMELIST SET NAME = ? WHERE NAMEID = 1",
               {QString::fromUtf8("MU\u00d1OZ, JOS\u00c9")});
    db.Execute("UPDATE TRANSACT SET TRANSTS = ?, EVENTDATE = ?, AMOUNT = ? WHERE TRANSID = 2",
               {db.DateTimeValue(QDateTime(QDate(2017, 12, 31), QTime(23, 59, 59))),
                db.DateValue(QDate(2018, 1, 1)), 1234.56});
    // The flag is set together with its date, because the restore drops a flag that has no date
    // and the dumps would then differ.
    db.Execute("UPDATE ORGS SET CANDYEAR = ?, GENREPORTFLAG = ?, GENREPORTDATE = ?",
               {2018, "Y", db.DateValue(QDate(2018, 4, 15))});
    const QStringList before = Dump();
    const QString first = Backup("first.qbk", QDateTime(QDate(2018, 3, 15), QTime(14, 5, 9)));
    Alter(db);

    ASSERT_TRUE(Restore(first)) << prompter.Texts().join('\n').toStdString();
    EXPECT_EQ(Dump(), before);
    EXPECT_TRUE(prompter.entries.empty());
    EXPECT_EQ(progress.messages.last(), "File Processing Progress");
    EXPECT_EQ(progress.percents.last(), 100);

    // A different time shows that the header takes the time it is given, and that nothing else in
    // the file depends on it.
    const QString second = Backup("second.qbk", QDateTime(QDate(2019, 1, 2), QTime(3, 4, 5)));
    QList<QByteArray> a = Read(first).split('\n'), b = Read(second).split('\n');
    ASSERT_EQ(a.size(), b.size());
    // The time is written as year, month, day and then the clock time without a gap: 03/15/2018
    // 14:05:09 becomes 2018031514:05:09. This second line is removed from both files before the
    // rest is compared.
    EXPECT_TRUE(a[1].endsWith("\t2018031514:05:09\r"));
    EXPECT_TRUE(b[1].endsWith("\t2019010203:04:05\r"));
    a.removeAt(1);
    b.removeAt(1);
    EXPECT_EQ(Lines(a).toStdString(), Lines(b).toStdString());
}

// One variation of the first two lines of a good backup. An empty line2 also means as written, and
// the message is used only for cases that are refused.
struct HeaderCase {
    const char* what;
    QByteArray line1; // empty: as written
    QByteArray line2;
    bool accepted;
    QString message;
};

TEST_F(BackupTest, TheHeaderDecidesBeforeAnythingIsTouched) {
    const QStringList original = Dump();
    const QList<QByteArray> lines = Read(Backup()).split('\n');
    // From here two states matter: the original, which an accepted file brings back, and the
    // altered one, which a refused file has to leave.
    Alter(db);
    const QStringList altered = Dump();
    // Taken from the program, so the cases stay right when its version number changes.
    const QByteArray version = QByteArray::number(ProgramVersionNumber());
    const QByteArray rest = "\tDATA BACKUP\t2018031514:05:09\r";
    // Only a version above the program's own is refused: one more fails, while the same version,
    // version 1 and text that is no number all load. The product must match in full and in case.
    // Columns are found by their names in the first line, so their order is free, but the marker
    // that begins this line must be right.
    const HeaderCase cases[] = {
        {"newer version",
         {},
         "HDR\tCIVORA DESKTOP\t" + QByteArray::number(ProgramVersionNumber() + 1) + rest,
         false,
         "Backup file is up version.  Cannot restore.\nUpgrade your software."},
        {"same version", {}, "HDR\tCIVORA DESKTOP\t" + version + rest, true, {}},
        {"older version", {}, "HDR\tCIVORA DESKTOP\t1\tDATA BACKUP\t2001010100:00:00\r", true, {}},
        {"version not a number", {}, "HDR\tCIVORA DESKTOP\tX99999999" + rest, true, {}},
        {"product in other case",
         {},
         "HDR\tCivora Desktop\t" + version + rest,
         false,
         "Backup file is different product (Civora Desktop).  Cannot restore.\n"
         "Contact provider for more information."},
        {"other product",
         {},
         "HDR\tCIVORA DESKTOP PRO\t" + version + rest,
         false,
         "Backup file is different product (CIVORA DESKTOP PRO).  Cannot restore.\n"
         "Contact provider for more information."},
        {"columns in another order",
         "!HDR\tVER\tPROD\tNAME\tDATE\r",
         "HDR\t" + version + "\tCIVORA DESKTOP\tDATA BACKUP\t2018031514:05:09\r",
         true,
         {}},
        {"no header marker",
         "!HDX\tPROD\tVER\tNAME\tDATE\r",
         {},
         false,
         "Error: invalid backup file"},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        QList<QByteArray> file = lines;
        if (!c.line1.isEmpty())
            file[0] = c.line1;
        if (!c.line2.isEmpty())
            file[1] = c.line2;
        // The prompter keeps its entries from one case to the next, and the checks below look at
        // the whole list.
        prompter.entries.clear();
        EXPECT_EQ(Restore(WriteFile("header.qbk", Lines(file))), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(prompter.entries.empty()) << prompter.Texts().join('\n').toStdString();
            EXPECT_EQ(Dump(), original);
            // The accepted file has just restored the original data, so the altered state is made
            // again for the next case.
            Alter(db);
        } else {
            EXPECT_EQ(prompter.Texts(), QStringList{c.message});
            EXPECT_EQ(Dump(), altered);
        }
    }
}

TEST_F(BackupTest, AFileThatIsMissingEmptyOrBrokenChangesNothing) {
    const QList<QByteArray> lines = Read(Backup()).split('\n');
    Alter(db);
    const QStringList altered = Dump();

    EXPECT_FALSE(Restore(dir.File("nowhere.qbk")));
    // A file that cannot be opened gives two messages, the cause and then the summary. Both are
    // read by index below, hence the ASSERT.
    ASSERT_EQ(prompter.entries.size(), 2u);
    EXPECT_TRUE(prompter.Texts()[0].startsWith("File error: "));
    // "File error: " has 12 characters, so mid(12) leaves the bare cause, which the summary
    // repeats.
    EXPECT_EQ(prompter.Texts()[1], "Error reading backup file.\r" + prompter.Texts()[0].mid(12));

    struct Case {
        const char* what;
        QByteArray file;
        QString message;
    };
    QList<QByteArray> noNames = lines, unknownColumn = lines, twice = lines;
    const int names = SectionLine(lines, "NAMELIST");
    const int transact = SectionLine(lines, "TRANSACT");
    // Joins everything before the names to everything from the transactions on. This relies on the
    // names section standing directly before the transactions.
    noNames = lines.mid(0, names) + lines.mid(transact);
    unknownColumn[names].replace("\tFAXPHONE\t", "\tBOGUS\t");
    // FAX is an older name for FAXPHONE, so the header ends up naming one column in two ways. The
    // order of the replacements matters: done the other way round, the second would also rename
    // the column that the first had just made.
    twice[names].replace("\tFAXPHONE\t", "\tFAX\t").replace("\tEMAIL\t", "\tFAXPHONE\t");
    const Case cases[] = {
        {"empty file", "", "Error: invalid backup file"},
        {"header only", Lines(lines.mid(0, 2)), "Error: invalid backup file" + kUnchanged},
        {"names section missing", Lines(noNames), "Error: invalid backup file" + kUnchanged},
        {"unknown column", Lines(unknownColumn),
         "Error reading backup file.\rTable NAMELIST has no column BOGUS" + kUnchanged},
        {"a column twice", Lines(twice),
         "Error reading backup file.\rColumn FAXPHONE appears twice in the NAMELIST header" +
             kUnchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.entries.clear();
        EXPECT_FALSE(Restore(WriteFile("broken.qbk", c.file)));
        EXPECT_EQ(prompter.Texts(), QStringList{c.message});
        // Even the files whose fault lies in a later section leave the tables as they were,
        // although the sections before it were in order.
        EXPECT_EQ(Dump(), altered);
    }
}

// One transaction holds the emptying, every row and the repairs: a fault anywhere leaves
// every table exactly as it was.
TEST_F(BackupTest, AFaultAtAnyRowLeavesEveryTableAsItWas) {
    const QList<QByteArray> lines = Read(Backup()).split('\n');
    Alter(db);
    const QStringList altered = Dump();

    int rows = 0;
    // Starts after the two header lines. Section headers and the empty piece after the last line
    // feed are no rows and are skipped.
    for (int i = 2; i < lines.size(); ++i) {
        if (lines[i].isEmpty() || lines[i].startsWith('!'))
            continue;
        ++rows;
        // A value that is no number (the third field is an integer column in every section),
        // a duplicate key, and a failure while the row is being read.
        QList<QByteArray> badValue = lines, duplicate = lines;
        // Field 0 is the table name, so the third field has index 2.
        QList<QByteArray> fields = lines[i].split('\t');
        fields[2] = "X1";
        badValue[i] = fields.join('\t');
        // The copy goes directly before its original, so the second of the two meets a key that
        // already exists.
        duplicate.insert(i, lines[i]);
        for (const auto& [what, file] :
             {std::pair{"bad value", badValue}, std::pair{"duplicate", duplicate}}) {
            SCOPED_TRACE(QString("%1 at line %2").arg(what).arg(i + 1).toStdString());
            prompter.entries.clear();
            EXPECT_FALSE(Restore(WriteFile("faulty.qbk", Lines(file))));
            // Stops at the first difference, because every later round compares with the same
            // state and would fail as well.
            ASSERT_EQ(Dump(), altered);
            ASSERT_EQ(prompter.entries.size(), 2u);
            EXPECT_TRUE(prompter.Texts()[1].startsWith("Error reading backup file.\r"));
            EXPECT_TRUE(prompter.Texts()[1].endsWith(kUnchanged));
        }
        SCOPED_TRACE(QString("progress fails at line %1").arg(i + 1).toStdString());
        prompter.entries.clear();
        // The recorder compares failAt with the number of calls it has stored, so the list has to
        // be emptied before each run.
        progress.percents.clear();
        // For the first row, rows is 1: call 0 reports the 0% and call 1, the one that throws,
        // belongs to that row. Each further row moves the failure one call on.
        progress.failAt = rows; // the first call is the 0% before the first row
        EXPECT_FALSE(Restore(WriteFile("whole.qbk", Lines(lines))));
        // Switched off again, or the restores of the next round would fail here and not at their
        // own fault.
        progress.failAt = -1;
        ASSERT_EQ(Dump(), altered);
        EXPECT_EQ(prompter.Texts(),
                  QStringList{"Error reading backup file.\rNo space left on device" + kUnchanged});
    }
    // The fixture's two committees, 3 + 1 names and 5 + 2 transactions. The check makes sure that
    // the loop really reached every row.
    EXPECT_EQ(rows, 2 + 4 + 7);

    // The messages name the line within its section and the column.
    QList<QByteArray> file = lines;
    const int secondName = SectionLine(lines, "NAMELIST") + 2;
    QList<QByteArray> fields = file[secondName].split('\t');
    fields[2] = "X1";
    file[secondName] = fields.join('\t');
    prompter.entries.clear();
    EXPECT_FALSE(Restore(WriteFile("faulty.qbk", Lines(file))));
    EXPECT_EQ(prompter.Texts(),
              QStringList(
                  {"Error parsing data: Line: 2 Field: NAMEID;'X1' is not a valid "
                   "integer value",
                   "Error reading backup file.\r'X1' is not a valid integer value" + kUnchanged}));
    file = lines;
    file.insert(secondName, lines[secondName]);
    prompter.entries.clear();
    EXPECT_FALSE(Restore(WriteFile("faulty.qbk", Lines(file))));
    // value(0) gives an empty string when there is no message, so the check fails without an index
    // out of range.
    EXPECT_EQ(prompter.Texts().value(0), "Error on line: 3");
}

// A backup as the Windows program writes it: Windows-1252, CR LF, the column names of its
// older versions, some columns left out, the United States time format.
TEST_F(BackupTest, AFileOfTheWindowsProgramLoadsEveryRow) {
    // The rows are uneven on purpose. The committee number is padded with spaces, the second name
    // has two fields more than its header, the third name lacks the last two, and the second
    // transaction ends with an extra tab. All of them have to load.
    const QByteArray file =
        "!HDR\tPROD\tVER\tNAME\tDATE\r\n"
        "HDR\tCIVORA DESKTOP\t10000078\tDATA BACKUP\t2017031514:05:09\r\n"
        "!ORGS\tFILERID\tCOMMITTEETYPEID\tNAME\tADDRESS1\tCITY\tSTATE\tZIP\tCHNAME\tTRNAME\tFax\t"
        "CANDOFFICE\tCANDCOUNTY\tCANDINCUMBENT\tTRIGGERLEVELPRIMARY\tGENREPORTFLAG\tGENREPORTDATE\t"
        "MODIFIED_DATE\tMODIFIED_USER\r\n"
        "ORGS\t 100-0001 \t1\tFRIENDS OF MU\xd1OZ\t1 MAIN ST\tTUCSON\tAZ\t85701\tDOE, JANE\t"
        "ROE, RICHARD\t(520)555-1212\t3\t10\tT\t500\tY\t\t3/15/2017 2:05:09 PM\tUSER\r\n"
        "!NAMELIST\tFILERID\tNAMEID\tNAMETS\tNAMETYPEID\tNAME\tADDRESS1\tCITY\tSTATE\tZIP\t"
        "MODIFIED_DATE\tMODIFIED_USER\tFAX\tUSER4\r\n"
        "NAMELIST\t100-0001\t1\t03/01/2017 9:30:00 AM\t1\tMU\xd1OZ, JOS\xc9\t2 ELM ST\tTUCSON\tAZ\t"
        "85702\t03/01/2017\tUSER\t(520)555-0000\t\r\n"
        "NAMELIST\t100-0001\t2\t\t2\tACME PAC\t\tPHOENIX\tAZ\t85003\t03/01/2017\tUSER\t\t\t"
        "EXTRA\tFIELDS\r\n"
        "NAMELIST\t100-0001\t3\t03/02/2017 12:15:00 PM\t1\tSMITH, JOHN\t3 OAK ST\tPHOENIX\tAZ\t"
        "85003\t03/02/2017\tUSER\r\n"
        "!TRANSACT\tFILERID\tTRANSID\tENTERED_DATE\tTRANSDATE\tAMOUNT\tNAMEID\tCREDITACCOUNTID\t"
        "DEBITACCOUNTID\tMEMO\tMODIFIED_DATE\tMODIFIED_USER\r\n"
        "TRANSACT\t100-0001\t1\t3/1/2017 9:30:00 AM\t2/14/2017\t100\t1\t100\t210\t  Caf\xe9 "
        "dinner  \t3/1/2017 9:30:00 AM\tUSER\r\n"
        "TRANSACT\t100-0001\t2\t\t02/15/2017\t1234.56\t2\t100\t210\t\t03/01/2017 12:00:00 PM\t"
        "USER\t\r\n";
    ASSERT_TRUE(Restore(WriteFile("windows.qbk", file)))
        << prompter.Texts().join('\n').toStdString();

    // The time the fixture's clock gives to the restore; rows that carry no time stamp of their
    // own are expected to take it.
    const QDateTime now(QDate(2018, 4, 2), QTime(9, 30));
    // Returns the first row of the query as a list, indexed in the order of the SELECT. The file
    // holds one committee and the restore replaces what was there, so the query needs no
    // condition.
    auto row = [&](const QString& sql) {
        QSqlQuery q = db.Exec(sql);
        EXPECT_TRUE(q.next()) << sql.toStdString();
        QVariantList values;
        for (int i = 0; i < q.record().count(); ++i)
            values << q.value(i);
        return values;
    };
    // These are the present column names. The file calls four of them Fax, CANDOFFICE, CANDCOUNTY
    // and CANDINCUMBENT, so a value found here shows that the old name was translated.
    const QVariantList org =
        row("SELECT FILERID, NAME, FAXPHONE, CANDOFFICEID, CANDCOUNTYID, CANDINCUMBANT, "
            "TRIGGERLEVELPRIMARY, GENREPORTFLAG, MODIFIED_DATE FROM ORGS");
    EXPECT_EQ(org[0].toString(), "100-0001");
    EXPECT_EQ(org[1].toString(), QString::fromUtf8("FRIENDS OF MU\u00d1OZ"));
    EXPECT_EQ(org[2].toString(), "(520)555-1212");
    EXPECT_EQ(org[3].toInt(), 3);
    EXPECT_EQ(org[4].toInt(), 10);
    EXPECT_EQ(org[5].toString(), "T");
    EXPECT_TRUE(org[6].isNull());      // trigger levels are cleared
    EXPECT_EQ(org[7].toString(), "N"); // a report flag without its date is dropped
    // 2:05:09 PM in the file is 14:05:09 on the 24-hour clock.
    EXPECT_EQ(db.ReadDateTime(org[8]), QDateTime(QDate(2017, 3, 15), QTime(14, 5, 9)));

    QStringList names;
    QSqlQuery q = db.Exec("SELECT NAMEID, NAME, ADDRESS1, FAXPHONE, USER4, NAMETS FROM NAMELIST "
                          "ORDER BY NAMEID");
    // A null fax number is written out as a word, since as plain text it would look the same as an
    // empty one.
    while (q.next())
        names << QStringList{q.value(0).toString(),
                             q.value(1).toString(),
                             q.value(2).toString(),
                             q.value(3).isNull() ? "<null>" : q.value(3).toString(),
                             q.value(4).toString(),
                             db.ReadDateTime(q.value(5)).toString("MM/dd/yyyy HH:mm")}
                     .join('|');
    // An empty USER4 is filled from the name type: type 1 becomes IND and type 2 becomes PAC. The
    // second name also had no address and no time stamp, and gets the placeholder text and the
    // restore's time. An empty or left-out fax number is stored as null.
    EXPECT_EQ(
        names.join('\n').toStdString(),
        QString::fromUtf8("1|MU\u00d1OZ, JOS\u00c9|2 ELM ST|(520)555-0000|IND|03/01/2017 09:30\n"
                          "2|ACME PAC|<missing value>|<null>|PAC|04/02/2018 09:30\n"
                          "3|SMITH, JOHN|3 OAK ST|<null>|IND|03/02/2017 12:15")
            .toStdString());

    QStringList transactions;
    q = db.Exec("SELECT TRANSID, MASTERTRANSID, TRANSTS, TRANSDATE, AMOUNT, TRANSMEMO, "
                "MODIFIED_DATE FROM TRANSACT ORDER BY TRANSID");
    while (q.next())
        transactions << QStringList{q.value(0).toString(),
                                    q.value(1).toString(),
                                    db.ReadDateTime(q.value(2)).toString("MM/dd/yyyy HH:mm:ss"),
                                    db.ReadDateTime(q.value(3)).toString("MM/dd/yyyy HH:mm:ss"),
                                    QString::number(q.value(4).toDouble()),
                                    q.value(5).toString(),
                                    db.ReadDateTime(q.value(6)).toString("MM/dd/yyyy HH:mm:ss")}
                            .join('|');
    // The file has no MASTERTRANSID, so each transaction becomes its own master. The spaces around
    // the memo are trimmed, the missing entry time of the second transaction becomes the restore's
    // time, and 12:00:00 PM is read as noon.
    EXPECT_EQ(transactions.join('\n').toStdString(),
              QString::fromUtf8("1|1|03/01/2017 09:30:00|02/14/2017 00:00:00|100|Caf\u00e9 dinner|"
                                "03/01/2017 09:30:00\n"
                                "2|2|04/02/2018 09:30:00|02/15/2017 00:00:00|1234.56||"
                                "03/01/2017 12:00:00")
                  .toStdString());
    // Filling in and clearing values is done without a message to the user.
    EXPECT_TRUE(prompter.entries.empty());
}

} // namespace
