/*
 * Asks whether a report goes to the preview, a printer or a PDF file. The answer lives in the
 * widgets: Choice reads them afresh on each call, accept checks that reading before the dialog may
 * close, and the caller reads it again afterwards. The radio buttons decide which fields are
 * enabled.
 */
#include "reporting/ui/ReportSetupDialog.h"

#include "shell/Prompter.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

ReportSetupDialog::ReportSetupDialog(const QStringList& printers, const QString& defaultPrinter,
                                     Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_printers(printers), m_prompter(prompter) {
    setObjectName(QStringLiteral("ReportSetupDialog"));
    setWindowTitle(ReportEngineText::SetupCaption);

    auto* group = new QGroupBox(QStringLiteral("Report Destination"), this);
    auto* grid = new QGridLayout(group);
    m_preview = new QRadioButton(QStringLiteral("Pre&view"), group);
    m_preview->setObjectName(QStringLiteral("PreviewRadio"));
    m_printer = new QRadioButton(QStringLiteral("&Printer"), group);
    m_printer->setObjectName(QStringLiteral("PrinterRadio"));
    m_file = new QRadioButton(QStringLiteral("&File"), group);
    m_file->setObjectName(QStringLiteral("FileRadio"));
    m_preview->setChecked(true);

    m_printerList = new QComboBox(group);
    m_printerList->setObjectName(QStringLiteral("PrinterList"));
    m_printerList->addItems(printers);
    // A default printer missing from the list gives -1, and the combo box then stays on its first
    // entry.
    if (const int i = printers.indexOf(defaultPrinter); i >= 0)
        m_printerList->setCurrentIndex(i);

    m_format = new QComboBox(group);
    m_format->setObjectName(QStringLiteral("FileFormat"));
    m_format->addItem(ReportEngineText::PdfFormat);
    m_fileName = new QLineEdit(group);
    m_fileName->setObjectName(QStringLiteral("FileNameEdit"));
    auto* browse = new QPushButton(QStringLiteral("..."), group);
    browse->setObjectName(QStringLiteral("BrowseButton"));
    browse->setFixedWidth(32);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_fileName, 1);
    fileRow->addWidget(browse);

    grid->addWidget(m_preview, 0, 0);
    grid->addWidget(m_printer, 1, 0);
    grid->addWidget(m_printerList, 1, 1);
    grid->addWidget(m_file, 2, 0);
    grid->addWidget(m_format, 2, 1);
    grid->addLayout(fileRow, 3, 1);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &ReportSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browse, &QPushButton::clicked, this, &ReportSetupDialog::Browse);
    // A change of destination toggles one button off and another on, so UpdateEnabled runs twice.
    // It works from the current state alone, so the repeat does no harm.
    for (QRadioButton* r : {m_preview, m_printer, m_file})
        connect(r, &QRadioButton::toggled, this, &ReportSetupDialog::UpdateEnabled);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    // Preview was checked before the signals were connected, so the first state has to be set by
    // hand.
    UpdateEnabled();
    resize(420, sizeHint().height());
}

// The browse button is left out and stays usable with any destination, because Browse selects File
// itself. Disabled fields keep their contents.
void ReportSetupDialog::UpdateEnabled() {
    m_printerList->setEnabled(m_printer->isChecked());
    m_format->setEnabled(m_file->isChecked());
    m_fileName->setEnabled(m_file->isChecked());
}

void ReportSetupDialog::Browse() {
    const QString name =
        QFileDialog::getSaveFileName(this, QStringLiteral("Save Report As"), m_fileName->text(),
                                     ReportEngineText::PdfFormat + QStringLiteral(" (") +
                                         ReportEngineText::PdfExtension + QLatin1Char(')'));
    // An empty name means the file dialog was cancelled; the old name and destination then remain.
    // Otherwise checking File also enables the name field through the toggled signal.
    if (!name.isEmpty()) {
        m_fileName->setText(name);
        m_file->setChecked(true);
    }
}

// The printer and file name are filled in for every destination, so callers must look at
// Destination first. The typed name passes through PdfFileName here, so accept checks the same
// name the caller receives.
ReportSetupChoice ReportSetupDialog::Choice() const {
    ReportSetupChoice c;
    c.Destination = m_printer->isChecked() ? ReportDestination::Printer
                    : m_file->isChecked()  ? ReportDestination::File
                                           : ReportDestination::Preview;
    c.Printer = m_printerList->currentText();
    c.FileName = PdfFileName(m_fileName->text());
    return c;
}

// An empty text from the check means no problem. Otherwise the base accept is not reached and the
// dialog stays open for a correction.
void ReportSetupDialog::accept() {
    const QString problem = CheckReportSetup(Choice(), m_printers);
    if (!problem.isEmpty()) {
        m_prompter.Warning(problem);
        return;
    }
    // The class name is needed: a plain accept() would call this override again without end.
    QDialog::accept();
}
