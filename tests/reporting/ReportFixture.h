#pragma once

#include "datastore/Database.h"
#include "datastore/Schema.h"
#include "reporting/RunParameters.h"
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <gtest/gtest.h>

// One small ledger, built by hand, whose every report figure was worked out on paper (the
// tables beside the tests that use it). The run: cycle start 01/01/2018, period
// 04/01/2018 - 06/30/2018; rows fall before the cycle (Pre), between the cycle's start and
// the period (Gap), in the period and after it.
//
// Names of committee 100-0001 (NAMEID, type, name, address, city line, occupation, employer):
//   1  individual    ADAMS, ANN      1 ELM ST             PHOENIX, AZ  85001-1234
//   2  individual    BAKER, BOB      2 OAK AVE / APT 3    TUCSON, AZ  85702   TEACHER, SCHOOL
//   DISTRICT 3  PAC           CITIZENS PAC    3 PINE RD            MESA, AZ  85201 4  partnership
//   DELTA PARTNERS  4 MAPLE LN           TEMPE, AZ  85281    LAW, DELTA LLC 5  vendor        VENDOR
//   CO       5 CEDAR CT           PHOENIX, AZ  85003 6  individual    SMITH, SAM      (a candidate:
//   office FIXTURE SENATE, year 2018) 7  vendor        MEDIA INC       7 ASH BLVD PHOENIX, AZ 85004
//   8  vendor        ACME SUPPLY     8 FIR ST             GLENDALE, AZ  85301
//
// Transactions (TRANSID, date, debit -> credit, amount, NAMEID, master, extras):
//   1  12/15/2017  210 -> 100  1000.00  1        Pre
//   2  12/20/2017  100 -> 700   200.00  5        Pre
//   3  12/28/2017  300 -> 420     5.00  2        Pre, accrued interest
//   4  02/10/2018  210 -> 100   100.00  1        Gap
//   5  02/15/2018  620 -> 100   300.00  0        Gap, surplus of a previous campaign
//   6  03/01/2018  400 -> 700   500.00  5        Gap, bill, memo PRINTING
//   7  03/05/2018  100 -> 400   100.00  5   m6   Gap, paid on bill 6
//   8  03/10/2018  100 -> 700    50.00  5        Gap
//   9  04/05/2018  210 -> 100   250.00  1
//  10  04/05/2018  210 -> 100     0.00  2        zero: never listed
//  11  04/05/2018  210 -> 100    75.00  2
//  12  04/20/2018  210 -> 100    40.00  1        same day as 13
//  13  04/20/2018  210 -> 100    60.00  1
//  14  05/01/2018  220 -> 100   500.00  3
//  15  05/02/2018  223 -> 100   150.00  4
//  16  05/03/2018  100 -> 220  1200.00  3        refund larger than the period's contributions
//  17  05/04/2018  200 -> 100    30.00  0
//  18  05/10/2018  300 -> 100  1000.00  2        loan received
//  19  05/11/2018  300 -> 420    12.50  2        interest on it
//  20  05/12/2018  500 -> 100    80.00  2        in-kind received, memo CATERING
//  21  05/12/2018  100 -> 510    80.00  2   m20  in-kind expended
//  22  05/15/2018  240 -> 100    20.00  0
//  23  05/16/2018  230 -> 100     3.25  0
//  24  05/20/2018  610 -> 100   400.00  3
//  25  05/21/2018  620 -> 100   200.00  0        surplus dated in the period
//  26  05/22/2018  100 -> 410   300.00  7        BENEFIT B, candidate 6, memo TV AD
//  27  05/23/2018  100 -> 461   100.00  7        BENEFIT O, candidate 99 (no such name)
//  28  05/24/2018  100 -> 320   250.00  2        loan made
//  29  05/25/2018  100 -> 300   300.00  2        loan repaid
//  30  05/26/2018  100 -> 400   300.00  5   m6   paid on bill 6
//  31  06/01/2018  400 -> 700  1000.00  8        bill of the period ...
//  32  06/02/2018  100 -> 400   600.00  8   m31  ... paid
//  33  06/03/2018  700 -> 400   400.00  8   m31  ... and credited in full within the period
//  34  06/05/2018  400 -> 700   800.00  8        bill of the period ...
//  35  06/10/2018  100 -> 400   300.00  8   m34  ... paid in part
//  36  06/20/2018  400 -> 700   250.00  5        bill of the period ...
//  37  07/05/2018  100 -> 400   250.00  5   m36  ... paid in full after the period
//  38  06/25/2018  630 -> 1     700.00  5        debt of a previous committee
//  39  06/26/2018  100 -> 630   200.00  5   m38  paid on it
//  40  06/27/2018  100 -> 600    50.00  3
//  41  06/28/2018  100 -> 811    25.00  3
//  42  06/28/2018  100 -> 450    15.00  0
//  43  06/29/2018  710 -> 100    10.00  5
//  44  06/29/2018  100 -> 460    60.00  7
//  45  06/30/2018  100 -> 700   120.00  5
//  46  06/30/2018  100 -> 700   -20.00  5        negative: listed
//  47  07/02/2018  210 -> 100   999.00  1        after the period
// Committee 200-0002 has a name 1 and rows of the same numbers and days, which no figure of
// 100-0001 may pick up.
class ReportLedgerTest : public ::testing::Test {
protected:
    static constexpr const char* kFiler = "100-0001";
    static constexpr const char* kOtherFiler = "200-0002";

    void SetUp() override {
        db.Open(TestConnectionParams(dir.File(QStringLiteral("teskdb.gdb"))));
        Schema::CreateNew(db);
        db.Execute(QStringLiteral("INSERT INTO OFFCODE (PLANYEAR, OFFICEID, OFFICENAME, "
                                  "OFFICETERM, DISTRICTNO, SEATS, SORTORDER, COUNTYID) VALUES "
                                  "(2018, 9001, 'FIXTURE SENATE', 4, 0, 1, 0, 11)"));
        AddCommittee(kFiler, 2);
        AddCommittee(kOtherFiler, 2);
        struct NameRow {
            int id, type;
            const char *name, *a1, *a2, *city, *zip, *occ, *emp;
        };
        const NameRow names[] = {
            {1, 1, "ADAMS, ANN", "1 ELM ST", "", "PHOENIX", "85001-1234", "", ""},
            {2, 1, "BAKER, BOB", "2 OAK AVE", "APT 3", "TUCSON", "85702", "TEACHER",
             "SCHOOL DISTRICT"},
            {3, 4, "CITIZENS PAC", "3 PINE RD", "", "MESA", "85201", "", ""},
            {4, 8, "DELTA PARTNERS", "4 MAPLE LN", "", "TEMPE", "85281", "LAW", "DELTA LLC"},
            {5, 10, "VENDOR CO", "5 CEDAR CT", "", "PHOENIX", "85003", "", ""},
            {6, 1, "SMITH, SAM", "6 BIRCH WAY", "", "PHOENIX", "85005", "", ""},
            {7, 10, "MEDIA INC", "7 ASH BLVD", "", "PHOENIX", "85004", "", ""},
            {8, 10, "ACME SUPPLY", "8 FIR ST", "", "GLENDALE", "85301", "", ""},
        };
        for (const NameRow& n : names)
            AddName(kFiler, n.id, n.type, n.name, n.a1, n.a2, n.city, n.zip, n.occ, n.emp);
        db.Execute(QStringLiteral("UPDATE NAMELIST SET OFFICEID = 9001, CANDYEAR = 2018 WHERE "
                                  "FILERID = ? AND NAMEID = 6"),
                   {QString::fromLatin1(kFiler)});
        AddName(kOtherFiler, 1, 1, "OTHER, OLIVE", "9 ELM ST", "", "YUMA", "85364", "", "");

        struct TxRow {
            int id;
            QDate date;
            int debit, credit;
            double amount;
            int name, master;
            const char* memo;
        };
        const TxRow rows[] = {
            {1, {2017, 12, 15}, 210, 100, 1000.00, 1, 0, ""},
            {2, {2017, 12, 20}, 100, 700, 200.00, 5, 0, ""},
            {3, {2017, 12, 28}, 300, 420, 5.00, 2, 0, ""},
            {4, {2018, 2, 10}, 210, 100, 100.00, 1, 0, ""},
            {5, {2018, 2, 15}, 620, 100, 300.00, 0, 0, ""},
            {6, {2018, 3, 1}, 400, 700, 500.00, 5, 0, "PRINTING"},
            {7, {2018, 3, 5}, 100, 400, 100.00, 5, 6, ""},
            {8, {2018, 3, 10}, 100, 700, 50.00, 5, 0, ""},
            {9, {2018, 4, 5}, 210, 100, 250.00, 1, 0, ""},
            {10, {2018, 4, 5}, 210, 100, 0.00, 2, 0, ""},
            {11, {2018, 4, 5}, 210, 100, 75.00, 2, 0, ""},
            {12, {2018, 4, 20}, 210, 100, 40.00, 1, 0, ""},
            {13, {2018, 4, 20}, 210, 100, 60.00, 1, 0, ""},
            {14, {2018, 5, 1}, 220, 100, 500.00, 3, 0, ""},
            {15, {2018, 5, 2}, 223, 100, 150.00, 4, 0, ""},
            {16, {2018, 5, 3}, 100, 220, 1200.00, 3, 0, ""},
            {17, {2018, 5, 4}, 200, 100, 30.00, 0, 0, ""},
            {18, {2018, 5, 10}, 300, 100, 1000.00, 2, 0, ""},
            {19, {2018, 5, 11}, 300, 420, 12.50, 2, 0, ""},
            {20, {2018, 5, 12}, 500, 100, 80.00, 2, 0, "CATERING"},
            {21, {2018, 5, 12}, 100, 510, 80.00, 2, 20, ""},
            {22, {2018, 5, 15}, 240, 100, 20.00, 0, 0, ""},
            {23, {2018, 5, 16}, 230, 100, 3.25, 0, 0, ""},
            {24, {2018, 5, 20}, 610, 100, 400.00, 3, 0, ""},
            {25, {2018, 5, 21}, 620, 100, 200.00, 0, 0, ""},
            {26, {2018, 5, 22}, 100, 410, 300.00, 7, 0, "TV AD"},
            {27, {2018, 5, 23}, 100, 461, 100.00, 7, 0, ""},
            {28, {2018, 5, 24}, 100, 320, 250.00, 2, 0, ""},
            {29, {2018, 5, 25}, 100, 300, 300.00, 2, 0, ""},
            {30, {2018, 5, 26}, 100, 400, 300.00, 5, 6, ""},
            {31, {2018, 6, 1}, 400, 700, 1000.00, 8, 0, ""},
            {32, {2018, 6, 2}, 100, 400, 600.00, 8, 31, ""},
            {33, {2018, 6, 3}, 700, 400, 400.00, 8, 31, ""},
            {34, {2018, 6, 5}, 400, 700, 800.00, 8, 0, ""},
            {35, {2018, 6, 10}, 100, 400, 300.00, 8, 34, ""},
            {36, {2018, 6, 20}, 400, 700, 250.00, 5, 0, ""},
            {37, {2018, 7, 5}, 100, 400, 250.00, 5, 36, ""},
            {38, {2018, 6, 25}, 630, 1, 700.00, 5, 0, ""},
            {39, {2018, 6, 26}, 100, 630, 200.00, 5, 38, ""},
            {40, {2018, 6, 27}, 100, 600, 50.00, 3, 0, ""},
            {41, {2018, 6, 28}, 100, 811, 25.00, 3, 0, ""},
            {42, {2018, 6, 28}, 100, 450, 15.00, 0, 0, ""},
            {43, {2018, 6, 29}, 710, 100, 10.00, 5, 0, ""},
            {44, {2018, 6, 29}, 100, 460, 60.00, 7, 0, ""},
            {45, {2018, 6, 30}, 100, 700, 120.00, 5, 0, ""},
            {46, {2018, 6, 30}, 100, 700, -20.00, 5, 0, ""},
            {47, {2018, 7, 2}, 210, 100, 999.00, 1, 0, ""},
        };
        for (const TxRow& t : rows)
            AddTx(kFiler, t.id, t.date, t.debit, t.credit, t.amount, t.name, t.master, t.memo);
        db.Execute(QStringLiteral("UPDATE TRANSACT SET BENEFIT = 'B', CANDIDATEID = 6 WHERE "
                                  "FILERID = ? AND TRANSID = 26"),
                   {QString::fromLatin1(kFiler)});
        db.Execute(QStringLiteral("UPDATE TRANSACT SET BENEFIT = 'O', CANDIDATEID = 99 WHERE "
                                  "FILERID = ? AND TRANSID = 27"),
                   {QString::fromLatin1(kFiler)});
        // The other committee: the same numbers and days, other money.
        AddTx(kOtherFiler, 9, {2018, 4, 5}, 210, 100, 7777.00, 1, 0, "");
        AddTx(kOtherFiler, 31, {2018, 6, 1}, 400, 700, 8888.00, 1, 0, "");
        AddTx(kOtherFiler, 32, {2018, 3, 1}, 620, 100, 9999.00, 0, 0, "");
    }

    void AddCommittee(const char* filerId, int type) {
        db.Execute(QStringLiteral("INSERT INTO ORGS (FILERID, COMMITTEETYPEID, NAME, ADDRESS1, "
                                  "CITY, STATE, ZIP, CHNAME, TRNAME, MODIFIED_DATE, "
                                  "MODIFIED_USER) VALUES (?, ?, ?, '1 MAIN ST', 'TUCSON', 'AZ', "
                                  "'85701', 'DOE, JOHN', 'ROE, JANE', ?, 'USER')"),
                   {QString::fromLatin1(filerId), type,
                    QStringLiteral("COMMITTEE ") + QString::fromLatin1(filerId), Stamp()});
    }

    void AddName(const char* filerId, int id, int type, const char* name, const char* a1,
                 const char* a2, const char* city, const char* zip, const char* occ,
                 const char* emp) {
        const auto opt = [](const char* s) {
            return *s ? QVariant(QString::fromLatin1(s)) : QVariant(QMetaType(QMetaType::QString));
        };
        db.Execute(
            QStringLiteral("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, NAME, "
                           "ADDRESS1, ADDRESS2, CITY, STATE, ZIP, OCCUPATION, EMPLOYER, "
                           "MODIFIED_DATE, MODIFIED_USER) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                           "'AZ', ?, ?, ?, ?, 'USER')"),
            {QString::fromLatin1(filerId), id, Stamp(), type, QString::fromLatin1(name),
             QString::fromLatin1(a1), opt(a2), QString::fromLatin1(city), QString::fromLatin1(zip),
             opt(occ), opt(emp), Stamp()});
    }

    void AddTx(const char* filerId, int id, const QDate& date, int debit, int credit, double amount,
               int name, int master, const char* memo) {
        db.Execute(
            QStringLiteral("INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, MASTERTRANSID, "
                           "TRANSDATE, AMOUNT, NAMEID, DEBITACCOUNTID, CREDITACCOUNTID, "
                           "TRANSMEMO, MODIFIED_DATE, MODIFIED_USER) VALUES (?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, 'USER')"),
            {QString::fromLatin1(filerId), id, Stamp(), master ? master : id, db.DateValue(date),
             amount, name, debit, credit,
             *memo ? QVariant(QString::fromLatin1(memo)) : QVariant(QMetaType(QMetaType::QString)),
             Stamp()});
    }

    QVariant Stamp() { return db.DateTimeValue(QDateTime(QDate(2018, 1, 1), QTime(0, 0))); }

    // The run the tables were worked out for.
    static RunParameters Run(QDate cycleStart = {2018, 1, 1}, QDate begin = {2018, 4, 1},
                             QDate end = {2018, 6, 30}) {
        RunParameters p;
        p.ReportName = QStringLiteral("2018 2nd Quarter");
        p.CycleStart = cycleStart;
        p.BeginDate = begin;
        p.EndDate = end;
        p.FilingPeriod = QStringLiteral("July 1,2018 through July 15,2018");
        p.ReportingPeriod = QStringLiteral("April 1,2018 through June 30,2018");
        return p;
    }

    TempDataDir dir;
    Database db{QStringLiteral("report-ledger-test")};
};
