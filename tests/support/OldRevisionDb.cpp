/*
 * Builds databases in the state of an older revision and reads them back as text or counts, so
 * that upgrade tests can compare them. Create makes the tables from the current schema and fills
 * them with current reference data, filtered or replaced to suit the revision. AddCommittee then
 * adds a committee's own rows, and DumpTable and CountRows read the result. Create has to run
 * before these on a database fresh from Open, since they expect its tables.
 */
#include "OldRevisionDb.h"
#include "TestDatabase.h"

#include "datastore/Database.h"
#include "datastore/OfficeCodes.h"
#include "datastore/ReferenceData.h"
#include "datastore/Schema.h"
#include "shell/Errors.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

using ReferenceData::LimitRow;
using ReferenceData::PeriodRow;

namespace OldRevisionDb {

namespace {

// Revision 22: the period after the statute change still sat in cycle 2016, and cycle
// 2018 had its first quarter only, with limits carried over from 2016.
const PeriodRow kPeriods22[] = {
    {2016, 9, "2016 4th Quarter Report", 20161109, 20161231, 20170101, 20170115, "N"},
    {2018, 1, "2017 1st Quarter Report", 20170101, 20170331, 20170401, 20170415, "N"},
};
// These take the place of the 2018 rows from ReferenceData, which the filter in Create leaves out
// at revision 22.
const LimitRow kLimits22[] = {
    {2018, 1, "Individual contribution to a candidate", 20161109, 6250, 5000,
     "A.R.S. 16-905(A)(1)&(A)(2)&(B)(1)", 5000, 0, 0},
    {2018, 2, "Partnership contribution to a candidate", 20161109, 6250, 5000,
     "A.R.S. 16-905(A)(3)&(A)(4)&(B)(2)", 5000, 0, 0},
};
// Revision 30 gets this row as period 5 instead of the one in ReferenceData.
const PeriodRow kFourthQuarter2017 = {
    2018, 5, "2017 4th Quarter Report", 20171001, 20171231, 20180101, 20180116, "N"};

// Copies the current rows for the given period ids, in the order given. Each id must exist in
// cycle 2018 of the reference data, because the result of FindPeriod is dereferenced directly.
std::vector<PeriodRow> Cycle2018(std::initializer_list<int> ids) {
    std::vector<PeriodRow> rows;
    for (int id : ids)
        rows.push_back(*ReferenceData::FindPeriod(2018, id));
    return rows;
}

template <typename Row, typename Pred> std::vector<Row> Where(std::span<const Row> all, Pred pred) {
    std::vector<Row> rows;
    for (const Row& r : all)
        if (pred(r))
            rows.push_back(r);
    return rows;
}

} // namespace

// The folder and name are joined as they stand, so `folder` must end with a slash. On the test
// server the path is ignored and only the connection name matters.
std::unique_ptr<Database> Open(const QString& folder, const QString& name) {
    auto db = std::make_unique<Database>(name);
    db->Open(TestConnectionParams(folder + name + QStringLiteral(".db")));
    return db;
}

void Create(Database& db, int revision) {
    // Refused before any table is made; otherwise the last branch below would fill an unknown
    // revision as if it were 33.
    if (revision != 22 && revision != 30 && revision != 33)
        throw std::invalid_argument("no fixture for that revision");
    Transaction tx(db);
    for (const TableDef& t : Schema::Tables())
        db.Execute(db.dialect().CreateTableSql(t));
    ReferenceData::SeedFixedTables(db);

    // The county list of those versions: no countywide offices yet, and a seat since
    // abolished.
    auto offices = CountyOffices();
    // The abolished office is added after this filter because its id, 5999, lies in the range
    // being removed.
    std::erase_if(offices, [](const auto& o) { return o.officeId >= 5701; });
    offices.push_back(
        {2010, 5999, QStringLiteral("Board Member, Abolished District"), 2, 0, 0, 0, 11});
    ReferenceData::InsertOffices(db, offices);

    // Accounts 810 to 812 are missing at revision 22 only; 30 and 33 get the full list.
    ReferenceData::InsertAccounts(db, Where(ReferenceData::Accounts(), [&](const auto& a) {
                                      return revision > 22 || a.id < 810 || a.id > 812;
                                  }));
    // Cycles other than 2016 and 2018 are dropped. At revision 22 the current 2018 rows go as
    // well, so that they do not stand beside those of kLimits22.
    ReferenceData::InsertLimits(db, Where(ReferenceData::Limits(), [&](const LimitRow& l) {
                                    return l.cycle == 2016 || (revision > 22 && l.cycle == 2018);
                                }));
    if (revision == 22) {
        ReferenceData::InsertLimits(db, kLimits22);
        ReferenceData::InsertPeriods(db, kPeriods22);
    } else if (revision == 30) {
        // Period 5 is skipped here because kFourthQuarter2017 supplies it; listing it too would
        // insert two rows for cycle 2018, period 5.
        std::vector<PeriodRow> rows = Cycle2018({1, 2, 3, 4, 6});
        rows.push_back(kFourthQuarter2017);
        ReferenceData::InsertPeriods(db, rows);
    } else {
        ReferenceData::InsertPeriods(db, Cycle2018({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    }
    // The revision number is stored in the same transaction as the tables and rows it describes.
    db.Execute(QStringLiteral("INSERT INTO GLOBALCONTROL (DATABASEREVISION) VALUES (?)"),
               {revision});
    tx.Commit();
}

QStringList DumpTable(Database& db, const QString& table) {
    const auto tables = Schema::Tables();
    const TableDef* def = Schema::FindTable(tables, table);
    if (!def)
        throw std::invalid_argument("unknown table");
    // Sorting by position, "1, 2, 3" for a table of three columns, takes in every column without
    // naming them, so the result does not depend on the order in which the engine stores rows.
    QStringList order;
    for (size_t i = 1; i <= def->columns.size(); ++i)
        order << QString::number(i);
    // The values are read by position below, so the table's columns must stand in the order of its
    // TableDef.
    QSqlQuery q = db.Exec(QStringLiteral("SELECT * FROM ") + def->name +
                          QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", ")));
    QStringList rows;
    while (q.next()) {
        QStringList values;
        for (size_t i = 0; i < def->columns.size(); ++i) {
            const QVariant v = q.value(int(i));
            const ColumnDef& c = def->columns[i];
            // Nulls get a mark of their own so that they differ from empty text. Fifteen
            // significant digits hide rounding noise in doubles: 0.30000000000000004 is shown as
            // 0.3.
            if (v.isNull())
                values << QStringLiteral("<null>");
            else if (c.type == ColumnType::Timestamp)
                values << db.ReadDateTime(v).toString(QStringLiteral("MM/dd/yyyy HH:mm:ss.zzz"));
            else if (c.type == ColumnType::Double)
                values << QString::number(v.toDouble(), 'g', 15);
            else
                values << v.toString();
        }
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

void AddCommittee(Database& db, const QString& filerId, int names, int transactions) {
    // A fixed time, not the current one, keeps dumps of these rows the same from run to run.
    const QVariant now = db.DateTimeValue(QDateTime(QDate(2017, 3, 1), QTime(9, 30)));
    const QString user = QStringLiteral("USER"), inUse = QStringLiteral("F");
    Transaction tx(db);
    db.Execute(QStringLiteral("INSERT INTO ORGS (FILERID, COMMITTEETYPEID, NAME, ADDRESS1, CITY, "
                              "STATE, ZIP, CHNAME, TRNAME, TRIGGERLEVELPRIMARY, "
                              "TRIGGERLEVELGENERAL, MODIFIED_DATE, MODIFIED_USER, DELETED) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {filerId, 1, QStringLiteral("FRIENDS OF ") + filerId, QStringLiteral("1 MAIN ST"),
                QStringLiteral("TUCSON"), QStringLiteral("AZ"), QStringLiteral("85701-0000"),
                QStringLiteral("DOE, JANE"), QStringLiteral("ROE, RICHARD"), 100, 200, now, user,
                inUse});
    for (int n = 1; n <= names; ++n)
        db.Execute(
            QStringLiteral("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, NAME, "
                           "ADDRESS1, CITY, STATE, ZIP, MODIFIED_DATE, MODIFIED_USER, "
                           "DELETED) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {filerId, n, now, 1, QStringLiteral("DONOR %1, PAT").arg(n), QStringLiteral("2 ELM ST"),
             QStringLiteral("TUCSON"), QStringLiteral("AZ"), QStringLiteral("85702-0000"), now,
             user, inUse});
    // Transaction t is dated January t, so `transactions` can be at most 31. Amounts rise by 100,
    // and the names are used in turn: with 3 names, transactions 1 to 4 go to names 1, 2, 3 and 1.
    // Without names, NAMEID is 0.
    for (int t = 1; t <= transactions; ++t)
        db.Execute(QStringLiteral("INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, MASTERTRANSID, "
                                  "TRANSDATE, AMOUNT, NAMEID, CREDITACCOUNTID, DEBITACCOUNTID, "
                                  "MODIFIED_DATE, MODIFIED_USER, DELETED) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {filerId, t, now, t, db.DateValue(QDate(2017, 1, t)), 100.0 * t,
                    names > 0 ? (t - 1) % names + 1 : 0, 100, 210, now, user, inUse});
    tx.Commit();
}

int CountRows(Database& db, const QString& table, const QString& filerId) {
    // The table name becomes part of the SQL text, where it cannot be bound as a value, so just
    // these three are accepted. The count includes rows whatever their DELETED flag says.
    if (!QStringList{QStringLiteral("ORGS"), QStringLiteral("NAMELIST"), QStringLiteral("TRANSACT")}
             .contains(table))
        throw std::invalid_argument("not a committee table");
    return db
        .Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table +
                    QStringLiteral(" WHERE FILERID = ?"),
                {filerId})
        .toInt();
}

QStringList TableNames() {
    QStringList names;
    for (const TableDef& t : Schema::Tables())
        names << t.name;
    return names;
}

} // namespace OldRevisionDb
