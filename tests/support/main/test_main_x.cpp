#include <QApplication>
#include <gtest/gtest.h>

// Window tests that press real keys: they run on the X server scripts/xsession starts, with its
// window manager, so focus, activation and key delivery behave as on a person's desktop.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
