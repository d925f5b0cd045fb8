/*
 * Reads one committee row with its looked-up names and turns it into display texts. ReadReportOrg
 * runs the query, formats phones and builds the address lines through the local helpers.
 * FillReportFiler then copies the few facts that the filing report needs into its own record.
 */
#include "reporting/ReportOrg.h"

#include "committees/Committee.h"
#include "committees/Record.h"
#include "datastore/Database.h"
#include "reporting/ReportRun.h"
#include "shell/Errors.h"

#include <QSqlQuery>
#include <algorithm>

namespace {

// Left joins keep the committee row even when its type, office or county has no match; an inner
// join would make such a committee look missing.
const QString kOrgQuery =
    QStringLiteral("SELECT T.*, C.COMMITTEETYPEDESCRIPTION, CT.COUNTYNAME, O.OFFICENAME "
                   "FROM ORGS T "
                   "LEFT JOIN COMTYPE C "
                   "ON T.COMMITTEETYPEID=C.COMMITTEETYPEID "
                   "LEFT JOIN OFFCODE O "
                   "ON T.CANDOFFICEID=O.OFFICEID "
                   "LEFT JOIN COUNTIES CT "
                   "ON T.CANDCOUNTYID=CT.COUNTYID "
                   "WHERE FILERID=:FILERID");

// The one-line address of a group of columns ("", "MAIL", "CH" ...): empty without line 1.
QString OneLine(const Record& row, const QString& prefix) {
    // The prefix is put before each column name, so "MAIL" reads MAILADDRESS1, MAILCITY and so on,
    // and an empty prefix reads the committee's own address. A blank first line yields an empty
    // result even when a city is stored.
    const QString line1 = row.Text(prefix + QStringLiteral("ADDRESS1"));
    if (line1.trimmed().isEmpty())
        return {};
    return OneLineAddress(line1, row.Text(prefix + QStringLiteral("ADDRESS2")),
                          CityLine(row.Text(prefix + QStringLiteral("CITY")),
                                   row.Text(prefix + QStringLiteral("STATE")),
                                   row.Text(prefix + QStringLiteral("ZIP"))));
}

// Phones are stored as digits only; printed as their input mask shows them.
QString PhoneText(const QString& stored) {
    // Only a text of exactly ten digits is reformatted: 0123456789 becomes (012)345-6789. Shorter,
    // longer or already punctuated texts are returned as stored.
    if (stored.size() == 10 &&
        std::all_of(stored.begin(), stored.end(), [](QChar c) { return c.isDigit(); }))
        return QStringLiteral("(%1)%2-%3").arg(stored.left(3), stored.mid(3, 3), stored.mid(6));
    return stored;
}

} // namespace

ReportOrg ReadReportOrg(Database& db, const QString& filerId) {
    QSqlQuery q = db.Exec(kOrgQuery, {filerId});
    if (!q.next())
        throw CivError(QStringLiteral("No committee with Filer ID '%1'.").arg(filerId));
    const Record row = Record::FromQuery(q);
    auto text = [&row](const char* column) { return row.Text(QString::fromLatin1(column)); };

    ReportOrg org;
    org.FilerId = text("FILERID");
    org.CommitteeTypeId = row.Value(QStringLiteral("COMMITTEETYPEID")).toInt();
    org.CommitteeTypeDescription = text("COMMITTEETYPEDESCRIPTION");
    org.Name = text("NAME");
    org.Phone = PhoneText(text("PHONE"));
    org.FaxPhone = PhoneText(text("FAXPHONE"));
    org.Email = text("EMAIL");
    org.Address1 = text("ADDRESS1");
    org.Address = OneLine(row, QString());
    // The block stays empty without a first line. An empty second line is left out, so no gap
    // appears before the city line.
    if (!org.Address1.trimmed().isEmpty()) {
        QStringList lines{org.Address1};
        if (!text("ADDRESS2").isEmpty())
            lines << text("ADDRESS2");
        lines << CityLine(text("CITY"), text("STATE"), text("ZIP"));
        // The cut at 240 characters counts the line breaks too and may shorten the city line.
        org.AddressML = lines.join(QLatin1Char('\n')).left(240);
    }
    org.MailAddress = OneLine(row, QStringLiteral("MAIL"));
    org.Sponsor = text("SPONSOR");
    org.SponsorRelationship = text("SPONSORRELATIONSHIP");
    org.ChName = text("CHNAME");
    org.ChPhone = PhoneText(text("CHPHONE"));
    org.ChFaxPhone = PhoneText(text("CHFAXPHONE"));
    org.ChEmail = text("CHEMAIL");
    org.ChAddress = OneLine(row, QStringLiteral("CH"));
    org.ChOccupation = text("CHOCCUPATION");
    org.ChEmployer = text("CHEMPLOYER");
    org.TrName = text("TRNAME");
    org.TrPhone = PhoneText(text("TRPHONE"));
    org.TrFaxPhone = PhoneText(text("TRFAXPHONE"));
    org.TrAddress = OneLine(row, QStringLiteral("TR"));
    org.TrOccupation = text("TROCCUPATION");
    org.TrEmployer = text("TREMPLOYER");
    org.CandName = text("CANDNAME");
    org.CandOfficeName = text("OFFICENAME");
    org.CountyName = text("COUNTYNAME");
    org.CandParty = text("CANDPARTY");
    // A missing or non-numeric year converts to 0 and is printed as an empty text, not as "0".
    const int candYear = row.Value(QStringLiteral("CANDYEAR")).toInt();
    org.CandYear = candYear > 0 ? QString::number(candYear) : QString();
    org.CandAddress = OneLine(row, QStringLiteral("CAND"));
    org.FinancialInstitution1 = text("FINANCIALINSTITUTION1");
    org.FinancialInstitution2 = text("FINANCIALINSTITUTION2");
    org.FinancialInstitution3 = text("FINANCIALINSTITUTION3");
    return org;
}

// Overwrites only the fields named here; nothing is read from the database.
void FillReportFiler(ReportFiler& filer, const ReportOrg& org) {
    filer.FilerId = org.FilerId;
    filer.CommitteeTypeId = org.CommitteeTypeId;
    filer.CommitteeName = org.Name;
    filer.AddressML = org.AddressML;
    filer.CandName = org.CandName;
    filer.CandOfficeName = org.CandOfficeName;
}
