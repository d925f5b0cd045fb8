/*
 * Streams a header line and then the rows to a file. Write asks the source's callback for a row
 * only after the previous one is written, so the caller need not hold them all, and the first file
 * error ends the run with CivError.
 */
#include "interchange/DelimitedWriter.h"

#include "interchange/BackupFormat.h"
#include "shell/Errors.h"
#include "shell/Prompter.h"

#include <QFile>

namespace {

void Put(QFile& file, const QByteArray& bytes) {
    if (file.write(bytes) != bytes.size())
        throw CivError(file.errorString());
}

QByteArray Line(const QStringList& values) {
    QByteArray line;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += '\t';
        // A tab or line break would shift every later field of the row, so they become
        // blanks, as the backup does it.
        line += BackupFormat::FieldText(values[i], nullptr).toUtf8();
    }
    line += "\r\n";
    return line;
}

} // namespace

void DelimitedWriter::Write(const QString& path, const Source& source) {
    m_rows = 0;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw CivError(file.errorString());
    Put(file, Line(source.columns));
    while (std::optional<QStringList> row = source.next()) {
        Put(file, Line(*row));
        ++m_rows;
        // A count of zero skips the division, and more rows than were counted stay at 100.
        if (source.count > 0)
            m_progress.SetProgress(int(qMin<qint64>(100, m_rows * 100 / source.count)));
    }
    // Writes are buffered, so a full disk may show up only here or on close.
    if (!file.flush())
        throw CivError(file.errorString());
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw CivError(file.errorString());
}
