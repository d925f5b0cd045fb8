#include "datastore/Currency.h"

#include <gtest/gtest.h>

TEST(Currency, RoundsHalfAwayFromZeroAtTheFourthDecimal) {
    struct Case {
        double in;
        long long units;
    } cases[] = {
        {2.675, 26750}, {0.00005, 1}, {-0.00005, -1}, {1234.5678, 12345678}, {0.1 + 0.2, 3000}};
    for (const auto& c : cases)
        EXPECT_EQ(Currency::FromDouble(c.in).Units(), c.units) << c.in;
}

TEST(Currency, SumsStayExactWhereDoublesDrift) {
    Currency sum;
    for (int i = 0; i < 1000; ++i)
        sum += Currency::FromDouble(0.1);
    EXPECT_EQ(sum, Currency::FromDouble(100.0));
}

TEST(Currency, FormatsForWindowsMessagesAndFiles) {
    Currency c = Currency::FromDouble(1234.565);
    EXPECT_EQ(c.Display(), "$1,234.57");
    EXPECT_EQ(c.Message(), "$1234.57");
    EXPECT_EQ(c.Plain(), "1234.57");
    EXPECT_EQ(Currency::FromDouble(-1234567.5).Display(), "-$1,234,567.50");
    EXPECT_EQ(Currency().Display(), "$0.00");
    EXPECT_EQ(Currency::FromDouble(-0.001).Display(), "$0.00");
}

TEST(Currency, ParsesUserText) {
    bool ok = false;
    EXPECT_EQ(Currency::Parse("$1,234.50", &ok).Units(), 12345000);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Currency::Parse("(12)", &ok).Units(), -120000);
    EXPECT_TRUE(ok);
    for (const char* bad : {"", "abc", "1.2.3", "$", "12a"}) {
        Currency::Parse(bad, &ok);
        EXPECT_FALSE(ok) << bad;
    }
}
