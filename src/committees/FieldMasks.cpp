/*
 * Reduces typed entries to their digits, checks how many there are and rebuilds the stored form.
 * Each mask goes through Digits, so punctuation counts for nothing but being permitted. Committee
 * fields keep bare digits, while the Filer ID and the name fields get their punctuation put back.
 */
#include "committees/FieldMasks.h"

namespace {
// The digits of the entry, or nullopt when it holds anything but digits, blanks and the
// mask's own punctuation.
std::optional<QString> Digits(const QString& typed, const QString& punctuation) {
    // Blanks, underscores and punctuation are dropped wherever they stand: "85001-____" gives
    // "85001", and "12-34567" is as good a Filer ID as "1234567".
    QString digits;
    for (const QChar c : typed) {
        if (c.isDigit())
            digits += c;
        else if (!c.isSpace() && c != QLatin1Char('_') && !punctuation.contains(c))
            return std::nullopt;
    }
    return digits;
}
} // namespace

namespace FieldMasks {

std::optional<QString> FilerId(const QString& typed) {
    auto d = Digits(typed, QStringLiteral("-"));
    if (!d)
        return std::nullopt;
    if (d->isEmpty())
        return QString();
    if (d->size() != 7)
        return std::nullopt;
    return d->left(3) + QLatin1Char('-') + d->mid(3);
}

std::optional<QString> CommitteeZip(const QString& typed) {
    auto d = Digits(typed, QStringLiteral("-"));
    if (!d || !(d->isEmpty() || d->size() == 5 || d->size() == 9))
        return std::nullopt;
    return d;
}

// No exact count is asked for, so a partial number such as "555" passes; an eleventh digit is
// refused.
std::optional<QString> CommitteePhone(const QString& typed) {
    auto d = Digits(typed, QStringLiteral("()-"));
    if (!d || d->size() > 10)
        return std::nullopt;
    return d;
}

std::optional<QString> NameZip(const QString& typed) {
    auto d = Digits(typed, QStringLiteral("-"));
    if (!d)
        return std::nullopt;
    if (d->isEmpty() || d->size() == 5)
        return d;
    if (d->size() == 9)
        return d->left(5) + QLatin1Char('-') + d->mid(5);
    return std::nullopt;
}

std::optional<QString> NamePhone(const QString& typed) {
    auto d = Digits(typed, QStringLiteral("()-"));
    if (!d)
        return std::nullopt;
    if (d->isEmpty())
        return d;
    if (d->size() == 7)
        return QStringLiteral("(   )") + d->left(3) + QLatin1Char('-') + d->mid(3);
    if (d->size() == 10)
        return QLatin1Char('(') + d->left(3) + QLatin1Char(')') + d->mid(3, 3) + QLatin1Char('-') +
               d->mid(6);
    return std::nullopt;
}

// Both texts go into one arg call, so a "%1" typed by the user is not taken for a placeholder.
QString InvalidInputMessage(const QString& field, const QString& typed) {
    return QStringLiteral("Invalid input value for %1: '%2'").arg(field, typed);
}

} // namespace FieldMasks
