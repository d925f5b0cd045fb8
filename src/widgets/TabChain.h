#pragma once

#include <QWidget>
#include <initializer_list>

// Tab goes from each widget to the next, Shift+Tab back: the order the window is read in,
// whatever order its widgets were made in. Hidden and disabled widgets are passed over by Tab
// as usual, so a chain may hold the fields of every page of a window.
inline void ChainTabOrder(std::initializer_list<QWidget*> widgets) {
    QWidget* previous = nullptr;
    for (QWidget* w : widgets) {
        if (!w)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}
