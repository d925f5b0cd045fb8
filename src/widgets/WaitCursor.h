#pragma once

#include <QApplication>

// The hourglass for as long as the object lives: while lists reload or a long move fetches
// rows, and back to the arrow also when that work fails.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
