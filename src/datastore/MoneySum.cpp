#include "datastore/MoneySum.h"

QString MoneySum::Of(const QString& column) {
    // An amount stored as a double is within far less than one unit of a whole number of
    // ten-thousandths, so ROUND gives that number exactly. Whole numbers add up exactly in a
    // double until 2^53 ten-thousandths (900 billion dollars), so the sum needs no cast per
    // row; a summary line adds thousands of rows, and the cast was a fifth of its time.
    return QStringLiteral("CAST(SUM(ROUND(%1 * 10000)) AS BIGINT)").arg(column);
}

QString MoneySum::Units(const QString& column) {
    return QStringLiteral("CAST(ROUND(%1 * 10000) AS BIGINT)").arg(column);
}

Currency MoneySum::Read(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    return Currency::FromUnits(value.toLongLong());
}
