#include "datastore/Schema.h"

#include "datastore/Database.h"
#include "datastore/ReferenceData.h"
#include "shell/Errors.h"

namespace {

ColumnDef Text(const QString& name, int size, bool required = false) {
    return {name, ColumnType::Text, size, required};
}
ColumnDef Fixed(const QString& name, int size, bool required = false) {
    return {name, ColumnType::FixedText, size, required};
}
ColumnDef Int(const QString& name, bool required = false) {
    return {name, ColumnType::Integer, 0, required};
}
ColumnDef Small(const QString& name, bool required = false) {
    return {name, ColumnType::SmallInt, 0, required};
}
ColumnDef Float(const QString& name, bool required = false) {
    return {name, ColumnType::Double, 0, required};
}
ColumnDef Stamp(const QString& name, bool required = false) {
    return {name, ColumnType::Timestamp, 0, required};
}

constexpr bool Req = true;

// The address block that the chairman, the treasurer, the candidate and the designee share.
void AddPerson(std::vector<ColumnDef>& cols, const char* prefix, int emailSize, bool withJob) {
    const QString p = QString::fromLatin1(prefix);
    auto name = [&](const char* suffix) { return p + QLatin1String(suffix); };
    cols.push_back(Text(name("ADDRESS1"), 40));
    cols.push_back(Text(name("ADDRESS2"), 40));
    cols.push_back(Text(name("CITY"), 20));
    cols.push_back(Text(name("STATE"), 2));
    cols.push_back(Text(name("ZIP"), 10));
    cols.push_back(Text(name("PHONE"), 14));
    cols.push_back(Text(name("FAXPHONE"), 14));
    if (withJob) {
        cols.push_back(Text(name("OCCUPATION"), 50));
        cols.push_back(Text(name("EMPLOYER"), 50));
    }
    cols.push_back(Text(name("EMAIL"), emailSize));
}

TableDef Orgs() {
    TableDef t{QStringLiteral("ORGS"), {}, {QStringLiteral("FILERID")}, {}};
    auto& c = t.columns;
    c = {Text("FILERID", 20, Req),  Int("COMMITTEETYPEID", Req), Text("NAME", 90, Req),
         Text("ADDRESS1", 40, Req), Text("ADDRESS2", 40),        Text("CITY", 20, Req),
         Text("STATE", 2, Req),     Text("ZIP", 10, Req),        Text("MAILADDRESS1", 40),
         Text("MAILADDRESS2", 40),  Text("MAILCITY", 20),        Text("MAILSTATE", 2),
         Text("MAILZIP", 10),       Text("PHONE", 14),           Text("FAXPHONE", 14),
         Text("EMAIL", 150),        Text("CHNAME", 50, Req)};
    AddPerson(c, "CH", 150, true);
    c.push_back(Text("TRNAME", 50, Req));
    AddPerson(c, "TR", 150, true);
    c.push_back(Text("CANDNAME", 50));
    AddPerson(c, "CAND", 50, false);
    for (const ColumnDef& col :
         {Text("CANDPARTY", 30), Int("CANDOFFICEID"), Int("CANDCOUNTYID"), Text("CANDINCUMBANT", 1),
          Text("CANDOFFICENAME", 30), Small("CANDYEAR"), Text("DESIGNEENAME", 50)})
        c.push_back(col);
    AddPerson(c, "DESIGNEE", 50, false);
    for (const ColumnDef& col : {Text("SPONSOR", 50),
                                 Text("SPONSORADDRESS1", 40),
                                 Text("SPONSORCITY", 20),
                                 Text("SPONSORSTATE", 2),
                                 Text("SPONSORZIP", 10),
                                 Text("SPONSORRELATIONSHIP", 40),
                                 Stamp("REG_DATE"),
                                 Stamp("AMEND_DATE"),
                                 Text("ALLOWEXCESS", 1),
                                 Stamp("EXCESS_DATE"),
                                 Text("OUTOFSTATE", 1),
                                 Stamp("CECAPPLYDATE"),
                                 Stamp("CECDATE"),
                                 Stamp("NOACTIVITYDATE"),
                                 Stamp("LASTREPORTDATE"),
                                 Int("TRIGGERLEVELPRIMARY"),
                                 Int("TRIGGERLEVELGENERAL"),
                                 Text("GENREPORTFLAG", 1),
                                 Stamp("GENREPORTDATE"),
                                 Stamp("MODIFIED_DATE", Req),
                                 Text("MODIFIED_USER", 20, Req),
                                 Text("DELETED", 1),
                                 Text("FINANCIALINSTITUTION1", 30),
                                 Text("FINANCIALINSTITUTION2", 30),
                                 Text("FINANCIALINSTITUTION3", 30),
                                 Text("REALLOCATIONFLAG", 1),
                                 Text("FORAGAINST", 1),
                                 Fixed("STATUS", 1),
                                 Stamp("TERM_DATE")})
        c.push_back(col);
    return t;
}

ForeignKeyDef OwnedByCommittee() {
    return {{QStringLiteral("FILERID")}, QStringLiteral("ORGS"), {QStringLiteral("FILERID")}, true};
}

TableDef NameList() {
    return {QStringLiteral("NAMELIST"),
            {Text("FILERID", 20, Req),
             Int("NAMEID", Req),
             Stamp("NAMETS", Req),
             Int("NAMETYPEID", Req),
             Text("NAME", 50, Req),
             Text("ADDRESS1", 40, Req),
             Text("ADDRESS2", 40),
             Text("CITY", 20, Req),
             Text("STATE", 5, Req),
             Text("ZIP", 10, Req),
             Text("PHONE", 14),
             Text("OCCUPATION", 50),
             Text("EMPLOYER", 50),
             Text("PACID", 20),
             Text("FAXPHONE", 14),
             Text("EMAIL", 30),
             Text("USER1", 10),
             Text("USER2", 10),
             Text("USER3", 10),
             Text("USER4", 10),
             Text("AFFILIATION", 15),
             Int("OFFICEID"),
             Int("COUNTYID"),
             Small("CANDYEAR"),
             Stamp("MODIFIED_DATE", Req),
             Text("MODIFIED_USER", 20, Req),
             Text("DELETED", 1)},
            {QStringLiteral("FILERID"), QStringLiteral("NAMEID")},
            {OwnedByCommittee()}};
}

// NAMEID has no foreign key to NAMELIST: rows of no name (aggregate small contributions
// and expenditures, previous surplus) carry NAMEID 0.
TableDef Transact() {
    return {QStringLiteral("TRANSACT"),
            {Text("FILERID", 20, Req),
             Int("TRANSID", Req),
             Stamp("TRANSTS", Req),
             Int("MASTERTRANSID", Req),
             Stamp("TRANSDATE", Req),
             Float("AMOUNT", Req),
             Int("NAMEID", Req),
             Int("CREDITACCOUNTID", Req),
             Int("DEBITACCOUNTID", Req),
             Text("BENEFIT", 1),
             Text("REFNO", 10),
             Text("RECEIPTNO", 10),
             Text("PAID", 1),
             Text("EVENTCODE", 10),
             Stamp("EVENTDATE"),
             Text("TRANSMEMO", 70),
             Int("CECSOLICITORNAMEID"),
             Text("DEPOSITBATCH", 10),
             Stamp("MODIFIED_DATE", Req),
             Text("MODIFIED_USER", 20, Req),
             Text("CLEARED", 1),
             Text("DELETED", 1),
             Int("CANDIDATEID"),
             Stamp("STARTDATE"),
             Stamp("ENDDATE"),
             Text("MEDIATYPE", 30),
             Text("ENTITYID", 20)},
            {QStringLiteral("FILERID"), QStringLiteral("TRANSID")},
            {OwnedByCommittee()}};
}

TableDef Keyed(const char* name, std::vector<ColumnDef> columns, std::vector<QString> key) {
    for (ColumnDef& c : columns)
        for (const QString& k : key)
            if (c.name == k)
                c.required = true;
    return {QString::fromLatin1(name), std::move(columns), std::move(key), {}};
}

} // namespace

namespace Schema {

std::vector<TableDef> Tables() {
    const QString cycle = QStringLiteral("CYCLE");
    return {
        Keyed("GLOBALCONTROL", {Int("DATABASEREVISION")}, {}),
        Keyed("ACCTTYPE", {Int("ACCOUNTTYPEID"), Text("ACCOUNTTYPE", 20), Text("BALANCESHEET", 1)},
              {QStringLiteral("ACCOUNTTYPEID")}),
        Keyed("ACCOUNTS", {Int("ACCOUNTID"), Text("ACCOUNTNAME", 50), Int("ACCOUNTTYPEID")},
              {QStringLiteral("ACCOUNTID")}),
        Keyed("PERIODS",
              {Int("CYCLE"), Int("PERIODID"), Text("PERIODNAME", 30), Stamp("BEGINDATE"),
               Stamp("ENDDATE"), Stamp("BEGINFILINGDATE"), Stamp("ENDFILINGDATE"),
               Text("SPECIALREPORT", 1)},
              {cycle, QStringLiteral("PERIODID")}),
        Keyed("LIMITS",
              {Int("CYCLE"), Int("CONTRIBUTIONTYPE"), Text("DESCRIPTION", 90), Stamp("REVISEDDATE"),
               Float("LOCALLIMIT"), Float("STATEWIDELIMIT"), Text("STATUTES", 60),
               Float("LEGLIMIT"), Float("CCECLEGLIMIT"), Float("CCECSTATEWIDELIMIT")},
              {cycle, QStringLiteral("CONTRIBUTIONTYPE")}),
        // The county office names run to 68 characters, so OFFICENAME is wider than 45.
        Keyed("OFFCODE",
              {Int("PLANYEAR"), Int("OFFICEID"), Text("OFFICENAME", 80), Int("OFFICETERM"),
               Int("DISTRICTNO"), Int("SEATS"), Int("SORTORDER"), Int("COUNTYID")},
              {QStringLiteral("OFFICEID")}),
        Keyed("COMTYPE", {Int("COMMITTEETYPEID"), Text("COMMITTEETYPEDESCRIPTION", 100)},
              {QStringLiteral("COMMITTEETYPEID")}),
        Keyed("NAMETYPE", {Int("NAMETYPEID"), Text("NAMETYPE", 25)},
              {QStringLiteral("NAMETYPEID")}),
        Keyed("COUNTIES", {Int("COUNTYID"), Text("STATE", 2), Text("COUNTYNAME", 30)},
              {QStringLiteral("COUNTYID")}),
        Keyed("STATES", {Text("STATEID", 2), Text("STATENAME", 20)}, {QStringLiteral("STATEID")}),
        Orgs(),
        NameList(),
        Transact(),
    };
}

std::vector<IndexDef> Indexes() {
    auto ix = [](const char* name, const char* table, std::initializer_list<const char*> cols) {
        IndexDef d{QString::fromLatin1(name), QString::fromLatin1(table), {}, false};
        for (const char* c : cols)
            d.columns.push_back(QString::fromLatin1(c));
        return d;
    };
    // Every ledger look-up is per committee, so FILERID leads each index.
    return {
        ix("IX_TRANSACT_MASTER", "TRANSACT", {"FILERID", "MASTERTRANSID"}),
        ix("IX_TRANSACT_DEBIT", "TRANSACT", {"FILERID", "DEBITACCOUNTID", "TRANSDATE"}),
        ix("IX_TRANSACT_CREDIT", "TRANSACT", {"FILERID", "CREDITACCOUNTID", "TRANSDATE"}),
        // Summary lines sum one account pair over a date range; with AMOUNT in the index the
        // sum is answered from the index alone.
        ix("IX_TRANSACT_PAIR", "TRANSACT",
           {"FILERID", "DEBITACCOUNTID", "CREDITACCOUNTID", "TRANSDATE", "AMOUNT"}),
        ix("IX_TRANSACT_NAME", "TRANSACT", {"FILERID", "NAMEID"}),
        ix("IX_TRANSACT_DATE", "TRANSACT", {"FILERID", "TRANSDATE"}),
        ix("IX_TRANSACT_MODIFIED", "TRANSACT", {"FILERID", "MODIFIED_DATE"}),
        // The contributions import skips receipts already on file; most rows carry none, so
        // the look-up reads only the few that do.
        ix("IX_TRANSACT_RECEIPT", "TRANSACT", {"FILERID", "RECEIPTNO"}),
        ix("IX_NAMELIST_MODIFIED", "NAMELIST", {"FILERID", "MODIFIED_DATE"}),
        ix("IX_NAMELIST_NAME", "NAMELIST", {"FILERID", "NAME"}),
        // The duplicate check looks a name up within its type; with NAME in the index it is
        // one probe instead of a walk over every name of that type.
        ix("IX_NAMELIST_TYPE_NAME", "NAMELIST", {"FILERID", "NAMETYPEID", "NAME"}),
        // It compares names without their surrounding blanks, so that a twin stored before
        // names were trimmed is found; the index holds that form, or every save would walk
        // all the committee's names.
        ix("IX_NAMELIST_TYPE_TRIMMED", "NAMELIST", {"FILERID", "NAMETYPEID", "(TRIM(NAME))"}),
    };
}

const TableDef* FindTable(const std::vector<TableDef>& tables, const QString& name) {
    for (const TableDef& t : tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

bool Exists(Database& db) {
    return db.TableExists(QStringLiteral("GLOBALCONTROL"));
}

void CreateNew(Database& db) {
    Transaction tx(db);
    for (const TableDef& t : Tables())
        db.Execute(db.dialect().CreateTableSql(t));
    for (const IndexDef& i : Indexes())
        db.Execute(db.dialect().CreateIndexSql(i));
    ReferenceData::SeedAll(db);
    WriteRevision(db, kCurrentRevision);
    tx.Commit();
}

void EnsureIndexes(Database& db) {
    // Only the missing ones: on a server even "IF NOT EXISTS" needs the table's owner, and a
    // workstation's login may only read and write the data.
    const QStringList existing = db.dialect().IndexNames(db);
    Transaction tx(db);
    for (const IndexDef& i : Indexes())
        if (!existing.contains(i.name, Qt::CaseInsensitive) && db.TableExists(i.table))
            db.Execute(db.dialect().CreateIndexSql(i));
    tx.Commit();
}

int ReadRevision(Database& db) {
    QVariant v = db.Scalar(QStringLiteral("SELECT MAX(DATABASEREVISION) FROM GLOBALCONTROL"));
    return v.isNull() ? 0 : v.toInt();
}

void WriteRevision(Database& db, int revision) {
    if (db.Execute(QStringLiteral("UPDATE GLOBALCONTROL SET DATABASEREVISION = ?"), {revision}) < 1)
        db.Execute(QStringLiteral("INSERT INTO GLOBALCONTROL (DATABASEREVISION) VALUES (?)"),
                   {revision});
}

} // namespace Schema
