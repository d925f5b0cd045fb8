/*
 * Runs the names import from a dialog. ImportClick gives an InteractiveImport a set of hooks that
 * put its log lines, message, percentage and questions into the dialog's widgets. Run blocks the
 * window's thread; the message hook handles pending events, which is how a Cancel click gets in
 * and sets the flag that the cancel hook reports. While m_importing is set, a second import and
 * closing the window are both refused.
 */
#include "interchange/ui/ImportDelimitedForm.h"

#include "datastore/Dm.h"
#include "interchange/ui/FileDialogs.h"
#include "interchange/ui/QuestionForm.h"
#include "widgets/DialogButtons.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QVBoxLayout>

// The question runner starts as a plain exec(), so the ask hook can call it without testing for
// empty. The file chooser has no such default, and BrowseClick falls back to FileDialogs while it
// is unset.
ImportDelimitedForm::ImportDelimitedForm(Dm& dm, std::function<bool()> backup, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_backup(std::move(backup)),
      m_runQuestion([](QuestionForm& form) { return form.exec(); }) {
    setObjectName(QStringLiteral("ImportDelimitedForm"));
    setWindowTitle(QStringLiteral("Import Tab Delimited Names File"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* prompt =
        new QLabel(QStringLiteral("File to Import (see help file for specifications)"), this);
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("FileEdit"));
    m_file->setMinimumWidth(380);
    prompt->setBuddy(m_file);
    m_browse = DialogButton(QStringLiteral("&Browse"), QStringLiteral("BrowseButton"), this);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_browse);

    m_import = DialogButton(QStringLiteral("Import"), QStringLiteral("ImportButton"), this, true);
    m_cancelButton = DialogButton(QStringLiteral("Cancel"), QStringLiteral("CancelButton"), this);
    m_close = DialogButton(QStringLiteral("&Close"), QStringLiteral("CloseButton"), this);
    m_cancelButton->setEnabled(false);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("MessageLabel"));
    m_message->setFrameShape(QFrame::StyledPanel);
    m_message->setMinimumHeight(m_message->fontMetrics().height() + 6);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_log = new QListWidget(this);
    m_log->setObjectName(QStringLiteral("LogList"));
    m_log->setMinimumHeight(220);
    m_log->setUniformItemSizes(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addLayout(fileRow);
    layout->addLayout(RightButtonRow({m_import, m_cancelButton, m_close}));
    layout->addWidget(m_message);
    layout->addWidget(m_bar);
    layout->addWidget(m_log, 1);
    resize(560, 420);

    connect(m_browse, &QPushButton::clicked, this, &ImportDelimitedForm::BrowseClick);
    connect(m_import, &QPushButton::clicked, this, &ImportDelimitedForm::ImportClick);
    connect(m_cancelButton, &QPushButton::clicked, this, &ImportDelimitedForm::CancelClick);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

void ImportDelimitedForm::SetFileName(const QString& path) {
    m_file->setText(path);
}

void ImportDelimitedForm::BrowseClick() {
    std::optional<QString> path;
    if (m_chooseFile) {
        path = m_chooseFile(m_file->text());
    } else {
        FileDialogs::Request request;
        request.title = QStringLiteral("Restore data file");
        request.filter = QStringLiteral("All Files (*.*)|*.*");
        request.save = false;
        request.fileName = m_file->text().isEmpty() ? QStringLiteral("C:\\") : m_file->text();
        path = FileDialogs::Choose(this, request);
    }
    if (path)
        m_file->setText(*path);
}

// Cancel is enabled exactly while the other three buttons are not; the flag set here is also what
// closeEvent and reject test.
void ImportDelimitedForm::SetRunning(bool running) {
    m_importing = running;
    m_import->setEnabled(!running);
    m_close->setEnabled(!running);
    m_browse->setEnabled(!running);
    m_cancelButton->setEnabled(running);
}

void ImportDelimitedForm::ImportClick() {
    // The message hook handles events during a run, so a call can arrive while Run is still on the
    // stack; a nested import would share the log, the bar and the cancel flag.
    if (m_importing)
        return;
    NamesImport::Hooks hooks;
    hooks.log = [this](const QString& line) { m_log->addItem(line); };
    hooks.message = [this](const QString& text) {
        m_message->setText(text);
        QApplication::processEvents();
    };
    hooks.progress = [this](int percent) { m_bar->setValue(percent); };
    // The click only sets the flag; the import learns of it when it next calls this hook.
    hooks.cancelRequested = [this] { return m_cancel; };
    hooks.ask = [this](const QString& question) {
        QuestionForm form(question, QuestionForm::All, this);
        // The dialog's number is cast straight to an Answer, so QuestionForm::Result and
        // NamesImport::Answer must keep matching values. Pressing Escape, for example, arrives as
        // 1 (ResultNo), because All includes the No button.
        return static_cast<NamesImport::Answer>(m_runQuestion(form));
    };
    InteractiveImport import(m_dm, hooks);
    if (m_backup)
        import.SetBackup(m_backup);

    m_log->clear();
    m_bar->setValue(0);
    // A Cancel from an earlier run leaves the flag set; without this reset the next import would
    // see it at its first check.
    m_cancel = false;
    SetRunning(true);
    import.Run(m_file->text().trimmed());
    SetRunning(false);
    m_log->scrollToBottom();
}

QString ImportDelimitedForm::MessageText() const {
    return m_message->text();
}

QStringList ImportDelimitedForm::LogLines() const {
    QStringList lines;
    for (int i = 0; i < m_log->count(); ++i)
        lines << m_log->item(i)->text();
    return lines;
}

void ImportDelimitedForm::closeEvent(QCloseEvent* event) {
    // The window stays while an import runs; Cancel stops it first.
    if (m_importing)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// Escape comes here without a close event, so the test made in closeEvent is needed again.
void ImportDelimitedForm::reject() {
    if (!m_importing)
        QDialog::reject();
}
