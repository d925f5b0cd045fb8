/*
 * Fetches a signed list of updates, picks the files newer than what is installed, downloads them
 * against their signed digests and puts them in place. Initialise supplies the settings, address
 * and key that CheckForUpdates needs; the check fills the entries that Download, Apply and
 * RunFlagged then work through in that order. Download marks an entry as verified, and Apply goes
 * by that mark. Calendars take their own path: FetchCalendar returns their bytes and
 * CalendarApplied records the version. Installed versions and the issue time of the newest
 * accepted list are kept in the settings file.
 */
#include "update/WebUpdater.h"

#include "shell/IniFile.h"
#include "shell/Platform.h"
#include "shell/PrivateFiles.h"
#include "shell/Prompter.h"
#include "update/HashingSink.h"
#include "update/Manifest.h"
#include "update/ManifestSeal.h"
#include "update/Signature.h"
#include "update/UpdateObserver.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <algorithm>

namespace {

const QString kFilesaveError = QStringLiteral("Filesave Error");
const QString kTryRestore = QStringLiteral("Try to restore and run orginal file?");
// Signatures are one short line; anything much longer is not one.
constexpr qint64 kMaxSignatureBytes = 4096;

bool IsWebAddress(const QString& url) {
    return url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// A file name from the manifest names one file in one folder, never a way out of it.
bool IsBareName(const QString& name) {
    // ".." is looked for anywhere in the name, so a harmless-looking "notes..txt" is refused as
    // well.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String("..")) &&
           name != QLatin1String(".") && !name.contains(QChar(0));
}

// Paths in this class are built by joining folder and file name directly, so the folders they
// start from must end in a slash.
QString WithSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

// An empty downloadFolder means the platform's temporary folder. Trouble with the folder is kept
// in m_downloadFolderError instead of being reported here; CheckForUpdates shows it and stops
// before it fetches anything.
WebUpdater::WebUpdater(Prompter& prompter, UpdateObserver* observer, const QString& downloadFolder)
    : m_prompter(prompter), m_observer(observer),
      m_downloadFolder(
          WithSlash(downloadFolder.isEmpty() ? Platform::TempFolder() : downloadFolder)) {
    // Whatever lies in the download folder is about to be installed: it must be ours alone.
    m_downloadFolderError = PrivateFiles::EnsureOwnFolder(m_downloadFolder);
    // This holds until Initialise is given the path of the main program.
    m_installDir = Platform::ProgramFolder();
}

WebUpdater::~WebUpdater() = default;

void WebUpdater::Log(const QString& text) {
    if (m_observer)
        m_observer->Log(text);
}

// The folder that holds the main program becomes the installation folder, the boundary that
// InsideInstallDir later checks against. An empty path leaves the folder set by the constructor.
void WebUpdater::Initialise(const QString& mainProgramPath, const QString& settingsFile) {
    if (!mainProgramPath.isEmpty())
        m_installDir = WithSlash(QFileInfo(mainProgramPath).absolutePath());
    m_ini = std::make_unique<IniFile>(settingsFile.isEmpty()
                                          ? Platform::DataFolder() + QStringLiteral("civdesk.ini")
                                          : settingsFile);
    m_updateURL = m_ini->ReadString(Section, QStringLiteral("UpdateURL"));
    m_lastVersion = FileVersion::Parse(
        m_ini->ReadString(Section, QStringLiteral("LastVersion"), DefaultLastVersion));
    // An empty setting means the built-in key. A setting that is present but malformed does not
    // fall back to it: m_publicKey stays empty and CheckForUpdates reports the bad key.
    const QString key = m_ini->ReadString(Section, QStringLiteral("UpdatePublicKey"));
    m_publicKey = Signature::DecodePublicKey(key.isEmpty() ? Signature::BuiltInPublicKey : key);
    Log(QStringLiteral("IniFile=") + m_ini->FileName());
    Log(QStringLiteral("Last Version:") + m_lastVersion.Text());
}

// Both folders end in a slash, so with the program in /opt/civora/ the text "<INSTALLDIR>data"
// becomes "/opt/civora/data". "<INSTALLDIR>/data" gives a double slash, which cleanPath removes in
// AcceptEntry.
QString WebUpdater::ExpandFolderMacros(const QString& text) const {
    const std::pair<QString, QString> macros[] = {
        {QStringLiteral("<TEMPDIR>"), WithSlash(QDir::tempPath())},
        {QStringLiteral("<INSTALLDIR>"), m_installDir},
    };
    QString result = text;
    // A folder name that itself holds a macro's text must not keep us here for ever.
    for (int round = 0; round < 8; ++round) {
        bool replaced = false;
        for (const auto& [macro, folder] : macros) {
            if (result.contains(macro, Qt::CaseInsensitive)) {
                result.replace(macro, folder, Qt::CaseInsensitive);
                replaced = true;
            }
        }
        if (!replaced)
            break;
    }
    return result;
}

// Has to run before each request, because m_http keeps the proxy it was last given and the next
// address may differ in protocol or host.
void WebUpdater::UseProxyFor(const QUrl& url) {
    const bool secure = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    Proxy::Setting proxy;
    // Without settings, or when no proxy applies, the proxy is cleared explicitly; otherwise the
    // one from the previous request would still be in use.
    if (m_ini &&
        Proxy::ForRequest(*m_ini, secure ? QStringLiteral("HTTPS") : QStringLiteral("HTTP"),
                          url.host(), secure ? 443 : 80, proxy))
        m_http.SetProxy(proxy);
    else
        m_http.SetProxy(std::nullopt);
}

// Fetches the signature from the same address with ".sig" added and checks it against data, which
// the caller already holds. A missing signature and a wrong one both give false; the log tells
// them apart.
bool WebUpdater::FetchAndVerify(const QString& url, const QByteArray& data) {
    const QString sigUrl = url + QStringLiteral(".sig");
    QByteArray text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    const QUrl address(sigUrl);
    UseProxyFor(address);
    // No observer is passed, so the small signature file does not show up as a download of its own
    // in the progress.
    const HttpClient::Result fetched = m_http.Get(address, buffer, nullptr, kMaxSignatureBytes);
    if (!fetched.ok) {
        Log(QStringLiteral("Signature not found: ") + sigUrl + QStringLiteral(" RC(") +
            QString::number(fetched.status) + QStringLiteral(") ") + fetched.responseText);
        return false;
    }
    if (!Signature::Verify(data, text, m_publicKey)) {
        Log(QStringLiteral("Signature does not match: ") + url);
        return false;
    }
    return true;
}

QString WebUpdater::RefusalKey(Refusal refusal) {
    switch (refusal) {
    case Refusal::None:
        return QString();
    case Refusal::TooLarge:
        return QStringLiteral("SIZE");
    case Refusal::Signature:
        return QStringLiteral("SIGNATURE");
    case Refusal::Format:
        return QStringLiteral("FORMAT");
    case Refusal::Expired:
        return QStringLiteral("EXPIRED");
    case Refusal::Replay:
        return QStringLiteral("REPLAY");
    }
    // Reached just for a value outside the enum. With no default case above, a compiler can warn
    // when a new Refusal has no key.
    return QString();
}

QString WebUpdater::NotVerifiedText(const QString& fileName) {
    return QStringLiteral("The update of ") + fileName +
           QStringLiteral(" could not be verified and was not installed.");
}

// The common way out when a list is turned down: it remembers the reason, removes the local copy
// and tells the user. It returns -1 so that CheckForUpdates can pass the result straight on.
int WebUpdater::Refuse(Refusal refusal, const QString& text) {
    m_refusal = refusal;
    QFile::remove(ManifestPath());
    Log(text);
    m_prompter.Ask(Prompter::Kind::Error, QStringLiteral("Update Error"), text,
                   Prompter::Buttons::Ok);
    return -1;
}

// The details, such as the expected and found digests, go to the log; the user sees the short
// general message. Unlike Refuse, this leaves m_refusal alone, since that field concerns the list
// as a whole.
void WebUpdater::RefuseFile(const WebMod& entry, const QString& details) {
    Log(QStringLiteral("Refused ") + entry.fileName + QStringLiteral(" from ") +
        entry.DownloadUrl() + QStringLiteral(": ") + details);
    m_prompter.Ask(Prompter::Kind::Error, QStringLiteral("Update Error"),
                   NotVerifiedText(entry.fileName), Prompter::Buttons::Ok);
}

// Names the file's line in the installed versions section. With the program in /opt/civora/, the
// file /opt/civora/data/a.txt gets the key "data/a.txt". Versions are written and looked up under
// this key, so changing its form would lose the versions already recorded.
QString WebUpdater::InstalledKey(const WebMod& entry) const {
    if (entry.calendar)
        return CalendarFolder + QLatin1Char('/') + entry.fileName;
    return QDir(m_installDir).relativeFilePath(entry.InstalledPath());
}

// Reads the settings again on each call, so that versions recorded since the check are seen by
// StageEntry.
FileVersion WebUpdater::InstalledVersion(const QString& key) const {
    if (!m_ini)
        return m_lastVersion;
    const FileVersion recorded =
        FileVersion::Parse(m_ini->ReadString(InstalledSection, key, QStringLiteral("0")));
    // Calendars have versions of their own; program files are at least the program's.
    if (key.startsWith(CalendarFolder))
        return recorded;
    const FileVersion program = FileVersion::Parse(
        m_ini->ReadString(Section, QStringLiteral("LastVersion"), DefaultLastVersion));
    // A file recorded as 2.0 under a program at 3.0 counts as 3.0, so a list cannot offer 2.5 for
    // it.
    return std::max(recorded, program);
}

// Decides whether a line may be installed and where. On success folder holds an absolute, cleaned
// path ending in a slash, which StagedPath relies on; on refusal it is left untouched and the
// reason is logged.
bool WebUpdater::AcceptEntry(const QString& fileName, const QString& installFolder,
                             QString& folder) {
    if (!IsBareName(fileName)) {
        Log(QStringLiteral("Skipping \"") + fileName +
            QStringLiteral("\": a file name in the update list may not name a folder"));
        return false;
    }
    // ExpandFolderMacros does not know these two macros. Left in, they would be taken as plain
    // names and create a folder called "<WINDIR>" inside the installation folder.
    if (installFolder.contains(QLatin1String("<WINDIR>"), Qt::CaseInsensitive) ||
        installFolder.contains(QLatin1String("<WINSYSDIR>"), Qt::CaseInsensitive)) {
        Log(QStringLiteral("Skipping ") + fileName + QStringLiteral(": the folder ") +
            installFolder + QStringLiteral(" is a Windows folder"));
        return false;
    }
    const QString expanded = ExpandFolderMacros(installFolder);
    // A relative folder counts from the installation folder, and cleaning comes before the check
    // so that ".." is already worked out: with /opt/civora, "../other" becomes /opt/other and is
    // refused.
    const QString cleaned = QDir::cleanPath(QDir(m_installDir).absoluteFilePath(expanded));
    if (!InsideInstallDir(cleaned)) {
        Log(QStringLiteral("Skipping ") + fileName + QStringLiteral(": the folder ") +
            installFolder + QStringLiteral(" is not inside the installation folder ") +
            m_installDir);
        return false;
    }
    folder = WithSlash(cleaned);
    return true;
}

bool WebUpdater::InsideInstallDir(const QString& folder) const {
    const QString install = QDir::cleanPath(m_installDir);
    const QString cleaned = QDir::cleanPath(folder);
    // The slash in the comparison matters: without it /opt/civora-old would pass as lying inside
    // /opt/civora.
    if (cleaned != install && !cleaned.startsWith(install + QLatin1Char('/')))
        return false;
    // The names may lie inside while a link among the folders leads the files elsewhere: what
    // counts is where the system will put them.
    const QString realInstall = QFileInfo(install).canonicalFilePath();
    if (realInstall.isEmpty())
        return true; // nothing installed there yet, so no link either
    const QString real = ResolvedPath(cleaned);
    // An empty path from ResolvedPath, its answer for a dangling link, fails both comparisons, so
    // such a folder counts as outside.
    return real == realInstall || real.startsWith(realInstall + QLatin1Char('/'));
}

// If /opt/civora/data is a link to /srv/data and "new" does not exist yet, /opt/civora/data/new
// comes out as /srv/data/new. InsideInstallDir then sees that the files would leave the
// installation folder.
QString WebUpdater::ResolvedPath(const QString& path) {
    // The deepest folder that exists, with its links resolved, followed by the names that do
    // not exist yet (those are made as plain folders).
    QString existing = QDir::cleanPath(path);
    QStringList missing;
    // exists() follows links and is false for a dangling one. The extra link test stops the climb
    // there; otherwise the link would be taken for a folder still to be made.
    while (!QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink()) {
        const QString parent = QFileInfo(existing).path();
        if (parent == existing)
            break;
        // The climb goes from the deepest name upwards, so names are put in front to keep their
        // order from top to bottom.
        missing.prepend(QFileInfo(existing).fileName());
        existing = parent;
    }
    QString real = QFileInfo(existing).canonicalFilePath();
    if (real.isEmpty())
        return QString(); // a dangling link leads nowhere we could check
    for (const QString& name : std::as_const(missing))
        real += QLatin1Char('/') + name;
    return real;
}

// Returns the install folder of the first entry that cannot be written to, or an empty string when
// there is none. For a folder that does not exist yet, its nearest existing parent is tested,
// since that is where it would be created.
QString WebUpdater::ReadOnlyFolder() const {
    for (const WebMod& entry : m_entries) {
        QString folder = QDir::cleanPath(entry.installFolder);
        while (!QFileInfo(folder).isDir() && QFileInfo(folder).path() != folder)
            folder = QFileInfo(folder).path();
        // Putting a file in place renames files in its folder: that needs the folder writable.
        if (!QFileInfo(folder).isWritable())
            return entry.installFolder;
    }
    return QString();
}

QString WebUpdater::CannotApplyText(const QString& folder) {
    return QStringLiteral("Updates are available, but they cannot be installed here: the "
                          "program folder ") +
           folder +
           QStringLiteral(" cannot be written to. This copy of Civora was installed by a system "
                          "package or by another account; update it the way it was installed.");
}

// Returns -1 when the check could not be completed, 1 when program files are on offer and 0
// otherwise. Calendars do not affect the result: with nothing but new calendars it is 0 and
// m_calendars is filled. Everything from an earlier check is cleared first, so a failed check
// leaves no old entries to install.
int WebUpdater::CheckForUpdates() {
    m_entries.clear();
    m_calendars.clear();
    m_filesLines.clear();
    m_refusal = Refusal::None;
    m_issued = QDateTime();
    m_expires = QDateTime();
    if (!IsWebAddress(m_updateURL)) {
        Log(QStringLiteral("Update URL is not set correctly in CVR INI. \"") + m_updateURL +
            QStringLiteral("\""));
        return -1;
    }
    if (m_publicKey.isEmpty()) {
        const QString text = QStringLiteral("UpdatePublicKey in CVR INI is not a valid key: "
                                            "updates cannot be verified.");
        Log(text);
        m_prompter.Ask(Prompter::Kind::Error, QStringLiteral("Update Error"), text,
                       Prompter::Buttons::Ok);
        return -1;
    }
    if (!m_downloadFolderError.isEmpty()) {
        const QString text = QStringLiteral("Cannot use the download folder ") + m_downloadFolder +
                             QStringLiteral(": ") + m_downloadFolderError;
        Log(text);
        m_prompter.Ask(Prompter::Kind::Error, QStringLiteral("Update Error"), text,
                       Prompter::Buttons::Ok);
        return -1;
    }

    const QString localCopy = ManifestPath();
    // The old copy goes before the request, so that a failed check does not leave the previous
    // list behind as if it were the current one.
    QFile::remove(localCopy);
    Log(QStringLiteral("Checking for updates on web site... ") + m_updateURL);
    m_http.SetTimeout(HttpClient::DownloadTimeout);
    const QUrl address(m_updateURL);
    UseProxyFor(address);
    // The list is checked as it arrived, in memory: a copy read back from the download folder
    // could meanwhile have been replaced by another check running at the same time.
    QByteArray manifest;
    // Declared outside the block because it is needed after the buffer, which writes into
    // manifest, has gone.
    HttpClient::Result fetched;
    {
        QBuffer buffer(&manifest);
        buffer.open(QIODevice::WriteOnly);
        fetched = m_http.Get(address, buffer, m_observer, MaxManifestBytes);
    }
    // Handled apart from the other failures so that the user hears about the size and not about
    // the internet connection.
    if (fetched.tooLarge)
        return Refuse(Refusal::TooLarge,
                      QStringLiteral("The updates ini file is larger than %1 KB; it was not "
                                     "read. No updates were looked for.\r")
                              .arg(MaxManifestBytes / 1024) +
                          m_updateURL);
    if (!fetched.ok) {
        QFile::remove(localCopy);
        if (fetched.status == 404) {
            const QString text =
                QStringLiteral("Could not download updates ini file from web. (404). ") +
                m_updateURL;
            Log(text);
            m_prompter.Ask(Prompter::Kind::Error, QString(), text, Prompter::Buttons::Ok);
        } else {
            const QString text = QStringLiteral("Failed to download updates ini file. Please "
                                                "check internet connection. \rRC(") +
                                 QString::number(fetched.status) + QStringLiteral(") ") +
                                 fetched.responseText + QStringLiteral("\r") + m_updateURL;
            Log(text);
            m_prompter.Ask(Prompter::Kind::Error, QStringLiteral("HTTP Error"), text,
                           Prompter::Buttons::Ok);
        }
        return -1;
    }

    // An unverified list must not even be looked at: it decides what gets fetched.
    if (!FetchAndVerify(m_updateURL, manifest))
        return Refuse(Refusal::Signature,
                      QStringLiteral("The updates ini file could not be verified: its signature "
                                     "is missing or wrong. No updates were looked for.\r") +
                          m_updateURL);
    QString why;
    // The digests and times are read after the signature has been checked, so they are values the
    // holder of the release key signed.
    const std::optional<ManifestSeal::Contents> seal = ManifestSeal::Read(manifest, &why);
    if (!seal)
        return Refuse(Refusal::Format,
                      QStringLiteral("The updates ini file could not be verified: ") + why +
                          QStringLiteral(". No updates were looked for.\r") + m_updateURL);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // A list is still accepted at the exact moment it expires; it is refused from then on.
    if (seal->expires < now)
        return Refuse(Refusal::Expired,
                      QStringLiteral("The updates ini file expired on %1 (it was issued on %2); "
                                     "an old list may have been sent instead of the current "
                                     "one. No updates were looked for.\r")
                              .arg(ManifestSeal::ShownTime(seal->expires),
                                   ManifestSeal::ShownTime(seal->issued)) +
                          m_updateURL);
    const QDateTime accepted = ManifestSeal::ParseTime(m_ini->ReadString(Section, LastIssuedKey));
    // Only a strictly older list is refused, so checking again with the same list works. If no
    // valid time is stored yet, as on a first run, there is nothing to compare with and the test
    // is skipped.
    if (accepted.isValid() && seal->issued < accepted)
        return Refuse(
            Refusal::Replay,
            QStringLiteral("The updates ini file was issued on %1, before the one "
                           "this computer already used (issued on %2); an old list "
                           "may have been sent instead of the current one. No "
                           "updates were looked for.\r")
                    .arg(ManifestSeal::ShownTime(seal->issued), ManifestSeal::ShownTime(accepted)) +
                m_updateURL);
    m_issued = seal->issued;
    m_expires = seal->expires;
    // Written just when the list is newer than the stored time or none is stored, so the stored
    // time moves forwards and not back.
    if (!accepted.isValid() || seal->issued > accepted) {
        try {
            m_ini->WriteString(Section, LastIssuedKey, ManifestSeal::TimeText(seal->issued));
        } catch (const std::exception& e) {
            // Only the guard against a later replay is lost; this list itself is good.
            Log(QStringLiteral("Could not keep the issue time of the update list: ") +
                QString::fromUtf8(e.what()));
        }
    }
    Log(QStringLiteral("Update list issued %1, valid until %2")
            .arg(ManifestSeal::ShownTime(seal->issued), ManifestSeal::ShownTime(seal->expires)));
    // The verified list is kept in the download folder, where the check has always left it.
    {
        QFile file(localCopy);
        // A failure to write this copy is passed over, because the entries below are read from the
        // bytes in memory.
        if (PrivateFiles::Open(file, QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(manifest);
    }

    for (const Manifest::Entry& item : Manifest::SectionEntries(manifest, Manifest::FilesSection)) {
        // The raw line is kept before any test, so m_filesLines also holds lines that are skipped
        // or cannot be read.
        m_filesLines << item.value;
        const std::optional<Manifest::Line> line = Manifest::ParseLine(item.value);
        if (!line)
            continue;
        // The values are matched to fields by position, so a change in the order of WebMod's
        // fields has to be made here too. The install folder starts empty and is filled in below,
        // once it has been accepted.
        WebMod entry{line->fileName,
                     line->version,
                     line->dateTime,
                     line->folderUrl,
                     QString(),
                     line->run,
                     {},
                     false,
                     false};
        entry.calendar = line->installFolder.compare(CalendarFolder + QLatin1Char('/'),
                                                     Qt::CaseInsensitive) == 0;
        if (entry.calendar) {
            if (!IsBareName(line->fileName))
                continue;
            // The folder was compared without regard to case; from here on it has the program's
            // own spelling. A calendar is data, so a run flag on its line is dropped.
            entry.installFolder = CalendarFolder + QLatin1Char('/');
            entry.run = false;
        } else {
            Log(QStringLiteral("Checking mod version ") + line->versionText +
                QStringLiteral(" against update date ") + m_lastVersion.Text());
            // A first, coarse test against the program version read by Initialise. Equal versions
            // are skipped as well. The test further down also takes the version recorded for the
            // single file into account.
            if (!(line->version > m_lastVersion))
                continue;
            if (!AcceptEntry(line->fileName, line->installFolder, entry.installFolder))
                continue;
        }
        if (!IsWebAddress(line->folderUrl)) {
            Log(QStringLiteral("Skipping ") + line->fileName +
                QStringLiteral(": its download address is not a web address ") + line->folderUrl);
            continue;
        }
        // Digests are found by the key of the line and not by file name, so the two sections
        // belong together through their keys.
        const auto digest = seal->files.constFind(item.key);
        if (digest == seal->files.constEnd()) {
            Log(QStringLiteral("Skipping ") + line->fileName +
                QStringLiteral(": the update list gives no digest for it"));
            continue;
        }
        entry.digest = *digest;
        // Sorting these out here means that Download can use the signed size itself as its limit.
        if (entry.digest.size > MaxFileBytes) {
            Log(QStringLiteral("Skipping ") + line->fileName + QStringLiteral(": its size of ") +
                QString::number(entry.digest.size) +
                QStringLiteral(" bytes is more than an update file may have"));
            continue;
        }
        // Whatever the list says, nothing goes back to an older version, or the same one again.
        const FileVersion installed = InstalledVersion(InstalledKey(entry));
        if (!(entry.version > installed)) {
            Log(QStringLiteral("Not offering ") + entry.fileName + QStringLiteral(" ") +
                entry.version.Text() + QStringLiteral(": version ") + installed.Text() +
                QStringLiteral(" is installed"));
            continue;
        }
        if (entry.calendar) {
            Log(QStringLiteral("Filing calendar available: ") + entry.fileName +
                QStringLiteral(" ") + entry.version.Text());
            m_calendars.push_back(entry);
        } else {
            m_entries.push_back(entry);
        }
    }
    if (!m_entries.empty()) {
        Log(QStringLiteral("Update available..."));
        // A folder that cannot be written to is just logged at this point. The result stays 1,
        // since the updates do exist.
        const QString readOnly = ReadOnlyFolder();
        if (!readOnly.isEmpty())
            Log(CannotApplyText(readOnly));
        return 1;
    }
    Log(QStringLiteral("No update available..."));
    return 0;
}

// True when every entry arrived and matched its digest. Each fetched file is stored in the
// download folder under its bare name, where StageEntry looks for it.
bool WebUpdater::Download() {
    bool allFetched = true;
    // All marks are cleared before the first transfer, so that a run that stops early does not
    // leave marks from a previous one on files it did not reach.
    for (WebMod& entry : m_entries)
        entry.verified = false;
    for (WebMod& entry : m_entries) {
        const QString url = entry.DownloadUrl();
        const QString localPath = m_downloadFolder + entry.fileName;
        // The separate link test catches a dangling link, for which exists() is false. The name
        // has to be free, because the file is opened below as a new one.
        if ((QFileInfo::exists(localPath) || QFileInfo(localPath).isSymLink()) &&
            !QFile::remove(localPath)) {
            const QString text = QStringLiteral("Failed : ") +
                                 QStringLiteral("Error deleting download file ") + localPath;
            Log(text);
            m_prompter.Ask(Prompter::Kind::Error, kFilesaveError, text, Prompter::Buttons::Ok);
            return false;
        }
        m_currentFile = entry.fileName;
        const QUrl address(url);
        UseProxyFor(address);
        HttpClient::Result fetched;
        ManifestSeal::Digest found;
        {
            // The block closes the file before the code below removes it or goes on to the next
            // entry.
            QFile file(localPath);
            if (!PrivateFiles::Open(file, QIODevice::WriteOnly | QIODevice::NewOnly)) {
                // The reason takes the place of a server's answer in the question asked further
                // down.
                fetched.responseText = file.errorString();
            } else {
                // Hashed as it arrives and never let past the size the manifest gives it.
                HashingSink sink(file);
                // CheckForUpdates has already dropped entries above MaxFileBytes, so the limit
                // comes down to the size in the manifest: for a file signed with 1000 bytes, byte
                // 1001 is too many.
                fetched = m_http.Get(address, sink, m_observer,
                                     std::min(entry.digest.size, MaxFileBytes));
                found = sink.Digest();
            }
        }
        // After an oversized transfer the digest covers just a part of the data, so the message
        // names the limit instead of what was found.
        if (fetched.tooLarge || (fetched.ok && !(found == entry.digest))) {
            QFile::remove(localPath);
            const QString what = fetched.tooLarge
                                     ? QStringLiteral("more than %1 bytes").arg(entry.digest.size)
                                     : found.Text();
            RefuseFile(entry, QStringLiteral("expected ") + entry.digest.Text() +
                                  QStringLiteral("; found ") + what);
            // Takes the mark from files that had already matched as well; Apply goes by this mark
            // and would otherwise still install them.
            for (WebMod& other : m_entries)
                other.verified = false;
            m_currentFile.clear();
            // One file of a release that is not what was published makes the whole release
            // suspect: nothing of it is put in place.
            return false;
        }
        if (fetched.ok) {
            entry.verified = true;
            continue;
        }
        // A failed transfer may have left part of the file behind.
        QFile::remove(localPath);
        allFetched = false;
        const QString question = QStringLiteral("Failed : ") + QString::number(fetched.status) +
                                 QStringLiteral("\r ") + fetched.responseText +
                                 QStringLiteral(" ") + url + QStringLiteral("\r") +
                                 QStringLiteral(" ") + kTryRestore;
        Log(question);
        // Yes goes on with the next entry and leaves this one unverified, so Apply passes over it.
        // The method still returns false at the end, because allFetched has been cleared.
        if (m_prompter.Ask(Prompter::Kind::Confirmation, QStringLiteral("HTTP Download Error"),
                           question, Prompter::Buttons::YesNo) != Prompter::Answer::Yes)
            return false;
    }
    m_currentFile.clear();
    return allFetched;
}

// Keeps the calendar in memory and does not touch the download folder. The empty result has two
// causes: for a wrong digest or size the user has been told, while a failed transfer is just
// logged.
std::optional<QByteArray> WebUpdater::FetchCalendar(const WebMod& calendar) {
    QByteArray bytes;
    HttpClient::Result fetched;
    ManifestSeal::Digest found;
    const QUrl address(calendar.DownloadUrl());
    UseProxyFor(address);
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        HashingSink sink(buffer);
        fetched =
            m_http.Get(address, sink, nullptr, std::min(calendar.digest.size, MaxCalendarBytes));
        found = sink.Digest();
    }
    if (fetched.tooLarge || (fetched.ok && !(found == calendar.digest))) {
        RefuseFile(
            calendar,
            QStringLiteral("expected ") + calendar.digest.Text() + QStringLiteral("; found ") +
                (fetched.tooLarge ? QStringLiteral("more than %1 bytes").arg(calendar.digest.size)
                                  : found.Text()));
        return std::nullopt;
    }
    if (!fetched.ok) {
        Log(QStringLiteral("Could not download ") + calendar.DownloadUrl() +
            QStringLiteral(": RC(") + QString::number(fetched.status) + QStringLiteral(") ") +
            fetched.responseText);
        return std::nullopt;
    }
    return bytes;
}

// To be called once the calendar's data has been taken over: the version noted here keeps later
// checks from offering it again. If it cannot be noted, the next check offers the same calendar
// once more.
void WebUpdater::CalendarApplied(const WebMod& calendar) {
    try {
        m_ini->WriteString(InstalledSection, InstalledKey(calendar), calendar.version.Text());
    } catch (const std::exception& e) {
        Log(QStringLiteral("Could not note the version of ") + calendar.fileName +
            QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
}

QList<int> WebUpdater::CalendarCycles(const QByteArray& csv) {
    QList<int> cycles;
    const QList<QByteArray> lines = csv.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        bool ok = false;
        // The first column may be quoted, so both "2026" with quotes and a plain 2026 give 2026.
        // Blank lines and text that is not a number are ignored, and a cycle that occurs on many
        // lines is listed once.
        const int cycle = lines[i].split(',').value(0).trimmed().replace('"', "").toInt(&ok);
        if (ok && !cycles.contains(cycle))
            cycles << cycle;
    }
    std::sort(cycles.begin(), cycles.end());
    return cycles;
}

// The cycles appear in the order given, so {2024, 2026} reads "(cycles 2024, 2026)".
QString WebUpdater::CalendarQuestion(const QList<int>& cycles) {
    QStringList names;
    for (int cycle : cycles)
        names << QString::number(cycle);
    return QStringLiteral("New filing periods and limits are available (") +
           (cycles.size() == 1 ? QStringLiteral("cycle ") : QStringLiteral("cycles ")) +
           names.join(QStringLiteral(", ")) + QStringLiteral("). Add them?");
}

// QFile::rename does not overwrite: it fails when the target exists. ApplyEntry therefore moves
// the installed file out of the way first.
bool WebUpdater::MoveFile(const QString& from, const QString& to) {
    return QFile::rename(from, to);
}

// The copy lies in the same folder as the file it replaces, so the final step is a rename within
// one folder and not a copy between disks. For "app" in /opt/civora/ this gives
// /opt/civora/.app.civora-new.
QString WebUpdater::StagedPath(const WebMod& entry) const {
    return entry.installFolder + QLatin1Char('.') + entry.fileName + QStringLiteral(".civora-new");
}

// Prepares the checked copy without touching the installed file. On false, a filled failure is a
// text Apply still has to show; an empty one means RefuseFile has already told the user, so
// clearing it avoids a second message.
bool WebUpdater::StageEntry(const WebMod& entry, const QString& staged, QString& failure) {
    const QString installed = entry.InstalledPath();
    const QString downloaded = m_downloadFolder + entry.fileName;
    // Whatever the manifest says: never back to an older version (another check or update
    // may have run since this one).
    const FileVersion current = InstalledVersion(InstalledKey(entry));
    if (!(entry.version > current)) {
        RefuseFile(entry, QStringLiteral("version ") + entry.version.Text() +
                              QStringLiteral(" is not newer than the installed ") + current.Text());
        failure.clear();
        return false;
    }
    // Checked again: a folder may have been swapped for a link since the check.
    if (!InsideInstallDir(entry.installFolder)) {
        failure = QStringLiteral("Error replacing ") + installed +
                  QStringLiteral(": the folder is not inside the installation folder ") +
                  m_installDir;
        return false;
    }
    if (!QDir().mkpath(entry.installFolder)) {
        failure = QStringLiteral("Error creating ") + entry.installFolder;
        return false;
    }
    // The bytes are checked once more as they are copied next to the installed file, so what
    // is renamed into place is exactly what was checked, whatever happened to the download.
    QFile source(downloaded);
    QFile target(staged);
    // A copy left by an interrupted run would make the opening below fail, since that insists on a
    // new file.
    QFile::remove(staged);
    if (!source.open(QIODevice::ReadOnly)) {
        RefuseFile(entry, QStringLiteral("the download ") + downloaded +
                              QStringLiteral(" cannot be read: ") + source.errorString());
        failure.clear();
        return false;
    }
    if (!PrivateFiles::Open(target, QIODevice::WriteOnly | QIODevice::NewOnly)) {
        failure = QStringLiteral("Error creating ") + staged + QStringLiteral(": ") +
                  target.errorString();
        return false;
    }
    HashingSink sink(target);
    QByteArray piece(64 * 1024, Qt::Uninitialized);
    bool copied = true;
    for (;;) {
        const qint64 n = source.read(piece.data(), piece.size());
        if (n <= 0) {
            // Zero bytes is the regular end of the file; a negative count is a read error.
            copied = n == 0;
            break;
        }
        if (sink.write(piece.constData(), n) != n || sink.Digest().size > entry.digest.size) {
            // Too much data is not a write error, so copied stays true and the digest comparison
            // below refuses the file. For a signed size of 100000, a first piece of 65536 passes
            // and a second full one makes 131072, which ends the loop. A short write within the
            // size leaves copied false.
            copied = sink.Digest().size > entry.digest.size;
            break;
        }
    }
    // Data may still sit in the buffer, so the flush is checked before closing; a full disk may
    // show up only here.
    const bool flushed = target.flush();
    target.close();
    if (!copied || !flushed) {
        failure =
            QStringLiteral("Error writing ") + staged + QStringLiteral(": ") + target.errorString();
        QFile::remove(staged);
        return false;
    }
    if (!(sink.Digest() == entry.digest)) {
        QFile::remove(staged);
        RefuseFile(entry, QStringLiteral("expected ") + entry.digest.Text() +
                              QStringLiteral("; found ") + sink.Digest().Text() +
                              QStringLiteral(" in ") + downloaded);
        failure.clear();
        return false;
    }
    // A replaced file keeps its mode; a new one is readable by all, and executable when it
    // is a program: flagged to run, or placed in the program folder itself.
    const QFileInfo existing(installed);
    // A new data file ends up as 0644 and a new program as 0755.
    QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (entry.run || QDir::cleanPath(entry.installFolder) == QDir::cleanPath(m_installDir))
        mode |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // This overrides the mode worked out above, including the run flag.
    if (existing.exists())
        mode = QFile::permissions(installed);
    // Set on the staged copy, so the file already has its final mode when it is renamed into
    // place. A failure is logged and does not stop the update.
    if (!QFile::setPermissions(staged, mode))
        Log(QStringLiteral("Could not set the permissions of ") + installed);
    return true;
}

// Swaps one staged file in: the old backup is deleted, the installed file becomes the backup, then
// the staged copy takes its name. The order matters because these renames do not overwrite. After
// a success the ".bak" file stays, holding the version just replaced.
bool WebUpdater::ApplyEntry(const WebMod& entry, const QString& staged, QString& failure) {
    const QString installed = entry.InstalledPath();
    const QString backup = installed + QStringLiteral(".bak");
    const QString downloaded = m_downloadFolder + entry.fileName;

    const QFileInfo current(installed);
    // A dangling link does not exist for exists() but still occupies the name, so it is moved
    // aside as well.
    const bool replacing = current.exists() || current.isSymLink();
    if (replacing) {
        if ((QFileInfo::exists(backup) || QFileInfo(backup).isSymLink()) &&
            !QFile::remove(backup)) {
            failure = QStringLiteral("Error deleting ") + backup;
            return false;
        }
        if (!QFile::rename(installed, backup)) {
            failure =
                QStringLiteral("Error renaming ") + installed + QStringLiteral(" to ") + backup;
            return false;
        }
    }
    if (!MoveFile(staged, installed)) {
        failure =
            QStringLiteral("Error replacing ") + installed + QStringLiteral(" with ") + downloaded;
        // The program must keep working: the previous version goes back where it was.
        if (replacing) {
            // The name is free again because the move into place failed. If even this rename
            // fails, the message tells the user where the old version lies.
            if (QFile::rename(backup, installed))
                failure += QStringLiteral(". The previous version was put back.");
            else
                failure += QStringLiteral(". The previous version is kept as ") + backup;
        }
        return false;
    }
    QFile::remove(downloaded);
    Log(QStringLiteral("Updated ") + installed + QStringLiteral(" to version ") +
        entry.version.Text());
    try {
        // Noted per file, so InstalledVersion knows it from now on. The new file is already in
        // place, so a failure here is logged and the update still counts as done.
        m_ini->WriteString(InstalledSection, InstalledKey(entry), entry.version.Text());
    } catch (const std::exception& e) {
        Log(QStringLiteral("Could not note the version of ") + installed + QStringLiteral(": ") +
            QString::fromUtf8(e.what()));
    }
    return true;
}

// True when every entry was put in place. Unverified entries are passed over and make the result
// false, but the others are still installed.
bool WebUpdater::Apply() {
    bool all = true;
    // First every file is copied next to the one it replaces and checked there; only when all
    // of them are good is anything replaced, so a refusal leaves the installation as it was.
    std::vector<std::pair<const WebMod*, QString>> staged;
    auto discard = [&staged] {
        for (const auto& [entry, path] : staged)
            QFile::remove(path);
    };
    for (const WebMod& entry : m_entries) {
        if (!entry.verified) {
            // Its download failed and the user went on: the installed file stays as it is.
            Log(QStringLiteral("Not applying ") + entry.fileName +
                QStringLiteral(": it was not downloaded"));
            all = false;
            continue;
        }
        QString failure;
        const QString path = StagedPath(entry);
        if (!StageEntry(entry, path, failure)) {
            discard();
            // An empty failure means StageEntry has already shown its own message.
            if (!failure.isEmpty()) {
                const QString text = QStringLiteral("Failed : ") + failure;
                Log(text);
                m_prompter.Ask(Prompter::Kind::Error, kFilesaveError, text, Prompter::Buttons::Ok);
            }
            return false;
        }
        // The pointers lead into m_entries, so that list must not change until this method is
        // done.
        staged.emplace_back(&entry, path);
    }
    for (size_t i = 0; i < staged.size(); ++i) {
        QString failure;
        if (!ApplyEntry(*staged[i].first, staged[i].second, failure)) {
            // Entries before i are already in place and stay there; the staged copies of this one
            // and those after it are removed.
            for (size_t j = i; j < staged.size(); ++j)
                QFile::remove(staged[j].second);
            const QString text = QStringLiteral("Failed : ") + failure;
            Log(text);
            m_prompter.Ask(Prompter::Kind::Error, kFilesaveError, text, Prompter::Buttons::Ok);
            return false;
        }
    }
    return all;
}

namespace {

// The reasons the updater has always given.
QString RunFailureReason(const QString& path, const QProcess& process) {
    // Other leaves the switch and ends in the general text below.
    switch (Platform::ClassifyRunFailure(path, process)) {
    case Platform::RunFailure::FileNotFound:
        return QStringLiteral("file not found");
    case Platform::RunFailure::PathNotFound:
        return QStringLiteral("path not found");
    case Platform::RunFailure::BadFormat:
        return QStringLiteral("bad format");
    case Platform::RunFailure::AccessDenied:
        return QStringLiteral("Access to the specified file is denied.");
    case Platform::RunFailure::OutOfResources:
        return QStringLiteral("out of resources");
    case Platform::RunFailure::Other:
        break;
    }
    return QStringLiteral("general error");
}

} // namespace

// A program that does not start is logged and shown to the user, but the result is true all the
// same.
bool WebUpdater::RunFlagged() {
    for (const WebMod& entry : m_entries) {
        if (!entry.run)
            continue;
        const QString path = entry.InstalledPath();
        QProcess process;
        process.setProgram(path);
        process.setWorkingDirectory(entry.installFolder);
        Log(QStringLiteral("Running ") + path);
        // Started detached, so the program keeps running after the updater has ended. Its working
        // directory is its own install folder.
        if (!process.startDetached()) {
            const QString text = QStringLiteral("Could not run ") + path +
                                 QStringLiteral(" : \r\r") + RunFailureReason(path, process);
            Log(text);
            m_prompter.Ask(Prompter::Kind::Error, QStringLiteral("Error"), text,
                           Prompter::Buttons::Ok);
        }
        break; // only the first flagged file is run
    }
    return true;
}
