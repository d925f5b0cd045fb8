/*
 * Runs one electronic filing from start to end. BuildFilingPackage checks the committee's e-mail,
 * renders the PDF, writes the description, packs both into an archive and hands it to SendFiling,
 * which has the office verify the Filer ID before it uploads. The steps depend on that order, and
 * a failed one ends the run. Progress goes to the FilingStatus and, for the main steps, to the Dm
 * log as well. The current Filer ID ties it together: it selects the committee, names the files
 * and fills both URLs.
 */
#include "efiling/ElectronicFiling.h"

#include "datastore/Dm.h"
#include "datastore/Helpers.h"
#include "efiling/FilingHttpClient.h"
#include "efiling/FilingReply.h"
#include "shell/Errors.h"
#include "shell/OptData.h"
#include "shell/PrivateFiles.h"

#include <QFile>
#include <QSqlQuery>
#include <QUrl>

namespace {

const QString kTransmissionError =
    QStringLiteral("There was an error during the process of transmitting your filing.");
const QString kInternetHint = QStringLiteral("Please verify your connection to the internet.");

// The client's connection states become status lines only in DebugMode; byte counts always
// reach the progress bar.
class TransferRelay : public FilingTransferObserver {
public:
    TransferRelay(FilingStatus& status, bool debugMode) : m_status(status), m_debug(debugMode) {}
    void TransferStarted(qint64 expected) override { m_status.TransferStarted(expected); }
    void TransferProgress(qint64 transferred) override { m_status.TransferProgress(transferred); }
    void ConnectionStatus(const QString& text) override {
        if (m_debug)
            m_status.AddStatus(QStringLiteral("Connection: ") + text);
    }

private:
    FilingStatus& m_status;
    bool m_debug;
};

// The ID "12&x=1" becomes "?Filerid=12%26x%3D1", so its "&" cannot start a second parameter. The
// result already holds the "?", so a further parameter is added with "&", as UploadUrl does.
QString FilerIdQuery(const QString& filerId) {
    // A Filer ID is digits and a dash; anything else is sent as data, never as more of the URL.
    return QStringLiteral("?Filerid=") + QString::fromLatin1(QUrl::toPercentEncoding(filerId));
}

} // namespace

ElectronicFiling::ElectronicFiling(Dm& dm, FilingStatus& status, PdfProducer renderPdf)
    : m_dm(dm), m_status(status), m_renderPdf(std::move(renderPdf)),
      m_connectTimeout(FilingHttpClient::ConnectTimeout),
      m_readTimeout(FilingHttpClient::ReadTimeout) {}

void ElectronicFiling::SetTimeouts(int connectMs, int readMs) {
    m_connectTimeout = connectMs;
    m_readTimeout = readMs;
}

// "a/b//" becomes "a/b". VerifyUrl and UploadUrl add paths that bring their own slash, so a slash
// left here would be doubled at the join. An empty setting stays empty.
QString ElectronicFiling::BaseUrl(const QString& filingUrl) {
    QString base = filingUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QString ElectronicFiling::VerifyUrl(const QString& filingUrl, const QString& filerId) {
    return BaseUrl(filingUrl) + QStringLiteral("/VerifyFilerid") + FilerIdQuery(filerId);
}

QString ElectronicFiling::UploadUrl(const QString& filingUrl, const QString& filerId,
                                    bool debugMode) {
    return BaseUrl(filingUrl) + QStringLiteral("/PutFile") + FilerIdQuery(filerId) +
           (debugMode ? QStringLiteral("&DebugMode=T") : QString());
}

// When no row has the current Filer ID the three fields stay empty, and BuildFilingPackage puts
// that empty e-mail through its validity check.
FilingCommittee ElectronicFiling::ReadCommittee() const {
    FilingCommittee committee;
    QSqlQuery q =
        m_dm.Db().Exec(QStringLiteral("SELECT NAME, FILERID, EMAIL FROM ORGS WHERE FILERID = ?"),
                       {m_dm.Opt().CurrentFilerId()});
    if (q.next()) {
        committee.Name = q.value(0).toString();
        committee.FilerId = q.value(1).toString();
        committee.Email = q.value(2).toString();
    }
    return committee;
}

// Filer ID 12-3 at 07:08:09 on 6 May 2024 with ".PDF" gives "12-3_20240506070809.PDF". Two calls
// may get different stamps, so a caller must keep the returned path and not build it again.
QString ElectronicFiling::PackageFileName(const QString& extension) const {
    QString folder = m_dm.TempFolder();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // The time is taken anew for each file, as the office has always received them.
    return folder + m_dm.Opt().CurrentFilerId() + FilingPackage::TimeStamp(m_dm.Now()) + extension;
}

void ElectronicFiling::AddAndLog(const QString& text) {
    m_status.AddStatus(text);
    m_dm.Log(text);
}

bool ElectronicFiling::BuildFilingPackage() {
    // Cleared first, so that after an early failure the accessors do not return the receipt or
    // paths of the run before.
    m_receipt.clear();
    m_pdfFile.clear();
    m_descriptionFile.clear();
    m_archiveFile.clear();

    FilingCommittee committee;
    try {
        committee = ReadCommittee();
    } catch (const std::exception& e) {
        AddAndLog(ErrorMessage(e));
        return false;
    }
    if (!IsValidEmail(committee.Email)) {
        AddAndLog(QStringLiteral("You must specify a valid email address in the Committee "
                                 "Properties before proceeding with electronic filing."));
        return false;
    }

    try {
        m_pdfFile = PackageFileName(QStringLiteral(".PDF"));
        QString error;
        // A missing producer counts as a failure too, without a message. m_pdfFile is already set
        // here, so PdfFile() names a path even when no file was written.
        if (!m_renderPdf || !m_renderPdf(m_pdfFile, &error)) {
            if (!error.isEmpty())
                AddAndLog(error);
            return false;
        }
        // The renderer writes with the process's umask; the report is not public yet.
        PrivateFiles::Tighten(m_pdfFile);
    } catch (const std::exception& e) {
        AddAndLog(ErrorMessage(e));
        return false;
    }

    bool accepted = false;
    try {
        m_status.AddStatus(QStringLiteral("Generating electronic filing."));
        m_status.AddStatus(QStringLiteral("Compressing filing."));
        QStringList files{m_pdfFile};
        m_descriptionFile = PackageFileName(QStringLiteral(".INI"));
        FilingPackage::WriteDescription(m_descriptionFile, committee, m_data);
        files << m_descriptionFile;

        // The archive comes last because it packs the two files before it. Its password is made
        // from the same user name and password that SendFiling gives the HTTP client.
        m_archiveFile = PackageFileName(QStringLiteral(".ZIP"));
        const QString password = FilingPackage::ArchivePassword(m_data.UserName, m_data.Password);
        if (FilingPackage::WriteArchive(m_archiveFile, files, password) == 0) {
            AddAndLog(kTransmissionError);
            return false;
        }

        accepted = SendFiling(m_archiveFile);
        if (accepted)
            ClearFilingReminder();
    } catch (const std::exception& e) {
        // Unlike in the handlers above, the cause goes only to the log; the status list gets the
        // general message.
        m_dm.Log(ErrorMessage(e));
        AddAndLog(kTransmissionError);
    }
    return accepted;
}

// Runs only after an accepted upload, so a refused or failed filing keeps its reminder.
void ElectronicFiling::ClearFilingReminder() {
    Database& db = m_dm.Db();
    db.Execute(QStringLiteral("UPDATE ORGS SET GENREPORTFLAG = ?, MODIFIED_DATE = ?, "
                              "MODIFIED_USER = ? WHERE FILERID = ?"),
               {QStringLiteral("N"), db.DateTimeValue(m_dm.Now()), QStringLiteral("USER"),
                m_dm.Opt().CurrentFilerId()});
}

bool ElectronicFiling::SendFiling(const QString& archivePath) {
    const bool debugMode = m_dm.Opt().DebugMode();
    const QString filerId = m_dm.Opt().CurrentFilerId();
    const QString filingUrl = m_dm.Opt().FilingURL();

    FilingHttpClient client;
    TransferRelay relay(m_status, debugMode);
    client.SetObserver(&relay);
    client.SetTimeouts(m_connectTimeout, m_readTimeout);
    client.SetCredentials(m_data.UserName, m_data.Password);

    bool goOn = false;
    // Cleared here as well, because SendFiling is public and can be called without
    // BuildFilingPackage.
    m_receipt.clear();
    const QString verifyUrl = VerifyUrl(filingUrl, filerId);
    m_dm.Log(QStringLiteral("Validating Organization FilerID"));
    m_status.AddStatus(QStringLiteral("Validating Organization Filerid"));

    // Success here means only that a 2xx reply arrived; the office's verdict on the Filer ID is
    // read from the reply's text by StatusOk below. So a failed exchange ends with the internet
    // hint, and a refusal ends without it.
    FilingHttpClient::Result verify = client.Get(QUrl(verifyUrl));
    if (verify.ok) {
        goOn = true;
    } else {
        m_status.AddStatus(verify.error);
        m_dm.Log(QStringLiteral("Exception Verifying FilerID"));
        m_dm.Log(verify.error);
    }
    if (!goOn) {
        AddAndLog(QStringLiteral("Error contacting filing web site: ") + verifyUrl);
        m_status.AddStatus(kInternetHint);
        return false;
    }

    const FilingReply verifyReply(verify.body);
    if (debugMode)
        for (const QString& line : verifyReply.Lines())
            m_status.AddStatus(line);
    if (!verifyReply.StatusOk()) {
        AddAndLog(QStringLiteral("Error during account validation: ") +
                  verifyReply.Value(QStringLiteral("status")));
        return false;
    }

    m_status.AddStatus(QStringLiteral("FilerID validated"));
    const QString uploadUrl = UploadUrl(filingUrl, filerId, debugMode);
    AddAndLog(QStringLiteral("Transmitting Filing"));

    QFile archive(archivePath);
    if (archive.open(QIODevice::ReadOnly)) {
        m_status.TransferStarted(archive.size());
    } else {
        m_status.AddStatus(archive.errorString());
        // Skips the upload but still goes through the common failure exit below, which names the
        // URL and returns false.
        goOn = false;
        m_dm.Log(QStringLiteral("Exception Creating Filing Stream"));
        m_dm.Log(archive.errorString());
    }

    FilingHttpClient::Result upload;
    if (goOn) {
        // The client reads the archive while it sends, so the file must stay open until Post
        // returns. Post blocks, so a local QFile is enough.
        upload = client.Post(QUrl(uploadUrl), &archive);
        if (!upload.ok) {
            m_status.AddStatus(upload.error);
            goOn = false;
            m_dm.Log(QStringLiteral("Exception Posting Filing"));
            m_dm.Log(upload.error);
        }
    }
    if (!goOn) {
        AddAndLog(QStringLiteral("Error during filing transmission: ") + uploadUrl);
        m_status.AddStatus(kInternetHint);
        return false;
    }

    const FilingReply uploadReply(upload.body);
    if (debugMode)
        for (const QString& line : uploadReply.Lines())
            m_status.AddStatus(line);
    if (!uploadReply.StatusOk()) {
        // A refused upload shows the whole reply even without DebugMode, while the log gets a
        // single line.
        for (const QString& line : uploadReply.Lines())
            m_status.AddStatus(line);
        m_dm.Log(QStringLiteral("Error during file transmission or processing"));
        return false;
    }

    m_receipt = uploadReply.Value(QStringLiteral("Receipt"));
    m_status.AddStatus(QStringLiteral("Your filing was accepted with receipt: ") + m_receipt);
    m_dm.Log(QStringLiteral("Filing was accepted with receipt ") + m_receipt);
    return true;
}
