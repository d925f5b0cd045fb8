#pragma once

#include <QWidget>

// The frame of a dialog whose size is fixed: title and close button only. A window manager
// otherwise offers minimise and maximise buttons that do nothing useful for such a window.
inline void UseFixedDialogFrame(QWidget* dialog) {
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
}
