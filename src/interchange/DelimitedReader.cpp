#include "interchange/DelimitedReader.h"

#include "shell/Errors.h"

namespace {
constexpr qint64 kChunk = 64 * 1024;
} // namespace

DelimitedReader::DelimitedReader(QIODevice& device) : m_device(device) {
    m_encoding = TextDecoding::DetectEncoding(device);
}

DelimitedReader::DelimitedReader(QIODevice& device, char delimiter)
    : m_device(device), m_delimiter(delimiter), m_detect(false) {
    m_encoding = TextDecoding::DetectEncoding(device);
}

bool DelimitedReader::Fill() {
    if (m_eof)
        return false;
    // Keep what is not yet consumed and append the next piece; while the first record is read
    // on trial everything stays, so that it can be read again.
    if (!m_trial) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    const QByteArray more = m_device.read(kChunk);
    if (more.isEmpty()) {
        m_eof = true;
        return false;
    }
    m_buffer.append(more);
    return true;
}

void DelimitedReader::DetectDelimiter() {
    // The first record read both ways, by the very rules every record is read with: tabs when
    // that gives more fields than commas. Where a quote opens depends on the delimiter, so
    // neither can be judged by a glance at the raw line: a stray quote or a tab inside a
    // quoted header would then make the reader see the file one way and its records another.
    m_trial = true;
    const qsizetype pos = m_pos;
    const qint64 line = m_line, consumed = m_consumed;
    auto count = [&](char delimiter) {
        QStringList fields;
        qsizetype n = 0;
        try {
            if (ReadRecord(&fields, delimiter))
                n = fields.size();
        } catch (const InvalidImport&) {
            // The record is read again below, and fails there with its line.
        }
        m_pos = pos;
        m_line = line;
        m_consumed = consumed;
        return n;
    };
    const qsizetype tabs = count('\t');
    const qsizetype commas = count(',');
    m_trial = false;
    m_delimiter = tabs > commas ? '\t' : ',';
}

bool DelimitedReader::Next(QStringList* fields) {
    if (!m_started) {
        m_started = true;
        Fill();
        // The byte-order mark belongs to no field.
        if (m_buffer.startsWith("\xEF\xBB\xBF")) {
            m_pos = 3;
            m_consumed = 3;
        }
        if (m_detect)
            DetectDelimiter();
    }
    return ReadRecord(fields, m_delimiter);
}

bool DelimitedReader::ReadRecord(QStringList* fields, char delimiter) {
    for (;;) {
        fields->clear();
        QByteArray field;
        bool quoted = false;    // inside quotes
        bool wasQuoted = false; // the field began with a quote
        bool any = false;       // the record has a character or a delimiter
        bool ended = false;
        m_recordLine = m_line;
        qint64 quoteLine = 0;
        while (!ended) {
            if (m_pos >= m_buffer.size() && !Fill()) {
                if (quoted)
                    throw InvalidImport(
                        QStringLiteral("Line %1: a quoted field is not closed.").arg(quoteLine));
                if (!any && field.isEmpty())
                    return false;
                break;
            }
            const char c = m_buffer[m_pos++];
            ++m_consumed;
            if (quoted) {
                if (c == '"') {
                    if (m_pos >= m_buffer.size())
                        Fill();
                    if (m_pos < m_buffer.size() && m_buffer[m_pos] == '"') {
                        field.append('"');
                        ++m_pos;
                        ++m_consumed;
                    } else {
                        quoted = false;
                    }
                } else {
                    if (c == '\n')
                        ++m_line;
                    field.append(c);
                }
                continue;
            }
            if (c == delimiter) {
                fields->append(TextDecoding::DecodePiece(field, m_encoding));
                field.clear();
                wasQuoted = false;
                any = true;
            } else if (c == '\n') {
                ++m_line;
                ended = true;
            } else if (c == '\r') {
                // CR LF, or a lone CR as old spreadsheets end lines.
                if (m_pos >= m_buffer.size())
                    Fill();
                if (m_pos < m_buffer.size() && m_buffer[m_pos] == '\n') {
                    ++m_pos;
                    ++m_consumed;
                }
                ++m_line;
                ended = true;
            } else if (c == '"' && field.isEmpty() && !wasQuoted) {
                quoted = true;
                wasQuoted = true;
                quoteLine = m_line;
                any = true;
            } else {
                // A quote inside an unquoted field, or text after a closing quote, is kept
                // as it stands, as spreadsheets read it.
                field.append(c);
                any = true;
            }
        }
        if (!any && field.isEmpty())
            continue; // an empty line
        fields->append(TextDecoding::DecodePiece(field, m_encoding));
        return true;
    }
}
