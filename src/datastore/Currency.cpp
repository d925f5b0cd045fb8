/*
 * Converts money between text, database values and whole ten-thousandths. The readers end in
 * FromUnits; the three writers share Cents, so they round alike and differ only in the dollar sign
 * and the commas.
 */
#include "datastore/Currency.h"

#include <cmath>

Currency Currency::FromDouble(double value) {
    // For 0.00005 the scaled value is 0.5 and floor(1.0000001) gives 1 unit; the mirrored branch
    // gives -1 for -0.00005.
    const double scaled = value * 10000.0;
    // Round half away from zero; the small epsilon absorbs binary representation error
    // (2.675 is stored as 2.67499999...).
    const double rounded =
        scaled >= 0 ? std::floor(scaled + 0.5 + 1e-7) : -std::floor(-scaled + 0.5 + 1e-7);
    return FromUnits(static_cast<std::int64_t>(rounded));
}

Currency Currency::FromVariant(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return {};
    // Text goes through Parse, so "$1,234.50" is understood; text that is no amount becomes zero
    // without notice.
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        Currency c = Parse(value.toString(), &ok);
        return ok ? c : Currency{};
    }
    return FromDouble(value.toDouble());
}

QString Currency::NotAnAmount(const QString& text) {
    return QStringLiteral("'") + text + QStringLiteral("' is not a valid amount");
}

Currency Currency::Parse(const QString& text, bool* ok) {
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith('(') && t.endsWith(')')) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    if (t.startsWith('-')) {
        // Toggles instead of setting, so "(-5)" comes out as plus 5. The sign must stand before
        // the dollar sign: "-$5" is read, "$-5" is refused.
        negative = !negative;
        t = t.mid(1).trimmed();
    }
    if (t.startsWith('$'))
        t = t.mid(1);
    t.remove(',');
    if (t.isEmpty()) {
        if (ok)
            *ok = false;
        return {};
    }
    const int dot = t.indexOf('.');
    const QString whole = dot < 0 ? t : t.left(dot);
    QString frac = dot < 0 ? QString() : t.mid(dot + 1);
    auto digitsOnly = [](const QString& s) {
        for (QChar c : s)
            if (!c.isDigit())
                return false;
        return true;
    };
    // Fourteen digits times 10000 stay below the 64-bit limit, while fifteen could pass it. ".5"
    // and "5." are accepted, a lone "." is not.
    if (!digitsOnly(whole) || !digitsOnly(frac) || (whole.isEmpty() && frac.isEmpty()) ||
        whole.size() > 14) {
        if (ok)
            *ok = false;
        return {};
    }
    std::int64_t units = whole.isEmpty() ? 0 : whole.toLongLong() * 10000;
    // Digits beyond the fourth decimal round half away from zero.
    bool roundUp = frac.size() > 4 && frac.at(4) >= '5';
    // The rounding digit was read before this cut. "1.5" is padded to 5000 and gives 15000 units;
    // "0.99995" gives 9999 + 1, which carries to a full 1.0000.
    frac = frac.left(4);
    while (frac.size() < 4)
        frac.append('0');
    units += frac.toLongLong() + (roundUp ? 1 : 0);
    if (ok)
        *ok = true;
    return FromUnits(negative ? -units : units);
}

namespace {
// Rounds to cents (half away from zero) and splits into sign, dollars and cents.
void Cents(std::int64_t units, bool& negative, std::int64_t& dollars, int& cents) {
    // Works on the absolute value so that halves round away from zero: -1234550 units become 12346
    // cents, shown as -123.46.
    negative = units < 0;
    std::int64_t a = negative ? -units : units;
    std::int64_t c = (a + 50) / 100;
    dollars = c / 100;
    cents = static_cast<int>(c % 100);
    // Without this, -49 units would round to zero and print as "-0.00".
    if (c == 0)
        negative = false;
}

QString Grouped(std::int64_t dollars) {
    QString digits = QString::number(dollars);
    QString out;
    int n = digits.size();
    for (int i = 0; i < n; ++i) {
        out.append(digits.at(i));
        int rest = n - i - 1;
        // A comma follows a digit when a multiple of three digits remains: 1234567 has 6 left
        // after the 1 and 3 after the 4.
        if (rest > 0 && rest % 3 == 0)
            out.append(',');
    }
    return out;
}
} // namespace

QString Currency::Display() const {
    bool neg;
    std::int64_t d;
    int c;
    Cents(m_units, neg, d, c);
    // Cents are padded to two digits, so 5 prints as "05".
    return QString("%1$%2.%3").arg(neg ? "-" : "", Grouped(d)).arg(c, 2, 10, QChar('0'));
}

QString Currency::Message() const {
    bool neg;
    std::int64_t d;
    int c;
    Cents(m_units, neg, d, c);
    return QString("%1$%2.%3").arg(neg ? "-" : "").arg(d).arg(c, 2, 10, QChar('0'));
}

QString Currency::Plain() const {
    bool neg;
    std::int64_t d;
    int c;
    Cents(m_units, neg, d, c);
    // Decimals past the cents are lost here: 1.2345 is written as "1.23".
    return QString("%1%2.%3").arg(neg ? "-" : "").arg(d).arg(c, 2, 10, QChar('0'));
}
