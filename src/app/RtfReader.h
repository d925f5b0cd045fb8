#pragma once

#include <QByteArray>
#include <QString>

// Turns the notice file's rich text into HTML for a QTextBrowser. Only what such a notice
// uses is understood: paragraphs and line breaks, bold, italic, underline, tabs and the
// character escapes; font, colour and style tables, pictures and other destinations are
// skipped, unknown control words are ignored.
class RtfReader {
public:
    static QString ToHtml(const QByteArray& rtf);
    // Falls back to the bytes as plain text when they are not rich text at all.
    static QString FileToHtml(const QString& fileName);
};
