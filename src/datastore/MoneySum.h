#pragma once

#include "datastore/Currency.h"

#include <QString>
#include <QVariant>

// Sums of money in SQL, exact on every engine: each amount becomes whole ten-thousandths
// (the unit Currency counts in) before the engine adds them, so no floating-point error
// builds up however many rows are summed. Every SUM of money goes through these two.
namespace MoneySum {
// The aggregate over `column`, which comes from code constants only.
QString Of(const QString& column);
// One amount as whole ten-thousandths, for aggregates that add them up themselves (window
// sums, conditional sums); wrap the sum in CAST(... AS BIGINT), as Of does.
QString Units(const QString& column);
// Its value; NULL (no rows) is zero.
Currency Read(const QVariant& value);
} // namespace MoneySum
