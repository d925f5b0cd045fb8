// Any bytes given to the reader of comma- and tab-delimited files: it must never crash or
// hang, and what it reads must survive being written back: every record, quoted and joined
// with the delimiter it found, reads back as the same fields with that delimiter. (Which
// delimiter a file has is a guess from its first record; the guess is checked by the tests.)
#include "interchange/DelimitedReader.h"
#include "shell/Errors.h"

#include <QBuffer>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

std::vector<QStringList> ReadAll(QByteArray bytes, char* delimiter, bool* failed, char known = 0) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    std::vector<QStringList> records;
    *failed = false;
    try {
        std::unique_ptr<DelimitedReader> made =
            known ? std::make_unique<DelimitedReader>(buffer, known)
                  : std::make_unique<DelimitedReader>(buffer);
        DelimitedReader& reader = *made;
        QStringList fields;
        qint64 line = 0;
        while (reader.Next(&fields)) {
            // Lines only go forward, and a record always has a field.
            if (reader.LineNumber() <= line || fields.isEmpty())
                abort();
            line = reader.LineNumber();
            records.push_back(fields);
        }
        *delimiter = reader.Delimiter();
    } catch (const InvalidImport&) {
        *failed = true;
    }
    return records;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char delimiter = ',';
    bool failed = false;
    const std::vector<QStringList> records = ReadAll(
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &delimiter, &failed);
    if (failed)
        return 0;
    QByteArray written;
    for (const QStringList& fields : records) {
        QStringList quoted;
        for (QString f : fields)
            quoted << QLatin1Char('"') + f.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                          QLatin1Char('"');
        written += quoted.join(QLatin1Char(delimiter)).toUtf8() + "\r\n";
    }
    char again = ',';
    bool failedAgain = false;
    if (ReadAll(written, &again, &failedAgain, delimiter) != records || failedAgain)
        abort();
    return 0;
}
