#include "datastore/ReferenceData.h"

namespace ReferenceData {

namespace {

// Cycle 2018 starts with the statute change of 11/09/2016; cycle 2022's candidates' report
// reaches back to 2019, so periods of one cycle overlap.
const PeriodRow kPeriods[] = {
    // Cycle 2016 only so far as a campaign of a four-year office that began then needs a first
    // day; its quarterly reports follow the rule of the later cycles.
    {2016, 1, "2015 1st Quarter Report", 20150101, 20150331, 20150401, 20150416, "N"},
    {2016, 2, "2015 2nd Quarter Report", 20150401, 20150630, 20150701, 20150716, "N"},
    {2016, 3, "2015 3rd Quarter Report", 20150701, 20150930, 20151001, 20151016, "N"},
    {2016, 4, "2015 4th Quarter Report", 20151001, 20151231, 20160101, 20160116, "N"},
    {2016, 5, "2016 1st Quarter Report", 20160101, 20160331, 20160401, 20160416, "N"},
    {2016, 6, "2016 2nd Quarter Report", 20160401, 20160630, 20160701, 20160716, "N"},
    {2016, 7, "2016 3rd Quarter Report", 20160701, 20160930, 20161001, 20161016, "N"},
    {2016, 8, "2016 4th Quarter Report", 20161001, 20161231, 20170101, 20170116, "N"},
    {2018, 1, "2016 4th Quarter Report", 20161109, 20161231, 20170101, 20170116, "N"},
    {2018, 2, "2017 1st Quarter Report", 20170101, 20170331, 20170401, 20170416, "N"},
    {2018, 3, "2017 2nd Quarter Report", 20170401, 20170630, 20170701, 20170716, "N"},
    {2018, 4, "2017 3rd Quarter Report", 20170701, 20170930, 20171001, 20171016, "N"},
    {2018, 5, "2017 4th Q Rpt (PACs)", 20171001, 20171231, 20180101, 20180116, "N"},
    {2018, 6, "2017 Pre-Election Report", 20171001, 20171021, 20171022, 20171029, "Y"},
    {2018, 7, "2017 4th Q Rpt (Candidates)", 20170101, 20171231, 20180101, 20180116, "Y"},
    {2018, 8, "2018 1st Quarter Report", 20180101, 20180331, 20180401, 20180417, "N"},
    {2018, 9, "2018 2nd Quarter Report", 20180401, 20180630, 20180701, 20180717, "N"},
    {2018, 10, "2018 Pre-Primary Report", 20180701, 20180811, 20180812, 20180821, "N"},
    {2018, 11, "2018 3rd Quarter Report", 20180812, 20180930, 20181001, 20181016, "N"},
    {2018, 12, "2018 Pre-General Report", 20181001, 20181020, 20181021, 20181030, "N"},
    {2018, 13, "2018 4th Quarter Report", 20181021, 20181231, 20190101, 20190116, "N"},
    {2020, 1, "2019 1st Quarter Report", 20190101, 20190331, 20190401, 20190416, "N"},
    {2020, 2, "2019 2nd Quarter Report", 20190401, 20190630, 20190701, 20190716, "N"},
    {2020, 3, "2019 3rd Quarter Report", 20190701, 20190930, 20191001, 20191016, "N"},
    {2020, 4, "2019 4th Quarter Report", 20191001, 20191231, 20200101, 20200116, "N"},
    {2020, 5, "2020 1st Quarter Report", 20200101, 20200331, 20200401, 20200416, "N"},
    {2020, 6, "2020 2nd Quarter Report", 20200401, 20200630, 20200701, 20200716, "N"},
    {2020, 7, "2020 Pre-Primary Report", 20200701, 20200718, 20200719, 20200728, "N"},
    {2020, 8, "2020 3rd Quarter Report", 20200719, 20200930, 20201001, 20201016, "N"},
    {2020, 9, "2020 Pre-General Report", 20201001, 20201017, 20201018, 20201027, "N"},
    {2020, 10, "2020 4th Quarter Report", 20201018, 20201231, 20210101, 20210116, "N"},
    {2020, 11, "2019 Pre-General Report", 20191001, 20191019, 20191020, 20191027, "N"},
    {2022, 1, "2021 1st Quarter Report", 20210101, 20210331, 20210401, 20210416, "N"},
    {2022, 2, "2021 2nd Quarter Report", 20210401, 20210630, 20210701, 20210716, "N"},
    {2022, 3, "2021 3rd Quarter Report", 20210701, 20210930, 20211001, 20211016, "N"},
    {2022, 4, "2021 4th Q Rpt (PACs)", 20211001, 20211231, 20220101, 20220116, "N"},
    {2022, 5, "2022 1st Quarter Report", 20220101, 20220331, 20220401, 20220416, "N"},
    {2022, 6, "2022 2nd Quarter Report", 20220401, 20220630, 20220701, 20220716, "N"},
    {2022, 8, "2022 Pre-Primary Report", 20220701, 20220716, 20220717, 20220726, "N"},
    {2022, 9, "2022 3rd Quarter Report", 20220717, 20220930, 20221001, 20221016, "N"},
    {2022, 10, "2022 Pre-General Report", 20221001, 20221022, 20221023, 20221030, "N"},
    {2022, 11, "2022 4th Quarter Report", 20221023, 20221231, 20230101, 20230118, "N"},
    {2022, 12, "2021 Pre-Election Report", 20211001, 20211016, 20211017, 20211026, "N"},
    {2022, 13, "2021 4th Q Rpt (CANDIDATES)", 20190101, 20211231, 20220101, 20220116, "N"},
    {2024, 1, "2023 1st Quarter Report", 20230101, 20230331, 20230401, 20230417, "N"},
    {2024, 2, "2023 2nd Quarter Report", 20230401, 20230630, 20230701, 20230717, "N"},
    {2024, 3, "2023 3rd Quarter Report", 20230701, 20230930, 20231001, 20231016, "N"},
    {2024, 4, "2023 4th Quarter Report (PACs)", 20231001, 20231231, 20240101, 20240116, "N"},
    // From here on the quarterly reports alone (PeriodCalendar::QuarterlyReports); the
    // pre-election reports depend on each election's date and are entered by the user.
    {2024, 5, "2024 1st Quarter Report", 20240101, 20240331, 20240401, 20240416, "N"},
    {2024, 6, "2024 2nd Quarter Report", 20240401, 20240630, 20240701, 20240716, "N"},
    {2024, 7, "2024 3rd Quarter Report", 20240701, 20240930, 20241001, 20241016, "N"},
    {2024, 8, "2024 4th Quarter Report", 20241001, 20241231, 20250101, 20250116, "N"},
    {2026, 1, "2025 1st Quarter Report", 20250101, 20250331, 20250401, 20250416, "N"},
    {2026, 2, "2025 2nd Quarter Report", 20250401, 20250630, 20250701, 20250716, "N"},
    {2026, 3, "2025 3rd Quarter Report", 20250701, 20250930, 20251001, 20251016, "N"},
    {2026, 4, "2025 4th Quarter Report", 20251001, 20251231, 20260101, 20260116, "N"},
    {2026, 5, "2026 1st Quarter Report", 20260101, 20260331, 20260401, 20260416, "N"},
    {2026, 6, "2026 2nd Quarter Report", 20260401, 20260630, 20260701, 20260716, "N"},
    {2026, 7, "2026 3rd Quarter Report", 20260701, 20260930, 20261001, 20261016, "N"},
    {2026, 8, "2026 4th Quarter Report", 20261001, 20261231, 20270101, 20270116, "N"},
    {2028, 1, "2027 1st Quarter Report", 20270101, 20270331, 20270401, 20270416, "N"},
    {2028, 2, "2027 2nd Quarter Report", 20270401, 20270630, 20270701, 20270716, "N"},
    {2028, 3, "2027 3rd Quarter Report", 20270701, 20270930, 20271001, 20271016, "N"},
    {2028, 4, "2027 4th Quarter Report", 20271001, 20271231, 20280101, 20280116, "N"},
    {2028, 5, "2028 1st Quarter Report", 20280101, 20280331, 20280401, 20280416, "N"},
    {2028, 6, "2028 2nd Quarter Report", 20280401, 20280630, 20280701, 20280716, "N"},
    {2028, 7, "2028 3rd Quarter Report", 20280701, 20280930, 20281001, 20281016, "N"},
    {2028, 8, "2028 4th Quarter Report", 20281001, 20281231, 20290101, 20290116, "N"},
    {2030, 1, "2029 1st Quarter Report", 20290101, 20290331, 20290401, 20290416, "N"},
    {2030, 2, "2029 2nd Quarter Report", 20290401, 20290630, 20290701, 20290716, "N"},
    {2030, 3, "2029 3rd Quarter Report", 20290701, 20290930, 20291001, 20291016, "N"},
    {2030, 4, "2029 4th Quarter Report", 20291001, 20291231, 20300101, 20300116, "N"},
    {2030, 5, "2030 1st Quarter Report", 20300101, 20300331, 20300401, 20300416, "N"},
    {2030, 6, "2030 2nd Quarter Report", 20300401, 20300630, 20300701, 20300716, "N"},
    {2030, 7, "2030 3rd Quarter Report", 20300701, 20300930, 20301001, 20301016, "N"},
    {2030, 8, "2030 4th Quarter Report", 20301001, 20301231, 20310101, 20310116, "N"},
};

constexpr const char* kIndividual = "Individual contribution to a candidate";
constexpr const char* kPartnership = "Partnership contribution to a candidate";
constexpr const char* kIndividualLaw = "A.R.S. 16-905(A)(1)&(A)(2)&(B)(1)";
constexpr const char* kPartnershipLaw = "A.R.S. 16-905(A)(3)&(A)(4)&(B)(2)";
constexpr const char* kCommittee = "Candidate Committee";
constexpr const char* kCommitteeLaw = "A.R.S. 16-905(G)&(A)(5)&(B)(3)";
constexpr const char* kNominee =
    "Nominee's total from political party and all political organizations combined";
constexpr const char* kNomineeLaw = "A.R.S. 16-905(D)";

// Cycle 2016 holds the limits set by the statute change for the weeks after 11/09/2016;
// each later cycle adjusts them for inflation.
const LimitRow kLimits[] = {
    {2016, 1, kIndividual, 20161109, 6250, 5000, kIndividualLaw, 5000, 0, 0},
    {2016, 2, kPartnership, 20161109, 6250, 5000, kPartnershipLaw, 5000, 0, 0},
    {2016, 3, kCommittee, 20161109, 12500, 10000, kCommitteeLaw, 10000, 0, 0},
    {2016, 5, kNominee, 20161109, 10000, 80000, kNomineeLaw, 8000, 0, 0},
    {2018, 1, kIndividual, 20170101, 6350, 5100, kIndividualLaw, 5000, 0, 0},
    {2018, 2, kPartnership, 20170101, 6350, 5100, kPartnershipLaw, 5000, 0, 0},
    {2018, 3, kCommittee, 20170101, 12500, 10000, kCommitteeLaw, 10000, 0, 0},
    {2018, 5, kNominee, 20170101, 10000, 80000, kNomineeLaw, 8000, 0, 0},
    {2020, 1, kIndividual, 20200101, 6450, 5100, kIndividualLaw, 5000, 0, 0},
    {2020, 2, kPartnership, 20200101, 6450, 5100, kPartnershipLaw, 5000, 0, 0},
    {2022, 1, kIndividual, 20200101, 6550, 5300, kIndividualLaw, 5300, 0, 0},
    {2022, 2, kPartnership, 20200101, 6550, 5300, kPartnershipLaw, 5300, 0, 0},
};

} // namespace

std::span<const PeriodRow> Periods() {
    return kPeriods;
}
std::span<const LimitRow> Limits() {
    return kLimits;
}

} // namespace ReferenceData
