#include "Ctl.h"

#include "committees/NameTypes.h"
#include "entry/TransactionKinds.h"

namespace {

QJsonValue TextOrNull(const QString& text) {
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

QString NamesText(NameChoice names) {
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
    o[QStringLiteral("code")] = k.Code();
    o[QStringLiteral("kind")] = QString::fromLatin1(k.name);
    o[QStringLiteral("debit")] = k.debit;
    o[QStringLiteral("credit")] = k.credit;
    o[QStringLiteral("caption")] = k.caption;
    o[QStringLiteral("dateLabel")] = k.dateLabel;
    o[QStringLiteral("nameLabel")] = TextOrNull(k.nameLabel);
    o[QStringLiteral("names")] = NamesText(k.names);
    QJsonArray types;
    for (int t : k.nameTypes)
        types.append(t);
    o[QStringLiteral("nameTypes")] = types;
    o[QStringLiteral("addNameType")] =
        k.HasNameRow() ? QJsonValue(AddNameType(k)) : QJsonValue(QJsonValue::Null);
    QJsonArray groups;
    for (unsigned bit = 1; bit <= unsigned(FieldGroup::Advertising); bit <<= 1)
        if (k.Shows(FieldGroup(bit)))
            groups.append(FieldGroupName(FieldGroup(bit)));
    o[QStringLiteral("groups")] = groups;
    o[QStringLiteral("instruction")] = TextOrNull(k.instruction);
    o[QStringLiteral("memoEnabled")] = k.memoEnabled;
    QJsonArray checks;
    for (unsigned bit = 1; bit <= unsigned(ExtraCheck::MemoRequired); bit <<= 1)
        if (k.Checks(ExtraCheck(bit)))
            checks.append(ExtraCheckName(ExtraCheck(bit)));
    o[QStringLiteral("extraChecks")] = checks;
    o[QStringLiteral("limitCheck")] = TextOrNull(LimitCheckName(k.limitCheck));
    if (k.menu) {
        o[QStringLiteral("menu")] = QJsonArray::fromStringList(k.menu->path);
        o[QStringLiteral("handler")] = k.menu->handler;
    } else {
        o[QStringLiteral("menu")] = QJsonValue::Null;
        o[QStringLiteral("handler")] = QJsonValue::Null;
    }
    o[QStringLiteral("editedIn")] = EditedIn(k);
    return o;
}

int KindsCommand(CtlContext& ctx) {
    ctx.NoMoreArguments(0);
    QList<QJsonObject> rows;
    for (const KindInfo& k : KindCatalogue::All()) {
        QJsonObject o = KindObject(k);
        if (!ctx.json) {
            // One line a kind: the menu path as the menu shows it, "-" where none leads there.
            o[QStringLiteral("menu")] = k.menu ? QStringLiteral("&Transactions > ") +
                                                     k.menu->path.join(QStringLiteral(" > "))
                                               : QStringLiteral("-");
        }
        rows << o;
    }
    ctx.PrintRows({QStringLiteral("code"), QStringLiteral("kind"), QStringLiteral("debit"),
                   QStringLiteral("credit"), QStringLiteral("caption"), QStringLiteral("editedIn"),
                   QStringLiteral("menu")},
                  rows);
    return 0;
}

int KindForCommand(CtlContext& ctx) {
    const int debit =
        ctx.ParseInt(ctx.Positional(0, QStringLiteral("DEBIT")), QStringLiteral("DEBIT"));
    const int credit =
        ctx.ParseInt(ctx.Positional(1, QStringLiteral("CREDIT")), QStringLiteral("CREDIT"));
    ctx.NoMoreArguments(2);
    const auto kind = KindForAccountPair(debit, credit);
    const KindInfo* info = kind ? &KindCatalogue::Of(*kind) : nullptr;
    if (ctx.json) {
        QJsonObject o;
        o[QStringLiteral("debit")] = debit;
        o[QStringLiteral("credit")] = credit;
        o[QStringLiteral("code")] = info ? QJsonValue(info->Code()) : QJsonValue(QJsonValue::Null);
        o[QStringLiteral("kind")] =
            info ? QJsonValue(QString::fromLatin1(info->name)) : QJsonValue(QJsonValue::Null);
        o[QStringLiteral("caption")] =
            info ? QJsonValue(info->caption) : QJsonValue(QJsonValue::Null);
        o[QStringLiteral("editedIn")] = info ? EditedIn(*info) : QStringLiteral("general");
        ctx.PrintObject(o);
    } else if (info) {
        ctx.out << info->Code() << " " << info->name << " \"" << info->caption << "\"\n";
    } else {
        ctx.out << "none: the general transaction form edits " << debit << " -> " << credit << "\n";
    }
    return 0;
}

} // namespace

static CtlCommandRegistrar kindsCommand(
    QStringLiteral("kinds"),
    QStringLiteral("kinds                     the transaction kinds of the entry window"),
    KindsCommand, {QStringLiteral("*")});
static CtlCommandRegistrar kindForCommand(
    QStringLiteral("kind-for"),
    QStringLiteral("kind-for DEBIT CREDIT     the kind a stored row of that pair is edited as"),
    KindForCommand, {QStringLiteral("*")});
