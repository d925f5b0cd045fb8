#pragma once

#include <QDialog>

class QLabel;

// "Report status": the page being generated or printed, and a way to stop.
class ReportPageStatus : public QDialog {
    Q_OBJECT

public:
    ReportPageStatus(const QString& pattern, QWidget* parent = nullptr);
    // Shows the page and lets the window system breathe; false once the user cancelled.
    bool Page(int page);

private:
    QString m_pattern;
    QLabel* m_text = nullptr;
    bool m_cancelled = false;
};
