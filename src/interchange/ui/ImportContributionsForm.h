#pragma once

#include "interchange/ContributionsImportSession.h"

#include <QDialog>
#include <functional>
#include <optional>

class Dm;
class DateField;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

// The Import Contributions window: the file, the layout (or the columns mapped by hand), the
// kind, the organisations' name type, the batch and its date, the processor's vendor and how
// far dates may reach; Preview fills the summary and the grid of refused rows, Import writes
// what the preview showed. Both run on the window's thread and let it repaint between rows, so that
// Cancel can be pressed.
class ImportContributionsForm : public QDialog {
    Q_OBJECT

public:
    explicit ImportContributionsForm(Dm& dm, QWidget* parent = nullptr);

    using ChooseFile = std::function<std::optional<QString>(const QString& suggested)>;
    void SetChooseFile(ChooseFile choose) { m_chooseFile = std::move(choose); }
    // Tests answer the column map here; unset, it runs modally.
    using DialogRunner = std::function<int(QDialog&)>;
    void SetDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

    ContributionsImportSession& Session() { return m_session; }
    void SetFileName(const QString& path);
    void BrowseClick();
    void MapColumnsClick();
    void PreviewClick();
    void ImportClick();
    void CancelClick() { m_session.RequestCancel(); }

    QString SummaryText() const;
    QString MessageText() const;
    int RefusedRows() const;
    bool Running() const { return m_running; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void ReadChoices();
    void ShowSummary();
    void SetRunning(bool running);
    void UpdateButtons();
    ContributionsImport::Hooks Hooks();

    Dm& m_dm;
    ContributionsImportSession m_session;
    QLineEdit* m_file = nullptr;
    QPushButton* m_browse = nullptr;
    QComboBox* m_layout = nullptr;
    QPushButton* m_map = nullptr;
    QComboBox* m_kind = nullptr;
    QComboBox* m_orgType = nullptr;
    QLineEdit* m_batch = nullptr;
    DateField* m_batchDate = nullptr;
    // The date box shows the date the last preview chose by itself; the next preview chooses
    // again (for another file, say) until the user types a date.
    bool m_autoDate = false;
    QComboBox* m_vendor = nullptr;
    QCheckBox* m_cycle = nullptr;
    QPushButton* m_preview = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_close = nullptr;
    QLabel* m_message = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_summary = nullptr;
    QTableWidget* m_grid = nullptr;
    ChooseFile m_chooseFile;
    DialogRunner m_runDialog;
    bool m_running = false;
    bool m_filling = false;
};
