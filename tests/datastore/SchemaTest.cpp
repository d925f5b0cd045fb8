/*
 * Pins down what Schema::CreateNew writes: the filing calendar, the contribution limits, the code
 * tables and the rules the columns and keys enforce. Contents are compared as text rows, and
 * constraints are tested by running statements the database has to refuse with a DatabaseError.
 * Each test starts from a new database; those that need committee data add it through
 * OldRevisionDb. The last test also covers adding indexes to an older database.
 */
#include "datastore/Schema.h"
#include "datastore/Database.h"
#include "shell/Errors.h"
#include "support/OldRevisionDb.h"
#include "support/TempDataDir.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

std::string L(const QStringList& rows) {
    return OldRevisionDb::Lines(rows);
}

class SchemaTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = OldRevisionDb::Open(dir.Path(), QStringLiteral("schema"));
        // A fatal failure in SetUp keeps the test body from running, so no test works on a
        // database that already had a schema.
        ASSERT_FALSE(Schema::Exists(*db));
        Schema::CreateNew(*db);
    }

    // Rows of a query, the values of a row joined by "|", dates as mm/dd/yyyy.
    std::string Rows(const QString& sql, std::initializer_list<int> dateColumns = {},
                     const QVariantList& params = {}) {
        // Date columns are given by zero-based position in the result, not by name, so adding or
        // moving a column in the query means adjusting them. A null value becomes an empty field.
        // Without ORDER BY in the query the order of the rows is not fixed, and neither is the
        // resulting text.
        QStringList rows;
        QSqlQuery q = db->Exec(sql, params);
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i) {
                bool isDate =
                    std::find(dateColumns.begin(), dateColumns.end(), i) != dateColumns.end();
                // Dates go through the database's own reader instead of a plain toString, whose
                // text would depend on how the value is stored. In the format MM stands for the
                // month; lower-case mm would print minutes.
                values << (isDate
                               ? db->ReadDateTime(q.value(i)).toString(QStringLiteral("MM/dd/yyyy"))
                               : q.value(i).toString());
            }
            rows << values.join(QLatin1Char('|'));
        }
        return L(rows);
    }

    // Must stay above the database pointer: destruction runs upwards, so the database is gone
    // before the directory object.
    TempDataDir dir;
    std::unique_ptr<Database> db;
};

TEST_F(SchemaTest, NewDatabaseStartsAtTheCurrentRevisionWithTheFilingCalendar) {
    EXPECT_TRUE(Schema::Exists(*db));
    // A literal instead of Schema::kCurrentRevision, so raising the revision fails here until
    // someone has looked at the expected tables below.
    EXPECT_EQ(Schema::ReadRevision(*db), 46);
    EXPECT_EQ(db->Scalar(QStringLiteral("SELECT COUNT(*) FROM GLOBALCONTROL")).toInt(), 1);

    // Period numbers don't follow the dates: 2020/11 covers October 2019, and 2022 has no 7.
    // Periods also overlap, as 2018/7 spans all of 2017 while 2018/2 to 2018/5 split the same year
    // into quarters. PeriodsTest relies on these gaps and overlaps. The longest name, "2023 4th
    // Quarter Report (PACs)", fills the 30 characters of its column exactly, so a longer one would
    // be refused.
    const QStringList periods = {
        "2018|1|2016 4th Quarter Report|11/09/2016|12/31/2016|01/01/2017|01/16/2017|N",
        "2018|2|2017 1st Quarter Report|01/01/2017|03/31/2017|04/01/2017|04/16/2017|N",
        "2018|3|2017 2nd Quarter Report|04/01/2017|06/30/2017|07/01/2017|07/16/2017|N",
        "2018|4|2017 3rd Quarter Report|07/01/2017|09/30/2017|10/01/2017|10/16/2017|N",
        "2018|5|2017 4th Q Rpt (PACs)|10/01/2017|12/31/2017|01/01/2018|01/16/2018|N",
        "2018|6|2017 Pre-Election Report|10/01/2017|10/21/2017|10/22/2017|10/29/2017|Y",
        "2018|7|2017 4th Q Rpt (Candidates)|01/01/2017|12/31/2017|01/01/2018|01/16/2018|Y",
        "2018|8|2018 1st Quarter Report|01/01/2018|03/31/2018|04/01/2018|04/17/2018|N",
        "2018|9|2018 2nd Quarter Report|04/01/2018|06/30/2018|07/01/2018|07/17/2018|N",
        "2018|10|2018 Pre-Primary Report|07/01/2018|08/11/2018|08/12/2018|08/21/2018|N",
        "2018|11|2018 3rd Quarter Report|08/12/2018|09/30/2018|10/01/2018|10/16/2018|N",
        "2018|12|2018 Pre-General Report|10/01/2018|10/20/2018|10/21/2018|10/30/2018|N",
        "2018|13|2018 4th Quarter Report|10/21/2018|12/31/2018|01/01/2019|01/16/2019|N",
        "2020|1|2019 1st Quarter Report|01/01/2019|03/31/2019|04/01/2019|04/16/2019|N",
        "2020|2|2019 2nd Quarter Report|04/01/2019|06/30/2019|07/01/2019|07/16/2019|N",
        "2020|3|2019 3rd Quarter Report|07/01/2019|09/30/2019|10/01/2019|10/16/2019|N",
        "2020|4|2019 4th Quarter Report|10/01/2019|12/31/2019|01/01/2020|01/16/2020|N",
        "2020|5|2020 1st Quarter Report|01/01/2020|03/31/2020|04/01/2020|04/16/2020|N",
        "2020|6|2020 2nd Quarter Report|04/01/2020|06/30/2020|07/01/2020|07/16/2020|N",
        "2020|7|2020 Pre-Primary Report|07/01/2020|07/18/2020|07/19/2020|07/28/2020|N",
        "2020|8|2020 3rd Quarter Report|07/19/2020|09/30/2020|10/01/2020|10/16/2020|N",
        "2020|9|2020 Pre-General Report|10/01/2020|10/17/2020|10/18/2020|10/27/2020|N",
        "2020|10|2020 4th Quarter Report|10/18/2020|12/31/2020|01/01/2021|01/16/2021|N",
        "2020|11|2019 Pre-General Report|10/01/2019|10/19/2019|10/20/2019|10/27/2019|N",
        "2022|1|2021 1st Quarter Report|01/01/2021|03/31/2021|04/01/2021|04/16/2021|N",
        "2022|2|2021 2nd Quarter Report|04/01/2021|06/30/2021|07/01/2021|07/16/2021|N",
        "2022|3|2021 3rd Quarter Report|07/01/2021|09/30/2021|10/01/2021|10/16/2021|N",
        "2022|4|2021 4th Q Rpt (PACs)|10/01/2021|12/31/2021|01/01/2022|01/16/2022|N",
        "2022|5|2022 1st Quarter Report|01/01/2022|03/31/2022|04/01/2022|04/16/2022|N",
        "2022|6|2022 2nd Quarter Report|04/01/2022|06/30/2022|07/01/2022|07/16/2022|N",
        "2022|8|2022 Pre-Primary Report|07/01/2022|07/16/2022|07/17/2022|07/26/2022|N",
        "2022|9|2022 3rd Quarter Report|07/17/2022|09/30/2022|10/01/2022|10/16/2022|N",
        "2022|10|2022 Pre-General Report|10/01/2022|10/22/2022|10/23/2022|10/30/2022|N",
        "2022|11|2022 4th Quarter Report|10/23/2022|12/31/2022|01/01/2023|01/18/2023|N",
        "2022|12|2021 Pre-Election Report|10/01/2021|10/16/2021|10/17/2021|10/26/2021|N",
        "2022|13|2021 4th Q Rpt (CANDIDATES)|01/01/2019|12/31/2021|01/01/2022|01/16/2022|N",
        "2024|1|2023 1st Quarter Report|01/01/2023|03/31/2023|04/01/2023|04/17/2023|N",
        "2024|2|2023 2nd Quarter Report|04/01/2023|06/30/2023|07/01/2023|07/17/2023|N",
        "2024|3|2023 3rd Quarter Report|07/01/2023|09/30/2023|10/01/2023|10/16/2023|N",
        "2024|4|2023 4th Quarter Report (PACs)|10/01/2023|12/31/2023|01/01/2024|01/16/2024|N",
    };
    // SELECT * ties the test to the number and order of the columns too; a column added to PERIODS
    // changes every row. Columns 3 to 6 are the four dates.
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM PERIODS ORDER BY CYCLE, PERIODID"), {3, 4, 5, 6}),
              L(periods));

    // Each row is written as two adjacent literals that the compiler joins, so the comma belongs
    // only after the second. A comma lost there would merge two rows into one string. Cycles 2016
    // and 2018 have types 1, 2, 3 and 5, the later two only 1 and 2.
    const QStringList limits = {
        "2016|1|Individual contribution to a candidate|11/09/2016|6250|5000|A.R.S. "
        "16-905(A)(1)&(A)(2)&(B)(1)|5000|0|0",
        "2016|2|Partnership contribution to a candidate|11/09/2016|6250|5000|A.R.S. "
        "16-905(A)(3)&(A)(4)&(B)(2)|5000|0|0",
        "2016|3|Candidate Committee|11/09/2016|12500|10000|A.R.S. "
        "16-905(G)&(A)(5)&(B)(3)|10000|0|0",
        "2016|5|Nominee's total from political party and all political organizations "
        "combined|11/09/2016|10000|80000|A.R.S. 16-905(D)|8000|0|0",
        "2018|1|Individual contribution to a candidate|01/01/2017|6350|5100|A.R.S. "
        "16-905(A)(1)&(A)(2)&(B)(1)|5000|0|0",
        "2018|2|Partnership contribution to a candidate|01/01/2017|6350|5100|A.R.S. "
        "16-905(A)(3)&(A)(4)&(B)(2)|5000|0|0",
        "2018|3|Candidate Committee|01/01/2017|12500|10000|A.R.S. "
        "16-905(G)&(A)(5)&(B)(3)|10000|0|0",
        "2018|5|Nominee's total from political party and all political organizations "
        "combined|01/01/2017|10000|80000|A.R.S. 16-905(D)|8000|0|0",
        "2020|1|Individual contribution to a candidate|01/01/2020|6450|5100|A.R.S. "
        "16-905(A)(1)&(A)(2)&(B)(1)|5000|0|0",
        "2020|2|Partnership contribution to a candidate|01/01/2020|6450|5100|A.R.S. "
        "16-905(A)(3)&(A)(4)&(B)(2)|5000|0|0",
        "2022|1|Individual contribution to a candidate|01/01/2020|6550|5300|A.R.S. "
        "16-905(A)(1)&(A)(2)&(B)(1)|5300|0|0",
        "2022|2|Partnership contribution to a candidate|01/01/2020|6550|5300|A.R.S. "
        "16-905(A)(3)&(A)(4)&(B)(2)|5300|0|0",
    };
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM LIMITS ORDER BY CYCLE, CONTRIBUTIONTYPE"), {3}),
              L(limits));
}

TEST_F(SchemaTest, ReferenceTablesHoldTheCodesTheLedgerAndWindowsRelyOn) {
    // Names are stored with these numbers, so the test fixes which number goes with which text,
    // not just that the texts exist.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT NAMETYPEID, NAMETYPE FROM NAMETYPE ORDER BY NAMETYPEID")),
        L(QStringList{"1|Individual", "2|PAC", "3|Bank", "4|Vendor", "5|Candidate/Family Member",
                      "6|Other", "7|Candidate Committee", "8|Party", "9|Partnership",
                      "10|Corporation/LLC", "11|Labor Organization"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ACCOUNTTYPEID, ACCOUNTTYPE FROM ACCTTYPE "
                                  "ORDER BY ACCOUNTTYPEID")),
              L(QStringList{"1|Bank", "2|Equity", "3|Liability", "4|Income", "5|Expense",
                            "6|Accounts Payable", "7|Accounts Receivable"}));

    // Every account the ledger posts to, each with a type the balance rule knows.
    const QStringList accountIds = {"1",   "100", "200", "210", "211", "220", "221", "222", "223",
                                    "224", "225", "230", "240", "300", "310", "320", "400", "410",
                                    "420", "440", "450", "460", "461", "500", "510", "600", "610",
                                    "620", "630", "700", "710", "810", "811", "812"};
    // The inner join drops an account whose type is not in ACCTTYPE, so such an account would be
    // missing from the result just like one never inserted. An account not listed above would show
    // up as an extra row. Either way the texts differ.
    EXPECT_EQ(Rows(QStringLiteral("SELECT A.ACCOUNTID FROM ACCOUNTS A JOIN ACCTTYPE T "
                                  "ON A.ACCOUNTTYPEID = T.ACCOUNTTYPEID ORDER BY A.ACCOUNTID")),
              L(accountIds));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ACCOUNTID, ACCOUNTNAME, ACCOUNTTYPEID FROM ACCOUNTS "
                                  "WHERE ACCOUNTID = 100 OR ACCOUNTID >= 810 ORDER BY ACCOUNTID")),
              L(QStringList{"100|Bank Account|1", "810|Contributions to Candidate Committee|5",
                            "811|Contributions to PAC|5", "812|Contributions to Party|5"}));

    // Equal minimum and maximum show in a single row that all 15 counties carry the same state.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*), MIN(STATE), MAX(STATE) FROM COUNTIES")),
              L(QStringList{"15|AZ|AZ"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNTYNAME FROM COUNTIES WHERE COUNTYID = 11")),
              L(QStringList{"Pima"}));
    // The empty braces stand for "no date columns" and are needed to reach the parameters. Rows
    // are sorted by code, not by the order of the bound values, so GU comes before PR.
    EXPECT_EQ(Rows(QStringLiteral("SELECT STATENAME FROM STATES WHERE STATEID IN (?, ?, ?, ?) "
                                  "ORDER BY STATEID"),
                   {}, {"AZ", "DC", "PR", "GU"}),
              L(QStringList{"Arizona", "District of Columbia", "Guam", "Puerto Rico"}));
    EXPECT_EQ(db->Scalar(QStringLiteral("SELECT COUNT(*) FROM STATES")).toInt(), 56);

    // A count of exactly 1 rules out both a missing type and a duplicate one.
    for (int type : {1, 9, 11, 14})
        EXPECT_EQ(
            db->Scalar(QStringLiteral("SELECT COUNT(*) FROM COMTYPE WHERE COMMITTEETYPEID = ?"),
                       {type})
                .toInt(),
            1)
            << type;

    // Office 1 is always offered; statewide and legislative offices belong to no county; a
    // candidate's campaign span needs a positive term for every office.
    EXPECT_EQ(Rows(QStringLiteral("SELECT OFFICEID, COUNTYID FROM OFFCODE WHERE OFFICEID = 1")),
              L(QStringList{"1|0"}));
    // A maximum of 0 is enough here to show that none of the 67 offices is tied to a county with a
    // positive number.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*), MAX(COUNTYID) FROM OFFCODE "
                                  "WHERE OFFICEID BETWEEN 2000 AND 3999")),
              L(QStringList{"67|0"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT OFFICENAME, OFFICETERM FROM OFFCODE "
                                  "WHERE OFFICEID IN (2001, 3005) ORDER BY OFFICEID")),
              L(QStringList{"Governor|4", "State Senator, District 5|2"}));
    // County 11 is Pima, as checked above; only the presence of local offices matters, so their
    // number can change without breaking the test.
    EXPECT_GT(db->Scalar(QStringLiteral("SELECT COUNT(*) FROM OFFCODE WHERE OFFICEID BETWEEN 1000 "
                                        "AND 1999 AND COUNTYID = 11"))
                  .toInt(),
              0);
    // The IS NULL part is needed because comparing NULL with 0 is never true in SQL, so an office
    // without a term would slip through the first condition.
    EXPECT_EQ(db->Scalar(QStringLiteral("SELECT COUNT(*) FROM OFFCODE WHERE OFFICETERM <= 0 OR "
                                        "OFFICETERM IS NULL"))
                  .toInt(),
              0);
    EXPECT_EQ(
        db->Scalar(QStringLiteral("SELECT COUNT(*) FROM OFFCODE WHERE OFFICEID >= 5000")).toInt(),
        85);
}

TEST_F(SchemaTest, TextLongerThanItsColumnIsRefusedAndTheRowKept) {
    // An UPDATE that matches no row can't violate a width, so ORGS, NAMELIST and TRANSACT need at
    // least one row each. PERIODS and OFFCODE are already filled by CreateNew.
    OldRevisionDb::AddCommittee(*db, QStringLiteral("111-1111"), 1, 1);
    struct Case {
        const char* table;
        const char* column;
        int size;
        QChar fill;
    } cases[] = {
        {"ORGS", "FILERID", 20, QLatin1Char('9')},
        {"ORGS", "STATE", 2, QLatin1Char('A')},
        {"ORGS", "EMAIL", 150, QLatin1Char('e')},
        {"NAMELIST", "NAME", 50, QChar(0x00C9)},
        {"NAMELIST", "STATE", 5, QLatin1Char('A')},
        {"TRANSACT", "TRANSMEMO", 70, QLatin1Char('m')},
        {"TRANSACT", "REFNO", 10, QLatin1Char('1')},
        {"PERIODS", "PERIODNAME", 30, QLatin1Char('p')},
        {"OFFCODE", "OFFICENAME", 80, QLatin1Char('o')},
    };
    // The updates have no WHERE and overwrite the column in every row, which is harmless only
    // because the database belongs to this test. Every case names a different column, so one case
    // does not disturb the starting value of another.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const QString table = QString::fromLatin1(c.table), column = QString::fromLatin1(c.column);
        const QString update = QStringLiteral("UPDATE %1 SET %2 = ?").arg(table, column);
        // MAX reduces the column to one value, so the same query serves tables with one row and
        // with many.
        const QString read = QStringLiteral("SELECT MAX(%2) FROM %1").arg(table, column);
        const QString before = db->Scalar(read).toString();

        // One character past the limit, such as 31 for PERIODNAME. The value read afterwards must
        // be the old one, which rules out both silent truncation and a partly applied update.
        EXPECT_THROW(db->Execute(update, {QString(c.size + 1, c.fill)}), DatabaseError);
        EXPECT_EQ(db->Scalar(read).toString(), before);
        // Widths count characters, not bytes: a full-width accented name still fits.
        if (table != QLatin1String("ORGS") || column != QLatin1String("FILERID")) {
            // For NAMELIST.NAME this writes 50 times U+00C9, which takes 100 bytes in UTF-8, so a
            // limit counted in bytes would refuse it. Reading it back shows that nothing was cut
            // off.
            EXPECT_NO_THROW(db->Execute(update, {QString(c.size, c.fill)}));
            EXPECT_EQ(db->Scalar(read).toString(), QString(c.size, c.fill));
        }
    }
}

TEST_F(SchemaTest, RequiredColumnsRefuseNullsAndOptionalOnesAcceptThem) {
    // Gives ORGS, NAMELIST and TRANSACT a row to update; on an empty table a required column would
    // have nothing to refuse and the expected exception would not come.
    OldRevisionDb::AddCommittee(*db, QStringLiteral("111-1111"), 1, 1);
    // A null that still carries a type, here a string. The same value is bound to text, number and
    // date columns alike.
    const QVariant null = QVariant(QMetaType(QMetaType::QString));
    struct Case {
        const char* table;
        const char* column;
        bool required;
    } cases[] = {
        {"ORGS", "NAME", true},
        {"ORGS", "COMMITTEETYPEID", true},
        {"ORGS", "MODIFIED_USER", true},
        {"ORGS", "ADDRESS2", false},
        {"NAMELIST", "ZIP", true},
        {"NAMELIST", "NAMETS", true},
        {"NAMELIST", "EMAIL", false},
        {"TRANSACT", "AMOUNT", true},
        {"TRANSACT", "MASTERTRANSID", true},
        {"TRANSACT", "MODIFIED_DATE", true},
        {"TRANSACT", "REFNO", false},
        {"PERIODS", "PERIODID", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const QString update =
            QStringLiteral("UPDATE %1 SET %2 = ?")
                .arg(QString::fromLatin1(c.table), QString::fromLatin1(c.column));
        // Both directions are checked, since a column that wrongly became required would break
        // saving a form whose optional field is left blank. Accepted nulls stay in the row for
        // later cases, which is fine as no column occurs twice.
        if (c.required)
            EXPECT_THROW(db->Execute(update, {null}), DatabaseError);
        else
            EXPECT_NO_THROW(db->Execute(update, {null}));
    }
}

TEST_F(SchemaTest, RenumberingACommitteeCarriesItsNamesAndTransactions) {
    OldRevisionDb::AddCommittee(*db, QStringLiteral("1234567"), 2, 3);
    OldRevisionDb::AddCommittee(*db, QStringLiteral("222-2222"), 1, 1);

    // Only ORGS is updated, and the result counts its one row, not the rows that follow. Names and
    // transactions have to move through the schema's own rules, as no other statement touches
    // them. The second committee is there to show that the change stays with the renumbered one.
    EXPECT_EQ(db->Execute(QStringLiteral("UPDATE ORGS SET FILERID = ? WHERE FILERID = ?"),
                          {QStringLiteral("123-4567"), QStringLiteral("1234567")}),
              1);
    for (const char* table : {"NAMELIST", "TRANSACT"}) {
        const QString t = QString::fromLatin1(table);
        // None may stay under the old number and all must appear under the new one: 2 names and 3
        // transactions, as added above. Checking only the new number would miss rows that were
        // copied instead of moved.
        EXPECT_EQ(OldRevisionDb::CountRows(*db, t, QStringLiteral("1234567")), 0) << table;
        EXPECT_EQ(OldRevisionDb::CountRows(*db, t, QStringLiteral("123-4567")),
                  t == QLatin1String("NAMELIST") ? 2 : 3)
            << table;
        EXPECT_EQ(OldRevisionDb::CountRows(*db, t, QStringLiteral("222-2222")), 1) << table;
    }
}

TEST_F(SchemaTest, CommitteeRowsNeedTheirCommitteeButNotANamedParty) {
    // Supplies the one name that the copy statement below uses as its source; without it the
    // SELECT would return no rows and the insert could not fail.
    OldRevisionDb::AddCommittee(*db, QStringLiteral("111-1111"), 1, 0);
    // Aggregate small contributions carry no name (NAMEID 0).
    EXPECT_NO_THROW(OldRevisionDb::AddCommittee(*db, QStringLiteral("222-2222"), 0, 2));
    EXPECT_EQ(OldRevisionDb::CountRows(*db, QStringLiteral("TRANSACT"), QStringLiteral("222-2222")),
              2);

    // Copying an existing row fills all required columns with valid values, so only the committee
    // number can be at fault. The first parameter is the new owner, the second the source. The
    // fixed NAMEID 9 is not used by the names added here, which keeps a duplicate key from being
    // the cause.
    const QString copyName = QStringLiteral(
        "INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, NAME, ADDRESS1, CITY, STATE, "
        "ZIP, MODIFIED_DATE, MODIFIED_USER) SELECT ?, 9, NAMETS, NAMETYPEID, NAME, ADDRESS1, "
        "CITY, STATE, ZIP, MODIFIED_DATE, MODIFIED_USER FROM NAMELIST WHERE FILERID = ?");
    EXPECT_THROW(db->Execute(copyName, {QStringLiteral("999-9999"), QStringLiteral("111-1111")}),
                 DatabaseError);
    // The same statement with a committee that exists is accepted, which shows that the refusal
    // above came from the missing committee.
    EXPECT_NO_THROW(
        db->Execute(copyName, {QStringLiteral("222-2222"), QStringLiteral("111-1111")}));
}

TEST_F(SchemaTest, EnsureIndexesAddsTheMissingIndexesOfAnOlderDatabase) {
    auto old = OldRevisionDb::Open(dir.Path(), QStringLiteral("old"));
    OldRevisionDb::Create(*old, 33);
    // Run twice because the call has to put up with indexes that already exist: the second run
    // finds those of the first. The new database gets a call as well, to show that it can be made
    // whatever the origin of the database.
    Schema::EnsureIndexes(*old);
    Schema::EnsureIndexes(*old);
    Schema::EnsureIndexes(*db);
    for (const IndexDef& ix : Schema::Indexes()) {
        SCOPED_TRACE(ix.name.toStdString());
        // A second index of that name is refused only when the first exists.
        const QString again =
            QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(ix.name, ix.table, ix.columns.front());
        // The name alone causes the clash, so the first column is enough for the statement even if
        // the real index has more. This takes for granted that each IndexDef lists at least one
        // column; front() on an empty list is undefined.
        EXPECT_THROW(old->Execute(again), DatabaseError);
        EXPECT_THROW(db->Execute(again), DatabaseError);
    }
}

} // namespace
