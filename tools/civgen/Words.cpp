/*
 * Serves the fixed vocabulary that random names, addresses and memos are put together from. Each
 * accessor builds its vector on the first call and returns a reference to that same vector from
 * then on, so callers may keep the reference and pay for the conversion to QString once. The order
 * of entries is part of the result: Rng::Pick turns a draw into an index, so adding, removing or
 * moving an entry changes what a given seed picks. No list may become empty, because Pick would
 * then read element 0 of an empty vector.
 */
#include "Words.h"

namespace {
// Converts the literals in the order given, duplicates included. Callers store the returned vector
// in a function-local static, so the conversion runs once per list.
std::vector<QString> List(std::initializer_list<const char*> words) {
    std::vector<QString> out;
    // The bytes are read as Latin-1, one character per byte. An accented letter saved as UTF-8
    // would come out as two wrong characters, so keep the words to plain ASCII.
    for (const char* w : words)
        out.push_back(QString::fromLatin1(w));
    return out;
}
} // namespace

// With the 98 entries here and the 64 in FirstNames there are 98 * 64 = 6272 different pairs, so a
// longer list of people must repeat some first and last name together.
const std::vector<QString>& Words::LastNames() {
    // A local static is initialized when control first passes here, which also keeps the QStrings
    // from being built during program start-up, before main runs.
    static const auto v = List(
        {"SMITH",    "JOHNSON",   "WILLIAMS",   "BROWN",     "JONES",    "GARCIA",   "MILLER",
         "DAVIS",    "RODRIGUEZ", "MARTINEZ",   "HERNANDEZ", "LOPEZ",    "GONZALEZ", "WILSON",
         "ANDERSON", "THOMAS",    "TAYLOR",     "MOORE",     "JACKSON",  "MARTIN",   "LEE",
         "PEREZ",    "THOMPSON",  "WHITE",      "HARRIS",    "SANCHEZ",  "CLARK",    "RAMIREZ",
         "LEWIS",    "ROBINSON",  "WALKER",     "YOUNG",     "ALLEN",    "KING",     "WRIGHT",
         "SCOTT",    "TORRES",    "NGUYEN",     "HILL",      "FLORES",   "GREEN",    "ADAMS",
         "NELSON",   "BAKER",     "HALL",       "RIVERA",    "CAMPBELL", "MITCHELL", "CARTER",
         "ROBERTS",  "GOMEZ",     "PHILLIPS",   "EVANS",     "TURNER",   "DIAZ",     "PARKER",
         "CRUZ",     "EDWARDS",   "COLLINS",    "REYES",     "STEWART",  "MORRIS",   "MORALES",
         "MURPHY",   "COOK",      "ROGERS",     "MCDONALD",  "ORTIZ",    "MORGAN",   "COOPER",
         "PETERSON", "BAILEY",    "REED",       "KELLY",     "HOWARD",   "RAMOS",    "KIM",
         "COX",      "WARD",      "RICHARDSON", "WATSON",    "BROOKS",   "CHAVEZ",   "WOOD",
         "BENNETT",  "GRAY",      "MENDOZA",    "RUIZ",      "HUGHES",   "PRICE",    "ALVAREZ",
         "CASTILLO", "SANDERS",   "PATEL",      "MYERS",     "LONG",     "ROSS",     "FOSTER"});
    return v;
}

// THOMAS is in this list and in LastNames too, so a person can be drawn with the same word twice.
const std::vector<QString>& Words::FirstNames() {
    static const auto v = List(
        {"JAMES",     "MARY",    "ROBERT",    "PATRICIA", "JOHN",     "JENNIFER", "MICHAEL",
         "LINDA",     "DAVID",   "ELIZABETH", "WILLIAM",  "BARBARA",  "RICHARD",  "SUSAN",
         "JOSEPH",    "JESSICA", "THOMAS",    "SARAH",    "CHARLES",  "KAREN",    "CHRISTOPHER",
         "LISA",      "DANIEL",  "NANCY",     "MATTHEW",  "BETTY",    "ANTHONY",  "MARGARET",
         "MARK",      "SANDRA",  "DONALD",    "ASHLEY",   "STEVEN",   "KIMBERLY", "PAUL",
         "EMILY",     "ANDREW",  "DONNA",     "JOSHUA",   "MICHELLE", "KENNETH",  "CAROL",
         "KEVIN",     "AMANDA",  "BRIAN",     "MELISSA",  "GEORGE",   "DEBORAH",  "EDWARD",
         "STEPHANIE", "RONALD",  "REBECCA",   "TIMOTHY",  "LAURA",    "JASON",    "SHARON",
         "JOSE",      "MARIA",   "LUIS",      "ROSA",     "CARLOS",   "ANA",      "MIGUEL",
         "ELENA"});
    return v;
}

// Entries carry the compass prefix and the street type but no house number, which has to come from
// elsewhere.
const std::vector<QString>& Words::Streets() {
    static const auto v =
        List({"N ORACLE RD",       "E SPEEDWAY BLVD",  "E BROADWAY BLVD",    "W INA RD",
              "N CAMPBELL AVE",    "E GRANT RD",       "S 6TH AVE",          "W ST MARYS RD",
              "E TANQUE VERDE RD", "N STONE AVE",      "E 22ND ST",          "N FIRST AVE",
              "W RIVER RD",        "E FORT LOWELL RD", "S PARK AVE",         "N SWAN RD",
              "E GOLF LINKS RD",   "W VALENCIA RD",    "N LA CHOLLA BLVD",   "E SUNRISE DR",
              "N CRAYCROFT RD",    "E IRVINGTON RD",   "W CORTARO FARMS RD", "N THORNYDALE RD",
              "E WETMORE RD",      "S KOLB RD",        "N SILVERBELL RD",    "E CONGRESS ST",
              "W MAGEE RD",        "N PANTANO RD"});
    return v;
}

// City, ZIP code and area code sit in one row so that a single pick gives three values that belong
// together. Repeated cities act as weights: TUCSON has 6 of the 18 rows, so an even pick lands on
// it a third of the time, each time with one of six ZIP codes.
const std::vector<Words::Place>& Words::Places() {
    static const std::vector<Place> v = {
        {"TUCSON", "85701", "520"},       {"TUCSON", "85705", "520"},
        {"TUCSON", "85711", "520"},       {"TUCSON", "85716", "520"},
        {"TUCSON", "85719", "520"},       {"TUCSON", "85745", "520"},
        {"ORO VALLEY", "85737", "520"},   {"MARANA", "85653", "520"},
        {"SAHUARITA", "85629", "520"},    {"GREEN VALLEY", "85614", "520"},
        {"VAIL", "85641", "520"},         {"AJO", "85321", "520"},
        {"SOUTH TUCSON", "85713", "520"}, {"PHOENIX", "85004", "602"},
        {"TEMPE", "85281", "480"},        {"MESA", "85201", "480"},
        {"FLAGSTAFF", "86001", "928"},    {"YUMA", "85364", "928"},
    };
    return v;
}

// Positions here have no link to those in Employers (20 entries against 15), so two independent
// picks can combine ATTORNEY with NOT EMPLOYED.
const std::vector<QString>& Words::Occupations() {
    static const auto v = List({"ATTORNEY",    "TEACHER",    "RETIRED",    "PHYSICIAN", "ENGINEER",
                                "NURSE",       "ACCOUNTANT", "CONTRACTOR", "REALTOR",   "OWNER",
                                "CONSULTANT",  "PROFESSOR",  "SALES",      "MANAGER",   "HOMEMAKER",
                                "FIREFIGHTER", "RANCHER",    "PHARMACIST", "ARCHITECT", "STUDENT"});
    return v;
}

const std::vector<QString>& Words::Employers() {
    static const auto v =
        List({"SELF-EMPLOYED", "UNIVERSITY OF ARIZONA", "PIMA COUNTY", "TUCSON UNIFIED SCHOOL DIST",
              "BANNER HEALTH", "RAYTHEON", "CITY OF TUCSON", "TMC HEALTHCARE", "NOT EMPLOYED",
              "TUCSON ELECTRIC POWER", "PIMA COMMUNITY COLLEGE", "CARONDELET HEALTH",
              "FREEPORT MCMORAN", "HOME DEPOT", "STATE OF ARIZONA"});
    return v;
}

// Each of these 15 words can stand before each of the 15 in Trades, which allows 225 combinations.
const std::vector<QString>& Words::Adjectives() {
    static const auto v = List({"SONORAN", "DESERT", "SAGUARO", "CATALINA", "SANTA RITA", "RINCON",
                                "CANYON", "MESQUITE", "PALO VERDE", "SUNSET", "COPPER",
                                "OLD PUEBLO", "SABINO", "TUCSON", "SOUTHWEST"});
    return v;
}

const std::vector<QString>& Words::Trades() {
    static const auto v = List({"PRINTING", "SIGNS", "MEDIA", "CONSULTING", "CATERING", "MAILING",
                                "GRAPHICS", "STRATEGIES", "OFFICE SUPPLY", "BROADCASTING",
                                "DIGITAL", "POLLING", "EVENTS", "RADIO", "PHOTOGRAPHY"});
    return v;
}

const std::vector<QString>& Words::Causes() {
    static const auto v =
        List({"CLEAN WATER", "SAFE NEIGHBORHOODS", "BETTER SCHOOLS", "GOOD GOVERNMENT",
              "SMALL BUSINESS", "OPEN SPACE", "AFFORDABLE HOUSING", "PUBLIC SAFETY", "FAIR TAXES",
              "STRONG ECONOMY", "HEALTHY FAMILIES", "RESPONSIBLE GROWTH"});
    return v;
}

// Written in mixed case, unlike the other lists, which are all capitals.
const std::vector<QString>& Words::Purposes() {
    static const auto v =
        List({"Yard signs",        "Campaign mailer", "Printing",    "Postage",
              "Radio advertising", "Web hosting",     "Office rent", "Fundraiser catering",
              "Walk cards",        "Phone bank",      "Poll",        "Filing fee",
              "Campaign t-shirts", "Newspaper ad",    "Event venue", "Digital advertising",
              "Consulting fee",    "Office supplies", "Bank fees",   "Volunteer lunch"});
    return v;
}

const std::vector<QString>& Words::Offices() {
    static const auto v =
        List({"COUNCIL", "MAYOR", "SUPERVISOR", "SCHOOL BOARD", "JUSTICE OF THE PEACE", "CONSTABLE",
              "SHERIFF", "COUNTY ATTORNEY", "TREASURER", "FIRE BOARD"});
    return v;
}

// As the shortest list it shows best how Rng::Pick works: a Unit() of 0.6 gives Below(4) = 2, the
// third entry, LIBERTARIAN.
const std::vector<QString>& Words::Parties() {
    static const auto v = List({"DEMOCRATIC", "REPUBLICAN", "LIBERTARIAN", "GREEN"});
    return v;
}
