#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class Database;

// One entry of a look-up list: the stored key and the text shown.
struct Choice {
    int key = 0;
    QString text;
};

// Rows of a two-column query (key, text) in the query's order.
std::vector<Choice> LoadChoices(Database& db, const QString& sql);
bool ContainsKey(const std::vector<Choice>& choices, int key);

// The lists the committee and name windows share.
std::vector<Choice> CountyChoices(Database& db);
// Offices of a county, plus office 1.
std::vector<Choice> OfficeChoices(Database& db);
// Every state code, sorted.
QStringList StateCodes(Database& db);
