#pragma once

#include "efiling/ElectronicFiling.h"

#include <QDialog>

class Dm;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;

// Electronic Filing: a start page with "Send Filing >>", then the progress page that lists
// every step of the filing with the transfer's progress below, and "Done" once it ended.
class ElectronicFilingForm : public QDialog, private FilingStatus {
    Q_OBJECT
public:
    ElectronicFilingForm(Dm& dm, PdfProducer renderPdf, QWidget* parent = nullptr);

    void SetFilingData(const FilingData& data) { m_filing.SetFilingData(data); }
    ElectronicFiling& Filing() { return m_filing; }

    QPushButton* SendButton() const { return m_send; }
    QPushButton* DoneButton() const { return m_done; }
    QListWidget* StatusList() const { return m_status; }
    QProgressBar* ProgressBar() const { return m_progress; }
    bool OnProgressPage() const;
    // True when the last filing was accepted.
    bool Accepted() const { return m_accepted; }

    // The "Send Filing >>" command.
    void BuildFilingPackage();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void AddStatus(const QString& text) override;
    void TransferStarted(qint64 expected) override;
    void TransferProgress(qint64 transferred) override;

    ElectronicFiling m_filing;
    QStackedWidget* m_pages = nullptr;
    QPushButton* m_send = nullptr;
    QListWidget* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_done = nullptr;
    qint64 m_expected = 0;
    bool m_running = false;
    bool m_accepted = false;
};
