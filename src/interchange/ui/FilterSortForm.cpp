/*
 * Collects the limits and sort order for a filtered export and hands them, as one FilterCriteria,
 * to the function given at construction. The constructor builds the widgets through AddEdit and
 * AddDateRange; after that the text and date widgets themselves hold the state, and Criteria reads
 * them when asked. The sort order is kept apart in m_sortLists: SortChosen passes a pick to it and
 * ShowSortLists copies its state back to the boxes, with m_showing cutting the loop between the
 * two. ExportClick checks the ticked dates first and leaves the window open.
 */
#include "interchange/ui/FilterSortForm.h"

#include "shell/Prompter.h"
#include "widgets/DateField.h"
#include "widgets/DialogButtons.h"
#include "widgets/DialogFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Every criterion is upper case, as the names are stored.
void ForceUpperCase(QLineEdit* edit) {
    // textEdited comes only from edits by the user, not from setText, so the handler does not call
    // itself and text set by code is not changed to upper case.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        // setText moves the cursor to the end; putting it back lets the user go on typing in the
        // middle of a word.
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
}

// The tick decides, not the field: an unticked box means no limit, though its hidden field still
// holds a date. A ticked one can give an invalid date, which ExportClick turns away before it
// calls Criteria.
std::optional<QDate> DateOf(const QCheckBox* check, const DateField* edit) {
    if (!check->isChecked())
        return std::nullopt;
    return edit->Date();
}

} // namespace

FilterSortForm::FilterSortForm(ExportFunction exportFunction, const QDate& today,
                               Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_export(std::move(exportFunction)), m_today(today), m_prompter(prompter) {
    setObjectName(QStringLiteral("FilterSortForm"));
    UseFixedDialogFrame(this);
    setWindowTitle(QStringLiteral("Filter/Sort"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* intro = new QLabel(
        QStringLiteral(
            "Restrict list of Individual Contributors to those matching these criteria."),
        this);
    auto* help = new QLabel(
        QStringLiteral("Enter values in the fields you are interested in.  You may use % for a "
                       "wildcard filter.  For example:  in CITY enter PHO% to filter to all "
                       "contributors with PHO starting the city name.\r\n\r\nThe resulting file "
                       "is a list of contributors with their summed contributions, subject to the "
                       "criteria you specify here."),
        this);
    help->setWordWrap(true);
    help->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    help->setFixedWidth(230);

    auto* names = new QGroupBox(QStringLiteral("Contributor Filter"), this);
    auto* namesGrid = new QGridLayout(names);
    m_city = AddEdit(QStringLiteral("City"), QStringLiteral("CityEdit"), namesGrid, 0);
    m_state = AddEdit(QStringLiteral("State"), QStringLiteral("StateEdit"), namesGrid, 1);
    m_zip = AddEdit(QStringLiteral("Zip"), QStringLiteral("ZipEdit"), namesGrid, 2);
    m_affiliation =
        AddEdit(QStringLiteral("Affiliation"), QStringLiteral("AffiliationEdit"), namesGrid, 3);
    m_occupation =
        AddEdit(QStringLiteral("Occupation"), QStringLiteral("OccupationEdit"), namesGrid, 4);
    m_employer = AddEdit(QStringLiteral("Employer"), QStringLiteral("EmployerEdit"), namesGrid, 5);

    auto* range = new QGroupBox(QStringLiteral("Contribution Range"), this);
    auto* rangeGrid = new QGridLayout(range);
    m_minimum = AddEdit(QStringLiteral("Minimum"), QStringLiteral("MinimumEdit"), rangeGrid, 0);
    m_maximum = AddEdit(QStringLiteral("Maximum"), QStringLiteral("MaximumEdit"), rangeGrid, 1);
    m_event = AddEdit(QStringLiteral("Event"), QStringLiteral("EventEdit"), rangeGrid, 2);

    auto* left = new QVBoxLayout;
    left->addWidget(names);
    left->addWidget(range);
    auto* right = new QVBoxLayout;
    right->addWidget(help);
    AddDateRange(QStringLiteral("Contribution Date Range Filter"), QStringLiteral("Date"), right,
                 &m_fromCheck, &m_from, &m_toCheck, &m_to);
    AddDateRange(QStringLiteral("Transaction Entered Date Filter"), QStringLiteral("Entered"),
                 right, &m_enteredFromCheck, &m_enteredFrom, &m_enteredToCheck, &m_enteredTo);
    right->addStretch();

    auto* sort = new QGroupBox(QStringLiteral("Sort Fields"), this);
    auto* sortGrid = new QGridLayout(sort);
    for (int i = 0; i < SortFieldLists::kCount; ++i) {
        m_sort[i] = new QComboBox(sort);
        m_sort[i]->setObjectName(QStringLiteral("SortField%1").arg(i + 1));
        // The placeholder takes index 0 and the fields follow from 1, which is why SortChosen
        // reads 0 as no field and ShowSortLists puts an empty field back to 0.
        m_sort[i]->addItem(SortFieldLists::Placeholder(i));
        m_sort[i]->addItems(FilterCriteria::SortFieldChoices());
        auto* label = new QLabel(QStringLiteral("Field %1").arg(i + 1), sort);
        label->setBuddy(m_sort[i]);
        sortGrid->addWidget(label, 0, i);
        sortGrid->addWidget(m_sort[i], 1, i);
        // Connected only after the items are in: the first addItem moves the index from -1 to 0,
        // and SortChosen would then redraw boxes this loop has not made yet.
        connect(m_sort[i], &QComboBox::currentIndexChanged, this, [this, i] { SortChosen(i); });
    }
    ShowSortLists();

    auto* exportButton =
        DialogButton(QStringLiteral("Export"), QStringLiteral("ExportButton"), this, true);
    auto* close = DialogButton(QStringLiteral("Close"), QStringLiteral("CloseButton"), this);
    connect(exportButton, &QPushButton::clicked, this, &FilterSortForm::ExportClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addSpacing(8);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(columns);
    layout->addWidget(sort);
    layout->addLayout(RightButtonRow({exportButton, close}));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QLineEdit* FilterSortForm::AddEdit(const QString& caption, const QString& name, QGridLayout* grid,
                                   int row) {
    // The edit and label start as children of the form; adding them to the grid moves them to the
    // group box that owns it.
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMinimumWidth(170);
    ForceUpperCase(edit);
    auto* label = new QLabel(caption, this);
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

void FilterSortForm::AddDateRange(const QString& title, const QString& prefix, QVBoxLayout* column,
                                  QCheckBox** startCheck, DateField** start, QCheckBox** endCheck,
                                  DateField** end) {
    auto* box = new QGroupBox(title, this);
    auto* grid = new QGridLayout(box);
    const QString captions[] = {QStringLiteral("Start Date"), QStringLiteral("End Date")};
    // The double pointers let one loop fill all four of the caller's members, row 0 for the start
    // and row 1 for the end.
    QCheckBox** checks[] = {startCheck, endCheck};
    DateField** edits[] = {start, end};
    for (int i = 0; i < 2; ++i) {
        auto* check = new QCheckBox(captions[i], box);
        check->setObjectName(prefix +
                             (i == 0 ? QStringLiteral("StartCheck") : QStringLiteral("EndCheck")));
        const QString name =
            prefix + (i == 0 ? QStringLiteral("StartDate") : QStringLiteral("EndDate"));
        auto* edit = new DateField(name.toLatin1().constData(), box);
        edit->SetDate(m_today);
        // Keeps its place in the layout while hidden, so the window does not jump.
        QSizePolicy keep = edit->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        edit->setSizePolicy(keep);
        // toggled fires only on a change, so the hidden state that matches an unticked box has to
        // be set by hand once.
        edit->setVisible(false);
        connect(check, &QCheckBox::toggled, edit, &QWidget::setVisible);
        grid->addWidget(check, i, 0);
        grid->addWidget(edit, i, 1);
        *checks[i] = check;
        *edits[i] = edit;
    }
    column->addWidget(box);
}

void FilterSortForm::SortChosen(int list) {
    // ShowSortLists moves the indexes itself; without this each move would come back as a choice
    // and start another redraw.
    if (m_showing)
        return;
    const int index = m_sort[list]->currentIndex();
    // -1, an empty selection, counts as no field just like the placeholder, whose text must not
    // reach m_sortLists as a field name.
    m_sortLists.Choose(list, index <= 0 ? QString() : m_sort[list]->currentText());
    ShowSortLists();
}

void FilterSortForm::ShowSortLists() {
    m_showing = true;
    // All the boxes are redrawn, not just the one touched, so the screen agrees with m_sortLists
    // whatever Choose did to the others.
    for (int i = 0; i < SortFieldLists::kCount; ++i) {
        const QString field = m_sortLists.Field(i);
        m_sort[i]->setCurrentIndex(field.isEmpty() ? 0 : m_sort[i]->findText(field));
        m_sort[i]->setEnabled(m_sortLists.Enabled(i));
    }
    m_showing = false;
}

FilterCriteria FilterSortForm::Criteria() const {
    FilterCriteria c;
    c.city = m_city->text();
    c.state = m_state->text();
    c.zip = m_zip->text();
    c.affiliation = m_affiliation->text();
    c.occupation = m_occupation->text();
    c.employer = m_employer->text();
    c.event = m_event->text();
    c.minimum = m_minimum->text();
    c.maximum = m_maximum->text();
    c.fromDate = DateOf(m_fromCheck, m_from);
    c.toDate = DateOf(m_toCheck, m_to);
    c.enteredFrom = DateOf(m_enteredFromCheck, m_enteredFrom);
    c.enteredTo = DateOf(m_enteredToCheck, m_enteredTo);
    // Taken from m_sortLists, not from the boxes, so a placeholder's text cannot turn up as a sort
    // field.
    c.sortFields = m_sortLists.Fields();
    return c;
}

void FilterSortForm::ExportClick() {
    // A ticked date is a limit the user meant to set: an empty box is asked for, not ignored.
    const std::pair<QCheckBox*, DateField*> dates[] = {{m_fromCheck, m_from},
                                                       {m_toCheck, m_to},
                                                       {m_enteredFromCheck, m_enteredFrom},
                                                       {m_enteredToCheck, m_enteredTo}};
    for (const auto& [check, edit] : dates) {
        // The first missing date ends the click with one message and puts the focus on its field;
        // the rest are checked on the next click. Unticked dates are passed over.
        if (check->isChecked() && !edit->Date().isValid()) {
            m_prompter.Information(QStringLiteral("Date must be entered"));
            edit->setFocus();
            return;
        }
    }
    // An empty function would throw when called, so a form built without one exports nothing.
    if (m_export)
        m_export(Criteria());
}
