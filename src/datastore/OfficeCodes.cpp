/*
 * Builds the county's fixed list of elective offices in memory and swaps it into the OFFCODE table
 * as one unit. Office numbers come from a block's first number plus the position in its list, so
 * the order of the name arrays is part of the stored data. The refresh deletes the old block and
 * inserts the new one inside one transaction, and hands a failure to the log callback instead of
 * the caller.
 */
#include "datastore/OfficeCodes.h"

#include "datastore/Database.h"
#include "shell/Errors.h"

namespace {

constexpr int kPlanYear = 2010;
constexpr int kPima = 11;
constexpr int kDistrictTerm = 2;
constexpr int kCountywideTerm = 4;

// Position decides the office number: the first entry becomes 5401 and the sixteenth 5416. An
// entry put in the middle renumbers those after it, and a seventeenth would take 5417, which the
// technological district seats use.
const char* const kSchoolDistricts[] = {
    "Tucson Unified School District 1", "Marana School District 6",
    "Flowing Wells School District 8",  "Amphitheater School District 10",
    "Sunnyside School District 12",     "Tanque Verde School District 13",
    "Ajo School District 15",           "Catalina Foothills School District 16",
    "Vail School District 20",          "Sahuarita School District 30",
    "San Fernando School District 35",  "Empire School District 37",
    "Continental School District 39",   "Indian Oasis School District 40",
    "Redington School District 44",     "Altar Valley School District 51",
};

const char* const kFireDistricts[] = {
    "Arivaca Fire District",
    "Avra Valley Fire District",
    "Corona De Tucson Fire District",
    "Drexel Heights Fire District",
    "Golder Ranch Fire District",
    "Green Valley Fire District",
    "Hidden Valley Fire District",
    "Mescal-J6 Fire District",
    "Mountain Vista Fire District",
    "Mount Lemmon Fire District",
    "Northwest Fire District",
    "Picture Rocks Fire District",
    "Rincon Valley Fire District",
    "Sabino Vista Fire District",
    "Sonoita/Elgin Fire District",
    "Tanque Verde Valley Fire District",
    "Three Points Fire District",
    "Tucson Country Club Estates Fire District",
    "Why Fire District",
};

const char* const kSpecialDistricts[] = {
    "Ajo/Lukeville Health District",
    "Central Arizona Water Conservation District",
    "Green Valley Domestic Water Improvement District",
    "Marana Domestic Water Improvement District",
    "Metropolitan Domestic Water Improvement District",
    "Mt. Lemmon Domestic Water Improvement District",
    "Why Domestic Water Improvement District",
};

const char* const kCountywideOffices[] = {
    "Sheriff",          "Justice of the Peace",
    "County Treasurer", "County Superintendent of Schools",
    "County Recorder",  "County Attorney",
    "County Assessor",  "Clerk of the Superior Court",
};

} // namespace

std::vector<ReferenceData::OfficeRow> CountyOffices() {
    std::vector<ReferenceData::OfficeRow> rows;
    // Every row goes through here and so shares the plan year, the three zeros and the county
    // number; the callers differ in number, name and term.
    auto add = [&rows](int id, const QString& name, int term) {
        rows.push_back({kPlanYear, id, name, term, 0, 0, 0, kPima});
    };
    // Seats are counted from 1 but numbers from firstId: numbered(5101, 10, ...) gives Precinct 1
    // the number 5101 and Precinct 10 the number 5110.
    auto numbered = [&add](int firstId, int count, const QString& pattern) {
        for (int i = 0; i < count; ++i)
            add(firstId + i, pattern.arg(i + 1), kDistrictTerm);
    };
    auto listed = [&add](int firstId, const QString& prefix, const auto& names) {
        int id = firstId;
        for (const char* name : names)
            add(id++, prefix + QString::fromUtf8(name), kDistrictTerm);
    };
    numbered(5000, 5, QStringLiteral("Board of Supervisors, District %1"));
    numbered(5101, 10, QStringLiteral("Justice of the Peace, Precinct %1"));
    numbered(5201, 10, QStringLiteral("Constable, Justice Precinct %1"));
    numbered(5301, 5, QStringLiteral("Board of Governors, Zado Community College District %1"));
    // The published name of the fifth college seat ends with a blank; kept as published.
    rows.back().name += QLatin1Char(' ');
    listed(5401, QStringLiteral("Governing Board Member, "), kSchoolDistricts);
    numbered(5417, 5,
             QStringLiteral("Governing Board Member, Joint Technological Education District %1"));
    listed(5501, QStringLiteral("Board Member, "), kFireDistricts);
    listed(5601, QStringLiteral("Board of Directors, "), kSpecialDistricts);
    // The eight countywide offices take 5701 to 5708; they get the longer term, which is why they
    // do not go through listed.
    int id = 5701;
    for (const char* name : kCountywideOffices)
        add(id++, QString::fromUtf8(name), kCountywideTerm);
    return rows;
}

void RefreshOfficeCodes(Database& db, const std::function<void(const QString&)>& log) {
    try {
        Transaction tx(db);
        // The delete has to come first, since the new rows reuse the same numbers. It goes by
        // range, so an office dropped from the lists disappears from the table too.
        db.Execute(QStringLiteral("DELETE FROM OFFCODE WHERE OFFICEID >= ?"), {kFirstCountyOffice});
        ReferenceData::InsertOffices(db, CountyOffices());
        tx.Commit();
    } catch (const CivError& e) {
        // The callback may be unset; the failure then passes without a message.
        if (log)
            log(QStringLiteral("Exception refreshing office codes. ") + e.message());
    }
}
