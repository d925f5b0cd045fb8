// The six pages of the Committee Properties window: their controls, labels and layout.

#include "committees/ui/CommitteePropertiesForm.h"

#include "committees/CommitteeStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QValidator>

using Page = CommitteeProperties::Page;

namespace {

// Names and addresses are kept in capitals whatever the user types.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    // The text is changed in place, which a Qt validator may do, and the line edit takes over the
    // result: "main st" becomes "MAIN ST". The answer is always Acceptable, so no key is refused
    // here.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

const QString kNameHint = QStringLiteral("(Last, First MI)");

// Column 0 holds the labels and column 1 the fields; only the second grows with the page.
QGridLayout* PageGrid(QWidget* page) {
    auto* grid = new QGridLayout(page);
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    return grid;
}

// Keeps the page's rows at the top when the page is taller than its controls.
void EndPage(QGridLayout* grid, int row) {
    // row has to be the first row after the last control. It stays empty and takes up the spare
    // height.
    grid->setRowStretch(row, 1);
}

} // namespace

void CommitteePropertiesForm::BuildPages() {
    const auto& pages = CommitteeProperties::AllPages();
    for (Page page : pages) {
        // Set before the page is built, because Bind stamps this page on each control it
        // registers. CheckPendingInput and the focus methods later find a control's page through
        // that stamp.
        m_building = page;
        QWidget* w = nullptr;
        switch (page) {
        case Page::Committee:
            w = BuildCommitteePage();
            break;
        case Page::Continued:
            w = BuildContinuedPage();
            break;
        case Page::Chairman:
            w = BuildOfficerPage(QStringLiteral("CH"));
            break;
        case Page::Treasurer:
            w = BuildOfficerPage(QStringLiteral("TR"));
            break;
        case Page::Candidate:
            w = BuildCandidatePage();
            break;
        case Page::Designee:
            w = BuildDesigneePage();
            break;
        }
        // The widget list and the tabs grow together, so PageIndex is valid for both.
        m_pageWidgets.append(w);
        m_pages->addTab(w, CommitteeProperties::PageCaption(page));
    }
    // Measured as 76 letters in the dialog's font, so the width follows the font size instead of
    // being a fixed number of pixels.
    m_pages->setMinimumWidth(TextWidth(QString(76, QLatin1Char('x'))));
}

int CommitteePropertiesForm::TextWidth(const QString& sample) const {
    return fontMetrics().horizontalAdvance(sample);
}

// ---- Controls

QLineEdit* CommitteePropertiesForm::AddEdit(const QString& column) {
    // The control is made without a parent; it gets one when the caller puts it into a layout of
    // the page.
    auto* edit = new QLineEdit;
    if (column == QLatin1String("FILERID")) {
        // In a Qt mask 0 is a digit that may be left out, and the part after the semicolon is the
        // character shown for an empty place. The mask therefore lets a half-filled ID stand, and
        // SetField decides whether the column accepts it.
        edit->setInputMask(QStringLiteral("000-0000;_"));
        edit->setToolTip(QStringLiteral("FilerID - include any dashes"));
        // The sample is two characters longer than the mask, which with the 12 pixels leaves room
        // for the frame.
        edit->setFixedWidth(TextWidth(QStringLiteral("0000-00000")) + 12);
    } else if (CommitteeStore::IsZip(column)) {
        edit->setInputMask(QStringLiteral("00000-9999;_"));
        edit->setFixedWidth(TextWidth(QStringLiteral("00000-00000")) + 12);
    } else if (CommitteeStore::IsPhone(column)) {
        edit->setInputMask(QStringLiteral("(999)999-9999;_"));
        edit->setMaxLength(CommitteeStore::MaxLength(column));
        edit->setFixedWidth(TextWidth(QStringLiteral("(000)000-00000")) + 12);
    } else {
        // A limit of zero or less means there is none to apply, and the line edit keeps Qt's
        // default length.
        if (const int max = CommitteeStore::MaxLength(column); max > 0)
            edit->setMaxLength(max);
        // The validator has the edit as its parent and is deleted with it.
        if (CommitteeStore::IsUpperCase(column))
            edit->setValidator(new UpperCaseValidator(edit));
    }
    Bind(column, Kind::Edit, edit);
    return edit;
}

QComboBox* CommitteePropertiesForm::AddStateList(const QString& column) {
    auto* list = new QComboBox;
    // This must come first: lineEdit() and completer() return null for a combo box that is not
    // editable. It also lets the user type a code that is not in the list.
    list->setEditable(true);
    // Pressing Enter on typed text would otherwise add it to the list as a new item.
    list->setInsertPolicy(QComboBox::NoInsert);
    list->addItems(m_logic.States());
    list->lineEdit()->setMaxLength(CommitteeStore::MaxLength(column));
    list->lineEdit()->setValidator(new UpperCaseValidator(list));
    list->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    list->setFixedWidth(TextWidth(QStringLiteral("WWW")) + 40);
    // Bound only after the items are in. Qt selects the first item added to an empty combo box and
    // signals it, and a connected slot would take that for a choice by the user.
    Bind(column, Kind::List, list);
    return list;
}

QComboBox* CommitteePropertiesForm::AddLookup(const QString& column,
                                              const std::vector<Choice>& choices) {
    auto* list = new QComboBox;
    // The empty entry stands for no choice yet.
    list->addItem(QString());
    // The key goes in as item data. ShowValue finds the entry by it and TakeValue reads it back,
    // so the text is for display only.
    for (const Choice& c : choices)
        list->addItem(c.text, c.key);
    list->setMaxVisibleItems(16);
    // The width comes from the minimum contents length and not from the longest choice, so a long
    // name cannot widen the page.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(20);
    // As with the state list, binding comes last so that filling the list does not write to the
    // row.
    Bind(column, Kind::Lookup, list);
    return list;
}

QComboBox* CommitteePropertiesForm::AddYearList(const QString& column) {
    auto* list = new QComboBox;
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->addItems(m_logic.YearChoices());
    // The pattern has to match the whole text: an empty field, 20 and 2024 pass, while a fifth
    // digit or a letter is refused. Whether the year makes sense is not checked here.
    list->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), list));
    list->setFixedWidth(TextWidth(QStringLiteral("00000")) + 40);
    Bind(column, Kind::List, list);
    return list;
}

QCheckBox* CommitteePropertiesForm::AddCheck(const QString& column, const QString& caption) {
    auto* box = new QCheckBox(caption);
    Bind(column, Kind::Check, box);
    return box;
}

QLabel* CommitteePropertiesForm::Label(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    // The buddy is what makes the label's Alt+letter work: it moves the focus to the field. A
    // label without an ampersand has no such key.
    label->setBuddy(buddy);
    return label;
}

void CommitteePropertiesForm::AddRow(QGridLayout* grid, int row, const QString& label,
                                     QWidget* field) {
    grid->addWidget(Label(label, field), row, 0);
    grid->addWidget(field, row, 1);
}

void CommitteePropertiesForm::AddLine(QGridLayout* grid, int row, const QString& label,
                                      QWidget* field,
                                      std::initializer_list<std::pair<QString, QWidget*>> more,
                                      bool stretch) {
    grid->addWidget(Label(label, field), row, 0);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    // With stretch the first field takes the spare width and the others keep their natural size.
    // Without it no field grows, and the stretch added at the end pushes them all to the left.
    line->addWidget(field, stretch ? 1 : 0);
    for (const auto& [text, widget] : more) {
        line->addSpacing(6);
        // An empty text leaves the label out, for a control such as a check box that brings its
        // own caption.
        if (!text.isEmpty())
            line->addWidget(Label(text, widget));
        line->addWidget(widget);
    }
    if (!stretch)
        line->addStretch(1);
    grid->addLayout(line, row, 1);
}

// ---- Pages

QGroupBox* CommitteePropertiesForm::AddressGroup(const QString& title, const QString& prefix) {
    // The prefix is put before each column name: an empty one gives ADDRESS1 and CITY, MAIL gives
    // MAILADDRESS1 and MAILCITY.
    auto* group = new QGroupBox(title);
    auto* grid = new QGridLayout(group);
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(8);
    // The page shows two address blocks: the second takes letters of its own, so that each
    // Alt+letter of the page reaches one field.
    const bool second = !prefix.isEmpty();
    AddRow(grid, 0, second ? QStringLiteral("Addr&ess 1") : QStringLiteral("Address &1"),
           AddEdit(prefix + QStringLiteral("ADDRESS1")));
    AddRow(grid, 1, second ? QStringLiteral("A&ddress 2") : QStringLiteral("Address &2"),
           AddEdit(prefix + QStringLiteral("ADDRESS2")));
    AddRow(grid, 2, second ? QStringLiteral("Cit&y") : QStringLiteral("&City"),
           AddEdit(prefix + QStringLiteral("CITY")));
    // State and ZIP are made in separate statements because their creation order is their tab
    // order, and C++ does not fix the order in which function arguments are evaluated.
    QComboBox* state = AddStateList(prefix + QStringLiteral("STATE"));
    QLineEdit* zip = AddEdit(prefix + QStringLiteral("ZIP"));
    AddLine(grid, 3, second ? QStringLiteral("S&t") : QStringLiteral("&St"), state,
            {{second ? QStringLiteral("Z&ip") : QStringLiteral("&Zip"), zip}}, false);
    return group;
}

QWidget* CommitteePropertiesForm::BuildCommitteePage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("CommitteeSheet"));
    QGridLayout* grid = PageGrid(page);
    // The form's constructor enables or disables this control by its column name without a null
    // test, so the FILERID binding has to exist.
    QLineEdit* filerId = AddEdit(QStringLiteral("FILERID"));
    QComboBox* type = AddLookup(QStringLiteral("COMMITTEETYPEID"), m_logic.CommitteeTypes());
    AddLine(grid, 0, QStringLiteral("Filer ID #"), filerId, {{QStringLiteral("Type"), type}},
            false);
    // Replaces the 20 characters set by AddLookup, giving the committee types more room.
    type->setMinimumContentsLength(34);
    AddRow(grid, 1, QStringLiteral("&Name"), AddEdit(QStringLiteral("NAME")));
    auto* addresses = new QHBoxLayout;
    addresses->addWidget(AddressGroup(QStringLiteral("Physical Address"), QString()));
    addresses->addWidget(AddressGroup(QStringLiteral("Mailing Address"), QStringLiteral("MAIL")));
    // The two address groups share one row and span both the label and the field column.
    grid->addLayout(addresses, 2, 0, 1, 2);
    QLineEdit* phone = AddEdit(QStringLiteral("PHONE"));
    QLineEdit* fax = AddEdit(QStringLiteral("FAXPHONE"));
    // "&Finish" is on every page: the fax number takes its second letter.
    AddLine(grid, 3, QStringLiteral("&Phone"), phone, {{QStringLiteral("F&ax"), fax}}, false);
    AddRow(grid, 4, QStringLiteral("Email"), AddEdit(QStringLiteral("EMAIL")));
    EndPage(grid, 5);
    return page;
}

QWidget* CommitteePropertiesForm::BuildContinuedPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("ContinuedSheet"));
    QGridLayout* grid = PageGrid(page);
    int row = 0;
    AddRow(grid, row++, QStringLiteral("Sponsor"), AddEdit(QStringLiteral("SPONSOR")));
    AddRow(grid, row++, QStringLiteral("Address &1"), AddEdit(QStringLiteral("SPONSORADDRESS1")));
    AddRow(grid, row++, QStringLiteral("&City"), AddEdit(QStringLiteral("SPONSORCITY")));
    QComboBox* state = AddStateList(QStringLiteral("SPONSORSTATE"));
    QLineEdit* zip = AddEdit(QStringLiteral("SPONSORZIP"));
    AddLine(grid, row++, QStringLiteral("&St"), state, {{QStringLiteral("&Zip"), zip}}, false);
    AddRow(grid, row++, QStringLiteral("Sponsor Relationship"),
           AddEdit(QStringLiteral("SPONSORRELATIONSHIP")));
    // An empty row of 12 pixels sets the sponsor's fields apart from the institutions. It uses up
    // a row number like any other.
    grid->setRowMinimumHeight(row++, 12);
    // The number makes both the caption and the column name, FINANCIALINSTITUTION1 to
    // FINANCIALINSTITUTION3.
    for (int i = 1; i <= 3; ++i)
        AddRow(grid, row++, QStringLiteral("Financial Institution %1").arg(i),
               AddEdit(QStringLiteral("FINANCIALINSTITUTION%1").arg(i)));
    grid->setRowMinimumHeight(row++, 12);
    grid->addWidget(
        AddCheck(QStringLiteral("OUTOFSTATE"), QStringLiteral("Out of State Committee")), row++, 1);
    // Kept with its column but not offered.
    QCheckBox* reallocation = AddCheck(QStringLiteral("REALLOCATIONFLAG"),
                                       QStringLiteral("Reallocation of participating money"));
    // Hiding the box itself keeps it hidden when its page is shown. It stays bound, so it is still
    // filled from the row, but FocusFirstControl passes over it.
    reallocation->setVisible(false);
    grid->addWidget(reallocation, row++, 1);
    EndPage(grid, row);
    return page;
}

// With the prefix CH the columns are CHNAME, CHADDRESS1 and so on. The hint, name, two address
// lines, city line and phone line take rows 0 to 5, so the caller goes on at row 6. The officer
// flag changes only the captions and their Alt letters, not the columns.
int CommitteePropertiesForm::AddPersonRows(QGridLayout* grid, const QString& prefix, bool officer) {
    int row = 0;
    auto* hint = new QLabel(kNameHint);
    grid->addWidget(hint, row++, 1);
    AddRow(grid, row++, QStringLiteral("&Name"), AddEdit(prefix + QStringLiteral("NAME")));
    AddRow(grid, row++, officer ? QStringLiteral("Addr &1") : QStringLiteral("Address&1"),
           AddEdit(prefix + QStringLiteral("ADDRESS1")));
    AddRow(grid, row++, officer ? QStringLiteral("Addr &2") : QStringLiteral("Address&2"),
           AddEdit(prefix + QStringLiteral("ADDRESS2")));
    QLineEdit* city = AddEdit(prefix + QStringLiteral("CITY"));
    QComboBox* state = AddStateList(prefix + QStringLiteral("STATE"));
    QLineEdit* zip = AddEdit(prefix + QStringLiteral("ZIP"));
    // AddLine stretches its first field by default, so the city gets the width that state and ZIP
    // leave over.
    AddLine(grid, row++, QStringLiteral("&City"), city,
            {{officer ? QStringLiteral("&St") : QStringLiteral("State"), state},
             {officer ? QStringLiteral("&Zip") : QStringLiteral("Zip"), zip}});
    QLineEdit* phone = AddEdit(prefix + QStringLiteral("PHONE"));
    QLineEdit* fax = AddEdit(prefix + QStringLiteral("FAXPHONE"));
    AddLine(grid, row++, officer ? QStringLiteral("&Phone") : QStringLiteral("Phone"), phone,
            {{QStringLiteral("Fax"), fax}}, false);
    return row;
}

QWidget* CommitteePropertiesForm::BuildOfficerPage(const QString& prefix) {
    auto* page = new QWidget;
    // Any prefix other than CH gets the treasurer's object name, so a further officer page would
    // need a case of its own here.
    page->setObjectName(prefix == QLatin1String("CH") ? QStringLiteral("ChairmanSheet")
                                                      : QStringLiteral("TreasurerSheet"));
    QGridLayout* grid = PageGrid(page);
    int row = AddPersonRows(grid, prefix, true);
    AddRow(grid, row++, QStringLiteral("&Occup"), AddEdit(prefix + QStringLiteral("OCCUPATION")));
    AddRow(grid, row++, QStringLiteral("&Empl"), AddEdit(prefix + QStringLiteral("EMPLOYER")));
    AddRow(grid, row++, QStringLiteral("Email"), AddEdit(prefix + QStringLiteral("EMAIL")));
    // Occupation, employer and email took rows 6 to 8, so the empty row that stretches is 9.
    EndPage(grid, row);
    return page;
}

QWidget* CommitteePropertiesForm::BuildCandidatePage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("CandidateSheet"));
    QGridLayout* grid = PageGrid(page);
    int row = AddPersonRows(grid, QStringLiteral("CAND"), false);
    AddRow(grid, row++, QStringLiteral("Email"), AddEdit(QStringLiteral("CANDEMAIL")));
    QLineEdit* party = AddEdit(QStringLiteral("CANDPARTY"));
    QCheckBox* incumbant = AddCheck(QStringLiteral("CANDINCUMBANT"), QStringLiteral("Incumbant"));
    AddLine(grid, row++, QStringLiteral("Party"), party, {{QString(), incumbant}});
    // County is a lookup and stores a key, whereas the year beside it is an editable list and
    // stores the typed text.
    QComboBox* county = AddLookup(QStringLiteral("CANDCOUNTYID"), m_logic.Counties());
    QComboBox* year = AddYearList(QStringLiteral("CANDYEAR"));
    AddLine(grid, row++, QStringLiteral("County"), county, {{QStringLiteral("Year"), year}});
    AddRow(grid, row++, QStringLiteral("Office"),
           AddLookup(QStringLiteral("CANDOFFICEID"), m_logic.Offices()));
    EndPage(grid, row);
    return page;
}

QWidget* CommitteePropertiesForm::BuildDesigneePage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("DesigneeSheet"));
    QGridLayout* grid = PageGrid(page);
    // A designee has the person rows and an email address only, so the email is in row 6 and row 7
    // takes the spare height.
    int row = AddPersonRows(grid, QStringLiteral("DESIGNEE"), false);
    AddRow(grid, row++, QStringLiteral("Email"), AddEdit(QStringLiteral("DESIGNEEEMAIL")));
    EndPage(grid, row);
    return page;
}
