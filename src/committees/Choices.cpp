/*
 * Reads the look-up lists from the database, running the query afresh on each call, so nothing is
 * cached here.
 */
#include "committees/Choices.h"

#include "datastore/Database.h"

#include <QSqlQuery>
#include <algorithm>

std::vector<Choice> LoadChoices(Database& db, const QString& sql) {
    std::vector<Choice> list;
    QSqlQuery q = db.Exec(sql);
    // A NULL key becomes 0 through toInt, the same as a stored 0.
    while (q.next())
        list.push_back({q.value(0).toInt(), q.value(1).toString()});
    return list;
}

bool ContainsKey(const std::vector<Choice>& choices, int key) {
    return std::any_of(choices.begin(), choices.end(),
                       [key](const Choice& c) { return c.key == key; });
}

std::vector<Choice> CountyChoices(Database& db) {
    return LoadChoices(
        db, QStringLiteral("SELECT COUNTYID, COUNTYNAME FROM COUNTIES ORDER BY COUNTYNAME"));
}

// Office 1 is named separately so that it stays in whatever its COUNTYID; other offices with a
// COUNTYID of 0 or NULL drop out.
std::vector<Choice> OfficeChoices(Database& db) {
    return LoadChoices(db,
                       QStringLiteral("SELECT OFFICEID, OFFICENAME FROM OFFCODE WHERE OFFICEID = 1 "
                                      "OR COUNTYID <> 0 ORDER BY OFFICENAME"));
}

QStringList StateCodes(Database& db) {
    QStringList states = db.TextColumn(QStringLiteral("SELECT STATEID FROM STATES"));
    // Sorted here by character code, independent of the database's collation.
    states.sort();
    return states;
}
