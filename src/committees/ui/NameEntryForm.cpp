/*
 * Builds a data entry window from column names: the logic object says which groups apply, the
 * tables here say how their fields sit, and every editor is filed under its column so later code
 * can reach it by that name. Stored values go from the logic into the editors once, at the end of
 * construction, and each user edit goes back at once through Push. An entry the logic refuses is
 * kept with its message and holds up OK until it is corrected. Closing without OK also asks the
 * logic first.
 */
#include "committees/ui/NameEntryForm.h"

#include "committees/NameStore.h"
#include "shell/Errors.h"
#include "shell/Prompter.h"
#include "widgets/DialogButtons.h"
#include "widgets/DialogFrame.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// How the fields of each group sit: one line per inner list, label and control pairs from
// left to right; the last control of a line takes the rest of it.
std::vector<QStringList> GroupLines(NameEntry::Group group) {
    using G = NameEntry::Group;
    switch (group) {
    case G::Reportable:
        return {{"NAME"}, {"ADDRESS1"}, {"ADDRESS2"}, {"CITY", "STATE", "ZIP"}, {"PHONE"}};
    case G::IndividualInfo:
        return {{"OCCUPATION"}, {"EMPLOYER"}};
    case G::ExtraInfo:
        return {{"FAXPHONE", "EMAIL"}, {"AFFILIATION"}, {"USER1", "USER2", "USER3"}};
    // Both groups edit the same column, and m_editors keeps one control per column, so a single
    // window can serve only one of the two.
    case G::PacInfo:
    case G::CorporationInfo:
        return {{"PACID"}};
    case G::CandidateInfo:
        return {{"CANDYEAR", "OFFICEID"}};
    }
    return {};
}

QString LabelOf(NameEntry::Group group, const QString& column) {
    for (const NameEntry::Field& f : NameEntry::GroupFields(group))
        if (f.column == column)
            return f.label;
    // A column that the group does not list is labelled with its own name.
    return column;
}

// Short fields get a box that fits their text; long ones take the width of the line.
int CharsShown(const QString& column) {
    if (column == QLatin1String("STATE"))
        return 2;
    if (column == QLatin1String("CANDYEAR"))
        return 4;
    // Zero means no fixed width. A limit of 15 still gets a box of its own size, while 16, or a
    // column without a positive limit, takes the width of the line.
    const int max = NameStore::MaxLength(column);
    return max > 0 && max <= 15 ? max : 0;
}

// Every group of every type, so all name windows share one label column.
const NameEntry::Group kAllGroups[] = {
    NameEntry::Group::Reportable,    NameEntry::Group::IndividualInfo,
    NameEntry::Group::ExtraInfo,     NameEntry::Group::PacInfo,
    NameEntry::Group::CandidateInfo, NameEntry::Group::CorporationInfo};

constexpr int kFieldsWidth = 450; // the part of a group right of its labels

bool IsMasked(const QString& column) {
    return column == QLatin1String("ZIP") || column == QLatin1String("PHONE");
}

const QString kNameHint =
    QStringLiteral("Name of Individual(Last, First Mi)/Organization/Vendor, etc. ");

} // namespace

NameEntryForm::NameEntryForm(Database& db, Prompter& prompter, const QString& filerId,
                             int nameTypeId, int nameId, NameEntry::Hooks hooks, QWidget* parent)
    : QDialog(parent), m_prompter(prompter),
      m_logic(db, prompter, filerId, nameTypeId, nameId, std::move(hooks)) {
    setObjectName(QStringLiteral("NameEntryForm"));
    UseFixedDialogFrame(this);
    setWindowTitle(m_logic.Caption());
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // One label column for every group, so the fields line up from group to group.
    int labelWidth = 0;
    // The ampersand marks the shortcut letter and is not drawn, so it is removed before measuring.
    for (NameEntry::Group g : kAllGroups)
        for (const NameEntry::Field& f : NameEntry::GroupFields(g))
            labelWidth = std::max(labelWidth, fontMetrics().horizontalAdvance(
                                                  QString(f.label).remove(QLatin1Char('&'))));
    labelWidth += 8;

    auto* groups = new QVBoxLayout;
    groups->setSpacing(8);
    // BuildGroup also creates the editors and fills m_order, so the tab order and the values can
    // be set only after this loop.
    for (NameEntry::Group g : m_logic.Groups())
        groups->addWidget(BuildGroup(g, labelWidth));
    groups->addStretch();

    m_okButton = DialogButton(QStringLiteral("OK"), QStringLiteral("OkButton"), this, true);
    m_okButton->setToolTip(NameEntry::OkHint());
    connect(m_okButton, &QPushButton::clicked, this, &NameEntryForm::OkButtonClick);
    m_cancelButton = DialogButton(QStringLiteral("Cancel"), QStringLiteral("CancelButton"), this);
    connect(m_cancelButton, &QPushButton::clicked, this, &NameEntryForm::reject);
    auto* buttons = new QVBoxLayout;
    // Level with the first field rather than with the group's frame.
    buttons->addSpacing(fontMetrics().height() + 4);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(groups, 1);
    layout->addLayout(buttons);
    // The window is exactly as tall as the groups of the type need.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Each editor is linked to the one before it, in the order of creation, and the chain ends
    // with OK and then Cancel. Without this, Tab would follow the order in which the widgets were
    // created, labels and boxes aside, with nothing tying it to m_order.
    QWidget* previous = nullptr;
    for (const QString& column : m_order) {
        QWidget* w = m_editors.value(column);
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    if (previous)
        setTabOrder(previous, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);

    // The values come first, because the state of the OK button is taken from the logic and from
    // m_invalid, and focusing NAME selects the text that has just been loaded.
    ShowValues();
    UpdateOkButton();
    FocusColumn(QStringLiteral("NAME"));
}

int NameEntryForm::FieldWidth(int chars, bool combo) const {
    // Names and codes are typed in capitals, which are wider than the average letter.
    const QString sample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    // The division rounds up, so a box is not too narrow by a fraction per letter: 36 sample
    // characters measuring 300 pixels give (300 + 35) / 36 = 9, not 8. A two-letter combo is then
    // 9 * 2 + 34 = 52 pixels wide, the 34 leaving room for its arrow and frame.
    const int perChar =
        (fontMetrics().horizontalAdvance(sample) + sample.size() - 1) / sample.size();
    return perChar * chars + (combo ? 34 : 14);
}

QGroupBox* NameEntryForm::BuildGroup(NameEntry::Group group, int labelWidth) {
    auto* box = new QGroupBox(NameEntry::GroupCaption(group), this);
    box->setObjectName(QStringLiteral("Group%1").arg(int(group)));
    m_groups.insert(int(group), box);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(5);
    grid->setColumnMinimumWidth(0, labelWidth);
    grid->setColumnStretch(1, 1);
    // Every box gets the same minimum width, whichever groups the type shows.
    box->setMinimumWidth(labelWidth + kFieldsWidth);
    int row = 0;
    if (group == NameEntry::Group::Reportable) {
        m_hint = new QLabel(m_logic.NameHint(), box);
        m_hint->setObjectName(QStringLiteral("NameHintLabel"));
        QFont f = m_hint->font();
        f.setItalic(true);
        m_hint->setFont(f);
        m_hint->setForegroundRole(QPalette::PlaceholderText);
        grid->addWidget(m_hint, row++, 1, 1, 5);
    }
    const std::vector<QStringList> lines = GroupLines(group);
    for (const QStringList& line : lines) {
        // A group of one line has no columns to line up with: its fields follow each other.
        QHBoxLayout* flow = nullptr;
        // The grid still holds the first label, in column 0, so it stays in the shared label
        // column; only what follows it goes into the flow.
        if (lines.size() == 1 && line.size() > 1) {
            flow = new QHBoxLayout;
            flow->setSpacing(grid->horizontalSpacing());
            grid->addLayout(flow, row, 1, 1, 5);
        }
        int col = 0;
        for (int i = 0; i < line.size(); ++i) {
            const QString& column = line[i];
            auto* label = new QLabel(LabelOf(group, column), box);
            label->setObjectName(column + QStringLiteral("Label"));
            QWidget* editor = CreateEditor(column, box);
            label->setBuddy(editor);
            const bool last = i == line.size() - 1;
            // Labels sit in grid columns 0, 2 and 4, with their editors one to the right. The last
            // editor runs to column 5: alone on its line it starts at column 1 and spans 5, as the
            // second of two it starts at 3 and spans 3, as the third it spans 1.
            const int span = last ? 5 - col : 1;
            const int chars = CharsShown(column);
            if (chars > 0)
                editor->setFixedWidth(FieldWidth(chars, qobject_cast<QComboBox*>(editor)));
            if (col == 0)
                grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
            else if (flow)
                flow->addWidget(label);
            else
                grid->addWidget(label, row, col, Qt::AlignRight | Qt::AlignVCenter);
            if (flow) {
                flow->addWidget(editor, last ? 1 : 0);
            } else if (column == QLatin1String("PHONE")) {
                // The note shares the editor's cell through a small row of its own, and the
                // stretch keeps both at the left.
                auto* note = new QLabel(QStringLiteral("(Private)"), box);
                note->setObjectName(QStringLiteral("PrivateLabel"));
                auto* pair = new QHBoxLayout;
                pair->setSpacing(grid->horizontalSpacing());
                pair->addWidget(editor);
                pair->addWidget(note);
                pair->addStretch();
                grid->addLayout(pair, row, col + 1, 1, span);
            } else if (chars > 0) {
                grid->addWidget(editor, row, col + 1, 1, span, Qt::AlignLeft);
            } else {
                grid->addWidget(editor, row, col + 1, 1, span);
            }
            col += 2;
        }
        ++row;
    }
    return box;
}

QWidget* NameEntryForm::CreateEditor(const QString& column, QWidget* parent) {
    QWidget* editor = nullptr;
    if (column == QLatin1String("STATE")) {
        auto* combo = new QComboBox(parent);
        combo->addItems(m_logic.States());
        // The activated signal comes from a choice by the user and not from setCurrentIndex, so
        // filling the box does not push a value back.
        connect(combo, &QComboBox::activated, this, [this, column] { Push(column); });
        editor = combo;
    } else if (column == QLatin1String("OFFICEID")) {
        auto* combo = new QComboBox(parent);
        // Long office names must not widen the window.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(20);
        // The blank entry with a null key stands for no office. It must stay at index 0, where
        // ShowValues looks for it, and EditorText turns its null key into an empty string.
        combo->addItem(QString(), QVariant());
        for (const Choice& c : m_logic.Offices())
            combo->addItem(c.text, c.key);
        connect(combo, &QComboBox::activated, this, [this, column] { Push(column); });
        editor = combo;
    } else {
        auto* edit = new QLineEdit(parent);
        if (column == QLatin1String("ZIP"))
            edit->setInputMask(QStringLiteral("00000-9999;_"));
        else if (column == QLatin1String("PHONE"))
            edit->setInputMask(QStringLiteral("(999)000-0000;_"));
        else if (const int max = NameStore::MaxLength(column); max > 0)
            edit->setMaxLength(max);
        // This limit replaces the one set from NameStore above, and the validator keeps letters
        // out of the box.
        if (column == QLatin1String("CANDYEAR")) {
            edit->setMaxLength(4);
            edit->setValidator(new QIntValidator(0, 9999, edit));
        }
        if (column == QLatin1String("NAME"))
            edit->setToolTip(kNameHint);
        else if (column == QLatin1String("ADDRESS1"))
            edit->setToolTip(QStringLiteral("Address"));
        const bool upper = NameStore::IsUpperCase(column) && !IsMasked(column);
        // The textEdited signal is sent for typing but not for setText, so putting the capitals
        // back does not run this handler again. As setText moves the cursor to the end, the
        // position is saved first; otherwise typing in the middle of a word would jump away.
        connect(edit, &QLineEdit::textEdited, this, [this, edit, column, upper](QString text) {
            if (upper && text != text.toUpper()) {
                const int pos = edit->cursorPosition();
                edit->setText(text.toUpper());
                edit->setCursorPosition(pos);
            }
            Push(column);
        });
        editor = edit;
    }
    editor->setObjectName(column + QStringLiteral("Edit"));
    m_editors.insert(column, editor);
    m_order << column;
    return editor;
}

void NameEntryForm::ShowValues() {
    m_loading = true;
    for (auto it = m_editors.begin(); it != m_editors.end(); ++it) {
        const QString& column = it.key();
        if (auto* combo = qobject_cast<QComboBox*>(it.value())) {
            const QVariant value = m_logic.Value(column);
            int index = -1;
            // Offices are matched by key, and a null value selects the blank entry at index 0.
            if (column == QLatin1String("OFFICEID")) {
                index = value.isNull() ? 0 : combo->findData(value.toInt());
                if (index < 0 && !value.isNull()) {
                    // An office no longer offered still shows what is stored.
                    combo->addItem(value.toString(), value.toInt());
                    index = combo->count() - 1;
                }
            } else {
                const QString text = m_logic.Text(column);
                index = combo->findText(text);
                // A stored text missing from the list is added at the top so that it can be shown.
                // An empty text that is not in the list leaves the index at -1, with nothing
                // selected.
                if (index < 0 && !text.isEmpty()) {
                    combo->insertItem(0, text);
                    index = 0;
                }
            }
            combo->setCurrentIndex(index);
        } else if (auto* edit = qobject_cast<QLineEdit*>(it.value())) {
            edit->setText(m_logic.Text(column));
            // A text longer than its box shows its beginning and not its end.
            edit->setCursorPosition(0);
        }
    }
    m_loading = false;
}

// Gives the logic one text form for every kind of control. An office yields its key as digits, not
// the name on display, and a column without an editor yields an empty string.
QString NameEntryForm::EditorText(const QString& column) const {
    QWidget* w = m_editors.value(column);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (column == QLatin1String("OFFICEID")) {
            const QVariant key = combo->currentData();
            return key.isNull() ? QString() : QString::number(key.toInt());
        }
        return combo->currentText();
    }
    // A masked box keeps its fixed characters even when nothing is typed, so an untouched ZIP
    // reads as "-" and an untouched PHONE as "()-".
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    return QString();
}

void NameEntryForm::Push(const QString& column) {
    if (m_loading)
        return;
    // The logic refuses a value by throwing. The text stays in the control for the user to
    // correct, and the first accepted value for the column clears its message.
    try {
        m_logic.SetField(column, EditorText(column));
        m_invalid.remove(column);
    } catch (const CivError& e) {
        m_invalid.insert(column, e.message());
    }
    UpdateOkButton();
}

void NameEntryForm::SetProposedName(const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(Editor(QStringLiteral("NAME")));
    if (!edit || text.isEmpty())
        return;
    // Since setText does not trigger the typing handler, the capitals and the Push are done by
    // hand here.
    edit->setText(text.toUpper());
    Push(QStringLiteral("NAME"));
    // The user goes on with the address.
    FocusColumn(QStringLiteral("ADDRESS1"));
}

void NameEntryForm::UpdateOkButton() {
    // A refused entry may leave the logic unmodified, yet OK has to be clickable then, because its
    // click is what shows the message.
    m_okButton->setEnabled(m_logic.Modified() || !m_invalid.isEmpty());
}

void NameEntryForm::FocusColumn(const QString& column) {
    if (QWidget* w = Editor(column)) {
        w->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->selectAll();
    }
}

void NameEntryForm::OkButtonClick() {
    // An entry its field refused is reported before anything is checked or written.
    for (const QString& column : m_order)
        if (m_invalid.contains(column)) {
            // The search follows m_order, so with several refused entries the first in tab order
            // is reported, and the others wait for the next click.
            m_prompter.Error(m_invalid.value(column));
            FocusColumn(column);
            return;
        }
    if (m_logic.Ok() == NameEntry::Result::Ok) {
        accept();
        return;
    }
    // The window stays open with the cursor in the column the logic names; a column without an
    // editor leaves the focus where it is.
    FocusColumn(m_logic.FocusColumn());
}

// Cancel, Escape and the title bar's close button all end up here, so the logic can keep the
// window open in each case. A successful OK goes through accept and skips this question.
void NameEntryForm::reject() {
    if (m_logic.CanClose())
        QDialog::reject();
}
