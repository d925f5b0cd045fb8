#pragma once

#include "app/DbErrorBrowser.h"

#include <QDialog>

class QLabel;
class QPushButton;

// Shows the errors of one failed database operation, one at a time.
class DbErrorBrowserForm : public QDialog {
    Q_OBJECT

public:
    explicit DbErrorBrowserForm(const DbEngineError& error, QWidget* parent = nullptr);

    const DbErrorBrowser& Browser() const { return m_browser; }

private:
    void ShowEntry();

    DbErrorBrowser m_browser;
    QLabel* m_number = nullptr;
    QLabel* m_code = nullptr;
    QLabel* m_message = nullptr;
};
