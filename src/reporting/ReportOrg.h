#pragma once

#include <QString>

class Database;
struct ReportFiler;

// The report module's copy of one committee row with the names it looks up and the address
// lines derived from it: what the cover pages and the statement of organization print.
struct ReportOrg {
    QString FilerId;
    int CommitteeTypeId = 0;
    QString CommitteeTypeDescription;
    QString Name;
    QString Phone;
    QString FaxPhone;
    QString Email;
    QString Address1;  // kept to tell an empty address block from a filled one
    QString Address;   // one-line physical address
    QString AddressML; // line 1, line 2, city line on separate lines; empty without line 1
    QString MailAddress;
    QString Sponsor;
    QString SponsorRelationship;
    QString ChName;
    QString ChPhone;
    QString ChFaxPhone;
    QString ChEmail;
    QString ChAddress;
    QString ChOccupation;
    QString ChEmployer;
    QString TrName;
    QString TrPhone;
    QString TrFaxPhone;
    QString TrAddress;
    QString TrOccupation;
    QString TrEmployer;
    QString CandName;
    QString CandOfficeName;
    QString CountyName;
    QString CandParty;
    QString CandYear;
    QString CandAddress;
    QString FinancialInstitution1;
    QString FinancialInstitution2;
    QString FinancialInstitution3;
};

// The committee `filerId` with its type, office and county names; throws CivError when no
// committee carries that Filer ID.
ReportOrg ReadReportOrg(Database& db, const QString& filerId);

// The committee facts of the filing report's pages, taken from the record.
void FillReportFiler(ReportFiler& filer, const ReportOrg& org);
