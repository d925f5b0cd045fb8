/*
 * Carries out the committee verbs on the command line. A handler checks its arguments, opens a
 * CommitteeStore positioned on the current committee, and leaves the work to CommitteeProperties
 * (new, edit) or CommitteeCommands (renumber, delete and the two clears). CtlCommitteeHost answers
 * what those commands would otherwise ask a window. Two places say which committee is in use: the
 * current filer id held by Opt, and the LastOrg key in the settings file. Handlers return 0 when
 * done and 1 when the command did not go through, and throw CivError for a committee that does not
 * exist.
 */
#include "Ctl.h"

#include "committees/Committee.h"
#include "committees/CommitteeCommands.h"
#include "committees/CommitteeHost.h"
#include "committees/CommitteeProperties.h"
#include "committees/CommitteeSelect.h"
#include "committees/CommitteeStore.h"
#include "shell/Errors.h"
#include "shell/IniFile.h"
#include "shell/OptData.h"

namespace {
const QString kGeneral = QStringLiteral("General");
const QString kLastOrg = QStringLiteral("LastOrg");

// The main window's part in the committee commands, for a run without windows: the
// committee a command makes current is remembered in the settings file as the program would.
class CtlCommitteeHost : public CommitteeHost {
public:
    // The two optional values are answers given in advance: chosen is what ChooseCommittee
    // returns, newFilerId what AskNewFilerId returns. A command that needs neither leaves both
    // empty.
    CtlCommitteeHost(CtlContext& ctx, std::optional<QString> chosen = std::nullopt,
                     std::optional<QString> newFilerId = std::nullopt)
        : m_ctx(ctx), m_ini(ctx.dm.SettingsFileName()), m_chosen(std::move(chosen)),
          m_newFilerId(std::move(newFilerId)) {}

    bool HasDocumentWindows() override { return false; }
    void CloseAllWindows() override {}
    void SaveWindowLayout() override {}
    void RestoreWindowLayout() override {}
    void SelectCommittee(const QString& filerId) override {
        m_ctx.dm.Opt().SetCurrentFilerId(filerId);
        // LastOrg follows only if CloseCommittee on this same host found it naming the committee
        // being closed. With LastOrg "A", closing A and selecting B writes "B"; with LastOrg "C",
        // the same two calls leave "C" alone.
        if (m_closedLastOrg)
            m_ini.WriteString(kGeneral, kLastOrg, filerId);
    }
    void CloseCommittee() override {
        // The id has to be read before it is cleared below, because the comparison with LastOrg
        // needs it.
        const QString closing = m_ctx.dm.Opt().CurrentFilerId();
        m_closedLastOrg = m_ini.ReadString(kGeneral, kLastOrg) == closing;
        if (m_closedLastOrg)
            m_ini.WriteString(kGeneral, kLastOrg, QString());
        m_ctx.dm.Opt().SetCurrentFilerId(QString());
    }
    void RefreshTitle() override {}
    void RefreshViews() override {}
    void Log(const QString& message) override { m_ctx.dm.Log(message); }
    // --yes answers the backup offer too; a script makes its backup with the backup command
    // first, so the clear goes on.
    bool Backup() override {
        m_ctx.err << "civctl: no interactive backup here; make one with the backup command before "
                     "clearing data.\n";
        return true;
    }
    std::optional<QString> NewCommitteeProperties() override { return std::nullopt; }
    std::optional<QString> ChooseCommittee() override { return m_chosen; }
    // The exchange hands the id out once and leaves nullopt behind, so a caller that asks again
    // gets no answer instead of the same entry for ever.
    std::optional<QString> AskNewFilerId() override { return std::exchange(m_newFilerId, {}); }

private:
    CtlContext& m_ctx;
    IniFile m_ini;
    std::optional<QString> m_chosen;
    std::optional<QString> m_newFilerId;
    bool m_closedLastOrg = false;
};

CommitteeStore OpenStore(CtlContext& ctx) {
    Dm& dm = ctx.dm;
    // The clock lambda refers to the context's Dm and to nothing local, so it still works after
    // the store is returned. The store must not outlive that Dm.
    CommitteeStore store(dm.Db(), [&dm] { return dm.Now(); });
    store.Reload();
    store.SetCurrent(dm.Opt().CurrentFilerId());
    return store;
}

int List(CtlContext& ctx) {
    ctx.NoMoreArguments(0);
    CommitteeSelect select(ctx.dm.Db(), ctx.dm.Opt().CurrentFilerId());
    QList<QJsonObject> rows;
    for (const auto& r : select.Rows()) {
        QJsonObject o;
        o[QStringLiteral("FILERID")] = r.filerId;
        o[QStringLiteral("NAME")] = r.name;
        rows << o;
    }
    ctx.PrintRows({QStringLiteral("FILERID"), QStringLiteral("NAME")}, rows);
    return 0;
}

int Show(CtlContext& ctx) {
    ctx.NoMoreArguments(1);
    // Committee() is asked only when no id was given, so showing a named committee does not depend
    // on a current one being set.
    const QString filerId = ctx.args.isEmpty() ? ctx.Committee() : ctx.args.at(0);
    CommitteeStore store = OpenStore(ctx);
    const Record* row = store.Find(filerId);
    if (!row)
        throw CivError(QStringLiteral("Committee not found: ") + filerId);
    QJsonObject object;
    // Both forms are filled in one pass. QJsonObject sorts its keys, so the text form needs a list
    // of its own to keep the columns in table order.
    QList<std::pair<QString, QString>> lines;
    for (const ColumnDef& c : CommitteeStore::Columns().Def().columns) {
        const QString name = c.name.toUpper();
        const QVariant v = row->Value(name);
        const QString text = TableColumns::DisplayText(ctx.dm.Db(), c, v);
        lines.append({name, text});
        // The JSON keeps nulls and numbers as such; a column of another type, a date for instance,
        // goes in as its display text.
        if (v.isNull())
            object[name] = QJsonValue::Null;
        else if (c.type == ColumnType::Integer || c.type == ColumnType::SmallInt)
            object[name] = v.toInt();
        else if (c.type == ColumnType::Double)
            object[name] = v.toDouble();
        else
            object[name] = text;
    }
    // Derived fields come after the stored columns and are strings in both forms.
    const auto derived = store.Derived(*row);
    for (const QString& f : CommitteeStore::DerivedFields()) {
        lines.append({f, derived.value(f)});
        object[f] = derived.value(f);
    }
    if (ctx.json) {
        ctx.PrintObject(object);
        return 0;
    }
    int width = 0;
    // Names are padded to the longest one. With just NAME (4) and FILERID (7), NAME gets three
    // blanks of padding before the two that separate it from its value.
    for (const auto& [name, text] : lines)
        width = std::max(width, int(name.size()));
    for (const auto& [name, text] : lines)
        ctx.out << name.leftJustified(width) << "  " << text << "\n";
    return 0;
}

// Runs the properties logic's Finish over the given fields; its messages go to stderr.
int Save(CtlContext& ctx, CommitteeStore& store, bool isNew, const QString& filerId) {
    // SetOptions takes the pairs out of args before the rest is counted. For a new committee one
    // argument remains, the filer id, because Positional reads it without removing it.
    const auto sets = ctx.SetOptions();
    ctx.NoMoreArguments(isNew ? 1 : 0);
    CommitteeProperties props(store, ctx.dm.prompter(), isNew);
    if (isNew)
        props.SetField(QStringLiteral("FILERID"), filerId);
    // The pairs go in after the filer id and in the order given, so when two name the same column
    // the later one is set last.
    for (const auto& [column, value] : sets)
        props.SetField(column, value);
    // An edit whose values change nothing ends here with success and without calling Finish. A new
    // committee goes on to Finish in any case.
    if (!isNew && !props.Modified()) {
        ctx.err << "No changes.\n";
        return 0;
    }
    props.Finish();
    // The outcome is read from the saved id: empty means that nothing was saved, and the run ends
    // with 1.
    if (props.SavedFilerId().isEmpty())
        return 1;
    ctx.out << props.SavedFilerId() << "\n";
    return 0;
}

int Open(CtlContext& ctx) {
    ctx.NoMoreArguments(1);
    const QString filerId = ctx.Positional(0, QStringLiteral("FILERID"));
    // Checked before anything is changed, so an unknown id leaves both the current committee and
    // LastOrg as they were.
    if (!FilerIdExists(ctx.dm.Db(), filerId))
        throw CivError(QStringLiteral("Committee not found: ") + filerId);
    ctx.dm.Opt().SetCurrentFilerId(filerId);
    // Unlike SelectCommittee in the host, this writes LastOrg whatever it held before.
    IniFile(ctx.dm.SettingsFileName()).WriteString(kGeneral, kLastOrg, filerId);
    ctx.out << filerId << "\n";
    return 0;
}

int Renumber(CtlContext& ctx) {
    ctx.NoMoreArguments(1);
    const QString entry = ctx.Positional(0, QStringLiteral("NEW"));
    // Called only for its error: without a valid current committee there is nothing to renumber,
    // and the run stops before the store is opened.
    ctx.Committee();
    CommitteeStore store = OpenStore(ctx);
    CtlCommitteeHost host(ctx, std::nullopt, entry);
    CommitteeCommands commands(store, ctx.dm.prompter(), host);
    if (!commands.CorrectFilerId())
        return 1;
    // The id is read back from the store after the correction, not echoed from the command line.
    ctx.out << store.CurrentFilerId() << "\n";
    return 0;
}

int Delete(CtlContext& ctx) {
    ctx.NoMoreArguments(1);
    const QString filerId = ctx.Positional(0, QStringLiteral("FILERID"));
    if (!FilerIdExists(ctx.dm.Db(), filerId))
        throw CivError(QStringLiteral("Committee not found: ") + filerId);
    CommitteeStore store = OpenStore(ctx);
    // The id goes in as the answer to ChooseCommittee, so the committee to delete need not be the
    // current one.
    CtlCommitteeHost host(ctx, filerId);
    CommitteeCommands commands(store, ctx.dm.prompter(), host);
    if (!commands.DeleteCommittee())
        return 1;
    // A remembered committee that is gone would only be looked for at the next start.
    IniFile ini(ctx.dm.SettingsFileName());
    // The host's CloseCommittee compares LastOrg with the current committee only. If A is current
    // and LastOrg names B, deleting B would not be noticed there, so the deleted id itself is
    // compared here.
    if (ini.ReadString(kGeneral, kLastOrg) == filerId)
        ini.WriteString(kGeneral, kLastOrg, QString());
    return 0;
}

// Shared by both clear verbs; names decides whether the names go along with the transactions.
// Committee() is again called just to stop a run that has no current committee.
int Clear(CtlContext& ctx, bool names) {
    ctx.NoMoreArguments(0);
    ctx.Committee();
    CommitteeStore store = OpenStore(ctx);
    CtlCommitteeHost host(ctx);
    CommitteeCommands commands(store, ctx.dm.prompter(), host);
    const bool cleared =
        names ? commands.ClearAllNamesAndTransactions() : commands.ClearAllTransactions();
    return cleared ? 0 : 1;
}

int New(CtlContext& ctx) {
    const QString filerId = ctx.Positional(0, QStringLiteral("FILERID"));
    CommitteeStore store = OpenStore(ctx);
    return Save(ctx, store, true, filerId);
}

int Edit(CtlContext& ctx) {
    const QString filerId = ctx.Committee();
    CommitteeStore store = OpenStore(ctx);
    // Puts the store on the very id that Committee() has checked, so the record edited is the one
    // that was verified.
    store.SetCurrent(filerId);
    return Save(ctx, store, false, filerId);
}

using enum CtlAccess;
using enum CtlApp;
// The access column decides what still runs on a database that is not at the current revision.
// Open counts as Reads although it moves the current committee and LastOrg, so a committee can
// still be chosen then.
const CtlNounTable committeeTable(
    QStringLiteral("committee"), QStringLiteral("the committees of the data folder"),
    {
        {QStringLiteral("list"), QString(), QStringLiteral("every committee"), Reads, Core, List},
        {QStringLiteral("show"), QStringLiteral("[FILERID]"),
         QStringLiteral("the committee's record (default: the current committee)"), Reads, Core,
         Show},
        {QStringLiteral("new"), QStringLiteral("FILERID --set COLUMN=VALUE..."),
         QStringLiteral("a new committee, checked as the properties window checks it"), Writes,
         Core, New},
        {QStringLiteral("edit"), QStringLiteral("--set COLUMN=VALUE..."),
         QStringLiteral("change the current committee's record"), Writes, Core, Edit},
        {QStringLiteral("open"), QStringLiteral("FILERID"),
         QStringLiteral("make the committee the current one"), Reads, Core, Open},
        {QStringLiteral("renumber"), QStringLiteral("NEW [--yes]"),
         QStringLiteral("give the current committee a new filer id"), Writes, Core, Renumber},
        {QStringLiteral("delete"), QStringLiteral("FILERID [--yes]"),
         QStringLiteral("delete a committee with its names and transactions"), Writes, Core,
         Delete},
        {QStringLiteral("clear-transactions"), QStringLiteral("[--yes]"),
         QStringLiteral("delete the current committee's transactions"), Writes, Core,
         [](CtlContext& ctx) { return Clear(ctx, false); }},
        {QStringLiteral("clear-names"), QStringLiteral("[--yes]"),
         QStringLiteral("delete the current committee's names and transactions"), Writes, Core,
         [](CtlContext& ctx) { return Clear(ctx, true); }},
    });
} // namespace
