/*
 * Makes the files that a filing consists of: an INI description, and a zip archive in which each
 * entry is encrypted with the given password. DescriptionText builds the text and WriteDescription
 * saves it; that file has to be complete before WriteArchive packs it. Failures are thrown as
 * CivError naming the path. FilingDataOf gathers the input for this from a report run and the
 * user's login.
 */
#include "efiling/FilingPackage.h"

#include "reporting/RunParameters.h"
#include "shell/Errors.h"
#include "shell/PrivateFiles.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <zip.h>

namespace FilingPackage {

namespace {

// Keeps a value on one line, since the rest of a broken value would be read as a key or section of
// its own. The CR LF pair is replaced first, so that it leaves one space and not two.
QString IniValue(QString value) {
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

QString ZipErrorText(zip_error_t* error) {
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

// Closes the archive without writing it, unless it was closed already.
struct ArchiveGuard {
    zip_t* archive = nullptr;
    // Covers the throws in WriteArchive and its return of 0; zip_discard drops the pending changes
    // and leaves the disk as it was.
    ~ArchiveGuard() {
        if (archive)
            zip_discard(archive);
    }
};

} // namespace

QString TimeStamp(const QDateTime& when) {
    return QLatin1Char('_') + when.toString(QStringLiteral("yyyyMMddHHmmss"));
}

// Gives 32 upper-case hexadecimal digits. Letter case and the order of the two parts matter:
// changing either yields a different password.
QString ArchivePassword(const QString& userName, const QString& password) {
    return QString::fromLatin1(
        QCryptographicHash::hash((userName + password).toUtf8(), QCryptographicHash::Md5)
            .toHex()
            .toUpper());
}

// Name occurs in both sections, so a line's place decides its meaning. 6 May 2024 is written as
// 05/06/2024, and an invalid date leaves the value empty.
QByteArray DescriptionText(const FilingCommittee& committee, const FilingData& data) {
    const QString dateFormat = QStringLiteral("MM/dd/yyyy");
    const QStringList lines = {
        QStringLiteral("[Committee]"),
        QStringLiteral("Name=") + IniValue(committee.Name),
        QStringLiteral("FilerID=") + IniValue(committee.FilerId),
        QStringLiteral("EmailAddress=") + IniValue(committee.Email),
        QStringLiteral("[Report]"),
        QStringLiteral("CustomReport=") + (data.Custom ? QLatin1Char('1') : QLatin1Char('0')),
        QStringLiteral("Name=") + IniValue(data.ReportName),
        QStringLiteral("Cycle=") + QString::number(data.Cycle),
        QStringLiteral("Period=") + QString::number(data.Period),
        QStringLiteral("StartDate=") + data.StartDate.toString(dateFormat),
        QStringLiteral("EndDate=") + data.EndDate.toString(dateFormat),
    };
    return (lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n")).toUtf8();
}

void WriteDescription(const QString& path, const FilingCommittee& committee,
                      const FilingData& data) {
    QFile file(path);
    if (!PrivateFiles::Open(file, QIODevice::WriteOnly | QIODevice::Truncate))
        throw CivError(QStringLiteral("Could not write ") + path + QStringLiteral(": ") +
                       file.errorString());
    const QByteArray text = DescriptionText(committee, data);
    // write may only fill QFile's buffer, so a full disk can first show at flush; the destructor
    // would close the file without reporting it.
    if (file.write(text) != text.size() || !file.flush())
        throw CivError(QStringLiteral("Could not write ") + path + QStringLiteral(": ") +
                       file.errorString());
}

int WriteArchive(const QString& zipPath, const QStringList& files, const QString& password) {
    int errorCode = 0;
    ArchiveGuard guard;
    guard.archive =
        zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &errorCode);
    if (!guard.archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, errorCode);
        // The text belongs to the zip_error_t, so it is copied before zip_error_fini releases it.
        const QString text = ZipErrorText(&error);
        zip_error_fini(&error);
        throw CivError(QStringLiteral("Could not create ") + zipPath + QStringLiteral(": ") + text);
    }
    zip_t* archive = guard.archive;
    const QByteArray secret = password.toLatin1();
    int packed = 0;
    for (const QString& path : files) {
        // The entry gets the bare name, without the temporary folder. Of two paths with the same
        // name the later replaces the earlier, because of ZIP_FL_OVERWRITE.
        const QByteArray bareName = QFileInfo(path).fileName().toUtf8();
        // libzip reads the file's data only in zip_close, so the files must stay in place until
        // then. 0 and -1 take the file from its start to its end.
        zip_source_t* source = zip_source_file(archive, QFile::encodeName(path).constData(), 0, -1);
        if (!source)
            throw CivError(QStringLiteral("Could not pack ") + path + QStringLiteral(": ") +
                           ZipErrorText(zip_get_error(archive)));
        const zip_int64_t index = zip_file_add(archive, bareName.constData(), source,
                                               ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A successful zip_file_add takes ownership of the source; after a failure it is still
            // ours to free.
            zip_source_free(source);
            throw CivError(QStringLiteral("Could not pack ") + path + QStringLiteral(": ") +
                           ZipErrorText(zip_get_error(archive)));
        }
        if (zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 6) < 0 ||
            zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_TRAD_PKWARE,
                                    secret.constData()) < 0)
            throw CivError(QStringLiteral("Could not pack ") + path + QStringLiteral(": ") +
                           ZipErrorText(zip_get_error(archive)));
        ++packed;
    }
    if (packed == 0)
        return 0;
    if (zip_close(archive) < 0)
        throw CivError(QStringLiteral("Could not write ") + zipPath + QStringLiteral(": ") +
                       ZipErrorText(zip_get_error(archive)));
    // A successful zip_close has freed the archive, so the guard must let go of it. After a failed
    // one the archive still exists and the guard discards it.
    guard.archive = nullptr;
    // libzip gives a new archive the umask's mode; the package is the committee's alone.
    PrivateFiles::Tighten(zipPath);
    return packed;
}

} // namespace FilingPackage

// The login copied here serves twice: as the HTTP credentials and as the source of the archive
// password.
FilingData FilingDataOf(const RunParameters& params, const FilingCredentials& credentials) {
    FilingData data;
    data.Custom = params.Custom;
    data.ReportName = params.ReportName;
    data.UserName = credentials.UserName;
    data.Password = credentials.Password;
    data.StartDate = params.BeginDate;
    data.EndDate = params.EndDate;
    data.Period = params.Period;
    data.Cycle = params.Cycle;
    return data;
}
