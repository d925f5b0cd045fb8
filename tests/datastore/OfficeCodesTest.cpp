/*
 * Checks the list of county offices and the refresh that writes it into OFFCODE. Office numbers
 * from 5000 up belong to the refresh, and lower ones belong to others and must stay as they are.
 * The fixture creates a new database, which already holds the county offices, and collects the
 * refresh's log lines. The tests then disturb the table, run the refresh and compare dumps of its
 * rows from before and after.
 */
#include "datastore/OfficeCodes.h"
#include "datastore/Database.h"
#include "datastore/Schema.h"
#include "shell/Errors.h"
#include "support/OldRevisionDb.h"
#include "support/TempDataDir.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Joins the rows into one string, so a failed comparison prints them as text.
std::string L(const QStringList& rows) {
    return OldRevisionDb::Lines(rows);
}

class OfficeCodesTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = OldRevisionDb::Open(dir.Path(), QStringLiteral("offices"));
        Schema::CreateNew(*db);
    }

    void AddOffice(int id, const QString& name) {
        db->Execute(
            QStringLiteral("INSERT INTO OFFCODE (PLANYEAR, OFFICEID, OFFICENAME, OFFICETERM, "
                           "DISTRICTNO, SEATS, SORTORDER, COUNTYID) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {2010, id, name, 4, 0, 0, 0, 11});
    }

    // Picks the rows on one side of the 5000 boundary. OFFICEID is the second field of a dumped
    // row, hence section 1: a row starting 2010|5050 counts as a county office.
    QStringList Offices(bool county) {
        QStringList rows = OldRevisionDb::DumpTable(*db, QStringLiteral("OFFCODE"));
        QStringList picked;
        for (const QString& r : rows)
            if ((r.section(QLatin1Char('|'), 1, 1).toInt() >= 5000) == county)
                picked << r;
        return picked;
    }

    // The returned function holds this, so it must not outlive the fixture.
    std::function<void(const QString&)> Logger() {
        return [this](const QString& line) { log << line; };
    }

    TempDataDir dir;
    std::unique_ptr<Database> db;
    QStringList log;
};

TEST_F(OfficeCodesTest, RefreshReplacesTheCountyOfficesAndNeverTouchesTheOthers) {
    // The county rows are recorded before the changes and the others after them: the refresh must
    // undo the first kind and keep the second. Office 5050 has to vanish, 5000 to regain its name
    // and 5701 to return, while 4999 stays.
    const QStringList county = Offices(true);
    AddOffice(4999, QStringLiteral("Added Below The County Range"));
    AddOffice(5050, QStringLiteral("Added In The County Range"));
    db->Execute(QStringLiteral("UPDATE OFFCODE SET OFFICENAME = ? WHERE OFFICEID = ?"),
                {QStringLiteral("Renamed"), 5000});
    db->Execute(QStringLiteral("DELETE FROM OFFCODE WHERE OFFICEID = ?"), {5701});
    const QStringList others = Offices(false);

    RefreshOfficeCodes(*db, Logger());

    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(L(Offices(true)), L(county));
    EXPECT_EQ(L(Offices(false)), L(others));
    EXPECT_TRUE(others.filter(QStringLiteral("Added Below The County Range")).size() == 1);
}

TEST_F(OfficeCodesTest, TheCountyOfficesAreTheEightyFivePublishedSeats) {
    // The blocks left open by the range check at the end hold 5 + 10 + 10 + 5 + 21 + 19 + 7 + 8 =
    // 85 numbers, one for each seat.
    ASSERT_EQ(CountyOffices().size(), 85u);
    struct Case {
        int id;
        const char* name;
        int term;
    } cases[] = {
        {5000, "Board of Supervisors, District 1", 2},
        {5004, "Board of Supervisors, District 5", 2},
        {5110, "Justice of the Peace, Precinct 10", 2},
        {5201, "Constable, Justice Precinct 1", 2},
        {5304, "Board of Governors, Zado Community College District 4", 2},
        {5305, "Board of Governors, Zado Community College District 5 ", 2},
        {5401, "Governing Board Member, Tucson Unified School District 1", 2},
        {5416, "Governing Board Member, Altar Valley School District 51", 2},
        {5421, "Governing Board Member, Joint Technological Education District 5", 2},
        {5519, "Board Member, Why Fire District", 2},
        {5602, "Board of Directors, Central Arizona Water Conservation District", 2},
        {5607, "Board of Directors, Why Domestic Water Improvement District", 2},
        {5701, "Sheriff", 4},
        {5708, "Clerk of the Superior Court", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QSqlQuery q =
            db->Exec(QStringLiteral("SELECT PLANYEAR, OFFICENAME, OFFICETERM, DISTRICTNO, "
                                    "SEATS, SORTORDER, COUNTYID FROM OFFCODE "
                                    "WHERE OFFICEID = ?"),
                     {c.id});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 2010);
        // The comparison is exact, down to the blank that ends the name of 5305.
        EXPECT_EQ(q.value(1).toString(), QString::fromLatin1(c.name));
        EXPECT_EQ(q.value(2).toInt(), c.term);
        EXPECT_EQ(q.value(3).toInt() + q.value(4).toInt() + q.value(5).toInt(), 0);
        EXPECT_EQ(q.value(6).toInt(), 11);
    }
    // Numbers only in the published blocks.
    EXPECT_EQ(
        db->Scalar(QStringLiteral("SELECT COUNT(*) FROM OFFCODE WHERE OFFICEID >= 5000 AND "
                                  "(OFFICEID BETWEEN 5005 AND 5100 OR OFFICEID BETWEEN 5111 "
                                  "AND 5200 OR OFFICEID BETWEEN 5211 AND 5300 OR OFFICEID "
                                  "BETWEEN 5306 AND 5400 OR OFFICEID BETWEEN 5422 AND 5500 OR "
                                  "OFFICEID BETWEEN 5520 AND 5600 OR OFFICEID BETWEEN 5608 "
                                  "AND 5700 OR OFFICEID > 5708)"))
            .toInt(),
        0);
}

TEST_F(OfficeCodesTest, AFailingRefreshKeepsThePreviousOfficesAndIsLogged) {
    // Older databases had a 45-character office name, too narrow for the longer seats.
    db->Execute(QStringLiteral("DROP TABLE OFFCODE"));
    const auto tables = Schema::Tables();
    // This is a copy, so narrowing its column leaves the definitions in tables unchanged.
    TableDef narrow = *Schema::FindTable(tables, QStringLiteral("OFFCODE"));
    for (ColumnDef& c : narrow.columns)
        if (c.name == QLatin1String("OFFICENAME"))
            c.size = 45;
    db->Execute(db->dialect().CreateTableSql(narrow));
    AddOffice(1, QStringLiteral("Other Office"));
    AddOffice(5000, QStringLiteral("Board of Supervisors, District 1 (old)"));
    // The published list has no 5999, so this row would be lost if the refresh deleted the old
    // offices and then failed without undoing it.
    AddOffice(5999, QStringLiteral("Abolished Seat"));
    const QStringList before = OldRevisionDb::DumpTable(*db, QStringLiteral("OFFCODE"));

    // The refresh reports its failure through the logger and does not throw, so a caller goes on
    // with the old offices.
    EXPECT_NO_THROW(RefreshOfficeCodes(*db, Logger()));

    EXPECT_EQ(L(OldRevisionDb::DumpTable(*db, QStringLiteral("OFFCODE"))), L(before));
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.front().startsWith(QStringLiteral("Exception refreshing office codes. ")))
        << log.front().toStdString();
    // A transaction left open would take in whatever the caller writes next.
    EXPECT_FALSE(db->InTransaction());
}

} // namespace
