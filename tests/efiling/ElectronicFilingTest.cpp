/*
 * Runs whole electronic filings against a fake office on the loopback interface and checks what
 * the treasurer sees, what the office receives and what stays on disk. File() builds an
 * ElectronicFiling on the fixture's data module, runs it to its end and copies the results into
 * the test's members. The assertions then compare those members, the office's recorded requests,
 * the log text and the reminder column. Status lines pile up from one filing to the next, so a
 * test that files again and checks them first replaces the recorder. Transport failures come from
 * real sockets, and the parsing of replies is tested by itself at the end.
 */
#include "efiling/FilingFixture.h"

#include "efiling/FilingHttpClient.h"
#include "efiling/FilingReply.h"
#include "support/FileModes.h"

#include <QNetworkInterface>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zip.h>

namespace {

// A listening port whose accept queue is full: the system drops further connection attempts,
// so a client waits for a connection that never comes.
class FullBacklogPort {
public:
    // Nothing here calls accept(), so the connections the fillers complete stay in the queue and
    // keep it full. The port in the zeroed address is 0, which lets the system choose a free one.
    FullBacklogPort() {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Both input and output for getsockname, which reads it as the buffer's size and writes
        // back the length of the address.
        socklen_t size = sizeof address;
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(m_fd, 0);
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size);
        // getsockname gives the port the system chose, in network byte order; Qt and the URLs need
        // it in host order.
        m_port = ntohs(address.sin_port);
        for (auto& filler : m_fillers) {
            filler.connectToHost(QHostAddress::LocalHost, m_port);
            // The result is ignored on purpose: once the queue is full a filler is expected to
            // time out. The three waits add at most about 600 ms.
            filler.waitForConnected(200);
        }
    }
    // Closes only the listening socket; the fillers are members, so they are destroyed after this
    // body has run.
    ~FullBacklogPort() { ::close(m_fd); }
    quint16 Port() const { return m_port; }

private:
    int m_fd = -1;
    quint16 m_port = 0;
    // Held as members so that their connections last as long as the port does.
    QTcpSocket m_fillers[3];
};

// Adds a single call that files and keeps what the filing produced, so that a test can look at it
// after the ElectronicFiling object is gone.
class ElectronicFilingTest : public FilingFixture {
protected:
    // Runs the "Send Filing >>" command with the timeouts short enough for a test.
    bool File(FilingData d = Data(), PdfProducer producer = &FilingFixture::WritePdf) {
        // Takes the recorder itself, not a copy, so the lines of this run are added to whatever
        // status already holds.
        ElectronicFiling filing(*dm, status, std::move(producer));
        filing.SetFilingData(d);
        filing.SetTimeouts(2000, 1500);
        // Despite its name this call does the whole filing: report, archive, Filer ID check and
        // upload. Everything it needs must be set before it.
        const bool accepted = filing.BuildFilingPackage();
        // Copied whether or not the filing was accepted, because tests of failed filings look for
        // the archive too. A second File() overwrites these.
        receipt = filing.Receipt();
        pdf = filing.PdfFile();
        ini = filing.DescriptionFile();
        zip = filing.ArchiveFile();
        return accepted;
    }

    // Joined with one slash although SetUp stores the office's address with three at its end, so
    // an exact match also shows that the extra ones were dropped.
    QString VerifyUrl() const { return office.BaseUrl() + "/VerifyFilerid?Filerid=" + kFilerId; }
    QString UploadUrl() const { return office.BaseUrl() + "/PutFile?Filerid=" + kFilerId; }

    // To start afresh a test assigns a new RecordingStatus to it; the next File() then fills the
    // same member.
    RecordingStatus status;
    QString receipt, pdf, ini, zip;
};

TEST_F(ElectronicFilingTest, AnAcceptedFilingDeliversTheSealedPackageAndClearsTheReminder) {
    // With a umask of 0 the system takes no permission bits away, so the owner-only check below
    // passes only if the filing itself asks for narrow modes.
    ScopedUmask permissive(0);
    ASSERT_TRUE(File());
    // Compares the whole list, so an additional line, a missing one or a changed order fails.
    EXPECT_EQ(status.lines,
              (QStringList{"Generating electronic filing.", "Compressing filing.",
                           "Validating Organization Filerid", "FilerID validated",
                           "Transmitting Filing", "Your filing was accepted with receipt: R-1"}));
    EXPECT_EQ(receipt, "R-1");
    EXPECT_EQ(GenReportFlag(), "N");
    EXPECT_TRUE(LogText().contains("Filing was accepted with receipt R-1"));

    // One "/" before each step, whatever the setting ended in.
    ASSERT_EQ(office.requests.size(), 2);
    EXPECT_EQ(office.requests[0].method, "GET");
    EXPECT_EQ(office.requests[0].target, "/efile/VerifyFilerid?Filerid=123-4567");
    EXPECT_TRUE(office.requests[0].body.isEmpty());
    // This office has not asked for credentials, and the client must not offer them unasked, even
    // though the filing data holds them.
    EXPECT_FALSE(office.requests[0].headers.contains("authorization"));
    EXPECT_EQ(office.requests[1].method, "POST");
    EXPECT_EQ(office.requests[1].target, "/efile/PutFile?Filerid=123-4567");

    // The package: F + "_YYYYMMDDHHNNSS" in the private temporary folder, the upload its
    // archive's bytes as they are.
    const QString stem = data.File("tmp/") + "123-4567_20200410140509";
    // The stamp comes from the fixture's fixed clock: 10 April 2020, 14:05:09 gives
    // 20200410140509. All three files share it.
    EXPECT_EQ(pdf, stem + ".PDF");
    EXPECT_EQ(ini, stem + ".INI");
    EXPECT_EQ(zip, stem + ".ZIP");
    EXPECT_EQ(TempFiles(),
              (QStringList{"123-4567_20200410140509.INI", "123-4567_20200410140509.PDF",
                           "123-4567_20200410140509.ZIP"}));
    EXPECT_EQ(NotOwnerOnly(data.File("tmp/")), "");
    QFile archive(zip);
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
    const QByteArray sent = office.requests[1].body;
    EXPECT_EQ(sent, archive.readAll());
    // Looks for the archive's size among the recorded values, since the recorder also keeps
    // intermediate progress.
    EXPECT_TRUE(status.starts.contains(sent.size()));
    EXPECT_TRUE(status.progress.contains(sent.size()));

    // The office opens it with MD5(user name + password) and finds the two files, bare-named.
    EXPECT_EQ(Password(), "BA34BF5974D5F0AE2429E71FC04DC4AD")
        << "MD5 of \"treasurers3cret\" in upper-case hexadecimal";
    QString error;
    const auto entries = FakeFilingOffice::OpenArchive(sent, Password(), &error);
    // Stops here if the archive did not open, before the entries are looked up by name.
    ASSERT_EQ(entries.size(), 2u) << error.toStdString();
    const auto& pdfEntry = entries.at("123-4567_20200410140509.PDF");
    EXPECT_EQ(pdfEntry.data, kPdf);
    EXPECT_EQ(pdfEntry.compression, ZIP_CM_DEFLATE);
    EXPECT_EQ(pdfEntry.encryption, ZIP_EM_TRAD_PKWARE);
    const auto& iniEntry = entries.at("123-4567_20200410140509.INI");
    EXPECT_EQ(iniEntry.encryption, ZIP_EM_TRAD_PKWARE);
    // Comparing the whole text fixes the order of sections and keys, the CRLF line ends and the
    // month/day/year dates: 31 March 2020 becomes 03/31/2020. CustomReport is 0 because Data()
    // leaves Custom at its default.
    EXPECT_EQ(iniEntry.data, "[Committee]\r\n"
                             "Name=FRIENDS OF PARKS\r\n"
                             "FilerID=123-4567\r\n"
                             "EmailAddress=treasurer@parks.example\r\n"
                             "[Report]\r\n"
                             "CustomReport=0\r\n"
                             "Name=2020 1st Quarter Report\r\n"
                             "Cycle=2020\r\n"
                             "Period=3\r\n"
                             "StartDate=01/01/2020\r\n"
                             "EndDate=03/31/2020\r\n");
    // A wrong password must yield no entries; otherwise the successful opening above would prove
    // nothing about the encryption.
    EXPECT_TRUE(FakeFilingOffice::OpenArchive(
                    sent, FilingPackage::ArchivePassword("treasurer", "x"), &error)
                    .empty());
}

// The clock stands still, so both filings derive the same stem and the second meets the files of
// the first.
TEST_F(ElectronicFilingTest, TwoFilingsInOneSecondReplaceTheFiles) {
    ASSERT_TRUE(File());
    FilingData custom = Data();
    custom.Custom = true;
    custom.ReportName = "Amended report";
    // Zeros must still be written as Cycle=0 and Period=0, not left out.
    custom.Period = 0;
    custom.Cycle = 0;
    ASSERT_TRUE(File(custom));
    // Three files, not six: the second package took the place of the first.
    EXPECT_EQ(TempFiles().size(), 3);
    QFile archive(zip);
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
    QString error;
    const auto entries = FakeFilingOffice::OpenArchive(archive.readAll(), Password(), &error);
    // Still two entries, so the archive was written anew and the second filing's files were not
    // added to the old one's.
    ASSERT_EQ(entries.size(), 2u) << error.toStdString();
    const QByteArray text = entries.at("123-4567_20200410140509.INI").data;
    EXPECT_TRUE(text.contains("CustomReport=1\r\nName=Amended report\r\nCycle=0\r\nPeriod=0\r\n"))
        << text.toStdString();
}

// Each reply the office may give, and what the treasurer sees after the common lines.
struct ReplyCase {
    // Shown by SCOPED_TRACE, so a failed check names its row.
    const char* name;
    FakeFilingOffice::Script verify;
    // Left empty where the verification fails, because the upload is then never requested.
    FakeFilingOffice::Script upload;
    bool accepted;
    // Compared with the end of the list only, so a row need not repeat the lines common to all
    // filings.
    QStringList shownLast; // the last lines of the status list
    QString logged;        // a line the log must hold
    int uploads;           // PutFile requests the office received
};

TEST_F(ElectronicFilingTest, RepliesDecideTheOutcome) {
    // The expected error lines carry the full request address, which holds the office's port and
    // so is known only at run time.
    const QString verifyUrl = VerifyUrl(), uploadUrl = UploadUrl();
    // One byte over the limit, the smallest reply that must be refused.
    QByteArray huge(FilingHttpClient::MaxReplyBytes + 1, 'x');
    // Rejections and transport errors end differently: a readable reply without an ok status shows
    // the office's own words, while an HTTP error or an oversized reply ends with the address and
    // the internet hint. The binary row needs an explicit length because it contains zero bytes: 8
    // bytes, CRLF, "status", a zero byte and "=ok" make 20. Control characters and invalid bytes
    // are shown as U+FFFD, and since the zero byte makes the key something other than "status",
    // the filing is not accepted.
    const QList<ReplyCase> cases = {
        {"accepted without a receipt",
         {200, "OK", "status=ok\r\n"},
         {200, "OK", "status=ok"},
         true,
         {"Your filing was accepted with receipt: "},
         "Filing was accepted with receipt ",
         1},
        {"STATUS in capitals",
         {200, "OK", "STATUS=OK\r\n"},
         {200, "OK", "Status=Ok\nRECEIPT=77\n"},
         true,
         {"Your filing was accepted with receipt: 77"},
         "Filing was accepted with receipt 77",
         1},
        {"Filer ID rejected",
         {200, "OK", "status=Unknown filer\r\n"},
         {},
         false,
         {"Error during account validation: Unknown filer"},
         "Error during account validation: Unknown filer",
         0},
        {"reply without status",
         {200, "OK", "message=hello\r\n"},
         {},
         false,
         {"Error during account validation: "},
         "Error during account validation: ",
         0},
        {"upload rejected",
         {200, "OK", "status=ok"},
         {200, "OK", "status=failed\r\nreason=archive unreadable\r\n"},
         false,
         {"Transmitting Filing", "status=failed", "reason=archive unreadable"},
         "Error during file transmission or processing",
         1},
        {"binary upload reply",
         {200, "OK", "status=ok"},
         {200, "OK", QByteArray("\x00\x01PK\x03\x04\xff\xfe\r\nstatus\x00=ok", 20)},
         false,
         {"Transmitting Filing", "\uFFFD\uFFFDPK\uFFFD\uFFFD\uFFFD\uFFFD", "status\uFFFD=ok"},
         "Error during file transmission or processing",
         1},
        {"oversized verify reply",
         {200, "OK", huge},
         {},
         false,
         {"Validating Organization Filerid",
          "The filing office's reply is larger than 1 MB; it was not read.",
          "Error contacting filing web site: " + verifyUrl,
          "Please verify your connection to the internet."},
         "Exception Verifying FilerID",
         0},
        {"server error on verify",
         {500, "Internal Server Error", "boom"},
         {},
         false,
         {"HTTP/1.1 500 Internal Server Error", "Error contacting filing web site: " + verifyUrl,
          "Please verify your connection to the internet."},
         "Error contacting filing web site: " + verifyUrl,
         0},
        {"oversized upload reply",
         {200, "OK", "status=ok"},
         {200, "OK", huge},
         false,
         {"The filing office's reply is larger than 1 MB; it was not read.",
          "Error during filing transmission: " + uploadUrl,
          "Please verify your connection to the internet."},
         "Exception Posting Filing",
         1},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps the upload count below to this row's requests.
        office.requests.clear();
        office.Answer("VerifyFilerid", c.verify);
        office.Answer("PutFile", c.upload);
        // An accepted row sets the flag to N, so it must be raised again or the next rejected row
        // would fail its check.
        SetCommitteeColumn("GENREPORTFLAG", "Y");
        status = RecordingStatus();
        EXPECT_EQ(File(), c.accepted);
        // Takes as many lines from the end as the row lists. An accepted filing shows six, so a
        // row with one expected line compares from index 5.
        EXPECT_EQ(status.lines.mid(status.lines.size() - c.shownLast.size()), c.shownLast)
            << status.lines.join(" | ").toStdString();
        EXPECT_TRUE(LogText().contains(c.logged));
        EXPECT_EQ(office.Requests("PutFile").size(), c.uploads);
        // Only an accepted filing may clear the reminder; after any other outcome the report still
        // has to be filed.
        EXPECT_EQ(GenReportFlag(), c.accepted ? "N" : "Y");
        // The package stays for the next try.
        EXPECT_TRUE(QFile::exists(zip));
    }
}

TEST_F(ElectronicFilingTest, TransportFailuresStopWithTheInternetHint) {
    QTcpServer closed; // a port nobody listens on once closed
    closed.listen(QHostAddress::LocalHost);
    // Must be read before close(), since serverPort() returns 0 once the server stops listening.
    const QString nobody = QString("http://127.0.0.1:%1/efile").arg(closed.serverPort());
    closed.close();
    // Has to live until the loop is over, because its destructor closes the port and connections
    // would then be refused instead of timing out.
    FullBacklogPort full;
    const QString busy = QString("http://127.0.0.1:%1/efile").arg(full.Port());
    struct Case {
        const char* name;
        QString base; // the office's address; empty: the fake office
        FakeFilingOffice::Script verify;
        FakeFilingOffice::Script upload;
        // Matched as a part of the line, ignoring case, because some of these texts come from the
        // network library or the system.
        QString error; // shown before the "Error ..." line
        // Tells which request is expected to fail, and with it the address, the error line and the
        // log entry.
        bool duringUpload;
    };
    // Lets the verification succeed so that the upload rows reach PutFile. The first two rows
    // never contact the fake office, so its answers play no part there.
    const FakeFilingOffice::Script known{200, "OK", "status=ok"};
    const QList<Case> cases = {
        {"server unreachable", nobody, known, known, "Connection refused", false},
        {"connection never established", busy, known, known, "Connect timed out.", false},
        {"verify never answered", "", FakeFilingOffice::Script::Silent(), known, "Read timed out.",
         false},
        {"upload never answered", "", known, FakeFilingOffice::Script::Silent(), "Read timed out.",
         true},
        {"connection dropped mid-upload", "", known, FakeFilingOffice::Script::DropAfter(10),
         "closed", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString base = c.base.isEmpty() ? office.BaseUrl() : c.base;
        // Each row replaces the address set by the row before, including the ones that go back to
        // the fake office.
        dm->Opt().SetFilingURL(base + "/");
        office.Answer("VerifyFilerid", c.verify);
        office.Answer("PutFile", c.upload);
        status = RecordingStatus();
        EXPECT_FALSE(File());
        const QString url =
            base + (c.duringUpload ? "/PutFile" : "/VerifyFilerid") + "?Filerid=123-4567";
        // Guards the indexing from the end: a transport failure closes with three lines, first the
        // cause, then the step with its address, then the hint.
        ASSERT_GE(status.lines.size(), 3);
        EXPECT_TRUE(status.lines[status.lines.size() - 3].contains(c.error, Qt::CaseInsensitive))
            << status.lines.join(" | ").toStdString();
        EXPECT_EQ(status.lines[status.lines.size() - 2],
                  (c.duringUpload ? "Error during filing transmission: "
                                  : "Error contacting filing web site: ") +
                      url);
        EXPECT_EQ(status.lines.last(), "Please verify your connection to the internet.");
        EXPECT_TRUE(LogText().contains(c.duringUpload ? "Exception Posting Filing"
                                                      : "Exception Verifying FilerID"));
        // No row is accepted, so the Y from SetUp must survive all of them without being set
        // again.
        EXPECT_EQ(GenReportFlag(), "Y");
    }
}

TEST_F(ElectronicFilingTest, DebugModeShowsTheConnectionAndTheReplies) {
    SetDebugMode(true);
    // A receipt other than the usual R-1 shows that the lines below come from this reply.
    office.Answer("PutFile", QByteArray("status=ok\r\nReceipt=R-9\r\n"));
    ASSERT_TRUE(File());
    ASSERT_EQ(office.Requests("PutFile").size(), 1);
    // Debug mode adds its parameter to the upload only; the verification address stays as it was.
    EXPECT_EQ(office.Requests("PutFile")[0].target, "/efile/PutFile?Filerid=123-4567&DebugMode=T");
    EXPECT_EQ(office.Requests("VerifyFilerid")[0].target, "/efile/VerifyFilerid?Filerid=123-4567");
    const QStringList& lines = status.lines;
    EXPECT_TRUE(lines.contains("status=ok"));
    EXPECT_TRUE(lines.contains("Receipt=R-9"));
    // The reply's lines must appear after the upload is announced, in the order the treasurer
    // would follow.
    EXPECT_GT(lines.indexOf("Receipt=R-9"), lines.indexOf("Transmitting Filing"));
    EXPECT_TRUE(
        lines.contains(QString("Connection: Connecting to 127.0.0.1:%1.").arg(office.Port())))
        << lines.join(" | ").toStdString();
    EXPECT_TRUE(lines.contains("Connection: Reply received: 200 OK."));
    // The additional debug lines must not push the outcome from the end of the list.
    EXPECT_EQ(lines.last(), "Your filing was accepted with receipt: R-9");
}

TEST_F(ElectronicFilingTest, CredentialsAnswerAChallengeOnlyWhereTheyCannotBeOverheard) {
    office.RequireCredentials("treasurer", "s3cret");
    ASSERT_TRUE(File()) << status.lines.join(" | ").toStdString();
    // Basic authentication sends the user name, a colon and the password as one Base64 text.
    const QByteArray expected = "Basic " + QByteArray("treasurer:s3cret").toBase64();
    ASSERT_EQ(office.Requests("PutFile").size(), 1);
    EXPECT_EQ(office.Requests("PutFile").last().headers.value("authorization"), expected);

    // The same office by one of this machine's network addresses: plain http there would carry
    // the password across the network.
    QString address;
    // There is no break, so the last match wins; any will do. IPv6 is left out because its
    // addresses would need brackets in the URL.
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            address = a.toString();
    // A machine with only the loopback reports the test as skipped, though the checks above have
    // already run.
    if (address.isEmpty())
        GTEST_SKIP() << "no network address besides the loopback";
    // The first filing's requests carry the header and would fail the loop below.
    office.requests.clear();
    // The accepted filing above cleared the flag; it must be Y again for the last check to mean
    // anything.
    SetCommitteeColumn("GENREPORTFLAG", "Y");
    dm->Opt().SetFilingURL(office.BaseUrl(address));
    status = RecordingStatus();
    EXPECT_FALSE(File());
    // An empty request list would pass this loop, so the status line checked next matters too: it
    // shows that the office was reached and did ask.
    for (const auto& r : office.requests)
        EXPECT_FALSE(r.headers.contains("authorization"));
    EXPECT_TRUE(status.lines.contains(
        QString("The filing office asked for your user name and password over an unencrypted "
                "connection (http://%1:%2). They were not sent: file through an https address.")
            .arg(address)
            .arg(office.Port())))
        << status.lines.join(" | ").toStdString();
    EXPECT_EQ(GenReportFlag(), "Y");
}

TEST_F(ElectronicFilingTest, AnUntrustedCertificateEndsTheFiling) {
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS library";
    // An office whose certificate nobody vouches for: the kind a machine in the middle shows.
    QTemporaryDir keys;
    QProcess openssl;
    // The certificate signs itself, so no authority stands behind it. "-nodes" leaves the key
    // without a passphrase, which lets QSslKey read it directly, and the curve makes it an EC key,
    // as the QSsl::Ec below requires.
    openssl.start("openssl",
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                   "-nodes", "-keyout", keys.filePath("key.pem"), "-out", keys.filePath("cert.pem"),
                   "-days", "1", "-subj", "/CN=127.0.0.1"});
    // Also covers a machine without the openssl program, where waitForFinished returns false.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        GTEST_SKIP() << "openssl cannot make a test certificate";
    QFile cert(keys.filePath("cert.pem")), key(keys.filePath("key.pem"));
    ASSERT_TRUE(cert.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(cert.readAll()));
    tls.setPrivateKey(QSslKey(key.readAll(), QSsl::Ec));
    QSslServer server;
    server.setSslConfiguration(tls);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    int attempts = 0;
    // The server lives in this thread, so its signal arrives only because the filing processes
    // events while it waits.
    QObject::connect(&server, &QSslServer::startedEncryptionHandshake, [&] { ++attempts; });

    const QString base = QString("https://127.0.0.1:%1/efile").arg(server.serverPort());
    dm->Opt().SetFilingURL(base);
    EXPECT_FALSE(File());
    // Shows that the client got as far as TLS, so the failure is not merely a refused connection.
    // The signal marks the start of a handshake; QSslServer queues a connection only once it is
    // encrypted.
    EXPECT_GE(attempts, 1);
    // No encrypted connection was ever made, so nothing was sent over one.
    EXPECT_FALSE(server.hasPendingConnections());
    ASSERT_GE(status.lines.size(), 3);
    EXPECT_TRUE(status.lines[status.lines.size() - 3].contains("SSL handshake failed"))
        << status.lines.join(" | ").toStdString();
    EXPECT_EQ(status.lines[status.lines.size() - 2],
              "Error contacting filing web site: " + base + "/VerifyFilerid?Filerid=123-4567");
}

TEST_F(ElectronicFilingTest, NothingIsWrittenOrSentWithoutAValidEmailOrAReport) {
    SetCommitteeColumn("EMAIL", "treasurer at parks");
    EXPECT_FALSE(File());
    // The single line shows that the address is checked before any step is announced.
    EXPECT_EQ(status.lines, QStringList{"You must specify a valid email address in the Committee "
                                        "Properties before proceeding with electronic filing."});
    EXPECT_TRUE(TempFiles().isEmpty());

    // Restored so that the second half can fail only because of the producer.
    SetCommitteeColumn("EMAIL", "treasurer@parks.example");
    status = RecordingStatus();
    // The producer reports failure by returning false and filling in the error text, which is
    // shown word for word and alone.
    EXPECT_FALSE(File(Data(), [](const QString&, QString* error) {
        *error = "Excection generating report. disk full";
        return false;
    }));
    EXPECT_EQ(status.lines, QStringList{"Excection generating report. disk full"});
    EXPECT_TRUE(TempFiles().isEmpty());
    EXPECT_TRUE(office.requests.isEmpty());
    EXPECT_EQ(GenReportFlag(), "Y");
}

TEST_F(ElectronicFilingTest, APackingFailureIsTheTransmissionError) {
    // A producer that says it wrote the report but left no file: nothing can be packed.
    EXPECT_FALSE(File(Data(), [](const QString&, QString*) { return true; }));
    EXPECT_EQ(status.lines.last(),
              "There was an error during the process of transmitting your filing.");
    // Packing comes before the Filer ID check, so a failure there leaves the office uncontacted.
    EXPECT_TRUE(office.requests.isEmpty());
}

TEST(FilingReplyTest, KeysIgnoreCaseAndTheFirstLineOfAKeyCounts) {
    // A line is split at its first "=", so "receipt=a=b" has the value "a=b". The later RECEIPT is
    // the same key in other letters and does not replace it.
    const FilingReply reply("Status=OK\r\nreceipt=a=b\r\nRECEIPT=second\r\n\r\nnote");
    EXPECT_TRUE(reply.StatusOk());
    EXPECT_EQ(reply.Value("Receipt"), "a=b");
    // Lines() keeps the repeated key, the blank line and the last line that has no line end.
    EXPECT_EQ(reply.Lines(),
              (QStringList{"Status=OK", "receipt=a=b", "RECEIPT=second", "", "note"}));
    // The value must be "ok" as a whole, and the key "status" as a whole: neither a longer value
    // nor a longer key counts.
    EXPECT_FALSE(FilingReply("status=okay").StatusOk());
    EXPECT_FALSE(FilingReply("xstatus=ok").StatusOk());
}

} // namespace
