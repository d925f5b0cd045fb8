#pragma once

#include "widgets/LongOperation.h"

#include <QDialog>

class QLabel;

// "Report status": the page being generated or printed, and a way to stop. While it is up it
// holds the whole program: only its own Cancel can be pressed, and the main window neither
// runs a command nor closes (each page lets every waiting event through).
class ReportPageStatus : public QDialog {
    Q_OBJECT

public:
    ReportPageStatus(const QString& pattern, QWidget* parent = nullptr);
    // Shows the page and lets the window system breathe; false once the user cancelled.
    bool Page(int page);
    // Escape and the close box stop the run as Cancel does; the window stays until it ends.
    void reject() override;

private:
    LongOperation m_operation;
    QString m_pattern;
    QLabel* m_text = nullptr;
    bool m_cancelled = false;
};
