/*
 * Builds a dialog that edits the filing calendar and keeps three things in step: the rows held by
 * m_logic, the model the ledger draws from, and the entry fields below. Choosing a row copies it
 * into the fields; a button gathers the fields into a record and hands it to m_logic. Only when
 * m_logic reports success does Reload refresh the model and select a row again, so a refused
 * change leaves the typed values standing. The cycle box also drives the caption of the quarterly
 * button.
 */
#include "datastore/ui/FilingPeriodsForm.h"

#include "widgets/DateField.h"

#include "widgets/DBLedger.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// In hex 0x00D0F8D0: blue 208, green 248, red 208. ColorFromBgr is needed because blue sits in the
// high byte, the reverse of Qt's RGB order.
const quint32 kLightGreen = 13695184; // 0x00BBGGRR, as Period Selection
const QString kDateFormat = QStringLiteral("MM/dd/yyyy");

// The program's one date box; the layout gives it its parent.
DateField* DateEdit(const QString& name) {
    // The temporary byte array lives until the constructor returns, so the pointer is good for
    // that call only.
    return new DateField(name.toLatin1().constData(), nullptr);
}

QPushButton* Button(const QString& caption, const QString& name) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default; left so, Enter in one of the fields could press
    // a button such as Add.
    b->setAutoDefault(false);
    return b;
}

} // namespace

FilingPeriodsForm::FilingPeriodsForm(Database& db, Prompter& prompter, int currentCycle,
                                     int currentPeriod, const QDate& today, QWidget* parent)
    : QDialog(parent), m_logic(db, prompter, currentCycle, currentPeriod) {
    setObjectName(QStringLiteral("FilingPeriodsForm"));
    setWindowTitle(FilingPeriods::Caption);
    setModal(true);
    // The rows must be loaded before the model is filled and the opening row is looked up below.
    m_logic.Load();

    const auto date = [](const QDate& d) { return d.toString(kDateFormat); };
    using P = PeriodRecord;
    // The names here are the link to the ledger: each cell definition below picks its column by
    // the same name, so a rename has to be made in both places.
    m_model = new RowListModel<P>(
        {{QStringLiteral("CYCLE"), [](const P& p) { return p.cycle; }},
         {QStringLiteral("PERIODID"), [](const P& p) { return p.periodId; }},
         {QStringLiteral("PERIODNAME"), [](const P& p) { return p.name; }},
         {QStringLiteral("BEGINDATE"), [date](const P& p) { return date(p.begin); }},
         {QStringLiteral("ENDDATE"), [date](const P& p) { return date(p.end); }},
         {QStringLiteral("BEGINFILINGDATE"), [date](const P& p) { return date(p.beginFiling); }},
         {QStringLiteral("ENDFILINGDATE"), [date](const P& p) { return date(p.endFiling); }},
         {QStringLiteral("SPECIALREPORT"),
          [](const P& p) { return p.special ? QStringLiteral("Y") : QStringLiteral("N"); }}},
        this);
    m_model->SetRows(m_logic.Rows());

    m_ledger = new DBLedger(this);
    // Among coloured rows a white one reads as unmarked: the chosen row takes the desktop's
    // highlight.
    m_ledger->SetIndicatorColor(palette().color(QPalette::Active, QPalette::Highlight));
    m_ledger->setObjectName(QStringLiteral("FilingPeriodsLedger"));
    m_ledger->setToolTip(QStringLiteral("Click a period to change it below."));
    const QFontMetrics fm(m_ledger->CellFont());
    // The width is the largest of the given minimum and the two texts with 6 pixels to spare. With
    // a minimum of 80, a header 60 wide and a date 78 wide, the column gets 84.
    const auto fit = [&fm](int width, const QString& header, const QString& widest) {
        return std::max(
            {width, fm.horizontalAdvance(header) + 6, fm.horizontalAdvance(widest) + 6});
    };
    const QString widestDate = QStringLiteral("00/00/0000");
    using C = DBLedgerCellDefItem;
    m_ledger->SetRowDefs({DBLedgerRowDefItem(
        DBLedgerRowDefItem::ColorFromBgr(kLightGreen),
        {C(QStringLiteral("CYCLE"), QStringLiteral("Cycle"), laFixed,
           fit(40, QStringLiteral("Cycle"), QStringLiteral("0000")), taCenter),
         C(QStringLiteral("PERIODID"), QStringLiteral("Period"), laFixed,
           fit(40, QStringLiteral("Period"), QStringLiteral("00")), taCenter),
         C(QStringLiteral("PERIODNAME"), QStringLiteral("Period Name"), laVariable, 100),
         C(QStringLiteral("BEGINDATE"), QStringLiteral("Begin Date"), laFixed,
           fit(80, QStringLiteral("Begin Date"), widestDate), taCenter),
         C(QStringLiteral("ENDDATE"), QStringLiteral("End Date"), laFixed,
           fit(80, QStringLiteral("End Date"), widestDate), taCenter),
         C(QStringLiteral("BEGINFILINGDATE"), QStringLiteral("Filing From"), laFixed,
           fit(80, QStringLiteral("Filing From"), widestDate), taCenter),
         C(QStringLiteral("ENDFILINGDATE"), QStringLiteral("Filing To"), laFixed,
           fit(80, QStringLiteral("Filing To"), widestDate), taCenter),
         C(QStringLiteral("SPECIALREPORT"), QStringLiteral("Special"), laFixed,
           fit(40, QStringLiteral("Special"), QStringLiteral("N")), taCenter)})});
    m_ledger->SetDataSource(m_model);

    m_cycle = new QSpinBox;
    m_cycle->setObjectName(QStringLiteral("CycleEdit"));
    m_cycle->setRange(1990, 2200);
    // The step governs the arrows only, 2024 to 2026 for example; an odd year can still be typed.
    // Values outside the range are clamped by the spin box, also when set from code.
    m_cycle->setSingleStep(2);
    m_period = new QSpinBox;
    m_period->setObjectName(QStringLiteral("PeriodEdit"));
    m_period->setRange(1, 999);
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("PeriodNameEdit"));
    m_name->setMaxLength(PeriodCalendar::kNameMaxLength);
    m_begin = DateEdit(QStringLiteral("BeginDateEdit"));
    m_end = DateEdit(QStringLiteral("EndDateEdit"));
    m_beginFiling = DateEdit(QStringLiteral("BeginFilingDateEdit"));
    m_endFiling = DateEdit(QStringLiteral("EndFilingDateEdit"));
    m_special = new QCheckBox(QStringLiteral("S&pecial report"));
    m_special->setObjectName(QStringLiteral("SpecialCheck"));

    auto* fields = new QGridLayout;
    auto label = [](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text);
        l->setBuddy(buddy);
        return l;
    };
    fields->addWidget(label(QStringLiteral("C&ycle"), m_cycle), 0, 0);
    fields->addWidget(m_cycle, 0, 1);
    fields->addWidget(label(QStringLiteral("N&umber"), m_period), 0, 2);
    fields->addWidget(m_period, 0, 3);
    fields->addWidget(label(QStringLiteral("Na&me"), m_name), 0, 4);
    fields->addWidget(m_name, 0, 5, 1, 3);
    fields->addWidget(label(QStringLiteral("Co&vers"), m_begin), 1, 0);
    fields->addWidget(m_begin, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("to")), 1, 2);
    fields->addWidget(m_end, 1, 3);
    fields->addWidget(label(QStringLiteral("&Filed"), m_beginFiling), 1, 4);
    fields->addWidget(m_beginFiling, 1, 5);
    fields->addWidget(new QLabel(QStringLiteral("to")), 1, 6);
    fields->addWidget(m_endFiling, 1, 7);
    fields->addWidget(m_special, 2, 1, 1, 3);
    fields->setColumnStretch(5, 1);

    QPushButton* add = Button(QStringLiteral("&Add"), QStringLiteral("AddButton"));
    QPushButton* save = Button(QStringLiteral("&Save Changes"), QStringLiteral("SaveButton"));
    QPushButton* remove = Button(QStringLiteral("&Delete"), QStringLiteral("DeleteButton"));
    // The caption depends on the cycle and is filled in by UpdateQuarterlyCaption at the end of
    // the constructor.
    m_quarterly = Button(QString(), QStringLiteral("QuarterlyButton"));
    QPushButton* import = Button(QStringLiteral("&Import..."), QStringLiteral("ImportButton"));
    QPushButton* exportButton =
        Button(QStringLiteral("E&xport..."), QStringLiteral("ExportButton"));
    QPushButton* close = Button(QStringLiteral("Close"), QStringLiteral("CloseButton"));

    auto* row1 = new QHBoxLayout;
    row1->addWidget(add);
    row1->addWidget(save);
    row1->addWidget(remove);
    row1->addStretch();
    row1->addWidget(m_quarterly);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(import);
    row2->addWidget(exportButton);
    row2->addStretch();
    row2->addWidget(close);

    // Installing this layout makes the form the parent of the fields and buttons created above
    // without one, so they are destroyed with it.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_ledger, 1);
    layout->addLayout(fields);
    layout->addLayout(row1);
    layout->addLayout(row2);

    // The handlers below call this through the member at each click, so a replacement set after
    // construction takes effect. An empty path means the user cancelled.
    chooseFile = [this](bool saveFile) {
        const QString filter = QStringLiteral("Calendar files (*.csv);;All files (*)");
        return saveFile ? QFileDialog::getSaveFileName(this, QStringLiteral("Export Calendar"),
                                                       QStringLiteral("calendar.csv"), filter)
                        : QFileDialog::getOpenFileName(this, QStringLiteral("Import Calendar"),
                                                       QString(), filter);
    };

    connect(m_ledger, &DBLedger::CurrentRowChanged, this, &FilingPeriodsForm::ShowRow);
    connect(m_cycle, &QSpinBox::valueChanged, this, &FilingPeriodsForm::UpdateQuarterlyCaption);
    connect(add, &QPushButton::clicked, this, [this] {
        // The record is taken before the call, so its key still tells Reload which row to select
        // afterwards.
        const PeriodRecord p = Entered();
        if (m_logic.Add(p))
            Reload(p.cycle, p.periodId);
    });
    connect(save, &QPushButton::clicked, this, [this] {
        const PeriodRecord p = Entered();
        // The ledger row says which period to change, while the record may carry a new cycle or
        // number; Reload therefore looks for the new key.
        if (m_logic.Edit(m_ledger->CurrentRow(), p))
            Reload(p.cycle, p.periodId);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        const int row = m_ledger->CurrentRow();
        if (m_logic.Delete(row)) {
            // The selection stays at the same position, now the following period, or moves to the
            // new last row. Deleting row 4 of five leaves rows 0 to 3, so next is 3; deleting the
            // only row gives -1 and an empty record.
            const int next = std::min(row, int(m_logic.Rows().size()) - 1);
            const PeriodRecord p = next >= 0 ? m_logic.Rows()[size_t(next)] : PeriodRecord{};
            Reload(p.cycle, p.periodId);
        }
    });
    connect(m_quarterly, &QPushButton::clicked, this, [this] {
        const int cycle = m_cycle->value();
        // Selects period 1 of that cycle; Reload falls back to the last row if there is none.
        if (m_logic.AddQuarterlyReports(cycle))
            Reload(cycle, 1);
    });
    connect(import, &QPushButton::clicked, this, [this] {
        const QString path = chooseFile(false);
        if (!path.isEmpty() && m_logic.Import(path))
            Reload(m_logic.LastCycle(), m_logic.LastPeriod());
    });
    connect(exportButton, &QPushButton::clicked, this, [this] {
        const QString path = chooseFile(true);
        if (!path.isEmpty())
            m_logic.Export(path);
    });
    // Closing does not read the fields: values typed but neither added nor saved are dropped.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // Opens on the current period, or on the period that began last by today.
    int row = m_logic.RowOf(currentCycle, currentPeriod);
    // With periods beginning January 1, April 1 and July 1 and today May 10, this picks April 1.
    // Since the comparison is >=, the later row wins when two begin on the same day.
    if (row < 0)
        for (size_t i = 0; i < m_logic.Rows().size(); ++i)
            if (m_logic.Rows()[i].begin <= today &&
                (row < 0 || m_logic.Rows()[i].begin >= m_logic.Rows()[size_t(row)].begin))
                row = int(i);
    // Reached when no period has begun yet: takes the last row, or -1 when the calendar is empty.
    if (row < 0)
        row = int(m_logic.Rows().size()) - 1;
    m_ledger->SetCurrentRow(row);
    ShowRow(row);
    // With no period to show, proposes the even year at or after today: 2025 gives 2026, 2024
    // stays.
    if (row < 0)
        m_cycle->setValue(today.year() + today.year() % 2);
    // Called directly because the spin box signals only a changed value, and the caption must not
    // stay empty.
    UpdateQuarterlyCaption();
    resize(std::max(760, sizeHint().width()), 480);
    m_ledger->setFocus();
}

FilingPeriodsForm::~FilingPeriodsForm() {
    // Detaches the ledger while the model still exists. Both are children destroyed later by the
    // base class, where the model may go first.
    m_ledger->SetDataSource(nullptr);
}

// Nothing is checked here apart from trimming the name; m_logic.Add and m_logic.Edit decide
// whether the record is accepted.
PeriodRecord FilingPeriodsForm::Entered() const {
    PeriodRecord p;
    p.cycle = m_cycle->value();
    p.periodId = m_period->value();
    p.name = m_name->text().trimmed();
    p.begin = m_begin->Date();
    p.end = m_end->Date();
    p.beginFiling = m_beginFiling->Date();
    p.endFiling = m_endFiling->Date();
    p.special = m_special->isChecked();
    return p;
}

// A row out of range, such as -1 for an empty calendar, leaves the fields as they are. Setting the
// cycle can run UpdateQuarterlyCaption, which does not touch the rows, so the reference stays
// valid throughout.
void FilingPeriodsForm::ShowRow(int row) {
    if (row < 0 || row >= int(m_logic.Rows().size()))
        return;
    const PeriodRecord& p = m_logic.Rows()[size_t(row)];
    m_cycle->setValue(p.cycle);
    m_period->setValue(p.periodId);
    m_name->setText(p.name);
    m_begin->SetDate(p.begin);
    m_end->SetDate(p.end);
    m_beginFiling->SetDate(p.beginFiling);
    m_endFiling->SetDate(p.endFiling);
    m_special->setChecked(p.special);
}

// To be called after m_logic has changed its rows. It finds the period by key because an addition
// or edit may shift positions; an unknown key selects the last row, and an empty list gives -1.
void FilingPeriodsForm::Reload(int cycle, int periodId) {
    m_model->SetRows(m_logic.Rows());
    int row = m_logic.RowOf(cycle, periodId);
    if (row < 0)
        row = int(m_logic.Rows().size()) - 1;
    m_ledger->SetCurrentRow(row);
    ShowRow(row);
}

// Follows the cycle box, not the selected row; the button's handler reads the same box, so caption
// and action agree.
void FilingPeriodsForm::UpdateQuarterlyCaption() {
    m_quarterly->setText(FilingPeriods::QuarterlyCaption(m_cycle->value()));
}
