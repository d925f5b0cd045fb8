/*
 * Drives a contributions import in two steps: a preview that fills a summary and a list of notes,
 * then an import that runs only when the session's CanImport agrees. The widgets hold the choices
 * until PreviewClick copies them into m_session through ReadChoices; ImportClick copies nothing
 * and runs with what the preview used. A change to a choice calls Changed on the session, after
 * which UpdateButtons asks CanImport again. Both runs handle events from the progress hook, so
 * m_running guards against a second start, while m_filling marks the form's own edits of its
 * widgets.
 */
#include "interchange/ui/ImportContributionsForm.h"

#include "datastore/Dm.h"
#include "interchange/ui/FileDialogs.h"
#include "shell/Errors.h"
#include "widgets/DateField.h"
#include "widgets/DialogButtons.h"
#include "widgets/TabChain.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The columns of a file the chosen layout does not cover, each given a field by hand, and a
// name to keep the mapping under.
class ColumnMapForm : public QDialog {
public:
    ColumnMapForm(const QStringList& headers, QWidget* parent) : QDialog(parent) {
        setObjectName(QStringLiteral("ColumnMapForm"));
        setWindowTitle(QStringLiteral("Map Columns"));
        auto* form = new QFormLayout;
        for (const QString& header : headers) {
            auto* box = new QComboBox(this);
            // Named by place, so that a failure or a trace says which column's box it was.
            box->setObjectName(QStringLiteral("Column%1Combo").arg(m_boxes.size() + 1));
            box->addItem(QStringLiteral("(not imported)"));
            // Index 0 is the entry for a column left out, so field f sits at index f + 1 and
            // Layout takes the 1 off again: field 0 is shown at index 1 and read back as 1 - 1 =
            // 0.
            for (int f = 0; f < ContributionLayout::kFieldCount; ++f)
                box->addItem(ContributionLayout::FieldKey(ImportField(f)));
            // A header named like a field starts on it.
            if (const auto field = ContributionLayout::FieldFromKey(header))
                box->setCurrentIndex(int(*field) + 1);
            form->addRow(header.isEmpty() ? QStringLiteral("(no header)") : header, box);
            m_boxes.push_back({header, box});
        }
        m_name = new QLineEdit(this);
        m_name->setObjectName(QStringLiteral("LayoutNameEdit"));
        m_name->setPlaceholderText(QStringLiteral("Name to save this layout under (optional)"));
        form->addRow(QStringLiteral("Layout &name"), m_name);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(buttons);
    }
    ContributionLayout Layout() const {
        ContributionLayout l;
        // A name of spaces counts as none. The layout is then called Mapped and Save answers
        // false, so it serves the session without a request to keep it.
        l.SetName(m_name->text().trimmed().isEmpty() ? QStringLiteral("Mapped")
                                                     : m_name->text().trimmed());
        for (const auto& [header, box] : m_boxes)
            if (box->currentIndex() > 0)
                l.SetHeader(ImportField(box->currentIndex() - 1), header);
        return l;
    }
    bool Save() const { return !m_name->text().trimmed().isEmpty(); }

private:
    std::vector<std::pair<QString, QComboBox*>> m_boxes;
    QLineEdit* m_name = nullptr;
};

// The label's & key moves the focus to its control: Alt+F on "&File" goes to the file box.
QLabel* Buddy(const QString& caption, QWidget* control, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setBuddy(control);
    return label;
}

} // namespace

ImportContributionsForm::ImportContributionsForm(Dm& dm, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_session(dm),
      m_runDialog([](QDialog& dialog) { return dialog.exec(); }) {
    setObjectName(QStringLiteral("ImportContributionsForm"));
    setWindowTitle(QStringLiteral("Import Contributions"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("FileEdit"));
    m_browse = DialogButton(QStringLiteral("&Browse"), QStringLiteral("BrowseButton"), this);
    m_layout = new QComboBox(this);
    m_layout->setObjectName(QStringLiteral("LayoutCombo"));
    m_map = DialogButton(QStringLiteral("&Map Columns..."), QStringLiteral("MapButton"), this);
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("KindCombo"));
    m_orgType = new QComboBox(this);
    m_orgType->setObjectName(QStringLiteral("OrgTypeCombo"));
    m_batch = new QLineEdit(this);
    m_batch->setObjectName(QStringLiteral("BatchEdit"));
    m_batch->setMaxLength(ContributionsImport::kBatchWidth);
    m_batchDate = new DateField("BatchDateEdit", this);
    m_batchDate->setToolTip(QStringLiteral("The date of the fee row (mm/dd/yyyy). Left blank, "
                                           "the latest date of the rows imported."));
    m_vendor = new QComboBox(this);
    m_vendor->setObjectName(QStringLiteral("VendorCombo"));
    m_cycle = new QCheckBox(QStringLiteral("Allow any date of the current c&ycle"), this);
    m_cycle->setObjectName(QStringLiteral("CycleCheck"));

    // The lists are filled before any of their signals is connected, so filling them does not
    // count as a change of choice.
    for (const QString& name : m_session.LayoutNames())
        m_layout->addItem(name);
    for (const auto& k : m_session.Kinds())
        m_kind->addItem(k.text, k.id);
    for (const auto& t : m_session.OrgTypes())
        m_orgType->addItem(t.text, t.id);
    // An id that is not in the list gives -1 and leaves the box with nothing selected, which
    // ReadChoices would read as 0.
    m_orgType->setCurrentIndex(m_orgType->findData(m_session.Options().orgNameType));
    m_vendor->addItem(QStringLiteral("(none)"), 0);
    for (const auto& v : m_session.Vendors())
        m_vendor->addItem(v.text, v.id);
    // Shown as a hint, not as text: with the box left alone, ReadChoices passes an empty batch.
    m_batch->setPlaceholderText(m_session.SuggestedBatch());

    auto* grid = new QGridLayout;
    grid->addWidget(Buddy(QStringLiteral("&File"), m_file, this), 0, 0);
    grid->addWidget(m_file, 0, 1, 1, 3);
    grid->addWidget(m_browse, 0, 4);
    grid->addWidget(Buddy(QStringLiteral("&Layout"), m_layout, this), 1, 0);
    grid->addWidget(m_layout, 1, 1);
    grid->addWidget(m_map, 1, 2);
    grid->addWidget(Buddy(QStringLiteral("&Kind"), m_kind, this), 2, 0);
    grid->addWidget(m_kind, 2, 1);
    grid->addWidget(Buddy(QStringLiteral("&Organizations as"), m_orgType, this), 2, 2);
    grid->addWidget(m_orgType, 2, 3, 1, 2);
    grid->addWidget(Buddy(QStringLiteral("Ba&tch"), m_batch, this), 3, 0);
    grid->addWidget(m_batch, 3, 1);
    grid->addWidget(Buddy(QStringLiteral("Fee &vendor"), m_vendor, this), 3, 2);
    grid->addWidget(m_vendor, 3, 3, 1, 2);
    grid->addWidget(Buddy(QStringLiteral("Batch &date"), m_batchDate, this), 4, 0);
    grid->addWidget(m_batchDate, 4, 1, Qt::AlignLeft);
    grid->addWidget(m_cycle, 4, 2, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The batch date was made beside the batch but sits a row below it, under the vendor.
    ChainTabOrder({m_file, m_browse, m_layout, m_map, m_kind, m_orgType, m_batch, m_vendor,
                   m_batchDate, m_cycle});

    m_preview =
        DialogButton(QStringLiteral("&Preview"), QStringLiteral("PreviewButton"), this, true);
    m_import = DialogButton(QStringLiteral("&Import"), QStringLiteral("ImportButton"), this);
    m_cancel = DialogButton(QStringLiteral("Cancel"), QStringLiteral("CancelButton"), this);
    m_close = DialogButton(QStringLiteral("&Close"), QStringLiteral("CloseButton"), this);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("MessageLabel"));
    m_message->setWordWrap(true);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar"));
    m_bar->setRange(0, 100);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("SummaryLabel"));
    m_summary->setFrameShape(QFrame::StyledPanel);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_grid = new QTableWidget(0, 4, this);
    m_grid->setObjectName(QStringLiteral("RefusedGrid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Line"), QStringLiteral("Receipt ID"),
                                       QStringLiteral("Name"), QStringLiteral("Reason")});
    m_grid->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);

    auto* results = new QHBoxLayout;
    results->addWidget(m_summary);
    results->addWidget(m_grid, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(RightButtonRow({m_preview, m_import, m_cancel, m_close}));
    layout->addWidget(m_message);
    layout->addWidget(m_bar);
    layout->addLayout(results, 1);
    resize(820, 480);

    connect(m_browse, &QPushButton::clicked, this, &ImportContributionsForm::BrowseClick);
    connect(m_map, &QPushButton::clicked, this, &ImportContributionsForm::MapColumnsClick);
    connect(m_preview, &QPushButton::clicked, this, &ImportContributionsForm::PreviewClick);
    connect(m_import, &QPushButton::clicked, this, &ImportContributionsForm::ImportClick);
    connect(m_cancel, &QPushButton::clicked, this, &ImportContributionsForm::CancelClick);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    // Any change of a choice wants a new preview before Import.
    auto changed = [this] {
        // Two kinds of change do not call for a new preview: the form's own edits, and those that
        // arrive while a run is under way.
        if (!m_filling && !m_running) {
            m_session.Changed();
            UpdateButtons();
        }
    };
    connect(m_file, &QLineEdit::textChanged, this, changed);
    connect(m_batch, &QLineEdit::textChanged, this, changed);
    connect(m_cycle, &QCheckBox::toggled, this, changed);
    connect(m_batchDate, &DateField::DateEdited, this, [this, changed] {
        // From here on the date is the user's, and the next ReadChoices takes it instead of asking
        // for the latest date of the rows.
        m_autoDate = false;
        changed();
    });
    for (QComboBox* box : {m_layout, m_kind, m_orgType, m_vendor})
        connect(box, &QComboBox::currentIndexChanged, this, changed);
    UpdateButtons();
}

void ImportContributionsForm::SetFileName(const QString& path) {
    m_file->setText(path);
}

void ImportContributionsForm::BrowseClick() {
    std::optional<QString> path;
    FileDialogs::Request request;
    request.title = QStringLiteral("Contributions file");
    request.filter =
        QStringLiteral("Delimited text (*.csv *.tsv *.txt)|*.csv;*.tsv;*.txt|All Files "
                       "(*.*)|*.*");
    request.save = false;
    request.fileName = m_file->text();
    // m_chooseFile, when set, replaces the dialog and gets the text of the file box, not the
    // request. No path means cancelled, and the box keeps what it had.
    path = m_chooseFile ? m_chooseFile(m_file->text()) : FileDialogs::Choose(this, request);
    if (path)
        m_file->setText(*path);
}

void ImportContributionsForm::MapColumnsClick() {
    m_session.SetPath(m_file->text());
    const QStringList headers = m_session.FileHeaders();
    if (headers.isEmpty()) {
        m_message->setText(QStringLiteral("Choose a file with a header line first."));
        return;
    }
    ColumnMapForm form(headers, this);
    if (m_runDialog(form) != QDialog::Accepted)
        return;
    try {
        m_session.SetCustomLayout(form.Layout(), form.Save());
    } catch (const CivError& e) {
        m_message->setText(e.message());
        return;
    }
    // Selecting the mapped layout is not a new choice by the user, so m_filling keeps the handler
    // from calling Changed.
    m_filling = true;
    // A second mapping under the same name, such as another unnamed one, reuses the entry in place
    // of adding a twin.
    if (m_layout->findText(form.Layout().Name()) < 0)
        m_layout->addItem(form.Layout().Name());
    m_layout->setCurrentText(form.Layout().Name());
    m_filling = false;
    m_message->setText(QStringLiteral("Columns mapped; press Preview."));
    UpdateButtons();
}

// Copies the widgets into the session's options, for the preview alone. It throws CivError on a
// bad date, after the path, layout, kind and batch have already been set, so the caller must not
// start a run then.
void ImportContributionsForm::ReadChoices() {
    ContributionsImportOptions& o = m_session.Options();
    const ContributionLayout mapped = o.layout;
    m_session.SetPath(m_file->text());
    // Skipped when the box already shows the name of the layout in the options, so a mapping made
    // by hand under that name is kept, even one never saved.
    if (m_layout->currentText() != mapped.Name())
        m_session.SetLayout(m_layout->currentText());
    const auto kind = TransactionKind(m_kind->currentData().toInt());
    o.kind = o.orgKind = kind;
    o.orgNameType = m_orgType->currentData().toInt();
    o.batch = m_batch->text().trimmed();
    // A null date asks for the latest date of the rows. A date filled in by an earlier preview
    // counts as blank too, so a new file gets its own date and not the last file's.
    if (m_autoDate || m_batchDate->IsBlank()) {
        o.batchDate = QDate();
    } else {
        o.batchDate = m_batchDate->Date();
        if (!o.batchDate.isValid())
            throw CivError(QStringLiteral("Batch date must be a date (mm/dd/yyyy), or blank for "
                                          "the latest date of the rows imported."));
    }
    o.feeVendorId = m_vendor->currentData().toInt();
    o.dates = m_cycle->isChecked() ? ContributionsImportOptions::Dates::Cycle
                                   : ContributionsImportOptions::Dates::CurrentPeriod;
}

ContributionsImport::Hooks ImportContributionsForm::Hooks() {
    ContributionsImport::Hooks hooks;
    hooks.progress = [this](int percent) {
        m_bar->setValue(percent);
        // The work runs on this same thread, so pending events are handled here; otherwise the
        // window would freeze and a click on Cancel go unseen. Other clicks can arrive as well,
        // which is what m_running is for.
        QApplication::processEvents();
    };
    return hooks;
}

void ImportContributionsForm::PreviewClick() {
    if (m_running)
        return;
    try {
        ReadChoices();
    } catch (const CivError& e) {
        m_message->setText(e.message());
        return;
    }
    m_bar->setValue(0);
    m_message->setText(QStringLiteral("Reading import file."));
    // Must come before the run, to lock the choices and free Cancel while events are being
    // handled.
    SetRunning(true);
    const bool done = m_session.Preview(Hooks());
    SetRunning(false);
    // False with an empty Error means cancelled; a text there means it failed. Only on true is
    // Summary read without a test.
    if (!done)
        m_message->setText(m_session.Error().isEmpty() ? QStringLiteral("Preview Cancelled.")
                                                       : m_session.Error());
    else
        m_message->setText(
            m_session.Summary()->feeProblem.isEmpty()
                ? QStringLiteral("Preview complete: nothing is written until you press Import.")
                : m_session.Summary()->feeProblem);
    // The date the preview gave the fee row, shown where the user can change it.
    if (done && (m_autoDate || m_batchDate->IsBlank())) {
        // If SetDate raises DateEdited, m_filling keeps the handler from calling Changed on the
        // preview just made.
        m_filling = true;
        m_batchDate->SetDate(m_session.Summary()->batchDate);
        m_filling = false;
        // Set after SetDate because the date handler clears it even while m_filling is on. It
        // marks the date as found, not typed.
        m_autoDate = true;
    }
    m_batch->setPlaceholderText(m_session.SuggestedBatch());
    ShowSummary();
    UpdateButtons();
}

void ImportContributionsForm::ImportClick() {
    // ReadChoices is not called: the import uses the options the preview was run with, and a
    // choice changed since then has already been reported through Changed.
    if (m_running || !m_session.CanImport())
        return;
    m_bar->setValue(0);
    m_message->setText(QStringLiteral("Importing."));
    SetRunning(true);
    const bool done = m_session.Import(Hooks());
    SetRunning(false);
    if (done) {
        m_message->setText(QStringLiteral("Import Complete. Log saved to file: ") +
                           m_session.Summary()->logPath);
        // The other views are refreshed only after a finished import, as a failed one has written
        // nothing for them to show.
        m_dm.RefreshViews();
    } else {
        m_message->setText(m_session.Error() + QStringLiteral(" Nothing was written."));
    }
    ShowSummary();
    UpdateButtons();
}

void ImportContributionsForm::ShowSummary() {
    // Cleared first, for rows are added at the end and would otherwise follow those of the last
    // run.
    m_grid->setRowCount(0);
    const auto& summary = m_session.Summary();
    // No summary leaves both the text and the grid empty, so old results do not stand beside a new
    // error message.
    if (!summary) {
        m_summary->clear();
        return;
    }
    m_summary->setText(ContributionsImport::SummaryLines(*summary).join(QLatin1Char('\n')));
    for (const ImportRowNote& n : summary->notes) {
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        const QStringList cells{QString::number(n.line), n.receiptId, n.name, n.message};
        for (int c = 0; c < cells.size(); ++c)
            m_grid->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
    m_grid->resizeColumnsToContents();
    m_grid->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
}

QString ImportContributionsForm::SummaryText() const {
    return m_summary->text();
}

QString ImportContributionsForm::MessageText() const {
    return m_message->text();
}

int ImportContributionsForm::RefusedRows() const {
    return m_grid->rowCount();
}

// Every start needs a matching stop, or the choices stay locked and the window refuses to close.
void ImportContributionsForm::SetRunning(bool running) {
    m_running = running;
    UpdateButtons();
}

void ImportContributionsForm::UpdateButtons() {
    // Import and Cancel are left out because they follow rules of their own: Import also needs
    // CanImport, and Cancel is the one button that works during a run.
    for (QWidget* w : std::initializer_list<QWidget*>{m_file, m_browse, m_layout, m_map, m_kind,
                                                      m_orgType, m_batch, m_batchDate, m_vendor,
                                                      m_cycle, m_preview, m_close})
        w->setEnabled(!m_running);
    m_import->setEnabled(!m_running && m_session.CanImport());
    m_cancel->setEnabled(m_running);
}

void ImportContributionsForm::closeEvent(QCloseEvent* event) {
    // The window stays while a preview or an import runs; Cancel stops it first.
    if (m_running)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// Escape comes here without passing closeEvent, so the check is needed in both. The Close button
// calls accept instead and is held back by being disabled.
void ImportContributionsForm::reject() {
    if (!m_running)
        QDialog::reject();
}
