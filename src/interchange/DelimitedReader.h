#pragma once

#include "interchange/TextDecoding.h"

#include <QByteArray>
#include <QIODevice>
#include <QStringList>

// Reads records of a comma-separated file as spreadsheets and donation platforms write it,
// or of a tab-delimited one: fields in double quotes may hold the delimiter, line breaks and
// doubled quotes; lines end in CR LF or LF. The first record decides the delimiter (a tab when
// read with tabs it has more fields than read with commas, else a comma); the encoding is decided
// once for the whole file as every reader here does (UTF-8 with or without a byte-order mark, else
// Windows-1252).
//
// The file is read in pieces, never held whole. A quote left open at the end of the file
// raises InvalidImport naming the line it opened on.
class DelimitedReader {
public:
    explicit DelimitedReader(QIODevice& device);
    // A file whose delimiter is known: ',' or '\t'.
    DelimitedReader(QIODevice& device, char delimiter);

    // The next record's fields; false at the end of the file. Lines with nothing on them are
    // passed over.
    bool Next(QStringList* fields);

    // The line the last record began on (1 for the first line of the file).
    qint64 LineNumber() const { return m_recordLine; }
    char Delimiter() const { return m_delimiter; }
    TextDecoding::Encoding Encoding() const { return m_encoding; }
    // How far into the file the reader is, in bytes.
    qint64 Position() const { return m_consumed; }

private:
    bool Fill();
    void DetectDelimiter();
    bool ReadRecord(QStringList* fields, char delimiter);

    QIODevice& m_device;
    TextDecoding::Encoding m_encoding = TextDecoding::Encoding::Utf8;
    char m_delimiter = ',';
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_eof = false;
    bool m_started = false;
    bool m_detect = true;
    bool m_trial = false;
    qint64 m_line = 1;
    qint64 m_recordLine = 0;
    qint64 m_consumed = 0;
};
