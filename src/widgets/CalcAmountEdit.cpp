/*
 * An edit box that evaluates what is typed as arithmetic. The text goes through AmountParser,
 * whose methods call each other from the loosest binding to the tightest: Expression, Term,
 * Factor, Number. They share one read position, and a nullopt from any of them passes up and fails
 * the whole text. When editing ends, ShowResult() replaces the text with the formatted result, so
 * 125.50+74.50 turns into its sum of 200.
 */
#include "widgets/CalcAmountEdit.h"

#include <cmath>

namespace {

// Recursive descent over the calculator editor's text.
class AmountParser {
public:
    explicit AmountParser(const QString& text) : m_text(text) {}

    // For a single use, since m_pos is not rewound. Text left over after a valid expression fails
    // the whole, so "12 abc" is not taken as 12, and neither is a result that overflowed to
    // infinity.
    std::optional<double> Parse() {
        const std::optional<double> v = Expression();
        SkipSpaces();
        if (!v || m_pos != m_text.size() || !std::isfinite(*v))
            return std::nullopt;
        return v;
    }

private:
    void SkipSpaces() {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }
    // Moves past the character only when it matches, so callers can try one operator after another
    // at the same place.
    bool Take(QChar c) {
        SkipSpaces();
        if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // Works from left to right, so 10-4-3 is (10-4)-3 = 3. Leaving the products to Term() makes
    // 2+3*4 come to 14.
    std::optional<double> Expression() {
        std::optional<double> v = Term();
        while (v) {
            if (Take(QLatin1Char('+'))) {
                const auto r = Term();
                v = r ? std::optional<double>(*v + *r) : std::nullopt;
            } else if (Take(QLatin1Char('-'))) {
                const auto r = Term();
                v = r ? std::optional<double>(*v - *r) : std::nullopt;
            } else {
                break;
            }
        }
        return v;
    }

    std::optional<double> Term() {
        std::optional<double> v = Factor();
        while (v) {
            if (Take(QLatin1Char('*'))) {
                const auto r = Factor();
                v = r ? std::optional<double>(*v * *r) : std::nullopt;
            } else if (Take(QLatin1Char('/'))) {
                const auto r = Factor();
                // A zero divisor ends the evaluation here, so no infinity enters the rest of the
                // sum.
                v = r && *r != 0.0 ? std::optional<double>(*v / *r) : std::nullopt;
            } else {
                break;
            }
        }
        return v;
    }

    // Signs may be stacked and may follow an operator: 2*-3 gives -6 and --5 gives 5. An opening
    // bracket starts again at Expression() and must find its closing one.
    std::optional<double> Factor() {
        if (Take(QLatin1Char('-'))) {
            const auto v = Factor();
            return v ? std::optional<double>(-*v) : std::nullopt;
        }
        if (Take(QLatin1Char('+')))
            return Factor();
        if (Take(QLatin1Char('('))) {
            const auto v = Expression();
            return v && Take(QLatin1Char(')')) ? v : std::nullopt;
        }
        return Number();
    }

    std::optional<double> Number() {
        SkipSpaces();
        if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('$'))
            ++m_pos;
        QString digits;
        bool point = false;
        // "$1,234.50" is collected as "1234.50". A second point, or a comma after the point, ends
        // the number, and since no operator follows, the leftover text makes Parse() fail.
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c.isDigit()) {
                digits += c;
            } else if (c == QLatin1Char('.') && !point) {
                point = true;
                digits += c;
            } else if (c == QLatin1Char(',') && !point && !digits.isEmpty()) {
                // thousands separator: dropped
            } else {
                break;
            }
            ++m_pos;
        }
        if (digits.isEmpty() || digits == QLatin1String("."))
            return std::nullopt;
        bool ok = false;
        const double v = digits.toDouble(&ok);
        return ok ? std::optional<double>(v) : std::nullopt;
    }

    QString m_text;
    qsizetype m_pos = 0;
};

} // namespace

CalcAmountEdit::CalcAmountEdit(const char* objectName, int maxLength, QWidget* parent)
    : QLineEdit(parent) {
    setObjectName(QString::fromLatin1(objectName));
    setMaxLength(maxLength);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setToolTip(QStringLiteral("An amount, or a sum such as 125.50+74.50"));
    connect(this, &QLineEdit::editingFinished, this, &CalcAmountEdit::ShowResult);
}

void CalcAmountEdit::ShowResult() {
    // Like a calculator, the box shows the result once the user leaves it; what cannot be
    // worked out stays as typed for the user to mend.
    if (const auto amount = Amount()) {
        const QString text = Format(*amount);
        // Setting the same text again would still clear the undo history and move the cursor, so
        // an unchanged amount is left alone.
        if (text != this->text())
            setText(text);
    }
}

std::optional<Currency> CalcAmountEdit::Evaluate(const QString& text) {
    // Blank text must be caught before the parser, which would find no digits and report a failure
    // instead of zero.
    if (text.trimmed().isEmpty())
        return Currency();
    const std::optional<double> v = AmountParser(text).Parse();
    // Beyond this the ten-thousandths no longer fit; no committee moves such sums.
    if (!v || std::fabs(*v) >= 1e12)
        return std::nullopt;
    return Currency::FromDouble(*v);
}

QString CalcAmountEdit::Format(Currency amount) {
    return amount.Plain();
}
