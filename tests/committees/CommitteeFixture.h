/*
 * Gives each test a new database in a temporary folder and ways to put rows into it. Committees go
 * in through a CommitteeStore, while names and transactions are written with plain SQL. The time
 * stamps come from `now`, which a test may move. Nothing here makes a committee current, so tests
 * reload their own store and select one.
 */
#pragma once

#include "committees/CommitteeStore.h"
#include "committees/Record.h"
#include "datastore/Database.h"
#include "datastore/Schema.h"
#include "support/FakePrompter.h"
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"

#include <QDateTime>
#include <gtest/gtest.h>

// A fresh database with the reference data, and helpers that write committee data directly.
class CommitteeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The schema is written through the open connection, so Open has to come first.
        db.Open(TestConnectionParams(dir.File(QStringLiteral("teskdb.gdb"))));
        Schema::CreateNew(db);
    }

    QDateTime Clock() const { return now; }

    // A committee that satisfies every required field.
    Record Committee(const QString& filerId, int type = 2,
                     const QString& name = QStringLiteral("FRIENDS OF PARKS")) {
        Record r;
        r.Set("FILERID", filerId);
        r.Set("COMMITTEETYPEID", type);
        r.Set("NAME", name);
        r.Set("ADDRESS1", "1 MAIN ST");
        r.Set("CITY", "TUCSON");
        r.Set("STATE", "AZ");
        r.Set("ZIP", "85701");
        r.Set("CHNAME", "DOE, JANE");
        r.Set("TRNAME", "ROE, RICHARD");
        return r;
    }

    void AddCommittee(const QString& filerId, int type = 2,
                      const QString& name = QStringLiteral("FRIENDS OF PARKS")) {
        // The lambda reads `now` when it is called, so a test that moves the time gets later
        // stamps. This store lives only for the insert, and a store the test already holds does
        // not see the row until it reloads.
        CommitteeStore store(db, [this] { return now; });
        store.Insert(Committee(filerId, type, name));
    }

    void InsertName(const QString& filerId, int nameId, int type, const QString& name) {
        db.Execute("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, NAME, ADDRESS1, "
                   "CITY, STATE, ZIP, MODIFIED_DATE, MODIFIED_USER, DELETED) VALUES "
                   "(?, ?, ?, ?, ?, '2 ELM ST', 'TUCSON', 'AZ', '85701', ?, 'USER', 'F')",
                   {filerId, nameId, db.DateTimeValue(now), type, name, db.DateTimeValue(now)});
    }

    // A transaction that names `nameId` in the given role column.
    void AddTransaction(const QString& filerId, int transId, const QString& roleColumn,
                        int nameId) {
        // In any other role the transaction gets party 0, and the update below fills the wanted
        // column.
        const int partyId = roleColumn == QLatin1String("NAMEID") ? nameId : 0;
        // The transaction is its own master: `transId` goes into both TRANSID and MASTERTRANSID.
        db.Execute("INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, MASTERTRANSID, TRANSDATE, "
                   "AMOUNT, NAMEID, CREDITACCOUNTID, DEBITACCOUNTID, MODIFIED_DATE, MODIFIED_USER) "
                   "VALUES (?, ?, ?, ?, ?, 100.0, ?, 100, 210, ?, 'USER')",
                   {filerId, transId, db.DateTimeValue(now), transId, db.DateTimeValue(now),
                    partyId, db.DateTimeValue(now)});
        // The column name is joined into the SQL because names cannot be bound, so pass only fixed
        // column names.
        if (roleColumn != QLatin1String("NAMEID"))
            db.Execute("UPDATE TRANSACT SET " + roleColumn +
                           " = ? WHERE FILERID = ? AND TRANSID = ?",
                       {nameId, filerId, transId});
    }

    int Count(const QString& sql, const QVariantList& params = {}) {
        // A NULL or missing value becomes 0.
        return db.Scalar(sql, params).toInt();
    }

    // Declared before `db`, so the database object is destroyed before its folder is removed.
    TempDataDir dir;
    Database db{QStringLiteral("committees_test")};
    FakePrompter prompter;
    QDateTime now{QDate(2018, 3, 14), QTime(9, 30, 0)};
};
