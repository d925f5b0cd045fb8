// libFuzzer target for the update manifest reader: whatever the update site (or someone in
// between, before the signature is checked) sends must be read without a crash, and every
// line it accepts must be one the check can use.
#include "update/FileVersion.h"
#include "update/Manifest.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& value : Manifest::FilesValues(text)) {
        const std::optional<Manifest::Line> line = Manifest::ParseLine(value);
        if (!line)
            continue;
        if (!line->dateTime.isValid() || !line->folderUrl.endsWith(QLatin1Char('/')) ||
            !line->installFolder.endsWith(QLatin1Char('/')))
            std::abort();
        // A version written back and read again is the same version.
        if (FileVersion::Parse(line->version.Text()) != line->version)
            std::abort();
    }
    return 0;
}
