#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

// The report engine's status window: what it is doing now and a Cancel button which, at
// the end of a run, becomes the button that acknowledges the result.
class StatusDialog : public QDialog {
    Q_OBJECT

public:
    explicit StatusDialog(QWidget* parent = nullptr);

    void SetCaption(const QString& caption);
    void SetStatusText(const QString& text);
    // Runs when the user presses Cancel while the run is going on.
    void SetCancelAction(std::function<void()> action);
    // At the end of a run: the button now acknowledges instead of cancelling.
    void SetAcknowledgeState(const QString& buttonCaption);
    bool Acknowledged() const { return m_acknowledged; }
    // Lets the window run until the user has acknowledged.
    void WaitForAcknowledge();
    void reject() override;

    QString StatusText() const;
    QPushButton* Button() const { return m_button; }

private:
    void ButtonClicked();

    QLabel* m_status = nullptr;
    QPushButton* m_button = nullptr;
    std::function<void()> m_cancel;
    bool m_acknowledgeState = false;
    bool m_acknowledged = false;
};
