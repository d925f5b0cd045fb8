#pragma once

#include "limits/LimitScan.h"

#include <QDialog>

class Limits;
class QLabel;
class QPushButton;
class QTextEdit;

// "Checkup Results": runs the limit check one second after it is shown and lists what it
// found; in automatic mode it closes by itself unless a violation was found.
class CheckupResultsForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int StartDelayMs = 1000;

    CheckupResultsForm(Limits& limits, bool disableLimitViolationsCheck, bool automatic,
                       QWidget* parent = nullptr);

    const LimitCheckup& Checkup() const { return m_checkup; }
    QTextEdit* Messages() const { return m_messages; }
    QLabel* Status() const { return m_status; }
    QPushButton* CloseButton() const { return m_close; }
    bool Finished() const { return m_finished; }

    // Prints the messages through the system print dialog (which also offers a PDF file).
    void PrintLogClick();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Start();
    void AddLine(const QString& text, ScanColor color);
    void SetStatus(const QString& text);

    LimitCheckup m_checkup;
    QTextEdit* m_messages = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_print = nullptr;
    bool m_started = false;
    bool m_finished = false;
};

// The limit check with its window, modal over `parent`. A failure of the scan is raised
// (CivError) once the window has closed, for the program's error handler.
void RunLimitCheckup(Limits& limits, bool disableLimitViolationsCheck, bool automatic,
                     QWidget* parent);
