#pragma once

#include "interchange/InteractiveImport.h"

#include <QDialog>
#include <functional>
#include <optional>

class Dm;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QuestionForm;

// The Import Names window: the file to import, the buttons, the message line, the progress
// bar and the log list. The import runs on the window's own thread and lets it repaint
// between rows, so that Cancel can be pressed.
class ImportDelimitedForm : public QDialog {
    Q_OBJECT

public:
    ImportDelimitedForm(Dm& dm, std::function<bool()> backup, QWidget* parent = nullptr);

    // Tests answer the question window and the open dialog here.
    using QuestionRunner = std::function<int(QuestionForm&)>;
    void SetQuestionRunner(QuestionRunner runner) { m_runQuestion = std::move(runner); }
    using ChooseFile = std::function<std::optional<QString>(const QString& suggested)>;
    void SetChooseFile(ChooseFile choose) { m_chooseFile = std::move(choose); }

    void SetFileName(const QString& path);
    void ImportClick();
    void CancelClick() { m_cancel = true; }
    void BrowseClick();

    QString MessageText() const;
    QStringList LogLines() const;
    bool Importing() const { return m_importing; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void SetRunning(bool running);

    Dm& m_dm;
    std::function<bool()> m_backup;
    QLineEdit* m_file = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_close = nullptr;
    QLabel* m_message = nullptr;
    QProgressBar* m_bar = nullptr;
    QListWidget* m_log = nullptr;
    QuestionRunner m_runQuestion;
    ChooseFile m_chooseFile;
    bool m_cancel = false;
    bool m_importing = false;
};
