#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Progress;

// The tab-delimited file every export writes: a header line of column names, then one line
// per row, lines ended by CR LF, UTF-8. A null value is written as nothing.
class DelimitedWriter {
public:
    // The rows to write: how many there are (for the progress bar) and a function that
    // hands out the next row's values, nothing once every row is out.
    struct Source {
        QStringList columns;
        qint64 count = 0;
        std::function<std::optional<QStringList>()> next;
    };

    explicit DelimitedWriter(Progress& progress) : m_progress(progress) {}

    // Creates (or replaces) the file and writes it. A failure raises CivError with the
    // reason; what was written so far stays in place.
    void Write(const QString& path, const Source& source);

    qint64 RowsWritten() const { return m_rows; }

private:
    Progress& m_progress;
    qint64 m_rows = 0;
};
