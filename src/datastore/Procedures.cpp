/*
 * Deletes committee rows or resets trigger levels in TRANSACT, NAMELIST and ORGS. Each function
 * opens its own Transaction, runs its statements and calls Commit last, so an exception from any
 * statement leaves before the commit and the group stays undone.
 */
#include "datastore/Procedures.h"

#include "datastore/Database.h"

namespace Procedures {

// Children go first: names and transactions refer to their committee.

void DeleteAll(Database& db) {
    Transaction tx(db);
    db.Execute(QStringLiteral("DELETE FROM TRANSACT"));
    db.Execute(QStringLiteral("DELETE FROM NAMELIST"));
    db.Execute(QStringLiteral("DELETE FROM ORGS"));
    tx.Commit();
}

void ClearAllTriggers(Database& db) {
    Transaction tx(db);
    db.Execute(
        QStringLiteral("UPDATE ORGS SET TRIGGERLEVELPRIMARY = NULL, TRIGGERLEVELGENERAL = NULL"));
    tx.Commit();
}

// The id is bound as a parameter and has to match FILERID exactly; an id without rows deletes
// nothing and still commits.
void DeleteFilerID(Database& db, const QString& filerId) {
    Transaction tx(db);
    db.Execute(QStringLiteral("DELETE FROM TRANSACT WHERE FILERID = ?"), {filerId});
    db.Execute(QStringLiteral("DELETE FROM NAMELIST WHERE FILERID = ?"), {filerId});
    db.Execute(QStringLiteral("DELETE FROM ORGS WHERE FILERID = ?"), {filerId});
    tx.Commit();
}

void DeleteTransFromFilerid(Database& db, const QString& filerId) {
    Transaction tx(db);
    db.Execute(QStringLiteral("DELETE FROM TRANSACT WHERE FILERID = ?"), {filerId});
    tx.Commit();
}

// The same two first steps as DeleteFilerID without the one on ORGS, so the committee's own row
// and its trigger levels are left alone.
void DeleteFromFilerID(Database& db, const QString& filerId) {
    Transaction tx(db);
    db.Execute(QStringLiteral("DELETE FROM TRANSACT WHERE FILERID = ?"), {filerId});
    db.Execute(QStringLiteral("DELETE FROM NAMELIST WHERE FILERID = ?"), {filerId});
    tx.Commit();
}

void ClearTriggers(Database& db, const QString& filerId) {
    Transaction tx(db);
    db.Execute(QStringLiteral("UPDATE ORGS SET TRIGGERLEVELPRIMARY = NULL, "
                              "TRIGGERLEVELGENERAL = NULL WHERE FILERID = ?"),
               {filerId});
    tx.Commit();
}

} // namespace Procedures
