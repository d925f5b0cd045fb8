#pragma once

#include "shell/Prompter.h"
#include "widgets/LongOperation.h"

#include <QDialog>

class QLabel;
class QProgressBar;

// The progress window of backups, restores and exports. The work it shows holds the whole
// program while the window lives (see LongOperation).
class StatusForm : public QDialog, public Progress {
    Q_OBJECT

public:
    explicit StatusForm(QWidget* parent = nullptr);

    void SetMessage(const QString& text) override;
    // Also lets the window repaint: the work runs on the window's own thread.
    void SetProgress(int percent) override;

    QString MessageText() const;
    QString PercentText() const;
    int BarValue() const;

private:
    LongOperation m_operation;
    QLabel* m_message = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_percent = nullptr;
};
