#include "datastore/ReferenceData.h"

namespace ReferenceData {

namespace {

constexpr int kPlanYear = 2010;
constexpr int kPima = 11;

struct LocalOffice {
    int id;
    const char* name;
    int seats;
};

// Municipal offices inside the county; they carry the county so the office lists show them.
const LocalOffice kLocalOffices[] = {
    {1001, "Mayor, City of Tucson", 1},
    {1101, "Mayor, Town of Marana", 1},
    {1102, "Council Member, Town of Marana", 6},
    {1201, "Mayor, Town of Oro Valley", 1},
    {1202, "Council Member, Town of Oro Valley", 6},
    {1301, "Mayor, Town of Sahuarita", 1},
    {1302, "Council Member, Town of Sahuarita", 6},
    {1401, "Mayor, City of South Tucson", 1},
    {1402, "Council Member, City of South Tucson", 6},
};

const char* const kStatewideOffices[] = {
    "Governor",
    "Secretary of State",
    "Attorney General",
    "State Treasurer",
    "Superintendent of Public Instruction",
    "Corporation Commissioner",
    "State Mine Inspector",
};

constexpr int kLegislativeDistricts = 30;

} // namespace

// Office 1 stands for any office not listed; statewide (2001-) and legislative (3001-)
// offices belong to no county and are kept for the limit levels their numbers select.
std::vector<OfficeRow> Offices() {
    std::vector<OfficeRow> rows;
    rows.push_back({kPlanYear, 1, QStringLiteral("Other Office"), 2, 0, 0, 0, 0});
    for (const LocalOffice& o : kLocalOffices)
        rows.push_back({kPlanYear, o.id, QString::fromUtf8(o.name), 4, 0, o.seats, 0, kPima});
    for (int ward = 1; ward <= 6; ++ward)
        rows.push_back({kPlanYear, 1001 + ward,
                        QStringLiteral("Council Member, City of Tucson Ward %1").arg(ward), 4, ward,
                        1, 0, kPima});
    int id = 2001;
    for (const char* name : kStatewideOffices)
        rows.push_back({kPlanYear, id++, QString::fromUtf8(name), 4, 0, 1, 0, 0});
    for (int d = 1; d <= kLegislativeDistricts; ++d) {
        rows.push_back({kPlanYear, 3000 + d, QStringLiteral("State Senator, District %1").arg(d), 2,
                        d, 1, 0, 0});
        rows.push_back({kPlanYear, 3100 + d,
                        QStringLiteral("State Representative, District %1").arg(d), 2, d, 2, 0, 0});
    }
    return rows;
}

} // namespace ReferenceData
