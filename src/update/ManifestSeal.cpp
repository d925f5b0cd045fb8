/*
 * Reads and writes the manifest section that ties each listed file to a SHA-256 and a size,
 * together with an issue and an expiry time. Write takes the keys of the usable "FILES" lines,
 * asks the caller's function for each file's digest and puts a fresh section at the end; Read
 * parses that section back, so the two must agree on format and keys. DigestOf computes digests in
 * the same form. Both Read and Write are all or nothing: the first problem gives nullopt, with the
 * reason in `why`.
 */
#include "update/ManifestSeal.h"

#include "update/Manifest.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace ManifestSeal {

namespace {

constexpr qint64 kPiece = 64 * 1024;

// Callers that do not want the reason pass null.
void Say(QString* why, const QString& text) {
    if (why)
        *why = text;
}

std::optional<Digest> ParseDigest(const QString& value) {
    const QStringList items = Manifest::SplitItems(value);
    if (items.size() != 2)
        return std::nullopt;
    // A SHA-256 is 32 bytes, hence 64 hex digits. They are lower-cased below because toHex
    // produces lower case, so digests from both sources compare equal as bytes.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{64}$"));
    if (!hex.match(items[0]).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 size = items[1].toLongLong(&ok);
    if (!ok || size < 0)
        return std::nullopt;
    return Digest{items[0].toLower().toLatin1(), size};
}

bool IsHeader(const QString& line) {
    return line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'));
}

} // namespace

QString Digest::Text() const {
    return QStringLiteral("sha256 ") + QString::fromLatin1(sha256) + QStringLiteral(", ") +
           QString::number(size) + QStringLiteral(" bytes");
}

// The form ParseTime accepts: whole seconds, in UTC, with a closing Z.
QString TimeText(const QDateTime& time) {
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
}

QDateTime ParseTime(const QString& text) {
    // Only the one form, in UTC: a time in some local zone would move with the reader.
    static const QRegularExpression form(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$"));
    if (!form.match(text.trimmed()).hasMatch())
        return QDateTime();
    // The pattern checks the shape only; a month 13 passes it and is caught here as an invalid
    // time.
    QDateTime time = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    return time.isValid() ? time.toUTC() : QDateTime();
}

QString ShownTime(const QDateTime& time) {
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QStringLiteral(" UTC");
}

std::optional<Contents> Read(const QByteArray& manifest, QString* why) {
    Contents contents;
    bool issuedSeen = false;
    bool expiresSeen = false;
    // A missing section yields no entries, so the loop does nothing and the check for both times
    // reports it.
    for (const Manifest::Entry& entry : Manifest::SectionEntries(manifest, Section)) {
        if (entry.key.compare(IssuedKey, Qt::CaseInsensitive) == 0 ||
            entry.key.compare(ExpiresKey, Qt::CaseInsensitive) == 0) {
            const bool issued = entry.key.compare(IssuedKey, Qt::CaseInsensitive) == 0;
            // A repeated time is refused, since otherwise the later one would silently replace the
            // first.
            if (issued ? issuedSeen : expiresSeen) {
                Say(why, QStringLiteral("\"%1\" is given twice").arg(entry.key));
                return std::nullopt;
            }
            const QDateTime time = ParseTime(entry.value);
            if (!time.isValid()) {
                Say(why, QStringLiteral("\"%1\" is not a time: %2").arg(entry.key, entry.value));
                return std::nullopt;
            }
            (issued ? contents.issued : contents.expires) = time;
            (issued ? issuedSeen : expiresSeen) = true;
            continue;
        }
        // Any key other than the two times must carry a digest; an unknown key with another kind
        // of value therefore makes the whole section unreadable.
        const std::optional<Digest> digest = ParseDigest(entry.value);
        if (!digest) {
            Say(why,
                QStringLiteral("the digest of %1 cannot be read: %2").arg(entry.key, entry.value));
            return std::nullopt;
        }
        if (contents.files.contains(entry.key)) {
            Say(why, QStringLiteral("the digest of %1 is given twice").arg(entry.key));
            return std::nullopt;
        }
        contents.files.insert(entry.key, *digest);
    }
    if (!issuedSeen || !expiresSeen) {
        Say(why, QStringLiteral("it has no section [%1] with \"%2\" and \"%3\"")
                     .arg(Section, IssuedKey, ExpiresKey));
        return std::nullopt;
    }
    // Equal times are refused too. The times are compared with each other, not with the clock, so
    // an expired section still reads successfully and the caller has to judge its age.
    if (contents.expires <= contents.issued) {
        Say(why, QStringLiteral("it expires (%1) before it was issued (%2)")
                     .arg(ShownTime(contents.expires), ShownTime(contents.issued)));
        return std::nullopt;
    }
    return contents;
}

// Hashes from the device's current position to its end, one piece at a time, so memory use does
// not grow with the file. A limit of 0 or less means no limit.
std::optional<Digest> DigestOf(QIODevice& device, qint64 maxBytes) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 total = 0;
    QByteArray piece(kPiece, Qt::Uninitialized);
    for (;;) {
        const qint64 n = device.read(piece.data(), kPiece);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        total += n;
        // Tested before hashing, so reading stops soon after the limit. With a limit of 100000, a
        // first full piece of 65536 passes and a second makes 131072, which gives nullopt.
        if (maxBytes > 0 && total > maxBytes)
            return std::nullopt;
        // Only the n bytes just read count; the rest of the buffer is uninitialized or left from
        // an earlier piece.
        hash.addData(QByteArrayView(piece.constData(), n));
    }
    return Digest{hash.result().toHex(), total};
}

std::optional<Digest> DigestOfFile(const QString& path, qint64 maxBytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return DigestOf(file, maxBytes);
}

std::optional<QByteArray>
Write(const QByteArray& manifest, const QDateTime& issued, const QDateTime& expires,
      const std::function<std::optional<Digest>(const QString& fileName, QString* why)>& digestOf,
      QString* why) {
    // The same order of times that Read demands, checked before any digest is computed.
    if (!issued.isValid() || !expires.isValid() || expires <= issued) {
        Say(why, QStringLiteral("the expiry must come after the issue time"));
        return std::nullopt;
    }
    // One CRLF anywhere selects CRLF for all the lines written.
    const QString eol = manifest.contains("\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QStringList section{QLatin1Char('[') + Section + QLatin1Char(']'),
                        IssuedKey + QLatin1Char('=') + TimeText(issued),
                        ExpiresKey + QLatin1Char('=') + TimeText(expires)};
    QSet<QString> keys;
    for (const Manifest::Entry& entry :
         Manifest::SectionEntries(manifest, Manifest::FilesSection)) {
        const std::optional<Manifest::Line> line = Manifest::ParseLine(entry.value);
        if (!line)
            continue; // the programs skip it too
        // The "FILES" key becomes the digest's key. A duplicate would make Read refuse the result,
        // and a key equal to one of the time keys would be read as a time.
        if (keys.contains(entry.key) || entry.key.compare(IssuedKey, Qt::CaseInsensitive) == 0 ||
            entry.key.compare(ExpiresKey, Qt::CaseInsensitive) == 0) {
            Say(why, QStringLiteral("the line key %1 is used twice or is reserved").arg(entry.key));
            return std::nullopt;
        }
        keys.insert(entry.key);
        // The name goes to digestOf, which may look it up in a folder, so separators are refused,
        // and so is ".." anywhere in it, even in "a..b".
        if (line->fileName.isEmpty() || line->fileName.contains(QLatin1Char('/')) ||
            line->fileName.contains(QLatin1Char('\\')) ||
            line->fileName.contains(QLatin1String(".."))) {
            Say(why,
                QStringLiteral("%1 names a folder, not a file: %2").arg(entry.key, line->fileName));
            return std::nullopt;
        }
        QString reason;
        const std::optional<Digest> digest = digestOf(line->fileName, &reason);
        if (!digest) {
            Say(why, QStringLiteral("%1: %2").arg(line->fileName, reason));
            return std::nullopt;
        }
        // Hash first, then size, such as 1=<64 hex digits>,2048: the two items ParseDigest
        // expects, in its order.
        section << entry.key + QLatin1Char('=') + QString::fromLatin1(digest->sha256) +
                       QLatin1Char(',') + QString::number(digest->size);
    }

    // Everything but an earlier "DIGESTS" section stays as written.
    QString all = QString::fromUtf8(manifest);
    QStringList kept;
    bool inSeal = false;
    const QStringList lines = all.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // The carriage return is removed because the join at the end puts the chosen line ending
        // back.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // The trimmed copy serves only to recognise headers; the line itself is what is kept,
        // indentation included.
        QString trimmed = line.trimmed();
        if (i == 0 && trimmed.startsWith(QChar(0xFEFF)))
            trimmed = trimmed.mid(1).trimmed(); // a byte-order mark from an editor
        // The next header of another name ends the skipping, so sections after an old seal are
        // kept.
        if (IsHeader(trimmed))
            inSeal = trimmed.mid(1, trimmed.size() - 2)
                         .trimmed()
                         .compare(Section, Qt::CaseInsensitive) == 0;
        // Text ending in a newline splits into a last empty piece, which is no line of its own.
        if (!inSeal && !(i == lines.size() - 1 && line.isEmpty()))
            kept << line;
    }
    // Trailing blank lines go because one is added before the section; otherwise sealing the same
    // manifest repeatedly would add another each time.
    while (!kept.isEmpty() && kept.last().trimmed().isEmpty())
        kept.removeLast();
    kept << QString() << section;
    return (kept.join(eol) + eol).toUtf8();
}

} // namespace ManifestSeal
