#pragma once

#include "update/FileVersion.h"
#include "update/HttpClient.h"
#include "update/ManifestSeal.h"

#include <QByteArray>
#include <QDateTime>
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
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
    // The file's digest and size from the verified manifest: the only bytes that may be used.
    ManifestSeal::Digest digest;
    // Reference data for the database (a filing calendar), not a file to put in place.
    bool calendar = false;
    // Set by Download once the file arrived with exactly the bytes of its digest; a file
    // without it is never put in place.
    bool verified = false;

    QString DownloadUrl() const { return folderUrl + fileName; }
    QString InstalledPath() const { return installFolder + fileName; }
};

// The update module both programs share: reads the update settings, fetches the update
// site's manifest, finds the newer files, downloads them and puts them in place.
//
// Trust comes from one place: the manifest, signed with the vendor's Ed25519 key, names each
// file's SHA-256 and size, when it was issued and until when it may be used. A manifest whose
// signature is wrong, that expired, or that is older than one this installation accepted
// before is refused whole; a file is used only when it arrives with exactly the bytes its line
// names, and never when its version is not newer than the one installed.
class WebUpdater {
public:
    static inline const QString Section = QStringLiteral("UPDATER");
    static inline const QString DefaultLastVersion = QStringLiteral("10.0.0.1");
    static inline const QString ManifestFileName = QStringLiteral("teskupdate.ini");
    // The newest issue time of a manifest accepted here (key of section "UPDATER").
    static inline const QString LastIssuedKey = QStringLiteral("LastIssued");
    // The version each file was last updated to, by its path under the installation folder
    // (and calendars by "<CALENDAR>/" + name): no manifest may put an older one back.
    static inline const QString InstalledSection = QStringLiteral("UPDATEDFILES");
    // The folder item of a manifest line that carries a filing calendar for the database.
    static inline const QString CalendarFolder = QStringLiteral("<CALENDAR>");
    static constexpr qint64 MaxManifestBytes = 1024 * 1024;
    // No file is downloaded past this, whatever its manifest line says (set at build time).
    static constexpr qint64 MaxFileBytes = CIVORA_UPDATE_MAX_FILE_BYTES;

    // Why the last check refused the update site's manifest.
    enum class Refusal { None, TooLarge, Signature, Format, Expired, Replay };
    // The word scripts see: "SIZE", "SIGNATURE", "FORMAT", "EXPIRED", "REPLAY"; empty for None.
    static QString RefusalKey(Refusal refusal);
    // What the treasurer is told when a file fails its check.
    static QString NotVerifiedText(const QString& fileName);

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
    // Newer filing calendars of a verified manifest are listed in Calendars() whatever the
    // result; they are no program update.
    int CheckForUpdates();
    // True when every entry was downloaded with the digest and size its manifest line names.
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
    const std::vector<WebMod>& Calendars() const { return m_calendars; }

    // Downloads a calendar of the last check into memory (it is small: at most
    // MaxCalendarBytes) and checks it against its digest; a file that fails is refused as a
    // program file is (logged, told once). Nothing when it fails.
    std::optional<QByteArray> FetchCalendar(const WebMod& calendar);
    // After the owner added the calendar to the database: it is not offered again.
    void CalendarApplied(const WebMod& calendar);
    // The question for the cycles a calendar file holds ("cycle 2028", "cycles 2026, 2028").
    static QString CalendarQuestion(const QList<int>& cycles);
    // The cycles of a calendar file: the first column of each line after the header.
    static QList<int> CalendarCycles(const QByteArray& csv);
    static constexpr qint64 MaxCalendarBytes = 4 * 1024 * 1024;
    Refusal LastRefusal() const { return m_refusal; }
    // The accepted manifest's times (invalid until a check accepted one).
    QDateTime Issued() const { return m_issued; }
    QDateTime Expires() const { return m_expires; }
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
    bool FetchAndVerify(const QString& url, const QByteArray& data);
    // Refuses the manifest: logs and shows text once, remembers why; the check's -1.
    int Refuse(Refusal refusal, const QString& text);
    // Logs the details of a file that failed its check and tells the treasurer once.
    void RefuseFile(const WebMod& entry, const QString& details);
    // The version installed of the file at path (the main program's at least).
    FileVersion InstalledVersion(const QString& key) const;
    QString InstalledKey(const WebMod& entry) const;
    // Copies the download next to the installed file, checking its digest on the way.
    bool StageEntry(const WebMod& entry, const QString& staged, QString& failure);
    // True when the folder lies inside the installation folder, also after following links.
    bool InsideInstallDir(const QString& folder) const;
    static QString ResolvedPath(const QString& path);
    bool AcceptEntry(const QString& fileName, const QString& installFolder, QString& folder);
    bool ApplyEntry(const WebMod& entry, const QString& staged, QString& failure);
    QString StagedPath(const WebMod& entry) const;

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
    std::vector<WebMod> m_calendars;
    QString m_currentFile;
    Refusal m_refusal = Refusal::None;
    QDateTime m_issued;
    QDateTime m_expires;
};
