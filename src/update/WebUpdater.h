#pragma once

#include "update/FileVersion.h"
#include "update/HttpClient.h"

#include <QByteArray>
#include <QDateTime>
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class IniFile;
class Prompter;
class UpdateObserver;

// One newer file offered by the update site.
struct WebMod {
    QString fileName;
    FileVersion version;
    QDateTime dateTime;
    QString folderUrl;     // the download folder's address, ending in "/"
    QString installFolder; // macros expanded, ending in "/"
    bool run = false;
    // Filled by Download: the file's verified signature; empty while it has none, and a file
    // without one is never put in place.
    QByteArray signature;

    QString DownloadUrl() const { return folderUrl + fileName; }
    QString InstalledPath() const { return installFolder + fileName; }
};

// The update module both programs share: reads the update settings, fetches the update
// site's manifest, finds the newer files, downloads them and puts them in place. Every
// manifest and file is checked against the vendor's Ed25519 key before it is used: one whose
// signature is missing or wrong is a failed check or a failed download.
class WebUpdater {
public:
    static inline const QString Section = QStringLiteral("UPDATER");
    static inline const QString DefaultLastVersion = QStringLiteral("10.0.0.1");
    static inline const QString ManifestFileName = QStringLiteral("teskupdate.ini");

    // downloadFolder: where files are fetched to (created private to the user); the user's
    // own temporary folder when empty.
    WebUpdater(Prompter& prompter, UpdateObserver* observer = nullptr,
               const QString& downloadFolder = QString());
    virtual ~WebUpdater();
    WebUpdater(const WebUpdater&) = delete;
    WebUpdater& operator=(const WebUpdater&) = delete;

    // Reads the update settings from settingsFile (the main program's settings file when
    // empty). mainProgramPath's folder is the installation folder "<INSTALLDIR>".
    void Initialise(const QString& mainProgramPath, const QString& settingsFile = QString());

    // 1 newer files exist (Entries() lists them), 0 none, -1 the check could not be made.
    int CheckForUpdates();
    // True when every entry was downloaded and its signature verified.
    bool Download();
    // True when every entry was put in place.
    bool Apply();
    // Starts the installed file of the first entry whose run flag is set: the new version
    // when it was applied, otherwise the one that was there. A failure to start is shown;
    // the result is always true.
    bool RunFlagged();

    // After a check that found updates: the first entry's folder that this account cannot
    // write to (a copy installed by a system package), empty when every one can be written.
    QString ReadOnlyFolder() const;
    // What the programs say instead of offering an update they could not put in place.
    static QString CannotApplyText(const QString& folder);

    QString ExpandFolderMacros(const QString& text) const;
    static QString VersionText(const FileVersion& version) { return version.Text(); }

    const std::vector<WebMod>& Entries() const { return m_entries; }
    QString UpdateURL() const { return m_updateURL; }
    FileVersion LastVersion() const { return m_lastVersion; }
    QString DownloadFolder() const { return m_downloadFolder; }
    QString InstallDir() const { return m_installDir; }
    QString ManifestPath() const { return m_downloadFolder + ManifestFileName; }
    QString CurrentFile() const { return m_currentFile; }

protected:
    // Moves a downloaded file into place; the one step a test may make fail.
    virtual bool MoveFile(const QString& from, const QString& to);

private:
    void Log(const QString& text);
    void UseProxyFor(const QUrl& url);
    // Fetches url + ".sig" and checks data against it; logs why when it does not verify.
    bool FetchAndVerify(const QString& url, const QByteArray& data, QByteArray& signature);
    // True when the folder lies inside the installation folder, also after following links.
    bool InsideInstallDir(const QString& folder) const;
    static QString ResolvedPath(const QString& path);
    bool AcceptEntry(const QString& fileName, const QString& installFolder, QString& folder);
    bool ApplyEntry(const WebMod& entry, QString& failure);

    Prompter& m_prompter;
    UpdateObserver* m_observer;
    HttpClient m_http;
    std::unique_ptr<IniFile> m_ini;
    QString m_updateURL;
    FileVersion m_lastVersion = FileVersion::Parse(DefaultLastVersion);
    QByteArray m_publicKey;
    QString m_downloadFolder;
    QString m_downloadFolderError;
    QString m_installDir;
    QStringList m_filesLines;
    std::vector<WebMod> m_entries;
    QString m_currentFile;
};
