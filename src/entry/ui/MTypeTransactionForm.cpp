/*
 * Runs the modal window in which one transaction is entered or edited, as a thin layer over
 * m_logic, which holds the row and makes the decisions. The constructor builds the controls for
 * all kinds and hides those this kind does not use; Load must then succeed before the window is
 * shown. User edits go straight to m_logic, and FillNames followed by FillControls brings its
 * state back to the screen, with m_filling set so that the refill is not taken for typing in the
 * name boxes or a choice of radio button. Leaving a name box starts a check that may ask the user
 * something, and a click on OK or Next runs that check before it saves.
 */
#include "entry/ui/MTypeTransactionForm.h"

#include "widgets/CalcAmountEdit.h"
#include "widgets/DateField.h"
#include "widgets/DialogButtons.h"
#include "widgets/DialogFields.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Names are picked from their list or typed; the list has its column titles.
constexpr NameComboStyle kNameStyle{.minimumContentsLength = 30, .typing = true, .titles = true};

void ShowDate(DateField* edit, const QDate& d) {
    edit->SetDate(d);
}

// Replaces the whole list of a name box. The cast relies on the box having a QStandardItemModel.
// Changing the rows can also change the box's current index and text, so callers set m_filling
// first.
void FillNameCombo(QComboBox* combo, const std::vector<TransactionEntry::NameItem>& names) {
    auto* model = static_cast<QStandardItemModel*>(combo->model());
    // Removing the rows keeps the model's header, and with it the column titles; clear() would
    // drop both.
    model->removeRows(0, model->rowCount());
    for (const auto& n : names)
        AddNameItem(combo, n.nameId, n.name, n.typeName);
    FitNameColumns(combo);
}

// Shows the text of the box without choosing anything: the box's own index follows the text.
void ShowNameText(QComboBox* combo, const QString& text) {
    // MatchFixedString compares the whole text but ignores case, and gives -1 when nothing
    // matches. Setting the index replaces the text, with an empty one for -1, so the text has to
    // be set last. With "smith" in the row and "Smith" in the list, the index points at "Smith"
    // while the box still reads "smith".
    const int index = combo->findText(text, Qt::MatchFixedString);
    combo->setCurrentIndex(index);
    combo->setEditText(text);
}

QGroupBox* Group(const QString& title, const char* objectName, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(objectName));
    return box;
}

// A new row shows no amount until one is set.
QString AmountText(const TransactBuffer& row) {
    // The changed flag decides, not the value: a new row whose amount was set to 0 shows that 0,
    // and a stored row shows its amount even when it is zero.
    if (row.IsInserting() && !row.Changed().Has(TransField::Amount))
        return QString();
    return row.Amount().Plain();
}

} // namespace

// The window flags ask for a title bar without a close button. ShapeForKind works on the controls
// BuildControls creates, so the two calls cannot change places. The row is not read here: Load
// does that and can fail, which a constructor could not report by a return value.
MTypeTransactionForm::MTypeTransactionForm(LedgerContext& context, Limits& limits,
                                           NameDialogs& dialogs, const EntryRequest& request,
                                           QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_logic(context, limits, dialogs, request) {
    setObjectName(QStringLiteral("MTypeTransactionForm"));
    setModal(true);
    BuildControls();
    ShapeForKind();
}

MTypeTransactionForm::~MTypeTransactionForm() = default;

// Creates all the controls whatever the kind, so the filling and focus code can use each pointer
// without a null check. Each control has the window or one of its groups as parent and is deleted
// with it.
void MTypeTransactionForm::BuildControls() {
    m_instruction = new QLabel(this);
    m_instruction->setObjectName(QStringLiteral("InstructionLabel"));
    QFont bold = m_instruction->font();
    bold.setBold(true);
    m_instruction->setFont(bold);

    // Transaction Info: who, when, how much, the check and the memo.
    m_transactionInfo = Group(QStringLiteral("Transaction Info"), "TransactionInfoGroup", this);
    m_name = NameCombo("NameCombo", kNameStyle, m_transactionInfo);
    // The name and date captions start empty because their wording depends on the kind;
    // ShapeForKind sets them.
    m_nameLabel = Caption(QString(), m_name, m_transactionInfo);
    m_date = new DateField("DateEdit", m_transactionInfo);
    m_dateLabel = Caption(QString(), m_date, m_transactionInfo);
    m_amount = new CalcAmountEdit("AmountEdit", 20, m_transactionInfo);
    m_amount->setFixedWidth(m_date->width());
    m_refNo = TextEdit("RefnoEdit", TransactionEntry::RefNoMaxLength, m_transactionInfo);
    m_refNo->setFixedWidth(m_date->width());
    m_refNoLabel = Caption(QStringLiteral("Check #"), m_refNo, m_transactionInfo);
    m_memo = TextEdit("MemoEdit", TransactionEntry::MemoMaxLength, m_transactionInfo);
    m_memo->setToolTip(QStringLiteral("Comment Regarding Transaction"));
    // Wide enough for most of a memo, whether or not the kind has a name row to widen it.
    m_memo->setMinimumWidth(m_memo->fontMetrics().averageCharWidth() * 48);
    auto* info = new QGridLayout(m_transactionInfo);
    // Column 3 holds nothing of its own and takes the spare width, which pushes the check number
    // in column 4 to the right edge. The name and the memo span columns 1 to 4 and so grow with
    // it.
    info->setColumnStretch(3, 1);
    info->addWidget(m_nameLabel, 0, 0);
    info->addWidget(m_name, 0, 1, 1, 4);
    info->addWidget(m_dateLabel, 1, 0);
    info->addWidget(m_date, 1, 1);
    info->addWidget(m_refNoLabel, 1, 2, Qt::AlignRight);
    info->addWidget(m_refNo, 1, 4, Qt::AlignRight);
    info->addWidget(Caption(QStringLiteral("&Amount"), m_amount, m_transactionInfo), 2, 0);
    info->addWidget(m_amount, 2, 1);
    info->addWidget(Caption(QStringLiteral("&Memo"), m_memo, m_transactionInfo), 3, 0);
    info->addWidget(m_memo, 3, 1, 1, 4);

    m_additional = Group(QStringLiteral("Additional Info"), "AdditionalInfoGroup", this);
    m_receiptNo = TextEdit("ReceiptNoEdit", TransactionEntry::ReceiptNoMaxLength, m_additional);
    m_depositBatch =
        TextEdit("DepositBatchEdit", TransactionEntry::DepositBatchMaxLength, m_additional);
    auto* additional = new QHBoxLayout(m_additional);
    additional->addWidget(Caption(QStringLiteral("Receipt #"), m_receiptNo, m_additional));
    additional->addWidget(m_receiptNo);
    additional->addSpacing(12);
    additional->addWidget(Caption(QStringLiteral("Batch #"), m_depositBatch, m_additional));
    additional->addWidget(m_depositBatch);

    m_event = Group(QStringLiteral("Event Info"), "EventInfoGroup", this);
    m_eventCode = TextEdit("EventCodeEdit", TransactionEntry::EventCodeMaxLength, m_event);
    m_eventDate = new DateField("EventDateEdit", m_event);
    auto* event = new QHBoxLayout(m_event);
    event->addWidget(Caption(QStringLiteral("&Event"), m_eventCode, m_event));
    event->addWidget(m_eventCode);
    event->addSpacing(12);
    event->addWidget(Caption(QStringLiteral("Event Date"), m_eventDate, m_event));
    event->addWidget(m_eventDate);

    // Builds one Benefitted/Opposed pair for the group box given and stores the buttons in the
    // members passed by reference. It is called for two groups, and both pairs write the same
    // Benefit value, "B" or "O". The returned layout has no parent until addLayout takes it over.
    auto advocacyRow = [this](QGroupBox* box, QRadioButton*& benefitted, QRadioButton*& opposed,
                              const char* prefix) {
        benefitted = new QRadioButton(QStringLiteral("&Benefitted"), box);
        benefitted->setObjectName(QString::fromLatin1(prefix) + QStringLiteral("BenefittedRadio"));
        opposed = new QRadioButton(QStringLiteral("&Opposed"), box);
        opposed->setObjectName(QString::fromLatin1(prefix) + QStringLiteral("OpposedRadio"));
        // FillControls finds this button group again through the button's group() and needs it to
        // clear both buttons.
        auto* group = new QButtonGroup(box);
        group->addButton(benefitted);
        group->addButton(opposed);
        for (auto [button, code] : {std::pair{benefitted, "B"}, std::pair{opposed, "O"}}) {
            const QString value = QString::fromLatin1(code);
            connect(button, &QRadioButton::toggled, this, [this, value](bool on) {
                // A switch from Benefitted to Opposed toggles both buttons, one off and one on.
                // Only the one turned on reports, so the row gets a single "O" and no write for
                // the button that went off.
                if (on && !m_filling)
                    m_logic.SetBenefit(value);
            });
        }
        auto* row = new QHBoxLayout;
        row->addWidget(benefitted);
        row->addWidget(opposed);
        row->addStretch();
        return row;
    };

    m_ie =
        Group(QStringLiteral("Independent Expenditure Info"), "IndependentExpenditureGroup", this);
    m_candidate = NameCombo("CandidateCombo", kNameStyle, m_ie);
    auto* ie = new QGridLayout(m_ie);
    ie->setColumnStretch(1, 1);
    auto* ieAdvocacy = new QLabel(QStringLiteral("Ad&vocacy"), m_ie);
    ie->addWidget(ieAdvocacy, 0, 0);
    ie->addLayout(advocacyRow(m_ie, m_ieBenefitted, m_ieOpposed, "Ie"), 0, 1);
    // The buddy can be set only after advocacyRow has run, since that call is what assigns
    // m_ieBenefitted.
    ieAdvocacy->setBuddy(m_ieBenefitted);
    ie->addWidget(Caption(QStringLiteral("Candidate"), m_candidate, m_ie), 1, 0);
    ie->addWidget(m_candidate, 1, 1);

    m_ballot = Group(QStringLiteral("Ballot Measure Info"), "BallotMeasureGroup", this);
    m_entityId = TextEdit("EntityIdEdit", TransactionEntry::EntityIdMaxLength, m_ballot);
    auto* ballot = new QGridLayout(m_ballot);
    ballot->setColumnStretch(1, 1);
    auto* ballotAdvocacy = new QLabel(QStringLiteral("Ad&vocacy"), m_ballot);
    ballot->addWidget(ballotAdvocacy, 0, 0);
    ballot->addLayout(advocacyRow(m_ballot, m_ballotBenefitted, m_ballotOpposed, "Ballot"), 0, 1);
    ballotAdvocacy->setBuddy(m_ballotBenefitted);
    ballot->addWidget(Caption(QStringLiteral("Ballot Measure ID"), m_entityId, m_ballot), 1, 0);
    ballot->addWidget(m_entityId, 1, 1);

    m_inKind = Group(QStringLiteral("In-Kind Info"), "InKindGroup", this);
    m_expended = new QCheckBox(QStringLiteral("Expended Immediately"), m_inKind);
    m_expended->setObjectName(QStringLiteral("ExpendedCheck"));
    auto* inKind = new QHBoxLayout(m_inKind);
    inKind->addWidget(m_expended);
    inKind->addStretch();

    m_advertising = Group(QStringLiteral("Advertising Info"), "AdvertisingGroup", this);
    m_startDate = new DateField("StartDateEdit", m_advertising);
    m_endDate = new DateField("EndDateEdit", m_advertising);
    m_mediaType = TextEdit("MediaTypeEdit", TransactionEntry::MediaTypeMaxLength, m_advertising);
    auto* ad = new QGridLayout(m_advertising);
    ad->setColumnStretch(4, 1);
    ad->addWidget(Caption(QStringLiteral("Start Date"), m_startDate, m_advertising), 0, 0);
    ad->addWidget(m_startDate, 0, 1);
    ad->addWidget(Caption(QStringLiteral("End Date"), m_endDate, m_advertising), 0, 2,
                  Qt::AlignRight);
    ad->addWidget(m_endDate, 0, 3);
    ad->addWidget(Caption(QStringLiteral("Media Type"), m_mediaType, m_advertising), 1, 0);
    ad->addWidget(m_mediaType, 1, 1, 1, 4);

    m_ok = DialogButton(QStringLiteral("OK"), QStringLiteral("OKButton"), this);
    m_ok->setToolTip(QStringLiteral("Add this transaction and close window"));
    m_cancel = DialogButton(QStringLiteral("Cancel"), QStringLiteral("CancelButton"), this);
    m_cancel->setToolTip(QStringLiteral("Cancel transaction and close window"));
    m_next = DialogButton(QStringLiteral("Next"), QStringLiteral("NextButton"), this);
    m_next->setToolTip(QStringLiteral("Add this transaction and prepare to enter next one"));

    auto* groups = new QVBoxLayout;
    groups->addWidget(m_instruction);
    groups->addSpacing(2);
    for (QGroupBox* box :
         {m_transactionInfo, m_additional, m_event, m_ie, m_ballot, m_inKind, m_advertising})
        groups->addWidget(box);
    auto* buttons = new QVBoxLayout;
    buttons->addSpacing(8);
    for (QPushButton* b : {m_ok, m_cancel, m_next})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* top = new QHBoxLayout(this);
    // The window ends 4 pixels below its lowest visible group.
    top->setContentsMargins(8, 8, 8, 4);
    top->addLayout(groups, 1);
    top->addLayout(buttons);
    // The window keeps to the size its layout asks for. Hidden groups take no room in a layout, so
    // a kind with few groups gets a low window, and the user cannot resize it.
    top->setSizeConstraint(QLayout::SetFixedSize);

    // Every change goes to the row at once: the modified flag and the checks see what is shown.
    connect(m_name, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // editTextChanged also fires when code changes the text or the index. Without the
        // m_filling test, a refill would write passing texts, such as the empty one left by
        // clearing the list, back into the row.
        if (!m_filling)
            m_logic.SetNameText(text);
    });
    // activated fires only when the user picks an entry, not when code sets the index. It passes
    // on the entry's id, which tells apart two names that read the same, as the text alone cannot.
    connect(m_name, &QComboBox::activated, this, [this](int index) {
        if (!m_filling && index >= 0)
            m_logic.SelectName(NameIdAt(m_name, index));
    });
    connect(m_candidate, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!m_filling)
            m_logic.SetCandidateText(text);
    });
    connect(m_candidate, &QComboBox::activated, this, [this](int index) {
        if (!m_filling && index >= 0)
            m_logic.SelectCandidate(NameIdAt(m_candidate, index));
    });
    connect(m_date, &DateField::DateEdited, this,
            [this](const QDate& date) { m_logic.SetTransDate(date); });
    // textEdited is emitted for the user's typing but not for setText, so FillControls can set the
    // amount without an m_filling test here. The text is evaluated afresh at each change, and
    // m_logic is told of either an amount or an unreadable text.
    connect(m_amount, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Text that is no amount, nor a sum that can be worked out, is refused by name.
        if (const auto amount = CalcAmountEdit::Evaluate(text))
            m_logic.SetAmount(*amount);
        else
            m_logic.SetUnreadableAmount(text);
    });
    // The same table drives the connections here and the refill in FillControls, so an edit listed
    // in TextFields is both written to the row and shown from it.
    for (const auto& [edit, field] : TextFields()) {
        connect(edit, &QLineEdit::textEdited, this,
                [this, field](const QString& text) { m_logic.SetText(field, text); });
    }
    for (const auto& [edit, field] : DateFields()) {
        connect(edit, &DateField::DateEdited, this,
                [this, field](const QDate& d) { m_logic.SetDate(field, d); });
    }
    connect(m_expended, &QCheckBox::toggled, this,
            [this](bool on) { m_logic.SetExpendedImmediately(on); });

    connect(m_ok, &QPushButton::clicked, this, &MTypeTransactionForm::OKButtonClick);
    connect(m_next, &QPushButton::clicked, this, &MTypeTransactionForm::NextButtonClick);
    // Cancel ends in the overridden reject(), as Esc does in a dialog, so both ask m_logic whether
    // the window may close.
    connect(m_cancel, &QPushButton::clicked, this, &MTypeTransactionForm::reject);

    // Tab follows the reading order: along each row of a group, the groups from the top, then
    // the buttons. The check number sits beside the date and comes before the amount below.
    const QList<QWidget*> order = {m_name,
                                   m_date,
                                   m_refNo,
                                   m_amount,
                                   m_memo,
                                   m_receiptNo,
                                   m_depositBatch,
                                   m_eventCode,
                                   m_eventDate,
                                   m_ieBenefitted,
                                   m_ieOpposed,
                                   m_candidate,
                                   m_ballotBenefitted,
                                   m_ballotOpposed,
                                   m_entityId,
                                   m_expended,
                                   m_startDate,
                                   m_endDate,
                                   m_mediaType,
                                   m_ok,
                                   m_cancel,
                                   m_next};
    // Links each control to the one before it: 22 entries make 21 links. Qt passes over hidden and
    // disabled controls when tabbing, so this one chain serves every kind.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Sends the events of both name boxes through eventFilter, which starts the leave step when
    // one of them loses the focus.
    for (QComboBox* box : {m_name, m_candidate})
        box->installEventFilter(this);
}

// Fits the controls to the kind, once, as the kind does not change while the window lives. Each
// optional group follows its bit: with groups = 3 (Check 1 and Receipt 2) the check number and
// "Additional Info" are visible, while Event is hidden because 3 & 4 is 0. Hidden controls still
// exist and are still filled.
void MTypeTransactionForm::ShapeForKind() {
    const KindInfo& kind = m_logic.Kind();
    setWindowTitle(kind.caption);
    m_dateLabel->setText(kind.dateLabel);
    m_nameLabel->setText(kind.nameLabel);
    const bool hasName = kind.HasNameRow();
    m_nameLabel->setVisible(hasName);
    m_name->setVisible(hasName);
    m_instruction->setText(kind.instruction);
    m_instruction->setVisible(!kind.instruction.isEmpty());
    m_refNoLabel->setVisible(kind.Shows(FieldGroup::Check));
    m_refNo->setVisible(kind.Shows(FieldGroup::Check));
    // The memo is greyed out rather than hidden, so a kind that does not allow editing it still
    // shows its text.
    m_memo->setEnabled(kind.memoEnabled);
    m_additional->setVisible(kind.Shows(FieldGroup::Receipt));
    m_event->setVisible(kind.Shows(FieldGroup::Event));
    m_ie->setVisible(kind.Shows(FieldGroup::IndependentExpenditure));
    m_ballot->setVisible(kind.Shows(FieldGroup::BallotMeasure));
    m_inKind->setVisible(kind.Shows(FieldGroup::InKind));
    m_advertising->setVisible(kind.Shows(FieldGroup::Advertising));

    // New: "Next" answers Enter, for entering one row after another. Edit: "OK", no "Next".
    const bool isNew = m_logic.IsNew();
    m_next->setVisible(isNew);
    m_next->setDefault(isNew);
    m_ok->setDefault(!isNew);
}

// Has to be called before the window is shown. On false the controls stay unfilled, and
// EntryWindows::Open reports the row as gone without showing the window. The lists are filled
// before the controls because ShowNameText looks the row's name up in them, and because refilling
// a list would disturb a text already shown.
bool MTypeTransactionForm::Load() {
    if (!m_logic.Open())
        return false;
    FillNames();
    FillControls();
    return true;
}

// Reloads both name lists from m_logic. This can upset the texts in the boxes, so a call to
// FillControls has to follow, as it does everywhere in this class. The flag is set to false at the
// end, not put back to its earlier value, so this must not be called from inside another fill.
void MTypeTransactionForm::FillNames() {
    m_filling = true;
    FillNameCombo(m_name, m_logic.Names());
    FillNameCombo(m_candidate, m_logic.Candidates());
    m_filling = false;
}

// Pairs each plain text edit with the row field it stands for. It copies the pointers as they are
// now, so BuildControls may call it only once these edits exist. The amount and the names are left
// out because they reach m_logic through setters of their own.
std::vector<std::pair<QLineEdit*, TransField>> MTypeTransactionForm::TextFields() const {
    return {{m_refNo, TransField::RefNo},         {m_memo, TransField::TransMemo},
            {m_receiptNo, TransField::ReceiptNo}, {m_depositBatch, TransField::DepositBatch},
            {m_eventCode, TransField::EventCode}, {m_entityId, TransField::EntityId},
            {m_mediaType, TransField::MediaType}};
}

// Holds the optional dates only. The transaction date is missing on purpose: it is written by
// SetTransDate and read from Row().TransDate().
std::vector<std::pair<DateField*, TransField>> MTypeTransactionForm::DateFields() const {
    return {{m_eventDate, TransField::EventDate},
            {m_startDate, TransField::StartDate},
            {m_endDate, TransField::EndDate}};
}

// Copies the row into the controls, hidden ones included, and overwrites what they showed. The
// name lists must be up to date by then.
void MTypeTransactionForm::FillControls() {
    m_filling = true;
    ShowNameText(m_name, m_logic.NameText());
    ShowNameText(m_candidate, m_logic.CandidateText());
    ShowDate(m_date, m_logic.Row().TransDate());
    m_amount->setText(AmountText(m_logic.Row()));
    for (const auto& [edit, field] : TextFields())
        edit->setText(m_logic.Text(field));
    for (const auto& [edit, field] : DateFields())
        ShowDate(edit, m_logic.Date(field));
    // Both pairs of radio buttons show this one field. A value other than "B" or "O", such as the
    // empty text, leaves both buttons of a pair off.
    const QString benefit = m_logic.Text(TransField::Benefit);
    for (auto [benefitted, opposed] :
         {std::pair{m_ieBenefitted, m_ieOpposed}, std::pair{m_ballotBenefitted, m_ballotOpposed}}) {
        QButtonGroup* group = benefitted->group();
        // An exclusive group does not let its checked button be unchecked. If the last row had "B"
        // and the new one has nothing, Benefitted would stay on, so the rule is lifted while the
        // buttons are set and restored afterwards.
        group->setExclusive(false);
        benefitted->setChecked(benefit == QLatin1String("B"));
        opposed->setChecked(benefit == QLatin1String("O"));
        group->setExclusive(true);
    }
    m_expended->setChecked(m_logic.ExpendedImmediately());
    m_filling = false;
}

void MTypeTransactionForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The zero timer puts the focus off until the event loop runs again, when the window is on
    // screen. FocusField tests isVisible(), which is false for every control while the window
    // itself is not shown. With this as context, the call is dropped if the window is destroyed
    // first.
    QTimer::singleShot(0, this, [this] { FocusField(m_logic.FirstField()); });
}

// Moves the focus to the control for the field m_logic names and, in a line edit or a combo box,
// selects the text so that typing replaces it. None leaves the focus where it is.
void MTypeTransactionForm::FocusField(EntryField field) {
    QWidget* target = nullptr;
    switch (field) {
    case EntryField::Name:
        target = m_name;
        break;
    case EntryField::Date:
        target = m_date;
        break;
    case EntryField::Amount:
        target = m_amount;
        break;
    case EntryField::Candidate:
        target = m_candidate;
        break;
    case EntryField::Memo:
        target = m_memo;
        break;
    case EntryField::None:
        return;
    }
    // isVisible() is also false for a control inside a hidden group, such as the candidate box of
    // a kind without that group. The date serves as the fallback because no kind hides it.
    if (!target->isVisible())
        target = m_date;
    target->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(target))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(target))
        combo->lineEdit()->selectAll();
}

bool MTypeTransactionForm::eventFilter(QObject* watched, QEvent* event) {
    // The combo box itself has the focus (its line edit hands it on) and passes its focus
    // events to the line edit by a direct call, past any filter there: the box is watched.
    // (The date boxes look after their own focus.)
    if (event->type() == QEvent::FocusOut && watched != m_name && watched != m_candidate)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        const Box box = watched == m_name ? Box::Name : Box::Candidate;
        // When FocusOut arrives, Qt has already recorded the new focus widget, so this is where
        // the focus is going and not the box being left.
        QWidget* next = QApplication::focusWidget();
        // Leaving towards Cancel asks nothing; towards OK or Next the button runs the step
        // before it saves, so the save sees the name the step may add.
        const bool toList = static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason ||
                            next == m_name->view() || next == m_candidate->view();
        // Only a click on the button defers the step to it; Tab or Shift+Tab onto a button
        // leaves the box like any other key.
        const bool clicked = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
        // There are three cases. A click on OK or Next only notes the box, and the button's
        // handler runs the step before saving. Cancel, or the box's own list opening, does
        // nothing. Otherwise the step is queued with a zero timer, since it may ask the user
        // something and should not do so in the middle of a focus change.
        if ((next == m_ok || next == m_next) && clicked)
            m_pendingLeave = box;
        else if (next != m_cancel && !toList)
            QTimer::singleShot(0, this, [this, box] { RunLeaveStep(box); });
    }
    // The event is passed on in all cases; the filter only watches, so the box still handles its
    // own loss of focus.
    return QDialog::eventFilter(watched, event);
}

// Runs the check for a box that was left by other means than a click on OK or Next. When m_logic
// had nothing to ask, the focus stays where the user moved it. Otherwise the answer may have
// changed the names or the row, so lists and controls are filled again.
void MTypeTransactionForm::RunLeaveStep(Box box) {
    const bool asked = box == Box::Name ? m_logic.LeaveNameBox() : m_logic.LeaveCandidateBox();
    if (!asked)
        return;
    FillNames();
    FillControls();
    // Added or not, the focus goes back to the box that was left.
    FocusField(box == Box::Name ? EntryField::Name : EntryField::Candidate);
}

// Runs the check that a click on OK or Next put off, and does nothing if none is waiting. Unlike
// RunLeaveStep it does not move the focus, because the save comes next and its outcome decides
// where the focus goes.
void MTypeTransactionForm::RunPendingLeaveStep() {
    const Box box = m_pendingLeave;
    // Cleared before the check runs, so one departure from a box is handled once, even if the
    // check opens a dialog and events arrive meanwhile.
    m_pendingLeave = Box::None;
    const bool asked = box == Box::Name        ? m_logic.LeaveNameBox()
                       : box == Box::Candidate ? m_logic.LeaveCandidateBox()
                                               : false;
    if (!asked)
        return;
    FillNames();
    FillControls();
}

// Used when the window stays open after OK or Next. It shows whatever row m_logic holds now, then
// puts the focus on the field m_logic chose; that comes last because filling the boxes would undo
// the text selection.
void MTypeTransactionForm::AfterSave() {
    FillNames();
    FillControls();
    FocusField(m_logic.FocusField());
}

void MTypeTransactionForm::OKButtonClick() {
    m_ok->setFocus(Qt::OtherFocusReason);
    RunPendingLeaveStep();
    // The outstanding name check has to come before this call, so that a name it adds is already
    // in the row when the row is saved. Any outcome but Close keeps the window open.
    if (m_logic.Ok() == TransactionEntry::Outcome::Close) {
        accept();
        return;
    }
    AfterSave();
}

void MTypeTransactionForm::NextButtonClick() {
    m_next->setFocus(Qt::OtherFocusReason);
    RunPendingLeaveStep();
    // Next can also answer Close, and then the window ends just as it does after OK; otherwise it
    // is refilled and stays open.
    if (m_logic.Next() == TransactionEntry::Outcome::Close) {
        accept();
        return;
    }
    AfterSave();
}

// Asks m_logic first, and when it refuses the window simply stays open. Rows already saved with
// Next are not lost by cancelling: EntryWindows::Open goes by SavedTransIds and not by the
// dialog's result, so it still returns true.
void MTypeTransactionForm::reject() {
    if (m_logic.CanClose())
        QDialog::reject();
}
