#include "shell/FormPlacement.h"

#include <gtest/gtest.h>

// A new user's 1280x900 screen with a 32-pixel panel at the top: the window, frame
// included, must lie on the free part whatever was designed or saved.
TEST(FitIntoArea, KeepsTheWholeFramedWindowOnTheFreeArea) {
    const QRect area(0, 32, 1280, 868);
    const QMargins frame(4, 24, 4, 4);
    struct Case {
        const char* what;
        QRect bounds;
        QRect fitted;
    } cases[] = {
        // The design placement, 905 high: moved up to the panel and shortened to fit.
        {"design", QRect(316, 217, 687, 905), QRect(316, 56, 687, 840)},
        {"inside already", QRect(100, 100, 600, 400), QRect(100, 100, 600, 400)},
        {"saved on a wider screen", QRect(1500, 300, 800, 500), QRect(476, 300, 800, 500)},
        {"above and left of the area", QRect(-300, -50, 500, 400), QRect(4, 56, 500, 400)},
        {"larger than the area", QRect(0, 0, 2000, 1500), QRect(4, 56, 1272, 840)},
    };
    for (const Case& c : cases) {
        const QRect fitted = FitIntoArea(c.bounds, area, frame);
        EXPECT_EQ(fitted, c.fitted) << c.what;
        EXPECT_TRUE(area.contains(fitted.marginsAdded(frame))) << c.what;
    }
    // Without an area (no screen) nothing moves.
    EXPECT_EQ(FitIntoArea(QRect(316, 217, 687, 905), QRect()), QRect(316, 217, 687, 905));
}
