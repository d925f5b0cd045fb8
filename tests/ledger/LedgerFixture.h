/*
 * Builds the bench the ledger store tests run on: a database in a data directory of its own, a
 * settable program context and the store itself. SetUp opens the database and creates the schema
 * before a row goes in. Tests then write through the store, which reaches the database, clock and
 * prompter by way of the context, and read the results back with plain SQL. Committee, cycle and
 * period are public fields, so a test can change them between two store calls.
 */
#pragma once

#include "datastore/Database.h"
#include "datastore/Periods.h"
#include "datastore/Schema.h"
#include "ledger/LedgerContext.h"
#include "ledger/LedgerStore.h"
#include "support/FakePrompter.h"
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

// The program around the ledger store: a settable committee, cycle and period over the real
// period table, a fixed clock, and counters for what the store asks of the program.
class FakeLedgerContext : public LedgerContext {
public:
    FakeLedgerContext(Database& db, Prompter& prompter) : m_db(db), m_prompter(prompter) {}

    Database& Db() override { return m_db; }
    Prompter& prompter() override { return m_prompter; }
    QString CurrentFilerId() override { return filerId; }
    // Passes this context's cycle, period and switch to the check on each call, so a test moves
    // the accepted dates just by setting the fields.
    bool IsDateInCurrentPeriod(const QDate& date) override {
        return m_periodCheck.IsDateInCurrentPeriod(m_db, cycle, period, disablePeriodCheck, date);
    }
    QDateTime Now() override { return now; }
    void SetRunStart(const QDateTime& value) override { runStart = value; }
    void RefreshViews() override { ++refreshes; }
    void ConfirmSound() override { ++confirmSounds; }
    void NoticeSound() override { ++noticeSounds; }
    void Log(const QString& message) override { logLines << message; }

    QString filerId = QStringLiteral("100-0001");
    int cycle = 2018;
    int period = 8; // 2018 1st quarter: 01/01/2018 - 03/31/2018
    bool disablePeriodCheck = false;
    // Kept fixed so that a test can compare stored stamps for equality.
    QDateTime now = QDateTime(QDate(2018, 4, 2), QTime(9, 30));
    QDateTime runStart = QDateTime(QDate(2018, 4, 2), QTime(8, 0));
    int refreshes = 0;
    int confirmSounds = 0;
    int noticeSounds = 0;
    QStringList logLines;

private:
    Database& m_db;
    Prompter& m_prompter;
    CurrentPeriodCheck m_periodCheck;
};

// A fresh database with the reference data and two committees; the store works on the first.
class LedgerTest : public ::testing::Test {
protected:
    // The schema must exist before AddCommittee, whose INSERT needs the ORGS table.
    void SetUp() override {
        db.Open(TestConnectionParams(dir.File(QStringLiteral("teskdb.gdb"))));
        Schema::CreateNew(db);
        AddCommittee(QStringLiteral("100-0001"));
        AddCommittee(QStringLiteral("200-0002"));
    }

    void AddCommittee(const QString& filerId) {
        const QVariant stamp = db.DateTimeValue(QDateTime(QDate(2017, 1, 1), QTime(0, 0)));
        db.Execute(QStringLiteral("INSERT INTO ORGS (FILERID, COMMITTEETYPEID, NAME, ADDRESS1, "
                                  "CITY, STATE, ZIP, CHNAME, TRNAME, MODIFIED_DATE, "
                                  "MODIFIED_USER) VALUES (?, 1, ?, '1 MAIN ST', 'TUCSON', 'AZ', "
                                  "'85701', 'DOE, JOHN', 'ROE, JANE', ?, 'USER')"),
                   {filerId, QStringLiteral("COMMITTEE ") + filerId, stamp});
    }

    // Adds a row through the store and insists it was added.
    int Add(int debit, int credit, double amount, int master = 0, QDate date = QDate(2018, 2, 1)) {
        // The check below does not stop the caller, so after a refused add a test goes on with
        // whatever number the store left here.
        int id = 0;
        EXPECT_EQ(store.AddTransaction({.masterTransId = master,
                                        .transDate = date,
                                        .amount = Currency::FromDouble(amount),
                                        .nameId = 7,
                                        .creditAccountId = credit,
                                        .debitAccountId = debit,
                                        .refNo = QStringLiteral("101"),
                                        .transMemo = QStringLiteral("memo")},
                                       &id),
                  AddResult::Added);
        return id;
    }

    // Counts the rows of both committees together, so a test that switches filerId must allow for
    // the other one's rows.
    int RowCount() { return db.Scalar(QStringLiteral("SELECT COUNT(*) FROM TRANSACT")).toInt(); }
    // The column name is joined into the SQL because a bound parameter can hold a value but not an
    // identifier; filer and number are bound.
    QVariant Column(int transId, const QString& column,
                    const QString& filerId = QStringLiteral("100-0001")) {
        // Column names come from the tests' own literals.
        return db.Scalar(QStringLiteral("SELECT ") + column +
                             QStringLiteral(" FROM TRANSACT WHERE FILERID = ? AND TRANSID = ?"),
                         {filerId, transId});
    }
    QString Paid(int transId) { return Column(transId, QStringLiteral("PAID")).toString(); }

    // Declaration order matters: ctx keeps references to db and prompter, and store is built on
    // ctx, so each must come after what it uses. Destruction runs the other way and ends with dir,
    // after db is gone.
    TempDataDir dir;
    Database db{QStringLiteral("ledger-test")};
    FakePrompter prompter;
    FakeLedgerContext ctx{db, prompter};
    LedgerStore store{ctx};
};

inline Currency Money(double v) {
    return Currency::FromDouble(v);
}
