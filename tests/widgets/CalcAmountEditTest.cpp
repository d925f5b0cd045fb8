/*
 * Checks how typed sums become amounts, first by calling Evaluate and Format on plain strings,
 * then through a real box that loses the keyboard focus. Both tests run through tables of inputs.
 * The second needs a shown and active window, because the result replaces the typed text when the
 * focus moves on to another box.
 */
#include "widgets/CalcAmountEdit.h"

#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

TEST(CalcAmountEditTest, AmountsAreWorkedOutLikeACalculator) {
    // An absent value means the text must be refused. Quotients compare at four decimals, so 1/3
    // equals 0.3333, and empty text counts as 0 rather than as an error.
    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"250", 250.0},
        {"$1,234.50", 1234.5},
        {"125.50+74.50", 200.0},
        {" (10 + 5) * 2 ", 30.0},
        {"10/4", 2.5},
        {"100-25.25", 74.75},
        {"-5", -5.0},
        {"", 0.0},
        {"1/3", 0.3333},
        {"abc", std::nullopt},
        {"10/0", std::nullopt},
        {"5+", std::nullopt},
        {"1.2.3", std::nullopt},
        {"(5", std::nullopt},
        {"1e5", std::nullopt},
        {"9999999999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = CalcAmountEdit::Evaluate(QString::fromLatin1(c.text));
        // Ends the test on a mismatch, so the dereference below never meets an empty result.
        ASSERT_EQ(got.has_value(), c.value.has_value()) << c.text;
        if (c.value) {
            EXPECT_EQ(*got, Currency::FromDouble(*c.value)) << c.text;
        }
    }
    EXPECT_EQ(CalcAmountEdit::Format(Currency::FromDouble(1234.5)), QStringLiteral("1234.50"));
}

// Leaving the box shows what the sum comes to; what cannot be worked out stays as typed.
TEST(CalcAmountEditTest, LeavingTheBoxShowsTheResult) {
    struct Case {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"600+50", "650.00"},
        {"$1,234.5", "1234.50"},
        {"5/0", "5/0"},
        {"12abc", "12abc"},
    };
    for (const Case& c : cases) {
        QWidget window;
        auto* box = new CalcAmountEdit("AmountEdit", 25, &window);
        auto* other = new CalcAmountEdit("OtherEdit", 25, &window);
        window.show();
        window.activateWindow();
        // Without an active window setFocus gives no real focus, and no focus change would follow.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        other->setFocus();
        EXPECT_EQ(box->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
}

} // namespace
