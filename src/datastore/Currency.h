#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>

// Money as a whole number of ten-thousandths, so sums of many amounts stay exact.
// Conversions from floating point round half away from zero at the fourth decimal.
class Currency {
public:
    constexpr Currency() = default;
    static constexpr Currency FromUnits(std::int64_t tenThousandths) {
        Currency c;
        c.m_units = tenThousandths;
        return c;
    }
    static Currency FromDouble(double value);
    // A database value: null or empty gives zero.
    static Currency FromVariant(const QVariant& value);
    // Parses "1234.5", "$1,234.50", "-12", "(12.00)"; ok=false on anything else.
    static Currency Parse(const QString& text, bool* ok = nullptr);
    // What every amount box says about text that is no amount:
    // "'refund excess' is not a valid amount".
    static QString NotAnAmount(const QString& text);

    std::int64_t Units() const { return m_units; }
    double ToDouble() const { return static_cast<double>(m_units) / 10000.0; }
    bool IsZero() const { return m_units == 0; }

    // "$1,234.56" (windows and reports), negative as "-$1,234.56".
    QString Display() const;
    // "$1234.56" (messages).
    QString Message() const;
    // "1234.50" (files).
    QString Plain() const;

    Currency operator+(Currency o) const { return FromUnits(m_units + o.m_units); }
    Currency operator-(Currency o) const { return FromUnits(m_units - o.m_units); }
    Currency operator-() const { return FromUnits(-m_units); }
    Currency& operator+=(Currency o) {
        m_units += o.m_units;
        return *this;
    }
    Currency& operator-=(Currency o) {
        m_units -= o.m_units;
        return *this;
    }
    auto operator<=>(const Currency&) const = default;

private:
    std::int64_t m_units = 0;
};
