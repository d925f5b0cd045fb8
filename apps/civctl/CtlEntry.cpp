/*
 * Lists the transaction kinds, tells which kind an account pair belongs to, and enters or edits
 * transactions without a window. EntryCommand settles the kind first, from the command line for a
 * new transaction or from the stored row's accounts for an edit. It then opens a TransactionEntry,
 * has ApplyOptions fill it from the options, and calls its Ok to save. CtlNameDialogs supplies the
 * name type and the fields of a new name when the entry asks for them. Options are removed from
 * the arguments as they are read, so whatever remains before the save is an error.
 */
#include "Ctl.h"

#include "committees/AddName.h"
#include "committees/NameEntry.h"
#include "committees/NameTypes.h"
#include "entry/TransactionEntry.h"
#include "entry/TransactionKinds.h"
#include "ledger/LedgerContext.h"
#include "ledger/LedgerStore.h"
#include "limits/Limits.h"
#include "shell/Errors.h"
#include "shell/OptData.h"

namespace {

// Keeps a missing text apart from a real one in the JSON: an empty string is written as null.
QJsonValue TextOrNull(const QString& text) {
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

QString NamesText(NameChoice names) {
    // There is no default case, so a compiler can warn when an enumerator is added. The return
    // after the switch is reached only by a value outside the three.
    switch (names) {
    case NameChoice::NoName:
        return QStringLiteral("none");
    case NameChoice::AnyType:
        return QStringLiteral("all");
    case NameChoice::OfTypes:
        return QStringLiteral("types");
    }
    return QString();
}

// Where the register edits a stored row of the kind.
QString EditedIn(const KindInfo& k) {
    return k.EditedInEntryWindow() ? QStringLiteral("entry") : QStringLiteral("general");
}

QJsonObject KindObject(const KindInfo& k) {
    QJsonObject o;
    o[QStringLiteral("CODE")] = k.Code();
    o[QStringLiteral("KIND")] = QString::fromLatin1(k.name);
    o[QStringLiteral("DEBITACCOUNTID")] = k.debit;
    o[QStringLiteral("CREDITACCOUNTID")] = k.credit;
    o[QStringLiteral("CAPTION")] = k.caption;
    o[QStringLiteral("DATE_LABEL")] = k.dateLabel;
    o[QStringLiteral("NAME_LABEL")] = TextOrNull(k.nameLabel);
    o[QStringLiteral("NAMES")] = NamesText(k.names);
    QJsonArray types;
    for (int t : k.nameTypes)
        types.append(t);
    o[QStringLiteral("NAME_TYPES")] = types;
    // AddNameType is asked only for a kind that has a name row; for the others the key is present
    // but null.
    o[QStringLiteral("ADD_NAME_TYPE")] =
        k.HasNameRow() ? QJsonValue(AddNameType(k)) : QJsonValue(QJsonValue::Null);
    QJsonArray groups;
    // Tries one bit at a time: 1, 2, 4 and so on, up to and including Advertising. Advertising
    // therefore has to stay the highest FieldGroup bit; a group added above it would be missing
    // from the list.
    for (unsigned bit = 1; bit <= unsigned(FieldGroup::Advertising); bit <<= 1)
        if (k.Shows(FieldGroup(bit)))
            groups.append(FieldGroupName(FieldGroup(bit)));
    o[QStringLiteral("GROUPS")] = groups;
    o[QStringLiteral("INSTRUCTION")] = TextOrNull(k.instruction);
    o[QStringLiteral("MEMO_ENABLED")] = k.memoEnabled;
    QJsonArray checks;
    // The same walk over the check bits, with MemoRequired as the highest. If that were 8, the
    // loop would try 1, 2, 4 and 8 and stop at 16.
    for (unsigned bit = 1; bit <= unsigned(ExtraCheck::MemoRequired); bit <<= 1)
        if (k.Checks(ExtraCheck(bit)))
            checks.append(ExtraCheckName(ExtraCheck(bit)));
    o[QStringLiteral("EXTRA_CHECKS")] = checks;
    o[QStringLiteral("LIMIT_CHECK")] = TextOrNull(LimitCheckName(k.limitCheck));
    // Both keys are written in either case, so a script can read them without testing whether they
    // exist.
    if (k.menu) {
        o[QStringLiteral("MENU")] = QJsonArray::fromStringList(k.menu->path);
        o[QStringLiteral("HANDLER")] = k.menu->handler;
    } else {
        o[QStringLiteral("MENU")] = QJsonValue::Null;
        o[QStringLiteral("HANDLER")] = QJsonValue::Null;
    }
    o[QStringLiteral("EDITED_IN")] = EditedIn(k);
    return o;
}

int KindsCommand(CtlContext& ctx) {
    ctx.NoMoreArguments(0);
    QList<QJsonObject> rows;
    for (const KindInfo& k : KindCatalogue::All()) {
        QJsonObject o = KindObject(k);
        // The text table needs a string where the JSON has an array, so MENU is overwritten: a
        // path of "A" and "B" becomes "&Transactions > A > B".
        if (!ctx.json) {
            // One line a kind: the menu path as the menu shows it, "-" where none leads there.
            o[QStringLiteral("MENU")] = k.menu ? QStringLiteral("&Transactions > ") +
                                                     k.menu->path.join(QStringLiteral(" > "))
                                               : QStringLiteral("-");
        }
        rows << o;
    }
    ctx.PrintRows({QStringLiteral("CODE"), QStringLiteral("KIND"), QStringLiteral("DEBITACCOUNTID"),
                   QStringLiteral("CREDITACCOUNTID"), QStringLiteral("CAPTION"),
                   QStringLiteral("EDITED_IN"), QStringLiteral("MENU")},
                  rows);
    return 0;
}

int KindForCommand(CtlContext& ctx) {
    const int debit =
        ctx.ParseInt(ctx.Positional(0, QStringLiteral("DEBIT")), QStringLiteral("DEBIT"));
    const int credit =
        ctx.ParseInt(ctx.Positional(1, QStringLiteral("CREDIT")), QStringLiteral("CREDIT"));
    // Positional leaves what it reads in args, so the two account numbers still count here.
    ctx.NoMoreArguments(2);
    // A pair without a kind is an ordinary answer, not an error: the JSON then has null for CODE,
    // KIND and CAPTION and "general" for EDITED_IN, and the exit code is still 0.
    const auto kind = KindForAccountPair(debit, credit);
    const KindInfo* info = kind ? &KindCatalogue::Of(*kind) : nullptr;
    if (ctx.json) {
        QJsonObject o;
        o[QStringLiteral("DEBITACCOUNTID")] = debit;
        o[QStringLiteral("CREDITACCOUNTID")] = credit;
        o[QStringLiteral("CODE")] = info ? QJsonValue(info->Code()) : QJsonValue(QJsonValue::Null);
        o[QStringLiteral("KIND")] =
            info ? QJsonValue(QString::fromLatin1(info->name)) : QJsonValue(QJsonValue::Null);
        o[QStringLiteral("CAPTION")] =
            info ? QJsonValue(info->caption) : QJsonValue(QJsonValue::Null);
        o[QStringLiteral("EDITED_IN")] = info ? EditedIn(*info) : QStringLiteral("general");
        ctx.PrintObject(o);
    } else if (info) {
        ctx.out << info->Code() << " " << info->name << " \"" << info->caption << "\"\n";
    } else {
        ctx.out << "none: the general transaction form edits " << debit << " -> " << credit << "\n";
    }
    return 0;
}

// The name windows for a script: the type comes from --type, and the new name's fields
// from --set COLUMN=VALUE, checked as the Name Entry window checks them.
class CtlNameDialogs : public NameDialogs {
public:
    CtlNameDialogs(CtlContext& ctx, int type, QList<std::pair<QString, QString>> fields)
        : m_ctx(ctx), m_type(type), m_fields(std::move(fields)) {}

    // The list of types offered is not consulted. EntryCommand has range-checked --type already,
    // so m_type is either a valid type or -1 for not given, and only -1 brings up the message.
    int ChooseNameType(const std::vector<int>&) override {
        if (m_type < 1)
            m_ctx.err << "The name's type is needed: give --type 1 to " << kNameTypeCount << ".\n";
        return m_type;
    }

    int EnterName(int nameTypeId, int nameId, const QString& proposedName) override {
        Dm& dm = m_ctx.dm;
        NameEntry::Hooks hooks;
        hooks.clock = [&dm] { return dm.Now(); };
        NameEntry entry(dm.Db(), dm.prompter(), dm.Opt().CurrentFilerId(), nameTypeId, nameId,
                        hooks);
        // The proposed name goes in before the --set pairs, so a pair that names NAME is set over
        // it.
        entry.SetField(QStringLiteral("NAME"), proposedName);
        for (const auto& [column, value] : m_fields)
            entry.SetField(column, value);
        // Returns the id of the name once the entry has accepted it, and -1 for any other result.
        return entry.Ok() == NameEntry::Result::Ok ? entry.NameId() : -1;
    }

private:
    CtlContext& m_ctx;
    int m_type;
    QList<std::pair<QString, QString>> m_fields;
};

const KindInfo& ParseKind(const QString& text) {
    bool number = false;
    const int code = text.toInt(&number);
    // Text that is a whole number is looked up as a code only and never compared with the names.
    // "12" is a code; "12a" does not convert and is tried as a name, without regard to case. Both
    // ways end in the same usage error when nothing matches.
    if (number) {
        if (const KindInfo* k = KindCatalogue::Find(code))
            return *k;
    } else {
        for (const KindInfo& k : KindCatalogue::All())
            if (text.compare(QString::fromLatin1(k.name), Qt::CaseInsensitive) == 0)
                return k;
    }
    throw UsageError{QStringLiteral("no such kind: ") + text +
                     QStringLiteral(" (see civctl kinds)")};
}

// One text field of the window: refused where the kind does not show it, and longer than
// its editor takes.
struct TextOption {
    const char* option;
    TransField field;
    int maxLength;
    unsigned groups; // FieldGroup bits of which one must be shown; 0: always shown
};

// One row for each text option; ApplyOptions walks the table, so an option added here is parsed,
// checked and set without further code. The option must also be added to kEntryOptions to appear
// in the usage text.
const TextOption kTextOptions[] = {
    {"--memo", TransField::TransMemo, TransactionEntry::MemoMaxLength, 0},
    {"--ref", TransField::RefNo, TransactionEntry::RefNoMaxLength, unsigned(FieldGroup::Check)},
    {"--receipt", TransField::ReceiptNo, TransactionEntry::ReceiptNoMaxLength,
     unsigned(FieldGroup::Receipt)},
    {"--batch", TransField::DepositBatch, TransactionEntry::DepositBatchMaxLength,
     unsigned(FieldGroup::Receipt)},
    {"--event", TransField::EventCode, TransactionEntry::EventCodeMaxLength,
     unsigned(FieldGroup::Event)},
    {"--entity-id", TransField::EntityId, TransactionEntry::EntityIdMaxLength,
     unsigned(FieldGroup::BallotMeasure)},
    {"--media", TransField::MediaType, TransactionEntry::MediaTypeMaxLength,
     unsigned(FieldGroup::Advertising)},
};

// The dates have a table of their own because they are parsed, not measured for length. The event
// date belongs to the same field group as --event, the other two to the same group as --media.
const struct {
    const char* option;
    TransField field;
    unsigned groups;
} kDateOptions[] = {
    {"--event-date", TransField::EventDate, unsigned(FieldGroup::Event)},
    {"--start-date", TransField::StartDate, unsigned(FieldGroup::Advertising)},
    {"--end-date", TransField::EndDate, unsigned(FieldGroup::Advertising)},
};

// An option for a field that the kind does not show stops the run instead of being ignored, so no
// value given on the command line is silently lost.
void RequireShown(const KindInfo& kind, const QString& option, bool shown) {
    if (!shown)
        throw UsageError{
            option +
            QStringLiteral(" is not a field of kind %1 (%2)").arg(kind.Code()).arg(kind.caption)};
}

// Puts the options into the entry as the window's controls would, in the window's order:
// the name box (and its not-in-list step) first.
void ApplyOptions(CtlContext& ctx, TransactionEntry& entry) {
    const KindInfo& kind = entry.Kind();
    // Both options are taken out of args before they are compared, and giving both is refused
    // since each would pick the name. With neither, the name box is left as Open set it, which on
    // an edit leaves the name alone.
    const auto nameId = ctx.Option(QStringLiteral("--name-id"));
    const auto name = ctx.Option(QStringLiteral("--name"));
    if (nameId && name)
        throw UsageError{QStringLiteral("give --name-id or --name, not both")};
    if (nameId || name)
        RequireShown(kind, nameId ? QStringLiteral("--name-id") : QStringLiteral("--name"),
                     kind.HasNameRow());
    if (nameId) {
        const int id = ctx.ParseInt(*nameId, QStringLiteral("--name-id"));
        // The command line is well formed here and only the id does not fit the kind, hence a
        // CivError and not a UsageError.
        if (!entry.SelectName(id))
            throw CivError(QStringLiteral("Name %1 is not among the names of kind %2 (%3).")
                               .arg(id)
                               .arg(kind.Code())
                               .arg(kind.caption));
    } else if (name) {
        entry.SetNameText(*name);
        // Setting the text alone does not settle the name. Leaving the box runs the not-in-list
        // step, which is where a name not yet known can lead to the dialogs' type and fields.
        entry.LeaveNameBox();
    }
    // From here on a field is set only when its option is present, so an edit changes just what
    // the command line names.
    if (const auto d = ctx.Option(QStringLiteral("--date")))
        entry.SetTransDate(CtlContext::ParseDate(*d));
    if (const auto a = ctx.Option(QStringLiteral("--amount")))
        entry.SetAmount(CtlContext::ParseAmount(*a));
    for (const TextOption& t : kTextOptions) {
        const QString option = QString::fromLatin1(t.option);
        const auto value = ctx.Option(option);
        if (!value)
            continue;
        const bool memo = option == QLatin1String("--memo");
        // The memo row has no group bits, and a test against 0 is false for every kind, so
        // memoEnabled decides for it. For the other rows one shared bit is enough: --batch passes
        // if the kind has the Receipt bit.
        RequireShown(kind, option, memo ? kind.memoEnabled : (kind.groups & t.groups) != 0);
        // Over-long text is refused, not cut. The length counts QString's UTF-16 units, so a
        // character outside the basic plane counts as two.
        if (value->size() > t.maxLength)
            throw UsageError{option +
                             QStringLiteral(" takes at most %1 characters").arg(t.maxLength)};
        entry.SetText(t.field, *value);
    }
    for (const auto& d : kDateOptions) {
        const QString option = QString::fromLatin1(d.option);
        if (const auto value = ctx.Option(option)) {
            RequireShown(kind, option, (kind.groups & d.groups) != 0);
            entry.SetDate(d.field, CtlContext::ParseDate(*value));
        }
    }
    // --benefit belongs to two field groups, and a kind that shows either one takes it. If the
    // bits were 4 and 8, the mask would be 12, and a kind with only 8 would still pass.
    const unsigned advocacy =
        unsigned(FieldGroup::IndependentExpenditure) | unsigned(FieldGroup::BallotMeasure);
    if (const auto b = ctx.Option(QStringLiteral("--benefit"))) {
        RequireShown(kind, QStringLiteral("--benefit"), (kind.groups & advocacy) != 0);
        // Blanks and case do not matter: " b " is taken as "B". An empty value fails the test
        // below.
        const QString benefit = b->trimmed().toUpper();
        if (benefit != QLatin1String("B") && benefit != QLatin1String("O"))
            throw UsageError{QStringLiteral("--benefit is B (benefitted) or O (opposed)")};
        entry.SetBenefit(benefit);
    }
    if (const auto c = ctx.Option(QStringLiteral("--candidate-id"))) {
        RequireShown(kind, QStringLiteral("--candidate-id"),
                     kind.Shows(FieldGroup::IndependentExpenditure));
        const int id = ctx.ParseInt(*c, QStringLiteral("--candidate-id"));
        if (!entry.SelectCandidate(id))
            throw CivError(
                QStringLiteral("Name %1 is not a candidate committee of this committee.").arg(id));
    }
    // The flag can only switch the setting off. Without it the entry keeps the value it already
    // has.
    if (ctx.Flag(QStringLiteral("--no-expended"))) {
        RequireShown(kind, QStringLiteral("--no-expended"), kind.Shows(FieldGroup::InKind));
        entry.SetExpendedImmediately(false);
    }
}

// entry new KIND ... | entry edit TRANSID ...: the window's OK, with its checks and messages.
int EntryCommand(CtlContext& ctx, bool isNew) {
    const QString target =
        ctx.Positional(0, isNew ? QStringLiteral("KIND") : QStringLiteral("TRANSID"));
    // Positional has read the target but left it in args. It is dropped here by position, so the
    // target has to stand directly after the verb, before the options.
    ctx.args.removeFirst();
    ctx.Committee();

    // -1 stands for no --type. A given value has to lie between 1 and kNameTypeCount, so 0 is
    // refused and can't be mistaken for a type.
    int type = -1;
    if (const auto t = ctx.Option(QStringLiteral("--type"))) {
        type = ctx.ParseInt(*t, QStringLiteral("--type"));
        if (type < 1 || type > kNameTypeCount)
            throw UsageError{QStringLiteral("--type must be 1 to %1").arg(kNameTypeCount)};
    }
    // The --set pairs leave args here but are used only if the entry asks for a new name through
    // EnterName.
    CtlNameDialogs dialogs(ctx, type, ctx.SetOptions());

    DmLedgerContext ledger(ctx.dm);
    EntryRequest request;
    if (isNew) {
        request.mode = EntryMode::New;
        request.kind = ParseKind(target).kind;
    } else {
        request.mode = EntryMode::Edit;
        request.transId = ctx.ParseInt(target, QStringLiteral("TRANSID"));
        // An edit is given no kind, so it is derived from the debit and credit accounts of the
        // stored row. A missing row and a pair that no kind covers are reported separately, both
        // before the entry is built.
        const auto link = LedgerStore(ledger).ReadLink(request.transId);
        if (!link)
            throw CivError(QStringLiteral("No such transaction: %1").arg(request.transId));
        const auto kind = KindForAccountPair(link->debit, link->credit);
        if (!kind)
            throw CivError(QStringLiteral("Transaction %1 (%2 -> %3) is edited in the general "
                                          "transaction form, not the entry window.")
                               .arg(request.transId)
                               .arg(link->debit)
                               .arg(link->credit));
        request.kind = *kind;
    }
    // The ledger, the limits and the dialogs are all declared before the entry that is given them,
    // so they are destroyed after it. Keep that order.
    Limits limits(ctx.dm);
    TransactionEntry entry(ledger, limits, dialogs, request);
    if (!entry.Open())
        throw CivError(QStringLiteral("No such transaction: %1").arg(request.transId));
    // The options go in after Open, over whatever it has loaded.
    ApplyOptions(ctx, entry);
    // Has to come after ApplyOptions, which takes the known options out, and before Ok. A mistyped
    // "--amuont 5" leaves two arguments and stops the run before the transaction is saved.
    ctx.NoMoreArguments(0);
    // An entry without changes returns 1, where an unchanged committee edit returns 0; a script
    // can't treat the two alike.
    if (!entry.IsModified()) {
        ctx.err << "Nothing to save.\n";
        return 1;
    }
    // Only the outcome Close counts as saved; with any other one no id is printed.
    if (entry.Ok() != TransactionEntry::Outcome::Close)
        return 1;

    QList<QJsonObject> rows;
    // One save can yield several transactions, so the result is a list. Text output is one id a
    // line; the JSON adds the accounts and the master id to each.
    for (int id : entry.SavedTransIds()) {
        if (!ctx.json) {
            ctx.out << id << "\n";
            continue;
        }
        // The row is read back from the ledger after the save, so the accounts shown are the
        // stored ones. Should the row not be found, they are written as 0.
        const auto link = LedgerStore(ledger).ReadLink(id);
        QJsonObject o;
        o[QStringLiteral("TRANSID")] = id;
        o[QStringLiteral("DEBITACCOUNTID")] = link ? link->debit : 0;
        o[QStringLiteral("CREDITACCOUNTID")] = link ? link->credit : 0;
        o[QStringLiteral("MASTERTRANSID")] = link ? link->master : 0;
        rows << o;
    }
    // Text output has printed its ids in the loop, so only the JSON form is left. The column list
    // can be empty because no table is drawn.
    if (ctx.json)
        ctx.PrintRows({}, rows);
    return 0;
}

// Has to stay above entryTable: objects in one source file are initialised from top to bottom, and
// the table's constructor arguments use this text.
const QString kEntryOptions = QStringLiteral(
    "--date D --amount X [--name-id N | --name TEXT [--type T] [--set COLUMN=VALUE...] [--yes]] "
    "[--memo T] [--ref R] [--receipt R] [--batch B] [--event E] [--event-date D] [--benefit B|O] "
    "[--candidate-id N] [--entity-id I] [--start-date D] [--end-date D] [--media M] "
    "[--no-expended]");

using enum CtlAccess;
using enum CtlApp;
const CtlNounTable
    kindsTable(QStringLiteral("kinds"), QStringLiteral("the transaction kinds of the entry window"),
               {{QString(), QString(), QStringLiteral("the transaction kinds of the entry window"),
                 Reads, Core, KindsCommand}});
const CtlNounTable kindForTable(QStringLiteral("kind-for"),
                                QStringLiteral("the kind a stored row is edited as"),
                                {{QString(), QStringLiteral("DEBIT CREDIT"),
                                  QStringLiteral("the kind a stored row of that pair is edited as"),
                                  Reads, Core, KindForCommand}});
// Both verbs run the same function and differ in the flag alone, so a change to the option
// handling reaches new and edit together.
const CtlNounTable
    entryTable(QStringLiteral("entry"),
               QStringLiteral("the transaction entry window's OK, with its checks"),
               {
                   {QStringLiteral("new"), QStringLiteral("KIND ") + kEntryOptions,
                    QStringLiteral("enter a transaction of a kind (see civctl kinds)"), Writes,
                    Core, [](CtlContext& ctx) { return EntryCommand(ctx, true); }},
                   {QStringLiteral("edit"), QStringLiteral("TRANSID [the options of entry new]"),
                    QStringLiteral("change a stored transaction as its entry window would"), Writes,
                    Core, [](CtlContext& ctx) { return EntryCommand(ctx, false); }},
               });

} // namespace
