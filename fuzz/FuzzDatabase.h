/*
 * Gives a fuzz target an SQLite database in a temporary folder and the means to compare its
 * contents around a run. The constructor opens the database and creates the schema, and
 * AddCommittee then adds the starting rows. For an input, Write puts the bytes in a file that is
 * reused and returns its path, and Dump turns the tables into lists that can be compared. The
 * database lives on between inputs, so what one input commits is there for the next.
 */
#pragma once

#include "datastore/Database.h"
#include "datastore/Dialect.h"
#include "datastore/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <memory>

// One SQLite database per fuzzing process, created once; every input runs against it.
struct FuzzDatabase {
    FuzzDatabase() {
        // QCoreApplication keeps references to argc and argv, so they are static and outlive this
        // constructor.
        static int argc = 1;
        static char name[] = "civfuzz";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            app = std::make_unique<QCoreApplication>(argc, argv);
        ConnectionParams p;
        p.database = dir.filePath(QStringLiteral("teskdb.gdb"));
        db.Open(p);
        Schema::CreateNew(db);
        input = dir.filePath(QStringLiteral("input.txt"));
    }

    // One committee with a few names and transactions, so that a restore has data to lose.
    void AddCommittee(int names, int transactions) {
        const QVariant now = db.DateTimeValue(QDateTime(QDate(2017, 3, 1), QTime(9, 30)));
        const QString id = QStringLiteral("100-0001"), user = QStringLiteral("USER");
        db.Execute(QStringLiteral("INSERT INTO ORGS (FILERID, COMMITTEETYPEID, NAME, ADDRESS1, CITY, "
                                  "STATE, ZIP, CHNAME, TRNAME, MODIFIED_DATE, MODIFIED_USER) VALUES "
                                  "(?, 1, 'FRIENDS', '1 MAIN ST', 'TUCSON', 'AZ', '85701', "
                                  "'DOE, JANE', 'ROE, RICHARD', ?, ?)"),
                   {id, now, user});
        for (int n = 1; n <= names; ++n)
            db.Execute(QStringLiteral("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, "
                                      "NAME, ADDRESS1, CITY, STATE, ZIP, MODIFIED_DATE, "
                                      "MODIFIED_USER) VALUES (?, ?, ?, 1, ?, '2 ELM', 'TUCSON', "
                                      "'AZ', '85702', ?, ?)"),
                       {id, n, now, QStringLiteral("DONOR %1, PAT").arg(n), now, user});
        // The loop number is the id, the day in January 2017 and the amount in hundreds: t = 3
        // gives 3 January and 300.0. More than 31 transactions would make invalid dates. All refer
        // to name 1, so names must be at least 1 for it to exist.
        for (int t = 1; t <= transactions; ++t)
            db.Execute(QStringLiteral("INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, "
                                      "MASTERTRANSID, TRANSDATE, AMOUNT, NAMEID, CREDITACCOUNTID, "
                                      "DEBITACCOUNTID, MODIFIED_DATE, MODIFIED_USER) VALUES (?, ?, "
                                      "?, ?, ?, ?, 1, 100, 210, ?, ?)"),
                       {id, t, now, t, db.DateValue(QDate(2017, 1, t)), 100.0 * t, now, user});
    }

    // Every row of the three tables as text.
    QStringList Dump() {
        QStringList rows;
        for (const char* table : {"ORGS", "NAMELIST", "TRANSACT"}) {
            QSqlQuery q = db.Exec(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
            while (q.next()) {
                QStringList values;
                for (int i = 0; i < q.record().count(); ++i)
                    values << q.value(i).toString();
                rows << values.join(QLatin1Char('\t'));
            }
        }
        // The SELECT has no ORDER BY and promises no row order; sorting makes equal contents give
        // equal lists.
        rows.sort();
        return rows;
    }

    // The fuzzer's bytes as the file the reader opens.
    QString Write(const uint8_t* data, size_t size) {
        QFile f(input);
        // Truncating drops the tail of a longer earlier input.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
        return input;
    }

    // Members are destroyed in reverse order: db goes before the folder holding its file, and the
    // application object goes last.
    std::unique_ptr<QCoreApplication> app;
    QTemporaryDir dir;
    Database db{QStringLiteral("fuzz")};
    QString input;
};
