#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// What the filing-report run hands to electronic filing (SetFilingData).
struct FilingData {
    bool Custom = false; // the custom page was chosen
    QString ReportName;
    QString UserName;
    QString Password;
    QDate StartDate;
    QDate EndDate;
    int Period = 0; // 0 for a custom or independent-expenditure report
    int Cycle = 0;
};

// What the Filing Credentials window asks for. Filing needs both; nothing of them is stored.
struct FilingCredentials {
    QString UserName;
    QString Password;
    bool Complete() const { return !UserName.isEmpty() && !Password.isEmpty(); }
};

struct RunParameters;
// What the filing-report run hands to filing: the run's range and name, and the credentials.
FilingData FilingDataOf(const RunParameters& params, const FilingCredentials& credentials);

// The committee as the description file names it.
struct FilingCommittee {
    QString Name;
    QString FilerId;
    QString Email;
};

// The files of a filing package: the report, its description file and the archive that
// carries both to the filing office.
namespace FilingPackage {

// "_YYYYMMDDHHNNSS": the part of a package file's name after the Filer ID.
QString TimeStamp(const QDateTime& when);

// The archive's password: the MD5 digest of the user name followed by the password, as 32
// upper-case hexadecimal digits.
QString ArchivePassword(const QString& userName, const QString& password);

// The description file's text: section "Committee" (Name, FilerID, EmailAddress), then
// section "Report" (CustomReport, Name, Cycle, Period, StartDate, EndDate), lines ending in
// CR LF. A line break inside a value would start a key of its own, so it is written as a
// blank, as the settings file does.
QByteArray DescriptionText(const FilingCommittee& committee, const FilingData& data);

// Writes the description file owner-only, replacing a file of the same name. Raises CivError.
void WriteDescription(const QString& path, const FilingCommittee& committee,
                      const FilingData& data);

// Packs the files under their bare names into a new archive at `zipPath` (an existing one is
// replaced): deflate at level 6, each entry encrypted with the zip format's traditional
// password encryption. Returns how many files were packed; raises CivError when the archive
// cannot be written.
int WriteArchive(const QString& zipPath, const QStringList& files, const QString& password);

} // namespace FilingPackage
