#include "update/WebUpdater.h"

#include "shell/IniFile.h"
#include "shell/Platform.h"
#include "shell/PrivateFiles.h"
#include "shell/Prompter.h"
#include "update/Manifest.h"
#include "update/Signature.h"
#include "update/UpdateObserver.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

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
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String("..")) &&
           name != QLatin1String(".") && !name.contains(QChar(0));
}

QString WithSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QByteArray ReadAll(const QString& path, bool* ok) {
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? file.readAll() : QByteArray();
}

} // namespace

WebUpdater::WebUpdater(Prompter& prompter, UpdateObserver* observer, const QString& downloadFolder)
    : m_prompter(prompter), m_observer(observer),
      m_downloadFolder(
          WithSlash(downloadFolder.isEmpty() ? Platform::TempFolder() : downloadFolder)) {
    // Whatever lies in the download folder is about to be installed: it must be ours alone.
    m_downloadFolderError = PrivateFiles::EnsureOwnFolder(m_downloadFolder);
    m_installDir = Platform::ProgramFolder();
}

WebUpdater::~WebUpdater() = default;

void WebUpdater::Log(const QString& text) {
    if (m_observer)
        m_observer->Log(text);
}

void WebUpdater::Initialise(const QString& mainProgramPath, const QString& settingsFile) {
    if (!mainProgramPath.isEmpty())
        m_installDir = WithSlash(QFileInfo(mainProgramPath).absolutePath());
    m_ini = std::make_unique<IniFile>(settingsFile.isEmpty()
                                          ? Platform::DataFolder() + QStringLiteral("civdesk.ini")
                                          : settingsFile);
    m_updateURL = m_ini->ReadString(Section, QStringLiteral("UpdateURL"));
    m_lastVersion = FileVersion::Parse(
        m_ini->ReadString(Section, QStringLiteral("LastVersion"), DefaultLastVersion));
    const QString key = m_ini->ReadString(Section, QStringLiteral("UpdatePublicKey"));
    m_publicKey = Signature::DecodePublicKey(key.isEmpty() ? Signature::BuiltInPublicKey : key);
    Log(QStringLiteral("IniFile=") + m_ini->FileName());
    Log(QStringLiteral("Last Version:") + m_lastVersion.Text());
}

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

void WebUpdater::UseProxyFor(const QUrl& url) {
    const bool secure = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    Proxy::Setting proxy;
    if (m_ini &&
        Proxy::ForRequest(*m_ini, secure ? QStringLiteral("HTTPS") : QStringLiteral("HTTP"),
                          url.host(), secure ? 443 : 80, proxy))
        m_http.SetProxy(proxy);
    else
        m_http.SetProxy(std::nullopt);
}

bool WebUpdater::FetchAndVerify(const QString& url, const QByteArray& data, QByteArray& signature) {
    const QString sigUrl = url + QStringLiteral(".sig");
    QByteArray text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    const QUrl address(sigUrl);
    UseProxyFor(address);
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
    signature = text;
    return true;
}

bool WebUpdater::AcceptEntry(const QString& fileName, const QString& installFolder,
                             QString& folder) {
    if (!IsBareName(fileName)) {
        Log(QStringLiteral("Skipping \"") + fileName +
            QStringLiteral("\": a file name in the update list may not name a folder"));
        return false;
    }
    if (installFolder.contains(QLatin1String("<WINDIR>"), Qt::CaseInsensitive) ||
        installFolder.contains(QLatin1String("<WINSYSDIR>"), Qt::CaseInsensitive)) {
        Log(QStringLiteral("Skipping ") + fileName + QStringLiteral(": the folder ") +
            installFolder + QStringLiteral(" is a Windows folder"));
        return false;
    }
    const QString expanded = ExpandFolderMacros(installFolder);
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
    if (cleaned != install && !cleaned.startsWith(install + QLatin1Char('/')))
        return false;
    // The names may lie inside while a link among the folders leads the files elsewhere: what
    // counts is where the system will put them.
    const QString realInstall = QFileInfo(install).canonicalFilePath();
    if (realInstall.isEmpty())
        return true; // nothing installed there yet, so no link either
    const QString real = ResolvedPath(cleaned);
    return real == realInstall || real.startsWith(realInstall + QLatin1Char('/'));
}

QString WebUpdater::ResolvedPath(const QString& path) {
    // The deepest folder that exists, with its links resolved, followed by the names that do
    // not exist yet (those are made as plain folders).
    QString existing = QDir::cleanPath(path);
    QStringList missing;
    while (!QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink()) {
        const QString parent = QFileInfo(existing).path();
        if (parent == existing)
            break;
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

int WebUpdater::CheckForUpdates() {
    m_entries.clear();
    m_filesLines.clear();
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
    QFile::remove(localCopy);
    Log(QStringLiteral("Checking for updates on web site... ") + m_updateURL);
    m_http.SetTimeout(HttpClient::DownloadTimeout);
    const QUrl address(m_updateURL);
    UseProxyFor(address);
    // The list is checked as it arrived, in memory: a copy read back from the download folder
    // could meanwhile have been replaced by another check running at the same time.
    QByteArray manifest;
    HttpClient::Result fetched;
    {
        QBuffer buffer(&manifest);
        buffer.open(QIODevice::WriteOnly);
        fetched = m_http.Get(address, buffer, m_observer);
    }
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

    QByteArray signature;
    if (!FetchAndVerify(m_updateURL, manifest, signature)) {
        // An unverified list must not even be looked at: it decides what gets fetched.
        QFile::remove(localCopy);
        const QString text =
            QStringLiteral("The updates ini file could not be verified: its signature is "
                           "missing or wrong. No updates were looked for.\r") +
            m_updateURL;
        Log(text);
        m_prompter.Ask(Prompter::Kind::Error, QStringLiteral("Update Error"), text,
                       Prompter::Buttons::Ok);
        return -1;
    }
    // The verified list is kept in the download folder, where the check has always left it.
    {
        QFile file(localCopy);
        if (PrivateFiles::Open(file, QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(manifest);
    }

    m_filesLines = Manifest::FilesValues(manifest);
    for (const QString& value : std::as_const(m_filesLines)) {
        const std::optional<Manifest::Line> line = Manifest::ParseLine(value);
        if (!line)
            continue;
        Log(QStringLiteral("Checking mod version ") + line->versionText +
            QStringLiteral(" against update date ") + m_lastVersion.Text());
        if (!(line->version > m_lastVersion))
            continue;
        QString folder;
        if (!AcceptEntry(line->fileName, line->installFolder, folder))
            continue;
        if (!IsWebAddress(line->folderUrl)) {
            Log(QStringLiteral("Skipping ") + line->fileName +
                QStringLiteral(": its download address is not a web address ") + line->folderUrl);
            continue;
        }
        m_entries.push_back(WebMod{line->fileName, line->version, line->dateTime, line->folderUrl,
                                   folder, line->run, QByteArray()});
    }
    if (!m_entries.empty()) {
        Log(QStringLiteral("Update available..."));
        const QString readOnly = ReadOnlyFolder();
        if (!readOnly.isEmpty())
            Log(CannotApplyText(readOnly));
        return 1;
    }
    Log(QStringLiteral("No update available..."));
    return 0;
}

bool WebUpdater::Download() {
    bool allFetched = true;
    for (WebMod& entry : m_entries) {
        entry.signature.clear();
        const QString url = entry.DownloadUrl();
        const QString localPath = m_downloadFolder + entry.fileName;
        if (QFileInfo::exists(localPath) && !QFile::remove(localPath)) {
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
        {
            QFile file(localPath);
            if (!PrivateFiles::Open(file, QIODevice::WriteOnly | QIODevice::Truncate))
                fetched.responseText = file.errorString();
            else
                fetched = m_http.Get(address, file, m_observer);
        }
        QString failure;
        if (!fetched.ok) {
            failure = QString::number(fetched.status) + QStringLiteral("\r ") +
                      fetched.responseText + QStringLiteral(" ") + url;
        } else {
            bool readable = false;
            const QByteArray data = ReadAll(localPath, &readable);
            QByteArray signature;
            if (readable && FetchAndVerify(url, data, signature))
                entry.signature = signature;
            else
                failure = QStringLiteral("The file's signature is missing or wrong; it was not "
                                         "used.\r ") +
                          url;
        }
        if (failure.isEmpty())
            continue;
        QFile::remove(localPath);
        allFetched = false;
        const QString question = QStringLiteral("Failed : ") + failure + QStringLiteral("\r") +
                                 QStringLiteral(" ") + kTryRestore;
        Log(question);
        if (m_prompter.Ask(Prompter::Kind::Confirmation, QStringLiteral("HTTP Download Error"),
                           question, Prompter::Buttons::YesNo) != Prompter::Answer::Yes)
            return false;
    }
    m_currentFile.clear();
    return allFetched;
}

bool WebUpdater::MoveFile(const QString& from, const QString& to) {
    return QFile::rename(from, to);
}

bool WebUpdater::ApplyEntry(const WebMod& entry, QString& failure) {
    const QString installed = entry.InstalledPath();
    const QString backup = installed + QStringLiteral(".bak");
    const QString downloaded = m_downloadFolder + entry.fileName;

    // Checked again right before it replaces anything, whatever happened since the download.
    bool readable = false;
    const QByteArray data = ReadAll(downloaded, &readable);
    if (entry.signature.isEmpty() || !readable ||
        !Signature::Verify(data, entry.signature, m_publicKey)) {
        failure = QStringLiteral("Error verifying ") + downloaded;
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

    const QFileInfo current(installed);
    const bool replacing = current.exists() || current.isSymLink();
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (entry.run)
        permissions |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    if (replacing) {
        permissions = QFile::permissions(installed);
        if (QFileInfo::exists(backup) && !QFile::remove(backup)) {
            failure = QStringLiteral("Error deleting ") + backup;
            return false;
        }
        if (!QFile::rename(installed, backup)) {
            failure =
                QStringLiteral("Error renaming ") + installed + QStringLiteral(" to ") + backup;
            return false;
        }
    }
    if (!MoveFile(downloaded, installed)) {
        failure =
            QStringLiteral("Error replacing ") + installed + QStringLiteral(" with ") + downloaded;
        // The program must keep working: the previous version goes back where it was.
        if (replacing) {
            if (QFile::rename(backup, installed))
                failure += QStringLiteral(". The previous version was put back.");
            else
                failure += QStringLiteral(". The previous version is kept as ") + backup;
        }
        return false;
    }
    if (!QFile::setPermissions(installed, permissions))
        Log(QStringLiteral("Could not set the permissions of ") + installed);
    Log(QStringLiteral("Updated ") + installed + QStringLiteral(" to version ") +
        entry.version.Text());
    return true;
}

bool WebUpdater::Apply() {
    bool all = true;
    for (const WebMod& entry : m_entries) {
        if (entry.signature.isEmpty()) {
            // Its download failed and the user went on: the installed file stays as it is.
            Log(QStringLiteral("Not applying ") + entry.fileName +
                QStringLiteral(": it was not downloaded"));
            all = false;
            continue;
        }
        QString failure;
        if (!ApplyEntry(entry, failure)) {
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

bool WebUpdater::RunFlagged() {
    for (const WebMod& entry : m_entries) {
        if (!entry.run)
            continue;
        const QString path = entry.InstalledPath();
        QProcess process;
        process.setProgram(path);
        process.setWorkingDirectory(entry.installFolder);
        Log(QStringLiteral("Running ") + path);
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
