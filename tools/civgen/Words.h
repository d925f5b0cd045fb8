#pragma once

#include <QString>
#include <vector>

// Word lists the generator builds names, addresses and memos from.
namespace Words {
const std::vector<QString>& LastNames();
const std::vector<QString>& FirstNames();
const std::vector<QString>& Streets();
struct Place {
    QString city;
    QString zip;
    QString area; // telephone area code
};
const std::vector<Place>& Places();
const std::vector<QString>& Occupations();
const std::vector<QString>& Employers();
const std::vector<QString>& Adjectives();
const std::vector<QString>& Trades();   // vendor and corporation lines of business
const std::vector<QString>& Causes();   // what PACs and associations stand for
const std::vector<QString>& Purposes(); // memo of an expense
const std::vector<QString>& Offices();  // "FOR ..." of a candidate committee
const std::vector<QString>& Parties();
} // namespace Words
