/*
 * Lists, adds, edits and deletes the names of the current committee from the command line. Adding
 * and editing meet in one save routine that drives the same NameEntry checks as the entry window,
 * told apart by a name id of -1 for a new name. Editing and deleting first make sure that the id
 * exists in the committee. Refused input ends in exit code 1 or an exception.
 */
#include "Ctl.h"

#include "committees/NameEntry.h"
#include "committees/NameStore.h"
#include "committees/NameTypes.h"
#include "committees/NamesList.h"
#include "shell/Errors.h"

namespace {
// A number is valid when NameTypeName knows it. The separate test for less than 1 refuses zero and
// negative numbers even if a name exists for them.
int ParseType(CtlContext& ctx, const QString& text) {
    const int type = ctx.ParseInt(text, QStringLiteral("--type"));
    if (NameTypeName(type).isEmpty() || type < 1)
        throw UsageError{QStringLiteral("--type must be 1 to %1").arg(kNameTypeCount)};
    return type;
}

// Expects NAMEID as the first positional and returns it only if the committee has that name, so
// callers can go on without testing again.
int ExistingNameId(CtlContext& ctx, const QString& filerId) {
    const int nameId =
        ctx.ParseInt(ctx.Positional(0, QStringLiteral("NAMEID")), QStringLiteral("NAMEID"));
    if (!NameStore(ctx.dm.Db(), filerId).Read(nameId))
        throw CivError(QStringLiteral("No name %1 in committee %2").arg(nameId).arg(filerId));
    return nameId;
}

int List(CtlContext& ctx) {
    const auto type = ctx.Option(QStringLiteral("--type"));
    ctx.NoMoreArguments(0);
    const QString filerId = ctx.Committee();
    NamesList list(ctx.dm.Db(), ctx.dm.prompter(), filerId);
    if (type) {
        const int t = ParseType(ctx, *type);
        // SetTypes takes a range, so a single type is given as both ends; --type 2 becomes 2 to 2.
        // Without --type the list keeps its own default range.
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
    // Left out of JSON mode, where an extra line would break the parsing of the rows.
    if (!ctx.json)
        ctx.out << "Names " << list.Count() << "\n";
    return 0;
}

// Runs the Name Entry checks and stamps over the given fields; refusals go to stderr.
int Save(CtlContext& ctx, int type, int nameId, const QString& filerId) {
    const auto sets = ctx.SetOptions();
    // A negative id means a new name, which takes no positional; an edit allows exactly the
    // NAMEID.
    ctx.NoMoreArguments(nameId < 0 ? 0 : 1);
    Dm& dm = ctx.dm;
    NameEntry::Hooks hooks;
    // Gives the entry the clock of dm, so its stamps follow the same time as the other commands.
    // The lambda holds dm by reference, which outlives the entry.
    hooks.clock = [&dm] { return dm.Now(); };
    NameEntry entry(dm.Db(), dm.prompter(), filerId, type, nameId, hooks);
    for (const auto& [column, value] : sets)
        entry.SetField(column, value);
    // Tested before Ok(), so a call without an effective --set ends with a message and exit code 1
    // instead of a save.
    if (!entry.Modified()) {
        ctx.err << "Nothing to save: give the name's fields with --set COLUMN=VALUE.\n";
        return 1;
    }
    if (entry.Ok() != NameEntry::Result::Ok)
        return 1;
    if (ctx.json) {
        QJsonObject o;
        // Read after Ok() has succeeded, because a new name entered the routine with -1 and not
        // with a real id.
        o[QStringLiteral("NAMEID")] = entry.NameId();
        ctx.PrintObject(o);
    } else {
        ctx.out << entry.NameId() << "\n";
    }
    return 0;
}

int Add(CtlContext& ctx) {
    const int type = ParseType(ctx, ctx.Required(QStringLiteral("--type")));
    return Save(ctx, type, -1, ctx.Committee());
}

int Edit(CtlContext& ctx) {
    const QString filerId = ctx.Committee();
    const int nameId = ExistingNameId(ctx, filerId);
    // NameEntry needs the type, and an edit takes it from the stored record, not from an option.
    // The optional is dereferenced untested because ExistingNameId has just read the same id.
    const int type =
        NameStore(ctx.dm.Db(), filerId).Read(nameId)->Value(QStringLiteral("NAMETYPEID")).toInt();
    return Save(ctx, type, nameId, filerId);
}

int Delete(CtlContext& ctx) {
    ctx.NoMoreArguments(1);
    const QString filerId = ctx.Committee();
    const int nameId = ExistingNameId(ctx, filerId);
    NamesList list(ctx.dm.Db(), ctx.dm.prompter(), filerId);
    // A deletion that does not take place gives exit code 1; the prompter handed to the list is
    // its way to ask or tell the user.
    return list.DeleteName(nameId) ? 0 : 1;
}

using enum CtlAccess;
using enum CtlApp;
// Only list is marked Reads; the other verbs change stored names and must stay Writes.
const CtlNounTable
    nameTable(QStringLiteral("name"), QStringLiteral("the current committee's names"),
              {
                  {QStringLiteral("list"), QStringLiteral("[--type N]"),
                   QStringLiteral("the names, of one type or all"), Reads, Core, List},
                  {QStringLiteral("add"), QStringLiteral("--type N --set COLUMN=VALUE..."),
                   QStringLiteral("a new name, checked as the Name Entry window checks it"), Writes,
                   Core, Add},
                  {QStringLiteral("edit"), QStringLiteral("NAMEID --set COLUMN=VALUE..."),
                   QStringLiteral("change a name's fields"), Writes, Core, Edit},
                  {QStringLiteral("delete"), QStringLiteral("NAMEID [--yes]"),
                   QStringLiteral("delete a name that no transaction uses"), Writes, Core, Delete},
              });
} // namespace
