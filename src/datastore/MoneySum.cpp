#include "datastore/MoneySum.h"

QString MoneySum::Of(const QString& column) {
    // An amount stored as a double is within far less than one unit of a whole number of
    // ten-thousandths, so ROUND gives that number exactly; the integer sum is then exact and
    // comes back as a 64-bit integer on both engines.
    return QStringLiteral("CAST(SUM(%1) AS BIGINT)").arg(Units(column));
}

QString MoneySum::Units(const QString& column) {
    return QStringLiteral("CAST(ROUND(%1 * 10000) AS BIGINT)").arg(column);
}

Currency MoneySum::Read(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    return Currency::FromUnits(value.toLongLong());
}
