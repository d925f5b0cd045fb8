/*
 * Runs the three name exports against a test database and reads the written tab-separated files
 * back as lines. Names are added first, then transactions that refer to them by number, then one
 * export is run and its columns are compared. The exports differ on purpose in letter case, in how
 * totals are written and in whether refunds count, so an expectation from one cannot be copied to
 * another. The last test covers the chain of sort lists on its own, without a database.
 */
#include "InterchangeFixture.h"

#include "interchange/Exports.h"
#include "shell/Errors.h"

namespace {

class ExportsTest : public InterchangeTest {
protected:
    // Each helper writes to one fixed file, so a second call in a test also shows that the export
    // replaces the earlier content.
    QStringList Names() {
        const QString path = dir.File("names.txt");
        Exports::WriteNames(db, kCommittee, path, progress);
        return Lines(path);
    }
    QStringList Contributors(int cycle) {
        const QString path = dir.File("contributors.txt");
        Exports::WriteContributors(db, prompter, kCommittee, cycle, path, progress);
        return Lines(path);
    }
    QStringList Filtered(const FilterCriteria& c) {
        const QString path = dir.File("filtered.txt");
        Exports::WriteFiltered(db, kCommittee, c, path, progress);
        return Lines(path);
    }
    // Column `column` of every row after the header.
    static QStringList Column(const QStringList& lines, const QString& column) {
        // The match is case-sensitive, and the exports spell headers differently: "Name" in two of
        // them, "NAME" in the filtered one. A header that is not found gives -1, for which value()
        // returns "<absent>" in every row, so a misspelt column fails visibly instead of looking
        // empty.
        const int at = int(lines[0].split('\t').indexOf(column));
        QStringList out;
        for (const QString& line : lines.mid(1))
            out << line.split('\t').value(at, "<absent>");
        return out;
    }

    NullProgress progress;
};

// With no names the file still holds its header line. Rows come in name order, Acme, Arizona, Doe,
// which is why the types read V, LA, I. The name and the affiliation are written in mixed case
// while the address and city keep their stored capitals.
TEST_F(ExportsTest, NamesExportWritesEveryNameOfTheCommitteeInItsColumns) {
    EXPECT_EQ(Names(), QStringList{"Type\tName\tAddress1\tAddress2\tCity\tState\tZip\tPhone\t"
                                   "Occupation\tEmployer\tPACID\tFaxPhone\tEmail\tUser1\tUser2\t"
                                   "User3\tUser4\tAffiliation"});

    AddName({1, 1, "DOE, JANE", QString::fromUtf8("PE\u00d1A BLANCA"), "85001", "DEMOCRAT"});
    AddName({2, 11, "ARIZONA LABOR COUNCIL"});
    AddName({3, 4, "ACME PRINTING"});
    OldRevisionDb::AddCommittee(db, "200-0002", 1, 0); // another committee's name stays out
    const QStringList lines = Names();
    // One header and three names. The row checks below index up to 3, so a shorter file must stop
    // the test here.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(Column(lines, "Type"), QStringList({"V", "LA", "I"}));
    EXPECT_EQ(lines[3], QString::fromUtf8("I\tDoe, Jane\t1 MAIN ST\t\tPE\u00d1A BLANCA\tAZ\t"
                                          "85001\t\t\t\t\t\t\t\t\t\t\tDemocrat"));
}

// A person is listed if a contribution or a refund falls within the span, whatever the net comes
// to. Ann has 100 + 25.50 = 125.50. Bob's 100 less 100 leaves 0.00 and he stays in, and the
// committee with only a refund shows -50.00. Ned has no transactions and is left out.
TEST_F(ExportsTest, ContributorsExportNetsRefundsWithinTheCampaignSpan) {
    // Two-year office: the span is the 2020 cycle only.
    db.Execute("UPDATE ORGS SET CANDYEAR = 2020, CANDOFFICEID = NULL");
    AddName({1, 1, "GIVER, ANN"});
    AddName({2, 1, "REFUNDED, BOB"});
    AddName({3, 2, "ONLY REFUND PAC"});
    AddName({4, 1, "EARLY, EVE"});
    AddName({5, 1, "NEVER, NED"});
    Contribution(1, QDate(2019, 3, 1), 100);
    Contribution(1, QDate(2020, 5, 6), 25.5);
    AddTxn(1, 100, 510, QDate(2020, 6, 1), 70); // a payment is no contribution
    Contribution(2, QDate(2019, 4, 2), 100);
    AddTxn(2, 100, 210, QDate(2019, 9, 9), 100); // refunded
    AddTxn(3, 100, 220, QDate(2020, 2, 2), 50);  // refund only
    Contribution(4, QDate(2017, 6, 1), 40);      // the cycle before

    const QStringList lines = Contributors(2020);
    EXPECT_EQ(lines[0], "Type\tName\tAddress1\tAddress2\tCity\tState\tZip\tPhone\tOccupation\t"
                        "Employer\tFaxPhone\tEmail\tUser1\tUser2\tUser3\tUser4\tAFFILIATION\t"
                        "lastname\tfirstname\tsuffix\tmiddlename\tPACID\tCONTRIBUTION\tLASTDATE");
    EXPECT_EQ(Column(lines, "Name"),
              QStringList({"Giver, Ann", "Only Refund Pac", "Refunded, Bob"}));
    EXPECT_EQ(Column(lines, "CONTRIBUTION"), QStringList({"125.50", "-50.00", "0.00"}));
    // The last date is that of the latest contribution. Bob's refund in September does not move it
    // from April, and someone with only refunds has none.
    EXPECT_EQ(Column(lines, "LASTDATE"), QStringList({"05/06/2020", "", "04/02/2019"}));
    // A name without a comma goes whole into lastname and leaves firstname empty.
    EXPECT_EQ(Column(lines, "lastname"), QStringList({"Giver", "Only Refund Pac", "Refunded"}));
    EXPECT_EQ(Column(lines, "firstname"), QStringList({"Ann", "", "Bob"}));

    // A four-year office: the span reaches back over the cycle before.
    const QVariant office = db.Scalar("SELECT MIN(OFFICEID) FROM OFFCODE WHERE OFFICETERM = 4");
    // A null here would be written back as no office, leaving the two-year span in place and
    // making the check below fail for a misleading reason.
    ASSERT_FALSE(office.isNull());
    db.Execute("UPDATE ORGS SET CANDOFFICEID = ?", {office});
    // Eve's contribution of June 2017 now falls inside the span; the other rows are as before.
    EXPECT_EQ(Column(Contributors(2020), "Name"),
              QStringList({"Early, Eve", "Giver, Ann", "Only Refund Pac", "Refunded, Bob"}));
}

// Totals here add contributions only: Ann 100 + 400 = 500, Bo 99.99, Cy 500.01 + 0.50 = 500.51,
// Dee 100. The vendor has only a refund and so is not listed at all. The cases below are built on
// these four sums.
TEST_F(ExportsTest, FilteredExportMatchesPatternsAndBoundsAndSorts) {
    AddName({1, 1, "ZED, ANN", "PHOENIX", "85001", "DEM"});
    AddName({2, 1, "ADAMS, BO", "TEMPE", "85281", "REP"});
    AddName({3, 1, "MOORE, CY", "phoenix", "85002", "DEM"});
    AddName({4, 1, "O'BRIEN, DEE", "PHOENIX", "85003"});
    AddName({5, 4, "VENDOR WITH REFUND", "PHOENIX", "85004"});
    Contribution(1, QDate(2019, 1, 5), 100);
    Contribution(1, QDate(2019, 2, 5), 400, "GALA");
    Contribution(2, QDate(2019, 3, 5), 99.99);
    Contribution(3, QDate(2019, 4, 5), 500.01);
    AddTxn(3, 500, 100, QDate(2019, 5, 5), 0.5); // in kind counts too
    Contribution(4, QDate(2020, 6, 5), 100, "GALA");
    AddTxn(5, 100, 210, QDate(2019, 6, 5), 10); // a refund is not summed

    // Nothing chosen: every contributor by name, with the total as a plain number.
    QStringList all = Filtered({});
    EXPECT_EQ(all[0], "Type\tNAME\tADDRESS1\tADDRESS2\tCITY\tSTATE\tZIP\tPHONE\tOCCUPATION\t"
                      "EMPLOYER\tPACID\tFAXPHONE\tEMAIL\tUser1\tUser2\tUser3\tUser4\tAffiliation\t"
                      "lastname\tfirstname\tsuffix\tmiddlename\tCONTRIBUTION");
    EXPECT_EQ(Column(all, "NAME"),
              QStringList({"ADAMS, BO", "MOORE, CY", "O'BRIEN, DEE", "ZED, ANN"}));
    EXPECT_EQ(Column(all, "CONTRIBUTION"), QStringList({"99.99", "500.51", "100", "500"}));
    EXPECT_EQ(Column(all, "firstname"), QStringList({"BO", "CY", "DEE", "ANN"}));

    // Limits by event or date apply before the sums and bounds on the total after them, both ends
    // included: 100 to 500 keeps Dee and Ann but drops Bo at 99.99. The affiliation % asks for
    // some affiliation, so Dee, who has none, drops out. Totals sort as numbers, since as text
    // 99.99 would come last. PHOENIX sorts before phoenix, although the city filter treats them as
    // equal.
    struct Case {
        const char* what;
        FilterCriteria criteria;
        QStringList names;
    } cases[] = {
        {"city pattern, upper-cased", {.city = "pho%"}, {"MOORE, CY", "O'BRIEN, DEE", "ZED, ANN"}},
        {"zip as typed", {.zip = "8500%"}, {"MOORE, CY", "O'BRIEN, DEE", "ZED, ANN"}},
        {"any affiliation", {.city = "PHOENIX", .affiliation = "%"}, {"MOORE, CY", "ZED, ANN"}},
        {"a quote is only a character", {.city = "PHOENIX' OR '1'='1"}, {}},
        {"minimum and maximum inclusive",
         {.minimum = "100", .maximum = "500"},
         {"O'BRIEN, DEE", "ZED, ANN"}},
        {"money as typed", {.minimum = "$500.01"}, {"MOORE, CY"}},
        {"event limits the sums", {.event = "gala"}, {"O'BRIEN, DEE", "ZED, ANN"}},
        {"dates limit the sums, end date included",
         {.fromDate = QDate(2019, 2, 5), .toDate = QDate(2019, 4, 5)},
         {"ADAMS, BO", "MOORE, CY", "ZED, ANN"}},
        {"entered dates, end date included",
         {.enteredFrom = QDate(2019, 1, 2), .enteredTo = QDate(2019, 1, 2)},
         {"ADAMS, BO", "MOORE, CY", "O'BRIEN, DEE", "ZED, ANN"}},
        {"entered later", {.enteredFrom = QDate(2019, 1, 3)}, {}},
        {"sorted by total, then name",
         {.sortFields = {"CONTRIBUTION", "NAME"}},
         {"ADAMS, BO", "O'BRIEN, DEE", "ZED, ANN", "MOORE, CY"}},
        {"sorted by affiliation, city",
         {.sortFields = {"AFFILIATION", "CITY"}},
         {"O'BRIEN, DEE", "ZED, ANN", "MOORE, CY", "ADAMS, BO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Column(Filtered(c.criteria), "NAME"), c.names);
    }
    // The event narrows what is summed, not only who is listed.
    EXPECT_EQ(Column(Filtered({.event = "GALA"}), "CONTRIBUTION"), QStringList({"100", "400"}));
}

// All criteria are checked before the file is opened, so a refusal leaves nothing behind. In the
// second case the minimum is good and the maximum holds a letter O, which shows that the message
// names the bound at fault.
TEST_F(ExportsTest, FilteredExportRefusesUnusableCriteriaBeforeWriting) {
    struct Case {
        FilterCriteria criteria;
        QString message;
    } cases[] = {
        {{.minimum = "ten"}, "Minimum is not a number: \"ten\"."},
        {{.minimum = "1", .maximum = "5O0"}, "Maximum is not a number: \"5O0\"."},
        {{.sortFields = {"NAME; DROP TABLE ORGS"}},
         "\"NAME; DROP TABLE ORGS\" is not a sort field."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const QString path = dir.File("never.txt");
        try {
            Exports::WriteFiltered(db, kCommittee, c.criteria, path, progress);
            ADD_FAILURE() << "accepted";
        } catch (const CivError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_FALSE(QFile::exists(path));
    }
}

// Lists are numbered from 0 in calls but from 1 in the text shown, so Placeholder(2) reads field3.
TEST(SortFieldListsTest, ALaterListOpensOnlyOnceTheOneBeforeHoldsAField) {
    SortFieldLists lists;
    EXPECT_TRUE(lists.Enabled(0));
    EXPECT_FALSE(lists.Enabled(1));
    lists.Choose(1, "CITY"); // disabled: ignored
    EXPECT_EQ(lists.Field(1), "");
    lists.Choose(0, "NAME");
    lists.Choose(1, "CITY");
    lists.Choose(2, "ZIP");
    EXPECT_EQ(lists.Fields(), QStringList({"NAME", "CITY", "ZIP"}));
    // Choosing the placeholder empties a list, and the emptiness passes down: the third list loses
    // ZIP and closes, so Fields never has a gap.
    lists.Choose(1, SortFieldLists::Placeholder(1));
    EXPECT_EQ(lists.Fields(), QStringList{"NAME"});
    EXPECT_FALSE(lists.Enabled(2));
    EXPECT_EQ(lists.Field(2), "");
    EXPECT_EQ(SortFieldLists::Placeholder(2), "<select field3>");
}

} // namespace
