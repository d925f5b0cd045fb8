// libFuzzer target for the update manifest reader: whatever the update site (or someone in
// between, before the signature is checked) sends must be read without a crash, every line it
// accepts must be one the check can use, and the digest section must be read only when it is
// whole. What the signing tool writes into any manifest must read back as written.
#include "update/FileVersion.h"
#include "update/Manifest.h"
#include "update/ManifestSeal.h"

#include <QByteArray>
#include <QRegularExpression>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList readable; // keys of the lines the programs would use
    for (const Manifest::Entry& entry : Manifest::SectionEntries(text, Manifest::FilesSection)) {
        const std::optional<Manifest::Line> line = Manifest::ParseLine(entry.value);
        if (!line)
            continue;
        readable << entry.key;
        if (!line->dateTime.isValid() || !line->folderUrl.endsWith(QLatin1Char('/')) ||
            !line->installFolder.endsWith(QLatin1Char('/')))
            std::abort();
        // A version written back and read again is the same version.
        if (FileVersion::Parse(line->version.Text()) != line->version)
            std::abort();
    }

    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    if (const auto seal = ManifestSeal::Read(text)) {
        if (!seal->issued.isValid() || !(seal->expires > seal->issued))
            std::abort();
        if (ManifestSeal::ParseTime(ManifestSeal::TimeText(seal->issued)) != seal->issued)
            std::abort();
        for (const ManifestSeal::Digest& digest : seal->files)
            if (digest.size < 0 || !hex.match(QString::fromLatin1(digest.sha256)).hasMatch())
                std::abort();
    }

    // Sealing keeps the file lines and gives each readable one exactly the digest it was given.
    const QDateTime issued = ManifestSeal::ParseTime(QStringLiteral("2026-12-01T10:00:00Z"));
    const ManifestSeal::Digest fixed{QByteArray(64, 'a'), qint64(size)};
    const auto sealed = ManifestSeal::Write(
        text, issued, issued.addDays(30),
        [&](const QString&, QString*) -> std::optional<ManifestSeal::Digest> { return fixed; },
        nullptr);
    if (sealed) {
        const auto back = ManifestSeal::Read(*sealed);
        if (!back || back->issued != issued || back->files.size() != readable.size())
            std::abort();
        for (const QString& key : readable)
            if (back->files.value(key) != fixed)
                std::abort();
        if (Manifest::FilesValues(*sealed) != Manifest::FilesValues(text))
            std::abort();
    }
    return 0;
}
