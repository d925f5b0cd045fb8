#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

// The files of the Windows program this one replaces are 8-bit Windows-1252; this program
// writes UTF-8. Readers decide once per file: UTF-8 when every byte of it is valid UTF-8,
// Windows-1252 otherwise. A file is never decoded half one way and half the other.
namespace TextDecoding {

enum class Encoding { Utf8, Windows1252 };

// Tells whether the bytes from the device's current position to its end are valid UTF-8,
// reading in chunks so that a large file is never held whole. The device is left at the
// position it had.
Encoding DetectEncoding(QIODevice& device);

// One line (or any piece that does not split a character) in the given encoding. A UTF-8
// byte-order mark at the start is dropped.
QString Decode(const QByteArray& bytes, Encoding encoding);
// A piece of a file that is not its beginning: a U+FEFF there is a character of the text and
// stays, where Decode would take it for a byte-order mark and drop it.
QString DecodePiece(const QByteArray& bytes, Encoding encoding);

QString FromWindows1252(const QByteArray& bytes);

} // namespace TextDecoding
