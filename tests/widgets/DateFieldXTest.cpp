#include "widgets/DateField.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A window with a date between two other boxes, as the entry window and wizards have it.
struct DateWindow {
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    DateField* date = new DateField("DateEdit", &window);
    QLineEdit* after = new QLineEdit(&window);

    DateWindow() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(date);
        layout->addWidget(after);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        QTest::qWait(20);
    }
};

TEST(DateFieldXTest, TypedDigitsFillTheDateAndOneTabLeavesIt) {
    struct Case {
        const char* shown; // the date in the box before typing ("" for none)
        const char* typed;
        const char* date; // what the box reads, "" for no date
    } cases[] = {
        {"", "03152023", "03/15/2023"},
        {"12/17/2026", "03152023", "03/15/2023"},
        {"", "0315", ""},     // half typed: no date, the window says "Date must be entered"
        {"", "02302023", ""}, // no such day
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        DateWindow w;
        w.date->SetDate(QDate::fromString(QString::fromLatin1(c.shown), DateField::kFormat));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w.date);
        QTest::keyClicks(w.date, QString::fromLatin1(c.typed));
        QTest::keyClick(w.date, Qt::Key_Tab);
        // The amount typed after Tab lands in the next box, never in the date.
        EXPECT_EQ(QApplication::focusWidget(), w.after);
        QTest::keyClicks(w.after, QStringLiteral("500"));
        EXPECT_EQ(w.after->text(), QStringLiteral("500"));
        EXPECT_EQ(w.date->Date(),
                  QDate::fromString(QString::fromLatin1(c.date), DateField::kFormat));
        QTest::keyClick(w.after, Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), w.date);
    }
}

TEST(DateFieldXTest, AClickInAnEmptyBoxTypesFromItsStart) {
    DateWindow w;
    w.date->SetDate(QDate());
    QTest::mouseClick(w.date, Qt::LeftButton, {},
                      QPoint(w.date->width() - 4, w.date->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), w.date);
    QTest::keyClicks(w.date, QStringLiteral("11092016"));
    EXPECT_EQ(w.date->Date(), QDate(2016, 11, 9));
}

} // namespace
