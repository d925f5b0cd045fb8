#include "Ctl.h"

#include "committees/NameEntry.h"
#include "committees/NameStore.h"
#include "committees/NameTypes.h"
#include "committees/NamesList.h"
#include "shell/Errors.h"

namespace {
int ParseType(CtlContext& ctx, const QString& text) {
    const int type = ctx.ParseInt(text, QStringLiteral("--type"));
    if (NameTypeName(type).isEmpty() || type < 1)
        throw UsageError{QStringLiteral("--type must be 1 to %1").arg(kNameTypeCount)};
    return type;
}

int ExistingNameId(CtlContext& ctx, const QString& filerId) {
    const int nameId =
        ctx.ParseInt(ctx.Positional(1, QStringLiteral("NAMEID")), QStringLiteral("NAMEID"));
    if (!NameStore(ctx.dm.Db(), filerId).Read(nameId))
        throw CivError(QStringLiteral("No name %1 in committee %2").arg(nameId).arg(filerId));
    return nameId;
}

int List(CtlContext& ctx) {
    const auto type = ctx.Option(QStringLiteral("--type"));
    ctx.NoMoreArguments(1);
    const QString filerId = ctx.Committee();
    NamesList list(ctx.dm.Db(), ctx.dm.prompter(), filerId);
    if (type) {
        const int t = ParseType(ctx, *type);
        list.SetTypes(t, t);
    }
    QList<QJsonObject> rows;
    for (const auto& r : list.Rows()) {
        QJsonObject o;
        o[QStringLiteral("NAMEID")] = r.nameId;
        o[QStringLiteral("NAME")] = r.name;
        o[QStringLiteral("NAMETYPEID")] = r.nameTypeId;
        o[QStringLiteral("NAMETYPE")] = r.nameType;
        rows << o;
    }
    ctx.PrintRows({QStringLiteral("NAMEID"), QStringLiteral("NAME"), QStringLiteral("NAMETYPEID"),
                   QStringLiteral("NAMETYPE")},
                  rows);
    if (!ctx.json)
        ctx.out << "Names " << list.Count() << "\n";
    return 0;
}

// Runs the Name Entry checks and stamps over the given fields; refusals go to stderr.
int Save(CtlContext& ctx, int type, int nameId, const QString& filerId) {
    const auto sets = ctx.SetOptions();
    ctx.NoMoreArguments(nameId < 0 ? 1 : 2);
    Dm& dm = ctx.dm;
    NameEntry::Hooks hooks;
    hooks.clock = [&dm] { return dm.Now(); };
    NameEntry entry(dm.Db(), dm.prompter(), filerId, type, nameId, hooks);
    for (const auto& [column, value] : sets)
        entry.SetField(column, value);
    if (!entry.Modified()) {
        ctx.err << "Nothing to save: give the name's fields with --set COLUMN=VALUE.\n";
        return 1;
    }
    if (entry.Ok() != NameEntry::Result::Ok)
        return 1;
    if (ctx.json) {
        QJsonObject o;
        o[QStringLiteral("NAMEID")] = entry.NameId();
        ctx.PrintObject(o);
    } else {
        ctx.out << entry.NameId() << "\n";
    }
    return 0;
}

int NameCommand(CtlContext& ctx) {
    const QString verb =
        ctx.Positional(0, QStringLiteral("a sub-command (list, add, edit, delete)"));
    if (verb == QLatin1String("list"))
        return List(ctx);
    if (verb == QLatin1String("add")) {
        const int type = ParseType(ctx, ctx.Required(QStringLiteral("--type")));
        return Save(ctx, type, -1, ctx.Committee());
    }
    if (verb == QLatin1String("edit")) {
        const QString filerId = ctx.Committee();
        const int nameId = ExistingNameId(ctx, filerId);
        const int type = NameStore(ctx.dm.Db(), filerId)
                             .Read(nameId)
                             ->Value(QStringLiteral("NAMETYPEID"))
                             .toInt();
        return Save(ctx, type, nameId, filerId);
    }
    if (verb == QLatin1String("delete")) {
        ctx.NoMoreArguments(2);
        const QString filerId = ctx.Committee();
        const int nameId = ExistingNameId(ctx, filerId);
        NamesList list(ctx.dm.Db(), ctx.dm.prompter(), filerId);
        return list.DeleteName(nameId) ? 0 : 1;
    }
    throw UsageError{QStringLiteral("unknown sub-command ") + verb};
}
} // namespace

static CtlCommandRegistrar nameCommand(
    QStringLiteral("name"),
    QStringLiteral("name list [--type N] | add --type N --set COLUMN=VALUE... | edit NAMEID --set "
                   "COLUMN=VALUE... | delete NAMEID"),
    NameCommand, {QStringLiteral("list")});
