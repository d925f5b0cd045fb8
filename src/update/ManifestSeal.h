#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

class QIODevice;

// The part of the manifest that binds each file to its bytes: section "DIGESTS" gives, for each
// line of "FILES" (by its key), the file's SHA-256 and size, plus when the manifest was issued
// and until when it may be used. The whole manifest, this section included, is what the
// release key signs; so a file offered under a line can only be the very bytes the vendor
// published as that version, and an old signed manifest cannot be passed off as the current
// one for longer than its expiry.
namespace ManifestSeal {

inline const QString Section = QStringLiteral("DIGESTS");
inline const QString IssuedKey = QStringLiteral("Issued");
inline const QString ExpiresKey = QStringLiteral("Expires");
// How long a release's manifest stays usable when the publisher names no expiry.
constexpr int DefaultValidDays = 30;

struct Digest {
    QByteArray sha256; // 64 lowercase hex digits
    qint64 size = -1;
    bool operator==(const Digest&) const = default;
    // "sha256 <hex>, <n> bytes", for the log.
    QString Text() const;
};

struct Contents {
    QDateTime issued;            // UTC
    QDateTime expires;           // UTC
    QMap<QString, Digest> files; // by the key of the "FILES" line
};

// The section read from a manifest; nullopt with the reason when it is missing, a time cannot
// be read or a file line's digest is damaged or given twice. Keys compare as written.
std::optional<Contents> Read(const QByteArray& manifest, QString* why = nullptr);

// Times as the manifest writes them: yyyy-mm-ddThh:mm:ssZ, always UTC.
QString TimeText(const QDateTime& time);
QDateTime ParseTime(const QString& text);
// A time for a message: "2026-12-01 10:00 UTC".
QString ShownTime(const QDateTime& time);

// The SHA-256 and size of everything the device still has to give, read in small pieces.
// nullopt when reading fails or more than maxBytes (above 0) come.
std::optional<Digest> DigestOf(QIODevice& device, qint64 maxBytes = 0);
std::optional<Digest> DigestOfFile(const QString& path, qint64 maxBytes = 0);

// For the signing tool: the manifest with its "DIGESTS" section (re)written for every line of
// "FILES" that the program would read (seven items); digestOf gives a line's file's digest, or
// nullopt with the reason. nullopt with the reason when a line's file is missing, a line's key
// is given twice or a file name names a folder.
std::optional<QByteArray>
Write(const QByteArray& manifest, const QDateTime& issued, const QDateTime& expires,
      const std::function<std::optional<Digest>(const QString& fileName, QString* why)>& digestOf,
      QString* why);

} // namespace ManifestSeal
