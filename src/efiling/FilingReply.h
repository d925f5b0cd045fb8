#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A reply of the filing office, read as text: one "key=value" pair a line. Keys compare
// without regard to case and the first line of a key counts; the value is everything after
// the first "=". Bytes that are not UTF-8 and control characters are shown as replacement
// characters, so whatever the office sends can be shown as text (a NUL would cut a line short
// on screen); keys are read from the lines as they came.
class FilingReply {
public:
    explicit FilingReply(const QByteArray& body);

    // The lines as they can be shown.
    const QStringList& Lines() const { return m_shown; }
    // Empty when no line has the key.
    QString Value(const QString& key) const;
    // "status" is "ok", in any case.
    bool StatusOk() const;

private:
    QStringList m_lines; // as received: keys are looked up here
    QStringList m_shown;
};
