/*
 * Gives each export and import test a new database in a temporary folder, plus helpers that insert
 * names and transactions and that read and write files. SetUp opens the database, creates the
 * schema and adds the committee, in that order, before a test body runs. Rows are inserted by
 * direct SQL with fixed times, so what a test expects does not depend on the clock or on the code
 * under test.
 */
#pragma once

#include "datastore/Database.h"
#include "datastore/Schema.h"
#include "support/FakePrompter.h"
#include "support/OldRevisionDb.h"
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <gtest/gtest.h>

// One committee without names; the exports' and the import's tests add exactly the names
// and transactions a case needs.
class InterchangeTest : public ::testing::Test {
protected:
    static inline const QString kCommittee = QStringLiteral("100-0001");

    void SetUp() override {
        db.Open(TestConnectionParams(dir.File("teskdb.gdb")));
        Schema::CreateNew(db);
        OldRevisionDb::AddCommittee(db, kCommittee, 0, 0);
    }

    // The defaults let a test give just the number, type and name, and spell out a city, zip or
    // affiliation only where the case turns on it.
    struct NameRow {
        int id;
        int type;
        QString name;
        QString city = QStringLiteral("TUCSON");
        QString zip = QStringLiteral("85701");
        QString affiliation = QString();
    };
    void AddName(const NameRow& n, const QString& filerId = kCommittee) {
        // An empty affiliation is stored as NULL, not as an empty string.
        const QVariant now = db.DateTimeValue(QDateTime(QDate(2017, 3, 1), QTime(9, 30)));
        db.Execute("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, NAME, ADDRESS1, "
                   "CITY, STATE, ZIP, AFFILIATION, MODIFIED_DATE, MODIFIED_USER, DELETED) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {filerId, n.id, now, n.type, n.name, QString("1 MAIN ST"), n.city, QString("AZ"),
                    n.zip, n.affiliation.isEmpty() ? QVariant() : QVariant(n.affiliation), now,
                    QString("USER"), QString("F")});
    }
    // A transaction moving `amount` from `debit` to `credit`.
    void AddTxn(int nameId, int debit, int credit, const QDate& date, double amount,
                const QString& event = QString(),
                const QDateTime& entered = QDateTime(QDate(2019, 1, 2), QTime(10, 0))) {
        // Numbers start at 1 for each test, and the same number fills MASTERTRANSID, so each
        // transaction is its own master.
        const int id = ++m_lastTransId;
        const QVariant ts = db.DateTimeValue(entered);
        // The values follow the column list, where the credit account comes before the debit
        // account, the reverse of the parameters.
        db.Execute("INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, MASTERTRANSID, TRANSDATE, "
                   "AMOUNT, NAMEID, CREDITACCOUNTID, DEBITACCOUNTID, EVENTCODE, MODIFIED_DATE, "
                   "MODIFIED_USER) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {kCommittee, id, ts, id, db.DateValue(date), amount, nameId, credit, debit,
                    event.isEmpty() ? QVariant() : QVariant(event), ts, QString("USER")});
    }
    void Contribution(int nameId, const QDate& date, double amount, const QString& event = {}) {
        AddTxn(nameId, 210, 100, date, amount, event);
    }

    static QByteArray Read(const QString& path) {
        QFile f(path);
        // A file that cannot be opened reads as empty, which Lines then reports, as it lacks the
        // final CR LF.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The lines of a CR LF file, without their ends.
    static QStringList Lines(const QString& path) {
        QString text = QString::fromUtf8(Read(path));
        EXPECT_TRUE(text.endsWith("\r\n"));
        text.chop(2);
        return text.split("\r\n");
    }
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        QFile f(dir.File(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        // The file is closed when f goes out of scope, so the caller finds all bytes on disk.
        return f.fileName();
    }

    // Declared before the database, so it is destroyed after it and the folder outlasts the open
    // connection.
    TempDataDir dir;
    Database db;
    FakePrompter prompter;

private:
    int m_lastTransId = 0;
};
