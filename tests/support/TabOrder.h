#pragma once

// Tab and Shift+Tab pressed for real through a window (on the X server of the *_x suites), and
// the fields the focus visits on the way, for comparing with the order a person reads them in.

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <string>

// The field a focused control belongs to: the nearest of it and its parents that has a name of
// its own (a combo box's line edit answers with the combo box's name, a tab bar with its tab
// widget's). Qt's internal "qt_" names do not count. A control without any is named by its
// class, so that a stop nobody named still shows in a failure.
inline QString FocusedFieldName(QWidget* w) {
    if (!w)
        return QStringLiteral("<no focus>");
    // The buttons of a button box have no names: they answer with their captions.
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && w->objectName().isEmpty())
        return b->text().remove(QLatin1Char('&'));
    for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget()) {
        const QString name = p->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            return name;
    }
    return QStringLiteral("<%1>").arg(QString::fromLatin1(w->metaObject()->className()));
}

inline void SettleFocus() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QTest::qWait(10);
    }
}

// "A > B > C", for comparing orders with readable failures.
inline std::string Chain(const QStringList& fields) {
    return fields.join(QStringLiteral(" > ")).toStdString();
}

// The captions of a button box's buttons as they stand left to right: the box lays them out as
// the desktop has them, and Tab follows what is shown. `box` must be shown.
inline QStringList ButtonBoxOrder(QDialogButtonBox* box) {
    QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    QStringList captions;
    for (QPushButton* b : buttons)
        if (b->isVisible())
            captions << b->text().remove(QLatin1Char('&'));
    return captions;
}

struct TabWalk {
    QStringList forward;  // from the first field, one Tab at a time
    QStringList backward; // from where Tab ended, one Shift+Tab at a time, read back to front
};

// Puts the focus on the field named first in `order` (as a click or the window's opening would)
// and presses Tab once less than there are fields, then Shift+Tab as often. `window` must be
// the active window.
inline TabWalk WalkTabOrder(QWidget* window, const QStringList& order) {
    TabWalk walk;
    if (order.isEmpty())
        return walk;
    QWidget* first = window->findChild<QWidget*>(order.front());
    if (!first) {
        walk.forward << QStringLiteral("<no field %1>").arg(order.front());
        return walk;
    }
    first->setFocus(Qt::OtherFocusReason);
    SettleFocus();
    walk.forward << FocusedFieldName(QApplication::focusWidget());
    for (qsizetype i = 1; i < order.size(); ++i) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window, Qt::Key_Tab);
        SettleFocus();
        walk.forward << FocusedFieldName(QApplication::focusWidget());
    }
    walk.backward << walk.forward.back();
    for (qsizetype i = 1; i < order.size(); ++i) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window, Qt::Key_Backtab, Qt::ShiftModifier);
        SettleFocus();
        walk.backward.prepend(FocusedFieldName(QApplication::focusWidget()));
    }
    return walk;
}

// Shows `window`, makes it the active window and walks it (see WalkTabOrder).
inline TabWalk ShowAndWalkTabOrder(QWidget* window, const QStringList& order) {
    window->show();
    window->activateWindow();
    window->raise();
    if (!QTest::qWaitForWindowActive(window, 5000)) {
        TabWalk walk;
        walk.forward << QStringLiteral("<window never became active>");
        return walk;
    }
    SettleFocus();
    return WalkTabOrder(window, order);
}
