/*
 * Lets the user choose what a filing report covers, a listed period or a range typed by hand, and
 * whether to run the report or file it. AskReportSelection creates the form, gives it the
 * jurisdiction, shows it and reads the answers while the form still exists. Run and File
 * Electronically both go through Finish, which checks the choice before closing the window. For an
 * independent-expenditure committee the constructor stops early and the period widgets stay null,
 * so the methods that can run in that mode test for it first.
 */
#include "reporting/ui/ReportSelectionForm.h"

#include "shell/Prompter.h"
#include "widgets/DBLedger.h"
#include "widgets/DateField.h"
#include "widgets/DialogButtons.h"
#include "widgets/RowListModel.h"
#include "widgets/TabChain.h"

#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// In hex this is 0x00D0F8D0: blue 208, green 248, red 208. Plain RGB order would give the same
// colour here, but not for a value whose red and blue differ.
const quint32 kLightGreen = 13695184; // 0x00BBGGRR

// An invalid date gives an empty string, so a period without one of its dates shows a blank cell.
QString DateText(const QDate& d) {
    return d.toString(QStringLiteral("MM/dd/yyyy"));
}

} // namespace

// The buttons and the jurisdiction row come first because both forms of the window use them. The
// date is passed in and serves to pick the starting row and to fill the custom dates.
ReportSelectionForm::ReportSelectionForm(Database& db, Prompter& prompter, int committeeTypeId,
                                         const QDate& today, QWidget* parent)
    : QDialog(parent), m_db(db), m_prompter(prompter),
      m_independent(committeeTypeId == kIndependentExpenditureCommittee) {
    setObjectName(QStringLiteral("ReportSelectionForm"));
    setWindowTitle(QStringLiteral("Report Selection"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowContextHelpButtonHint | Qt::WindowCloseButtonHint);

    m_runButton = DialogButton(QStringLiteral("&Run"), QStringLiteral("RunButton"), this, true);
    m_fileButton =
        DialogButton(QStringLiteral("&File Electronically"), QStringLiteral("FileButton"), this);
    m_cancelButton = DialogButton(QStringLiteral("Cancel"), QStringLiteral("CancelButton"), this);
    // Run and File Electronically differ only in the flag given to Finish. Cancel goes straight to
    // reject and skips the checks.
    connect(m_runButton, &QPushButton::clicked, this, [this] { Finish(false); });
    connect(m_fileButton, &QPushButton::clicked, this, [this] { Finish(true); });
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // Which filing office the report names: every report of the installation names the same
    // one, so a wrong one is seen here, before the report is filed.
    m_jurisdictionLabel = new QLabel(this);
    m_jurisdictionLabel->setObjectName(QStringLiteral("JurisdictionLabel"));
    m_changeJurisdiction = DialogButton(QStringLiteral("C&hange..."),
                                        QStringLiteral("ChangeJurisdictionButton"), this);
    // Keeps the dialog from making this button its default when it takes focus, so Enter there
    // does not open the jurisdiction prompt.
    m_changeJurisdiction->setAutoDefault(false);
    connect(m_changeJurisdiction, &QPushButton::clicked, this,
            &ReportSelectionForm::ChangeJurisdictionClick);
    auto* jurisdictionRow = new QHBoxLayout;
    jurisdictionRow->addWidget(m_jurisdictionLabel, 1);
    jurisdictionRow->addWidget(m_changeJurisdiction);
    // Without a name the label and the button stay hidden until the caller supplies one. This has
    // to follow the creation of both, since SetJurisdiction uses them without a null test.
    SetJurisdiction(QString(), {});

    auto* layout = new QVBoxLayout(this);
    // This branch returns before any period is loaded, leaving the radio buttons, ledger, model
    // and custom fields null. Code added to the other methods must allow for that.
    if (m_independent) {
        auto* text = new QLabel(IndependentExpenditureSelectionText(), this);
        text->setObjectName(QStringLiteral("IndependentLabel"));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        layout->addWidget(text, 1);
        layout->addLayout(jurisdictionRow);
        layout->addLayout(RightButtonRow({m_runButton, m_fileButton, m_cancelButton}));
        ChainTabOrder({m_changeJurisdiction, m_runButton, m_fileButton, m_cancelButton});
        resize(538, 265);
        return;
    }

    m_heading = new QLabel(QStringLiteral("Select Period for report from list or select beginning "
                                          "and ending dates for custom report."),
                           this);
    m_heading->setObjectName(QStringLiteral("HeadingLabel"));
    m_heading->setWordWrap(true);
    m_predefined = new QRadioButton(QStringLiteral("&Pre-Defined Report"), this);
    m_predefined->setObjectName(QStringLiteral("PredefinedRadio"));
    m_predefined->setChecked(true);
    m_custom = new QRadioButton(QStringLiteral("C&ustom Report"), this);
    m_custom->setObjectName(QStringLiteral("CustomRadio"));
    auto* radios = new QHBoxLayout;
    radios->addWidget(m_predefined);
    radios->addSpacing(24);
    radios->addWidget(m_custom);
    radios->addStretch();

    // The period page: every period of every cycle.
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("Pages"));
    m_ledger = new DBLedger(m_pages);
    // Among coloured rows a white one reads as unmarked, and Enter runs the report of the
    // marked row: it takes the desktop's highlight.
    m_ledger->SetIndicatorColor(palette().color(QPalette::Active, QPalette::Highlight));
    m_ledger->setObjectName(QStringLiteral("PeriodLedger"));
    m_ledger->setToolTip(QStringLiteral("Double click on period to select."));
    m_selection.Load(db);
    // The names given here are the keys by which the cell definitions below find their columns, so
    // a name has to be changed in both places.
    m_model = new RowListModel<PeriodRecord>(
        {
            {QStringLiteral("BEGINFILINGDATE"),
             [](const PeriodRecord& p) { return DateText(p.beginFiling); }},
            {QStringLiteral("ENDFILINGDATE"),
             [](const PeriodRecord& p) { return DateText(FilingThrough(p)); }},
            {QStringLiteral("CYCLE"), [](const PeriodRecord& p) { return p.cycle; }},
            {QStringLiteral("PERIODNAME"), [](const PeriodRecord& p) { return p.name; }},
            {QStringLiteral("BEGINDATE"), [](const PeriodRecord& p) { return DateText(p.begin); }},
            {QStringLiteral("ENDDATE"), [](const PeriodRecord& p) { return DateText(p.end); }},
        },
        this);
    // The model gets the rows in the order of Periods(), and Choice and ShowCustom use the
    // ledger's row number directly as an index into that list. Sorting or filtering the grid alone
    // would make them pick the wrong period.
    m_model->SetRows(m_selection.Periods());
    // The fixed widths suit the classic 8-point dialog font; a wider desktop font gets just
    // enough more room that no header or date is clipped.
    const QFontMetrics fm(m_ledger->CellFont());
    // Takes the largest of the classic width and the two measured texts plus 6. With a header 90
    // wide and a date 60 wide, a width of 80 becomes 96; with both at 60 it stays 80.
    const auto fit = [&fm](int width, const QString& header, const QString& widest) {
        return std::max(
            {width, fm.horizontalAdvance(header) + 6, fm.horizontalAdvance(widest) + 6});
    };
    const QString widestDate = QStringLiteral("00/00/0000");
    const auto dateCell = [&](const char* field, const char* caption) {
        return DBLedgerCellDefItem(QString::fromLatin1(field), QString::fromLatin1(caption),
                                   laFixed, fit(80, QString::fromLatin1(caption), widestDate),
                                   taCenter);
    };
    // Period Name, cell 3 counting from 0, is the one variable column. The width sum at the end of
    // the constructor skips it by that number, so reordering the cells means changing the number
    // too.
    m_ledger->SetRowDefs({DBLedgerRowDefItem(
        DBLedgerRowDefItem::ColorFromBgr(kLightGreen),
        {
            dateCell("BEGINFILINGDATE", "First Filing Dt"),
            dateCell("ENDFILINGDATE", "Filing Through"),
            DBLedgerCellDefItem(QStringLiteral("CYCLE"), QStringLiteral("Cycle"), laFixed,
                                fit(40, QStringLiteral("Cycle"), QStringLiteral("0000")), taCenter),
            DBLedgerCellDefItem(QStringLiteral("PERIODNAME"), QStringLiteral("Period Name"),
                                laVariable, 100),
            dateCell("BEGINDATE", "Begin Date"),
            dateCell("ENDDATE", "End Through"),
        })});
    m_ledger->SetDataSource(m_model);
    m_ledger->SetCurrentRow(m_selection.InitialRow(db, today));
    connect(m_ledger, &DBLedger::OnDblClick, this, [this] {
        if (m_ledger->CurrentRow() >= 0)
            Finish(false);
    });
    // Added first, the ledger is page 0 and the custom page becomes page 1. ShowCustom relies on
    // these numbers.
    m_pages->addWidget(m_ledger);

    // The custom page.
    auto* custom = new QWidget(m_pages);
    custom->setObjectName(QStringLiteral("CustomPage"));
    m_cycleStart = new DateField("CycleStartEdit", custom);
    m_fromDate = new DateField("FromDateEdit", custom);
    m_toDate = new DateField("ToDateEdit", custom);
    // Today is only a starting value: ShowCustom replaces it from the marked period when there is
    // one.
    for (DateField* e : {m_cycleStart, m_fromDate, m_toDate})
        e->SetDate(today);
    m_reportName = new QLineEdit(DefaultCustomReportName(), custom);
    m_reportName->setObjectName(QStringLiteral("ReportNameEdit"));
    m_reportName->setMaxLength(100);
    m_filingPeriod = new QLineEdit(custom);
    m_filingPeriod->setObjectName(QStringLiteral("FilingPeriodEdit"));
    m_filingPeriod->setMaxLength(100);
    m_reportName->setMinimumWidth(260);
    m_filingPeriod->setMinimumWidth(260);
    auto* form = new QFormLayout;
    // Fields do not grow under this policy, so the minimum width of 260 set above is what gives
    // the two text boxes their room.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(QStringLiteral("First Day of &Cycle"), m_cycleStart);
    form->addRow(QStringLiteral("&First Day of Period"), m_fromDate);
    form->addRow(QStringLiteral("&Last Day of Period"), m_toDate);
    form->addRow(QStringLiteral("Report &Name"), m_reportName);
    form->addRow(QStringLiteral("&Filing Period Description or Dates (if any)"), m_filingPeriod);
    auto* note = new QLabel(QStringLiteral("First day of cycle indicates the date that values "
                                           "should start accumulating.  See help."),
                            custom);
    note->setObjectName(QStringLiteral("CycleNoteLabel"));
    note->setWordWrap(true);
    auto* customLayout = new QVBoxLayout(custom);
    customLayout->setContentsMargins(0, 0, 0, 0);
    customLayout->addLayout(form);
    customLayout->addWidget(note);
    customLayout->addStretch();
    m_pages->addWidget(custom);

    // One connection covers both directions: the two radio buttons exclude each other, so choosing
    // the predefined report toggles this one off and calls ShowCustom(false).
    connect(m_custom, &QRadioButton::toggled, this, &ReportSelectionForm::ShowCustom);

    layout->addWidget(m_heading);
    layout->addLayout(radios);
    layout->addWidget(m_pages, 1);
    layout->addLayout(jurisdictionRow);
    layout->addLayout(RightButtonRow({m_runButton, m_fileButton, m_cancelButton}));
    // Wide enough that the longest period name shows whole with this desktop's font.
    int widest = 100;
    for (const PeriodRecord& p : m_selection.Periods())
        widest = std::max(widest, fm.horizontalAdvance(p.name) + 8);
    int width = widest + 60;
    // Adds the five fixed columns to the room for the name. At classic widths they come to 4 * 80
    // + 40 = 360, so a longest name measuring 200 gives 208 + 60 + 360 = 628.
    for (int cell = 0; cell < 6; ++cell)
        if (cell != 3)
            width += m_ledger->CellDef(0, cell).Width;
    // Short names at classic widths give 100 + 60 + 360 = 520, which is raised to 538, the width
    // of the independent-expenditure window. A sum above 760 is cut to 760, and a very long name
    // may then not show whole.
    resize(std::clamp(width, 538, 760), 300);
    // The buttons are made first (the jurisdiction row needs them): Tab follows the window
    // from the top down instead, the page not shown being passed over.
    ChainTabOrder({m_predefined, m_custom, m_ledger, m_cycleStart, m_fromDate, m_toDate,
                   m_reportName, m_filingPeriod, m_changeJurisdiction, m_runButton, m_fileButton,
                   m_cancelButton});
    // Puts the keyboard in the period list at once; otherwise focus would start at the first radio
    // button of the tab order.
    m_ledger->setFocus();
}

// The body runs before the base class deletes the child widgets, so the ledger still exists here.
// It is null for an independent-expenditure committee.
ReportSelectionForm::~ReportSelectionForm() {
    // The grid must let go of the model before the model, a child of the dialog, goes.
    if (m_ledger)
        m_ledger->SetDataSource(nullptr);
}

// Every switch to the custom page copies the dates of the marked period again, replacing dates
// typed earlier, while the report name and description are kept. With no row marked the dates stay
// as they were.
void ReportSelectionForm::ShowCustom(bool custom) {
    if (custom) {
        const int row = m_ledger->CurrentRow();
        if (row >= 0 && row < static_cast<int>(m_selection.Periods().size())) {
            const CustomReportRange r = ReportSelection::CustomFromPeriod(
                m_db, m_selection.Periods()[static_cast<size_t>(row)]);
            // A period may yield no valid cycle start; the field then keeps the date it already
            // shows.
            if (r.CycleStart.isValid())
                m_cycleStart->SetDate(r.CycleStart);
            m_fromDate->SetDate(r.FromDate);
            m_toDate->SetDate(r.ToDate);
        }
        m_pages->setCurrentIndex(1);
        m_cycleStart->setFocus();
    } else {
        m_pages->setCurrentIndex(0);
        m_ledger->setFocus();
    }
}

// Replaces the name and the callback together, so a caller that wants to keep the Change button
// must pass the callback each time. The button needs both a name and a callback to be visible.
void ReportSelectionForm::SetJurisdiction(const QString& name,
                                          std::function<void(const QString&)> change) {
    m_jurisdiction = name;
    m_storeJurisdiction = std::move(change);
    m_jurisdictionLabel->setText(QStringLiteral("Filed with: ") + name +
                                 QStringLiteral("  (the report says \"ONLY VALID IF FILED WITH ") +
                                 name.toUpper() + QStringLiteral("\")"));
    m_jurisdictionLabel->setVisible(!name.isEmpty());
    m_changeJurisdiction->setVisible(!name.isEmpty() && bool(m_storeJurisdiction));
}

void ReportSelectionForm::ChangeJurisdictionClick() {
    // This method is public and can be called without the button; calling an empty std::function
    // would throw.
    if (!m_storeJurisdiction)
        return;
    bool ok = false;
    const QString name =
        QInputDialog::getText(this, QStringLiteral("Jurisdiction"),
                              QStringLiteral("The filing office every report of this "
                                             "installation names:"),
                              QLineEdit::Normal, m_jurisdiction, &ok)
            .trimmed();
    // Cancel, a blank entry and an unchanged name all leave things alone. The comparison is
    // case-sensitive, so correcting only the capitals counts as a change.
    if (!ok || name.isEmpty() || name == m_jurisdiction)
        return;
    // Storing comes before the display is updated: if the callback throws, the label still shows
    // the old name.
    m_storeJurisdiction(name);
    // The callback is copied into the by-value parameter before the member is assigned, so it is
    // still there for the next change.
    SetJurisdiction(name, m_storeJurisdiction);
}

// The null test makes this false for an independent-expenditure committee, which has no radio
// buttons.
bool ReportSelectionForm::CustomChosen() const {
    return m_custom && m_custom->isChecked();
}

// Holds a CustomReportRange exactly when CustomChosen() is true, otherwise a PeriodRecord. An
// empty record stands for both an independent-expenditure committee and a list with no marked row,
// so the record alone does not tell these apart.
ReportChoice ReportSelectionForm::Choice() const {
    if (m_independent)
        return PeriodRecord{};
    if (CustomChosen())
        return CustomReportRange{m_cycleStart->Date(), m_fromDate->Date(), m_toDate->Date(),
                                 m_reportName->text(), m_filingPeriod->text()};
    const int row = m_ledger->CurrentRow();
    if (row < 0 || row >= static_cast<int>(m_selection.Periods().size()))
        return PeriodRecord{};
    return m_selection.Periods()[static_cast<size_t>(row)];
}

void ReportSelectionForm::Finish(bool file) {
    if (CustomChosen()) {
        // std::get relies on the CustomChosen() test above: with any other kind of choice it would
        // throw.
        if (const auto problem = ReportSelection::Validate(std::get<CustomReportRange>(Choice()))) {
            m_prompter.Message(problem->Message);
            // Focus moves after the message, to the field that has to be corrected, and the window
            // stays open with all entries kept.
            switch (problem->Focus) {
            case ReportSelection::Field::FilingPeriodDescription:
                m_filingPeriod->setFocus();
                break;
            case ReportSelection::Field::CycleStart:
                m_cycleStart->setFocus();
                break;
            case ReportSelection::Field::FromDate:
                m_fromDate->setFocus();
                break;
            case ReportSelection::Field::ToDate:
                m_toDate->setFocus();
                break;
            }
            return;
        }
    } else if (!m_independent && m_ledger->CurrentRow() < 0) {
        // An empty period table leaves nothing to report on.
        return;
    }
    // Recorded only after the checks have passed, so a refused attempt leaves the flag as it was.
    m_file = file;
    accept();
}

std::optional<ReportSelectionResult>
AskReportSelection(Database& db, Prompter& prompter, int committeeTypeId, QWidget* parent,
                   const QString& jurisdiction,
                   std::function<void(const QString&)> changeJurisdiction) {
    ReportSelectionForm form(db, prompter, committeeTypeId, QDate::currentDate(), parent);
    form.SetJurisdiction(jurisdiction, std::move(changeJurisdiction));
    // Cancelling gives up the report choice only. A jurisdiction changed in the window was handed
    // to the callback at once and is not taken back.
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return ReportSelectionResult{form.Choice(), form.FileElectronically(), form.CustomChosen()};
}
