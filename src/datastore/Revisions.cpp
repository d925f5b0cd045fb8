#include "datastore/Revisions.h"

#include "datastore/Database.h"
#include "datastore/ReferenceData.h"
#include "datastore/Schema.h"
#include "shell/Errors.h"

#include <QStringList>
#include <initializer_list>
#include <vector>

using ReferenceData::PeriodRow;

namespace {

// --- Rows as the steps shipped them. Later steps corrected or replaced them; rows that
// were right the first time are taken from the current reference data instead.

const PeriodRow kFourthQuarter2017 = {
    2018, 5, "2017 4th Quarter Report", 20171001, 20171231, 20180101, 20180116, "N"};
const PeriodRow kPreElection2017 = {
    2018, 6, "2017 Pre-Election Report", 20171001, 20171011, 20171022, 20171029, "Y"};

const PeriodRow kCycle2019First[] = {
    {2019, 1, "2019 1st Quarter Report", 20190101, 20190331, 20190401, 20190416, "N"},
    {2019, 2, "2019 2nd Quarter Report", 20190401, 20190630, 20190701, 20190716, "N"},
    {2019, 3, "2019 3rd Quarter Report", 20190701, 20190930, 20191001, 20191016, "N"},
    {2019, 4, "2019 4th Q Rpt (PACs)", 20191001, 20191231, 20200101, 20200116, "N"},
    {2019, 5, "2019 4th Q Rpt (CANDIDATES)", 20170101, 20191231, 20200101, 20200116, "Y"},
};
const PeriodRow kPreGeneral2019 = {
    2019, 6, "2019 Pre-General Report", 20191001, 20191019, 20191020, 20191027, "Y"};

const PeriodRow kCycles2019And2020[] = {
    {2019, 1, "2019 1st Quarter Report", 20190101, 20190331, 20190401, 20190416, "N"},
    {2019, 2, "2019 2nd Quarter Report", 20190401, 20190630, 20190701, 20190716, "N"},
    {2019, 3, "2019 3rd Quarter Report", 20190701, 20190930, 20191001, 20191016, "N"},
    {2019, 4, "2019 4th Quarter Report", 20191001, 20191231, 20200101, 20200116, "N"},
    {2020, 1, "2020 1st Quarter Report", 20200101, 20200331, 20200401, 20200416, "N"},
    {2020, 2, "2020 2nd Quarter Report", 20200401, 20200630, 20200701, 20200716, "N"},
    {2020, 3, "2020 Pre-Primary Report", 20200701, 20200718, 20200719, 20200728, "N"},
    {2020, 4, "2020 3rd Quarter Report", 20200719, 20200930, 20201001, 20201016, "N"},
    {2020, 5, "2020 Pre-General Report", 20201001, 20201017, 20201018, 20201027, "N"},
    {2020, 6, "2020 4th Quarter Report", 20201018, 20201231, 20210101, 20210116, "N"},
};

const PeriodRow kCycle2021[] = {
    {2021, 1, "2021 1st Quarter Report", 20210101, 20210331, 20210401, 20210416, "N"},
    {2021, 2, "2021 2nd Quarter Report", 20210401, 20210630, 20210701, 20210716, "N"},
    {2021, 3, "2021 3rd Quarter Report", 20210701, 20210930, 20211001, 20211016, "N"},
};

const PeriodRow kCycle2022First[] = {
    {2022, 4, "2021 4th Quarter Report", 20211001, 20211231, 20220101, 20220115, "N"},
    {2022, 9, "2022 Post-Primary Report", 20220717, 20220930, 20221001, 20221015, "N"},
    {2022, 10, "2022 General Pre-Election", 20221001, 20221022, 20221023, 20221029, "N"},
};

// Shipped with the filing windows of 2021 by mistake.
const PeriodRow kCycle2024First[] = {
    {2024, 1, "2023 1st Quarter Report", 20230101, 20230331, 20210401, 20210417, "N"},
    {2024, 2, "2023 2nd Quarter Report", 20230401, 20230630, 20210701, 20210717, "N"},
    {2024, 3, "2023 3rd Quarter Report", 20230701, 20230930, 20211001, 20211016, "N"},
    {2024, 4, "2023 4th Quarter Report", 20231001, 20231231, 20220101, 20220116, "N"},
};

// A change to one period; zero and null members leave the column as it is.
struct PeriodPatch {
    int cycle, periodId;
    int newCycle = 0, newPeriodId = 0;
    const char* name = nullptr;
    ReferenceData::Ymd end = 0, endFiling = 0;
};

const PeriodPatch kStep24[] = {
    {2018, 1, 2018, 2, nullptr, 0, 20170416},
    {2016, 9, 2018, 1, nullptr, 20171231, 20170116},
};
const PeriodPatch kStep25[] = {{2018, 1, 0, 0, nullptr, 20161231, 0}};
const PeriodPatch kStep33[] = {
    {2018, 8, 0, 0, nullptr, 0, 20180417},
    {2018, 9, 0, 0, nullptr, 0, 20180717},
    {2018, 10, 0, 0, nullptr, 0, 20180821},
    {2018, 12, 0, 0, nullptr, 0, 20181030},
};
const PeriodPatch kStep43[] = {
    {2022, 4, 0, 0, "2021 4th Q Rpt (PACs)", 0, 20220116},
    {2022, 9, 0, 0, "2022 3rd Quarter Report", 0, 20221016},
    {2022, 10, 0, 0, "2022 Pre-General Report", 0, 20221030},
};

// --- Building blocks of the steps.

const PeriodRow& Current(int cycle, int periodId) {
    const PeriodRow* row = ReferenceData::FindPeriod(cycle, periodId);
    if (!row)
        throw DatabaseError(QStringLiteral("No reference period %1/%2").arg(cycle).arg(periodId));
    return *row;
}

std::vector<PeriodRow> CurrentPeriods(int cycle, std::initializer_list<int> ids) {
    std::vector<PeriodRow> rows;
    for (int id : ids)
        rows.push_back(Current(cycle, id));
    return rows;
}

std::vector<ReferenceData::LimitRow> CurrentLimits(int cycle) {
    std::vector<ReferenceData::LimitRow> rows;
    for (const ReferenceData::LimitRow& l : ReferenceData::Limits())
        if (l.cycle == cycle)
            rows.push_back(l);
    return rows;
}

void Insert(Database& db, std::span<const PeriodRow> rows) {
    ReferenceData::InsertPeriods(db, rows);
}
void Insert(Database& db, const PeriodRow& row) {
    Insert(db, std::span(&row, 1));
}

void DeletePeriod(Database& db, int cycle, int periodId) {
    db.Execute(QStringLiteral("DELETE FROM PERIODS WHERE CYCLE = ? AND PERIODID = ?"),
               {cycle, periodId});
}

void Replace(Database& db, std::span<const PeriodRow> rows) {
    for (const PeriodRow& p : rows)
        DeletePeriod(db, p.cycle, p.periodId);
    Insert(db, rows);
}
void Replace(Database& db, const PeriodRow& row) {
    Replace(db, std::span(&row, 1));
}

void ReplaceCycles(Database& db, std::initializer_list<int> cycles,
                   std::span<const PeriodRow> rows) {
    for (int cycle : cycles)
        db.Execute(QStringLiteral("DELETE FROM PERIODS WHERE CYCLE = ?"), {cycle});
    Insert(db, rows);
}

void ReplaceLimits(Database& db, int cycle) {
    db.Execute(QStringLiteral("DELETE FROM LIMITS WHERE CYCLE = ?"), {cycle});
    ReferenceData::InsertLimits(db, CurrentLimits(cycle));
}

void Patch(Database& db, std::span<const PeriodPatch> patches) {
    for (const PeriodPatch& p : patches) {
        QStringList sets;
        QVariantList values;
        if (p.newCycle) {
            sets << QStringLiteral("CYCLE = ?") << QStringLiteral("PERIODID = ?");
            values << p.newCycle << p.newPeriodId;
        }
        if (p.name) {
            sets << QStringLiteral("PERIODNAME = ?");
            values << QString::fromUtf8(p.name);
        }
        if (p.end) {
            sets << QStringLiteral("ENDDATE = ?");
            values << db.DateValue(ReferenceData::ToDate(p.end));
        }
        if (p.endFiling) {
            sets << QStringLiteral("ENDFILINGDATE = ?");
            values << db.DateValue(ReferenceData::ToDate(p.endFiling));
        }
        values << p.cycle << p.periodId;
        db.Execute(QStringLiteral("UPDATE PERIODS SET ") + sets.join(QStringLiteral(", ")) +
                       QStringLiteral(" WHERE CYCLE = ? AND PERIODID = ?"),
                   values);
    }
}

// --- The steps, by the revision each brings the database to.

void Step23(Database& db) {
    std::vector<ReferenceData::AccountRow> rows;
    for (const ReferenceData::AccountRow& a : ReferenceData::Accounts())
        if (a.id >= 810 && a.id <= 812)
            rows.push_back(a);
    ReferenceData::InsertAccounts(db, rows);
}
void Step24(Database& db) {
    Patch(db, kStep24);
}
void Step25(Database& db) {
    Patch(db, kStep25);
}
void Step26(Database& db) {
    ReplaceLimits(db, 2018);
}
void Step27(Database& db) {
    std::vector<PeriodRow> rows = CurrentPeriods(2018, {1, 2, 3, 4});
    rows.push_back(kFourthQuarter2017);
    ReplaceCycles(db, {2018}, rows);
}
void Step28(Database& db) {
    Insert(db, kPreElection2017);
}
void Step29(Database& db) {
    Replace(db, Current(2018, 6));
}
void Step31(Database& db) {
    Replace(db, Current(2018, 5));
    Insert(db, Current(2018, 7));
}
void Step32(Database& db) {
    std::vector<PeriodRow> rows = CurrentPeriods(2018, {8, 9, 10, 11, 12, 13});
    // Shipped with the filing deadlines one day short; corrected by the next step.
    for (PeriodRow& p : rows)
        if (p.periodId != 11 && p.periodId != 13)
            p.endFiling -= 1;
    Insert(db, rows);
}
void Step33(Database& db) {
    Patch(db, kStep33);
}
void Step34(Database& db) {
    Insert(db, kCycle2019First);
}
void Step35(Database& db) {
    Insert(db, kPreGeneral2019);
}
void Step36(Database& db) {
    ReplaceLimits(db, 2020);
    ReplaceCycles(db, {2019, 2020}, kCycles2019And2020);
}
void Step37(Database& db) {
    ReplaceCycles(db, {2019, 2020}, CurrentPeriods(2020, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}
void Step38(Database& db) {
    Insert(db, Current(2020, 11));
}
void Step39(Database& db) {
    Insert(db, kCycle2021);
}
void Step40(Database& db) {
    ReplaceLimits(db, 2022);
}
void Step41(Database& db) {
    std::vector<PeriodRow> rows = CurrentPeriods(2022, {1, 2, 3, 5, 6, 8, 11});
    rows.insert(rows.end(), std::begin(kCycle2022First), std::end(kCycle2022First));
    ReplaceCycles(db, {2021, 2022}, rows);
    ReplaceLimits(db, 2022);
}
void Step42(Database& db) {
    Insert(db, Current(2022, 12));
}
void Step43(Database& db) {
    Patch(db, kStep43);
    Insert(db, Current(2022, 13));
}
void Step44(Database& db) {
    ReplaceCycles(db, {2024}, kCycle2024First);
}
void Step45(Database& db) {
    ReplaceCycles(db, {2024}, CurrentPeriods(2024, {1, 2, 3, 4}));
}
// The calendar up to 2030 and cycle 2016's first day. The treasurer may have entered some of
// these periods already (or an older program left rows of cycle 2016): what is there stays as
// it is, only missing periods are added, and cycle 2016 only when it has none at all.
void Step46(Database& db) {
    std::vector<PeriodRow> rows;
    const bool has2016 =
        db.Scalar(QStringLiteral("SELECT count(*) FROM PERIODS WHERE CYCLE = ?"), {2016}).toInt() >
        0;
    for (const PeriodRow& p : ReferenceData::Periods()) {
        if (p.cycle == 2016 && has2016)
            continue;
        if (p.cycle != 2016 && p.cycle < 2024)
            continue;
        if (db.Scalar(
                  QStringLiteral("SELECT count(*) FROM PERIODS WHERE CYCLE = ? AND PERIODID = ?"),
                  {p.cycle, p.periodId})
                .toInt() == 0)
            rows.push_back(p);
    }
    Insert(db, rows);
}

struct Step {
    int revision;
    void (*run)(Database&);
};

const Step kSteps[] = {
    {23, Step23}, {24, Step24}, {25, Step25}, {26, Step26}, {27, Step27}, {28, Step28},
    {29, Step29}, {31, Step31}, {32, Step32}, {33, Step33}, {34, Step34}, {35, Step35},
    {36, Step36}, {37, Step37}, {38, Step38}, {39, Step39}, {40, Step40}, {41, Step41},
    {42, Step42}, {43, Step43}, {44, Step44}, {45, Step45}, {46, Step46},
};

template <typename Fn>
void RunInTransaction(Database& db, const std::function<void(const QString&)>& log, Fn&& body) {
    Transaction tx(db);
    try {
        body();
        tx.Commit();
    } catch (const std::exception& e) {
        // Logged while the step is still open; leaving this scope rolls it back.
        const QString text = ErrorMessage(e);
        if (log)
            log(QStringLiteral("Exception during update database. ") + text);
        throw DatabaseError(text);
    }
}

} // namespace

void UpgradeDatabase(Database& db, int revisionRead,
                     const std::function<void(const QString&)>& log) {
    if (revisionRead >= Schema::kCurrentRevision)
        return;
    for (const Step& step : kSteps) {
        if (step.revision <= revisionRead)
            continue;
        // Recording every step's revision, not only some, lets a start after a failed
        // step resume there instead of repeating inserts that are already committed.
        RunInTransaction(db, log, [&] {
            step.run(db);
            Schema::WriteRevision(db, step.revision);
        });
    }
    RunInTransaction(db, log, [&] { Schema::WriteRevision(db, Schema::kCurrentRevision); });
}
