/*
 * Turns dotted version text into four numbers and back.
 */
#include "update/FileVersion.h"

#include <QStringList>

FileVersion FileVersion::Parse(const QString& text) {
    FileVersion version;
    const QStringList pieces = text.trimmed().split(QLatin1Char('.'));
    for (qsizetype i = 0; i < qsizetype(version.parts.size()) && i < pieces.size(); ++i) {
        bool ok = false;
        const quint32 value = pieces[i].trimmed().toUInt(&ok);
        version.parts[size_t(i)] = ok ? value : 0;
    }
    return version;
}

QString FileVersion::Text() const {
    return QStringLiteral("%1.%2.%3.%4").arg(parts[0]).arg(parts[1]).arg(parts[2]).arg(parts[3]);
}
