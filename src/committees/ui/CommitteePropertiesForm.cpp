/*
 * Shows one committee row on tabbed pages and keeps three things in step: the controls, the row
 * held by m_logic and the page m_logic stands on. Bind ties each control to a column; ShowValue
 * carries data from the row to the control and TakeValue carries edits back. m_syncing is set
 * while the form itself changes controls or tabs, so that those changes are not taken for the
 * user's. Page moves go through m_logic first and ShowPage then makes the tabs follow. Pages must
 * be built before values are shown, because both work from m_bindings.
 */
#include "committees/ui/CommitteePropertiesForm.h"

#include "committees/CommitteeStore.h"
#include "shell/Errors.h"
#include "shell/Prompter.h"
#include "widgets/DialogButtons.h"
#include "widgets/DialogFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

using Page = CommitteeProperties::Page;
using Result = CommitteeProperties::Result;

namespace {

// A page's position in AllPages is also its tab index, since BuildPages adds the tabs in that
// order. Hidden pages keep their index.
int PageIndex(Page page) {
    const auto& pages = CommitteeProperties::AllPages();
    return int(std::find(pages.begin(), pages.end(), page) - pages.begin());
}

// Counts visible pages only, so the result can differ from PageIndex. A hidden page gives
// pages.size(), which MoveTo uses as its test.
int VisibleIndex(const std::vector<Page>& pages, Page page) {
    return int(std::find(pages.begin(), pages.end(), page) - pages.begin());
}

// Stored ZIPs have no dash; the mask puts it back between the two parts.
QString ZipText(const QString& stored) {
    // For example 123456789 becomes 12345-6789, while 12345 stays as it is, without a trailing
    // dash.
    return stored.size() > 5 ? stored.left(5) + QLatin1Char('-') + stored.mid(5) : stored;
}

// Stored phones are digits only; like the mask, a short number fills the mask from the right.
QString PhoneText(const QString& stored) {
    if (stored.isEmpty())
        return stored;
    // For example 5551234 is padded with three spaces in front and shown as (   )555-1234. With
    // more than ten digits only the last ten are kept.
    const QString d = stored.right(10).rightJustified(10, QLatin1Char(' '));
    return QLatin1Char('(') + d.left(3) + QLatin1Char(')') + d.mid(3, 3) + QLatin1Char('-') +
           d.mid(6);
}

} // namespace

CommitteePropertiesForm::CommitteePropertiesForm(CommitteeStore& store, Prompter& prompter,
                                                 bool newRecord, std::function<void()> confirmSound,
                                                 QWidget* parent)
    : QDialog(parent), m_logic(store, prompter, newRecord, std::move(confirmSound)),
      m_prompter(prompter) {
    setObjectName(QStringLiteral("CommitteeInfoForm"));
    UseFixedDialogFrame(this);
    setWindowTitle(CommitteeProperties::Caption());
    setModal(true);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    BuildPages();

    // The pages' fields hold N (Name) and P (Phone): the buttons take other letters, so that
    // Alt+N reaches the field and Alt+X the next page.
    m_prevButton = DialogButton(QStringLiteral("Pre&v"), QStringLiteral("PrevButton"), this);
    m_nextButton = DialogButton(QStringLiteral("Ne&xt"), QStringLiteral("NextButton"), this, true);
    m_cancelButton = DialogButton(QStringLiteral("Cancel"), QStringLiteral("CancelButton"), this);
    m_finishButton = DialogButton(QStringLiteral("&Finish"), QStringLiteral("FinishButton"), this);
    connect(m_prevButton, &QPushButton::clicked, this, &CommitteePropertiesForm::PrevButtonClick);
    connect(m_nextButton, &QPushButton::clicked, this, &CommitteePropertiesForm::NextButtonClick);
    connect(m_cancelButton, &QPushButton::clicked, this,
            &CommitteePropertiesForm::CancelButtonClick);
    connect(m_finishButton, &QPushButton::clicked, this,
            &CommitteePropertiesForm::FinishButtonClick);

    auto* buttons = RightButtonRow({m_prevButton, m_nextButton, m_cancelButton, m_finishButton});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Tab order: the page's controls as they read, then the buttons.
    QWidget* previous = m_pages;
    // m_bindings is in the order the controls were created, so the page builders decide the tab
    // order by the order of their Add calls.
    for (const Binding& b : m_bindings) {
        setTabOrder(previous, b.widget);
        previous = b.widget;
    }
    for (QPushButton* b : {m_prevButton, m_nextButton, m_cancelButton, m_finishButton}) {
        setTabOrder(previous, b);
        previous = b;
    }

    ShowValues();
    Control(QStringLiteral("FILERID"))->setEnabled(m_logic.FilerIdEnabled());
    // Connected only now, because adding the tabs already changes the current one, and PageChanged
    // would take that for a click by the user.
    connect(m_pages, &QTabWidget::currentChanged, this, &CommitteePropertiesForm::PageChanged);
    ShowPage();
    FocusColumn(m_logic.FocusColumn());
}

CommitteePropertiesForm::~CommitteePropertiesForm() = default;

QWidget* CommitteePropertiesForm::PageWidget(Page page) const {
    return m_pageWidgets.value(PageIndex(page));
}

QWidget* CommitteePropertiesForm::Control(const QString& column) const {
    const Binding* b = Find(column);
    return b ? b->widget : nullptr;
}

// ---- Binding

CommitteePropertiesForm::Binding* CommitteePropertiesForm::Find(const QString& column) {
    for (Binding& b : m_bindings)
        if (b.column == column)
            return &b;
    return nullptr;
}

const CommitteePropertiesForm::Binding* CommitteePropertiesForm::Find(const QString& column) const {
    for (const Binding& b : m_bindings)
        if (b.column == column)
            return &b;
    return nullptr;
}

CommitteePropertiesForm::Binding* CommitteePropertiesForm::Find(const QWidget* widget) {
    for (Binding& b : m_bindings)
        if (b.widget == widget)
            return &b;
    return nullptr;
}

// The slot keeps the widget and looks its binding up when it fires. A kept Binding pointer could
// dangle, because m_bindings is still growing while the pages are built and an append may move its
// elements.
void CommitteePropertiesForm::Bind(const QString& column, Kind kind, QWidget* widget) {
    widget->setObjectName(column);
    m_bindings.append({column, kind, widget, m_building, false, QString()});
    // Only what the user does reaches the row; showing a value is not an edit.
    auto take = [this, widget] {
        if (m_syncing)
            return;
        if (Binding* b = Find(widget))
            TakeValue(*b);
    };
    // textEdited is silent when the program calls setText, but the signals of the other kinds also
    // fire on program changes. For those the m_syncing test in take is what stops a shown value
    // from being written back.
    switch (kind) {
    case Kind::Edit:
        connect(static_cast<QLineEdit*>(widget), &QLineEdit::textEdited, this, take);
        break;
    case Kind::List:
        connect(static_cast<QComboBox*>(widget), &QComboBox::currentTextChanged, this, take);
        break;
    case Kind::Lookup:
        connect(static_cast<QComboBox*>(widget), &QComboBox::currentIndexChanged, this, take);
        break;
    case Kind::Check:
        connect(static_cast<QCheckBox*>(widget), &QCheckBox::toggled, this, take);
        break;
    }
}

void CommitteePropertiesForm::ShowValue(const Binding& b) {
    const QString text = m_logic.Text(b.column);
    switch (b.kind) {
    case Kind::Edit: {
        auto* edit = static_cast<QLineEdit*>(b.widget);
        if (CommitteeStore::IsZip(b.column))
            edit->setText(ZipText(text));
        else if (CommitteeStore::IsPhone(b.column))
            edit->setText(PhoneText(text));
        else
            edit->setText(text);
        // Long text shows its beginning, and typing in a masked field starts at the first place.
        edit->setCursorPosition(0);
        break;
    }
    case Kind::List:
        static_cast<QComboBox*>(b.widget)->setEditText(text);
        break;
    case Kind::Lookup: {
        auto* list = static_cast<QComboBox*>(b.widget);
        const QVariant value = m_logic.Value(b.column);
        // Index 0 is the empty entry made by AddLookup. A key that is not in the list gives -1
        // from findData and is raised to 0, so it shows as no choice while the row keeps its
        // value.
        const int index =
            value.isNull() || text.trimmed().isEmpty() ? 0 : list->findData(value.toInt());
        list->setCurrentIndex(std::max(index, 0));
        break;
    }
    case Kind::Check:
        static_cast<QCheckBox*>(b.widget)->setChecked(m_logic.Checked(b.column));
        break;
    }
}

// Every control shows the row's own value again afterwards, so earlier refusals no longer apply
// and the invalid marks are dropped.
void CommitteePropertiesForm::ShowValues() {
    m_syncing = true;
    for (Binding& b : m_bindings) {
        ShowValue(b);
        b.invalid = false;
    }
    m_syncing = false;
}

void CommitteePropertiesForm::TakeValue(Binding& b) {
    try {
        switch (b.kind) {
        case Kind::Edit:
            // With an input mask, text() leaves out the blanks but keeps the separators: a
            // five-digit ZIP arrives as 12345- with its dash.
            m_logic.SetField(b.column, static_cast<QLineEdit*>(b.widget)->text());
            break;
        case Kind::List:
            m_logic.SetField(b.column, static_cast<QComboBox*>(b.widget)->currentText());
            break;
        case Kind::Lookup: {
            // The empty entry carries no data, so its key is invalid and an empty text is stored;
            // a choice with key 7 is stored as "7".
            const QVariant key = static_cast<QComboBox*>(b.widget)->currentData();
            m_logic.SetField(b.column, key.isValid() ? QString::number(key.toInt()) : QString());
            break;
        }
        case Kind::Check:
            m_logic.SetChecked(b.column, static_cast<QCheckBox*>(b.widget)->isChecked());
            break;
        }
        b.invalid = false;
        b.error.clear();
    } catch (const CivError& e) {
        // Half-typed masked entries are normal while typing; the reason is shown only when
        // the user moves on with the entry still incomplete.
        b.invalid = true;
        b.error = e.message();
    }
    // The committee type decides which pages are visible, so the tabs are brought up to date at
    // once.
    if (b.column == QLatin1String("COMMITTEETYPEID"))
        ShowPage();
}

bool CommitteePropertiesForm::CheckPendingInput() {
    for (Binding& b : m_bindings) {
        // A refused entry on a hidden page is passed over, since the user could not get to the
        // control to correct it.
        if (!b.invalid || !m_logic.IsPageVisible(b.page))
            continue;
        m_prompter.Error(b.error);
        MoveTo(b.page);
        ShowPage();
        b.widget->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(b.widget))
            edit->selectAll();
        return false;
    }
    return true;
}

// ---- Pages

void CommitteePropertiesForm::ShowPage() {
    // Hiding tabs and selecting one both make the tab widget report a page change, which
    // PageChanged must ignore here. Visibility is set before the current index, so that the
    // selected tab is already shown.
    const bool wasSyncing = m_syncing;
    m_syncing = true;
    for (Page p : CommitteeProperties::AllPages())
        m_pages->setTabVisible(PageIndex(p), m_logic.IsPageVisible(p));
    m_pages->setCurrentIndex(PageIndex(m_logic.CurrentPage()));
    m_prevButton->setEnabled(m_logic.PrevEnabled());
    m_syncing = wasSyncing;
}

bool CommitteePropertiesForm::MoveTo(Page page) {
    const std::vector<Page> visible = m_logic.VisiblePages();
    // With the logic on visible page 0 and a target of 2, Next runs twice.
    const int target = VisibleIndex(visible, page);
    if (target >= int(visible.size()))
        return false;
    // Next only runs from pages before the target, so it never reaches Finish.
    while (VisibleIndex(visible, m_logic.CurrentPage()) < target)
        m_logic.Next();
    // If the current page itself is hidden its index is visible.size(), so this loop walks back
    // from it. The test for the Committee page ends the walk there even when the target was not
    // met, and the return value then tells.
    while (VisibleIndex(visible, m_logic.CurrentPage()) > target &&
           m_logic.CurrentPage() != Page::Committee)
        m_logic.Prev();
    return m_logic.CurrentPage() == page;
}

void CommitteePropertiesForm::PageChanged(int index) {
    if (m_syncing)
        return;
    const auto& pages = CommitteeProperties::AllPages();
    if (index < 0 || index >= int(pages.size()))
        return;
    // The tab widget has already switched when this runs. The logic is asked to follow, and if it
    // stays behind, ShowPage turns the tab back to the logic's page.
    if (CheckPendingInput())
        MoveTo(pages[size_t(index)]);
    ShowPage();
}

void CommitteePropertiesForm::FocusColumn(const QString& column) {
    Binding* b = Find(column);
    if (!b || !b->widget->isEnabled() || b->page != m_logic.CurrentPage())
        return;
    b->widget->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(b->widget))
        edit->selectAll();
}

void CommitteePropertiesForm::FocusFirstControl() {
    // isHidden is true only for a control hidden on its own account, such as the reallocation box.
    // isVisible would also be false for every control while the window is not shown yet.
    for (const Binding& b : m_bindings)
        if (b.page == m_logic.CurrentPage() && b.widget->isEnabled() && !b.widget->isHidden()) {
            FocusColumn(b.column);
            return;
        }
}

// ---- Buttons

void CommitteePropertiesForm::PrevButtonClick() {
    if (!CheckPendingInput())
        return;
    const Page before = m_logic.CurrentPage();
    m_logic.Prev();
    ShowPage();
    if (m_logic.CurrentPage() != before)
        FocusFirstControl();
}

void CommitteePropertiesForm::NextButtonClick() {
    if (!CheckPendingInput())
        return;
    const Page before = m_logic.CurrentPage();
    // Read before Next, because a save clears the modified state and Finished needs both values to
    // recognise it.
    const bool hadChanges = m_logic.Modified();
    const Result result = m_logic.Next();
    // A new page with Stay is a plain move forward. Everything else, a save as well as a refusal,
    // is sorted out by Finished.
    if (m_logic.CurrentPage() != before && result == Result::Stay) {
        ShowPage();
        FocusFirstControl();
        return;
    }
    Finished(result, hadChanges);
}

void CommitteePropertiesForm::FinishButtonClick() {
    // The focus leaves the control being edited, as a click on the button would have it.
    m_finishButton->setFocus(Qt::OtherFocusReason);
    if (!CheckPendingInput())
        return;
    const bool hadChanges = m_logic.Modified();
    Finished(m_logic.Finish(), hadChanges);
}

void CommitteePropertiesForm::Finished(Result result, bool hadChanges) {
    if (result == Result::Ok) {
        m_closing = true;
        accept();
        return;
    }
    // The page comes first, because FocusColumn does nothing for a column that is not on the
    // current page.
    ShowPage();
    if (hadChanges && !m_logic.Modified()) {
        // Written: the window shows the row as saved and stays open for more changes.
        ShowValues();
        return;
    }
    FocusColumn(m_logic.FocusColumn());
}

void CommitteePropertiesForm::CancelButtonClick() {
    // Any other result means the user chose to go on, so the window stays open with its edits.
    if (m_logic.Cancel() != Result::Cancel)
        return;
    m_closing = true;
    // The base class is called directly; the override would lead back to this method and its
    // question.
    QDialog::reject();
}

void CommitteePropertiesForm::reject() {
    // Escape and the window's close box ask the same question as the Cancel button.
    if (m_closing)
        QDialog::reject();
    else
        CancelButtonClick();
}
