#pragma once

#include "shell/Workspace.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The report engine's status window: what it is doing now and a Cancel button which, at
// the end of a run, becomes the button that acknowledges the result.
class StatusDialog : public QDialog, public ReportStatus {
    Q_OBJECT

public:
    explicit StatusDialog(QWidget* parent = nullptr);

    void SetCaption(const QString& caption) override;
    void SetStatusText(const QString& text) override;
    void SetCancelAction(std::function<void()> action) override;
    void SetAcknowledgeState(const QString& buttonCaption) override;
    bool Acknowledged() const override { return m_acknowledged; }
    void WaitForAcknowledge() override;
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
