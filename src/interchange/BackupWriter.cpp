#include "interchange/BackupWriter.h"

#include "datastore/Database.h"
#include "datastore/Helpers.h"
#include "interchange/BackupFormat.h"
#include "shell/Errors.h"
#include "shell/PrivateFiles.h"
#include "shell/Prompter.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

const QString kSectionMessages[] = {QStringLiteral("Writing Organization Data"),
                                    QStringLiteral("Writing Names Data"),
                                    QStringLiteral("Writing Transactions Data")};

// Lines are gathered and handed to the file in pieces of about this size.
constexpr qsizetype kFlushSize = 1 << 16;

class LineSink {
public:
    explicit LineSink(QFile& file) : m_file(file) {}

    void Line(const QStringList& fields) {
        m_buffer += fields.join(QLatin1Char('\t')).toUtf8();
        m_buffer += "\r\n";
        if (m_buffer.size() >= kFlushSize)
            Flush();
    }
    void Flush() {
        if (!m_buffer.isEmpty() && m_file.write(m_buffer) != m_buffer.size())
            throw CivError(m_file.errorString());
        m_buffer.clear();
    }

private:
    QFile& m_file;
    QByteArray m_buffer;
};

QString ColumnList(const TableDef& table) {
    QStringList names;
    for (const ColumnDef& c : table.columns)
        names << c.name;
    return names.join(QStringLiteral(", "));
}

QString KeyList(const TableDef& table) {
    QStringList names;
    for (const QString& k : table.primaryKey)
        names << k;
    return names.join(QStringLiteral(", "));
}

// The temporary file beside the target: same folder, so the final rename cannot cross file
// systems; a name no other backup run picks.
QString TemporaryName(const QString& path) {
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() +
           QStringLiteral(".%1.part")
               .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

} // namespace

BackupWriter::BackupWriter(Database& db, Progress& progress, LogFunction log)
    : m_db(db), m_progress(progress), m_log(std::move(log)) {}

void BackupWriter::Write(const QString& path, const QDateTime& now) {
    std::fill(std::begin(m_rows), std::end(m_rows), 0);
    const QString temporary = TemporaryName(path);
    QFile file(temporary);
    if (!PrivateFiles::Open(file, QIODevice::WriteOnly | QIODevice::NewOnly))
        throw CivError(file.errorString());
    try {
        WriteTo(file, now);
        // The data must be on the disk before the name points at it: after a crash the old
        // backup or the complete new one is there, never an empty file.
        if (!file.flush() || ::fsync(file.handle()) != 0)
            throw CivError(file.errorString().isEmpty()
                               ? QString::fromLocal8Bit(std::strerror(errno))
                               : file.errorString());
        file.close();
        if (file.error() != QFileDevice::NoError)
            throw CivError(file.errorString());
        if (std::rename(QFile::encodeName(temporary).constData(),
                        QFile::encodeName(path).constData()) != 0)
            throw CivError(QString::fromLocal8Bit(std::strerror(errno)));
    } catch (...) {
        file.close();
        QFile::remove(temporary);
        throw;
    }
}

void BackupWriter::WriteTo(QFile& file, const QDateTime& now) {
    LineSink sink(file);
    sink.Line(BackupFormat::HeaderNames());
    sink.Line({BackupFormat::kHeaderRow, BackupFormat::kProduct,
               QString::number(ProgramVersionNumber()), BackupFormat::kBackupName,
               BackupFormat::HeaderTime(now)});

    // One moment's state of all three tables: a name is never missing for its transaction.
    Transaction snapshot(m_db, false);
    const std::vector<TableDef>& sections = BackupFormat::Sections();
    for (size_t s = 0; s < sections.size(); ++s) {
        const TableDef& table = sections[s];
        m_progress.SetMessage(kSectionMessages[s]);
        m_progress.SetProgress(0);
        const qint64 total =
            m_db.Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table.name)).toLongLong();

        QStringList fields{QLatin1Char('!') + table.name};
        for (const ColumnDef& c : table.columns)
            fields << c.name;
        sink.Line(fields);

        QSqlQuery q = m_db.ExecStream(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                          .arg(ColumnList(table), table.name, KeyList(table)));
        qint64 written = 0;
        int shown = 0;
        while (q.next()) {
            fields = {table.name};
            QStringList cleaned;
            for (int i = 0; i < int(table.columns.size()); ++i) {
                const ColumnDef& c = table.columns[i];
                const QVariant v = q.value(i);
                if (v.isNull()) {
                    fields << QString();
                    continue;
                }
                switch (c.type) {
                case ColumnType::Text:
                case ColumnType::FixedText: {
                    bool changed = false;
                    fields << BackupFormat::FieldText(v.toString(), &changed);
                    if (changed)
                        cleaned << c.name;
                    break;
                }
                case ColumnType::Integer:
                case ColumnType::SmallInt:
                    fields << QString::number(v.toLongLong());
                    break;
                case ColumnType::Double:
                    fields << BackupFormat::FormatDouble(v.toDouble());
                    break;
                case ColumnType::Timestamp:
                    fields << BackupFormat::FormatTimestamp(m_db.ReadDateTime(v));
                    break;
                }
            }
            if (!cleaned.isEmpty() && m_log) {
                QStringList key;
                for (const QString& k : table.primaryKey)
                    for (int i = 0; i < int(table.columns.size()); ++i)
                        if (table.columns[i].name == k)
                            key << fields.at(i + 1);
                m_log(QStringLiteral("Backup: %1 %2: tabs or line breaks in %3 written as blanks")
                          .arg(table.name, key.join(QStringLiteral("/")),
                               cleaned.join(QStringLiteral(", "))));
            }
            sink.Line(fields);
            ++written;
            const int percent = total > 0 ? int(written * 100 / total) : 100;
            if (percent != shown) {
                shown = percent;
                m_progress.SetProgress(percent);
            }
        }
        m_rows[s] = written;
    }
    snapshot.Commit();
    sink.Flush();
}
