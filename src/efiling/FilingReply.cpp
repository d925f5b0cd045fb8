/*
 * Splits a reply into lines once, in the constructor, and keeps them twice: as received for Value
 * and StatusOk, and cleaned for display.
 */
#include "efiling/FilingReply.h"

#include <QRegularExpression>

FilingReply::FilingReply(const QByteArray& body) {
    // The pair comes first in the pattern so that CR LF counts as one break and leaves no empty
    // line between.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString text = QString::fromUtf8(body);
    m_lines = text.split(lineBreak);
    // A final line break ends the last line; it does not start an empty one.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    m_shown = m_lines;
    for (QString& line : m_shown)
        for (QChar& c : line)
            if (c.category() == QChar::Other_Control && c != u'\t')
                c = QChar::ReplacementCharacter;
}

QString FilingReply::Value(const QString& key) const {
    for (const QString& line : m_lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Nothing is trimmed: "Status=OK" matches the key "status", "status = OK" does not.
        if (eq >= 0 && QStringView(line).left(eq).compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

bool FilingReply::StatusOk() const {
    return Value(QStringLiteral("status")).compare(QLatin1String("ok"), Qt::CaseInsensitive) == 0;
}
