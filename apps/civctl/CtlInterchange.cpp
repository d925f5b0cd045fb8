/*
 * Moves data in and out of the database from the command line: a backup or restore of everything,
 * tab-delimited exports, and imports of names or contributions. Each command collects its options
 * and file name, has NoMoreArguments refuse leftovers, and only then hands the work to an
 * interchange class. Results go to ctx.out and progress to ctx.err, so output can be redirected
 * without progress mixed in. Backup, export and the contributions import turn a CivError into a
 * log entry, a prompter message and exit code 1; a UsageError passes on to the caller. The tables
 * at the end tie these functions to their nouns and verbs.
 */
#include "ConsoleProgress.h"
#include "Ctl.h"

#include "interchange/BackupReader.h"
#include "interchange/BackupWriter.h"
#include "interchange/ContributionsImport.h"
#include "interchange/Exports.h"
#include "interchange/InteractiveImport.h"
#include "interchange/InteractiveRestore.h"
#include "shell/Errors.h"
#include "shell/IniFile.h"
#include "shell/OptData.h"

namespace {

// The success text is printed only after Write has returned. A CivError takes the other way out,
// with the same prefixed text for the log and the prompter; any other exception leaves the
// function.
int BackupCommand(CtlContext& ctx) {
    const QString path = ctx.Positional(0, QStringLiteral("FILE"));
    ctx.NoMoreArguments(1);
    try {
        // Lives inside the try block, so it is destroyed before the handler or the success line
        // writes anything.
        ConsoleProgress progress(ctx.err);
        BackupWriter writer(ctx.dm.Db(), progress, [&](const QString& line) { ctx.dm.Log(line); });
        writer.Write(path, ctx.dm.Now());
    } catch (const CivError& e) {
        const QString message = BackupWriter::kErrorPrefix + e.message();
        ctx.dm.Log(message);
        ctx.dm.prompter().Error(message);
        return 1;
    }
    ctx.dm.Log(QStringLiteral("Backup written to ") + path);
    ctx.out << BackupWriter::kSuccessMessage << "\n";
    return 0;
}

// Runs in three steps: confirm, replace the data, then point the program at a committee the new
// data holds. No CivError is caught here, so one thrown by the reader reaches the caller and the
// last step does not run.
int RestoreCommand(CtlContext& ctx) {
    const QString path = ctx.Positional(0, QStringLiteral("FILE"));
    ctx.NoMoreArguments(1);
    // Asked before the reader is built, so a refusal leaves the database and the settings as they
    // were. It still ends in exit code 1, which lets a script tell it from a finished restore.
    if (!ctx.dm.prompter().ConfirmDestructive(InteractiveRestore::Question(path))) {
        ctx.err << "Cancelled.\n";
        return 1;
    }
    // Result and summary are declared outside the block because the reader and the progress
    // display end with it, before the summary is printed.
    bool restored = false;
    QString summary;
    {
        ConsoleProgress progress(ctx.err);
        BackupReader reader(
            ctx.dm.Db(), ctx.dm.prompter(), progress,
            [&](const QString& line) { ctx.dm.Log(line); }, [&] { return ctx.dm.Now(); });
        restored = reader.Restore(path);
        summary = reader.Summary();
    }
    // The committee settings below change only after a successful restore. On failure this
    // function adds no message of its own and gives only the exit code.
    if (!restored)
        return 1;
    ctx.dm.Log(summary + QStringLiteral(" (") + path + QLatin1Char(')'));
    ctx.out << summary << "\n";
    // As in the program: a file of one committee leaves that committee open, and the next
    // command works on it.
    if (const std::optional<QString> only = BackupReader::OnlyCommittee(ctx.dm.Db())) {
        // The id is set in two places that must agree: the options in use now, and LastOrg in the
        // settings file.
        ctx.dm.Opt().SetCurrentFilerId(*only);
        IniFile(ctx.dm.SettingsFileName())
            .WriteString(QStringLiteral("General"), QStringLiteral("LastOrg"), *only);
        ctx.out << QStringLiteral("Committee ") << *only << QStringLiteral(" is open.\n");
    } else {
        // With no single committee to choose, the old id is cleared in both places. Left alone, it
        // could name a committee that the replaced data no longer has.
        ctx.dm.Opt().SetCurrentFilerId(QString());
        IniFile(ctx.dm.SettingsFileName())
            .WriteString(QStringLiteral("General"), QStringLiteral("LastOrg"), QString());
    }
    return 0;
}

// Serves all three export verbs, told apart by the text in what. Filter options are asked for only
// when it is "filtered"; the other two verbs never take them, so they are left for NoMoreArguments
// to find.
int ExportCommand(CtlContext& ctx, const QString& what) {
    FilterCriteria criteria;
    if (what == QLatin1String("filtered")) {
        // Each option is paired with the address of the criteria member it fills, so a new text
        // filter needs just one more entry. An option left out does not touch its member. A value
        // is stored in upper case: --city Fresno becomes FRESNO.
        const std::pair<const char*, QString*> patterns[] = {
            {"--city", &criteria.city},
            {"--state", &criteria.state},
            {"--affiliation", &criteria.affiliation},
            {"--occupation", &criteria.occupation},
            {"--employer", &criteria.employer},
            {"--event", &criteria.event}};
        for (const auto& [name, field] : patterns)
            if (const auto value = ctx.Option(QString::fromLatin1(name)))
                *field = value->toUpper();
        // The limits are handed on as typed, without being parsed as amounts here; an option left
        // out gives a null string.
        criteria.minimum = ctx.Option(QStringLiteral("--min")).value_or(QString());
        criteria.maximum = ctx.Option(QStringLiteral("--max")).value_or(QString());
        // The ZIP pattern is compared as typed.
        if (const auto zip = ctx.Option(QStringLiteral("--zip")))
            criteria.zip = *zip;
        // The same pairing for dates, except that the members are optional: a date not given stays
        // as FilterCriteria set it instead of becoming some boundary date.
        const std::pair<const char*, std::optional<QDate>*> dates[] = {
            {"--from", &criteria.fromDate},
            {"--to", &criteria.toDate},
            {"--entered-from", &criteria.enteredFrom},
            {"--entered-to", &criteria.enteredTo}};
        for (const auto& [name, field] : dates)
            if (const auto value = ctx.Option(QString::fromLatin1(name)))
                *field = CtlContext::ParseDate(*value);
        // Upper-cased and split at commas with empty parts dropped, so "name,,date" gives the two
        // fields NAME and DATE. The order typed is the order kept.
        if (const auto sort = ctx.Option(QStringLiteral("--sort")))
            criteria.sortFields = sort->toUpper().split(QLatin1Char(','), Qt::SkipEmptyParts);
    }
    const QString path = ctx.Positional(0, QStringLiteral("FILE"));
    ctx.NoMoreArguments(1);
    const QString filerId = ctx.Committee();
    const bool names = what == QLatin1String("names");
    // Contributors and filtered exports share one failure text; names has its own.
    const QString failure = names ? Exports::kNamesError : Exports::kCombinedError;
    qint64 rows = 0;
    try {
        ConsoleProgress progress(ctx.err);
        if (names)
            rows = Exports::WriteNames(ctx.dm.Db(), filerId, path, progress);
        else if (what == QLatin1String("contributors"))
            rows = Exports::WriteContributors(ctx.dm.Db(), ctx.dm.prompter(), filerId,
                                              ctx.dm.Opt().CurrentCycle(), path, progress);
        else
            rows = Exports::WriteFiltered(ctx.dm.Db(), filerId, criteria, path, progress);
    } catch (const CivError& e) {
        // The log gets the detail for every kind of export. The prompter shows it only for
        // contributors and filtered; for names it shows the fixed text alone, so the cause of a
        // failed names export has to be looked up in the log.
        ctx.dm.Log(failure + QLatin1Char(' ') + e.message());
        ctx.dm.prompter().Error(names ? failure : failure + e.message());
        return 1;
    }
    ctx.dm.Log(QStringLiteral("Exported %1 rows to %2").arg(rows).arg(path));
    // A names or contributors export saves its path in the options as the export file. A filtered
    // export leaves the path saved there unchanged.
    if (what != QLatin1String("filtered")) {
        ctx.dm.Opt().SetExportFile(path);
        ctx.dm.Opt().Save();
    }
    ctx.out << Exports::kSuccess << "\n";
    return 0;
}

// A kind by its name in the catalogue ("ReceiveIndividual") or its number.
TransactionKind ImportKindOption(CtlContext& ctx, const QString& text) {
    // toInt sets this only when the whole text is a number, so "12abc" is compared as a name. The
    // flag is needed because a failed conversion returns 0, which on its own could match a kind
    // whose code is 0.
    bool number = false;
    const int code = text.toInt(&number);
    // Searches the importable kinds, not the whole catalogue, so a valid kind that cannot be
    // imported is refused like an unknown one.
    for (TransactionKind k : ContributionsImport::ImportKinds()) {
        const KindInfo& info = KindCatalogue::Of(k);
        if ((number && info.Code() == code) ||
            text.compare(QString::fromLatin1(info.name), Qt::CaseInsensitive) == 0)
            return k;
    }
    // Built from the same list the search used, so the message names exactly the kinds that are
    // accepted.
    QStringList names;
    for (TransactionKind k : ContributionsImport::ImportKinds())
        names << QString::fromLatin1(KindCatalogue::Of(k).name);
    Q_UNUSED(ctx);
    throw UsageError{QStringLiteral("--kind takes one of ") + names.join(QStringLiteral(", "))};
}

// Turns the options into a ContributionsImportOptions, runs the importer or its preview, and
// prints the summary as JSON or text. Contradictory options throw a UsageError before the file is
// opened; a CivError from the import itself is logged and shown.
int ImportContributions(CtlContext& ctx) {
    ContributionsImportOptions options;
    const std::optional<QString> layout = ctx.Option(QStringLiteral("--layout"));
    const std::optional<QString> map = ctx.Option(QStringLiteral("--map"));
    if (layout && map)
        throw UsageError{QStringLiteral("--layout and --map exclude each other")};
    // Sets both kinds, so --org-kind has to be read after it. With --kind A --org-kind B the
    // result is A for kind and B for orgKind; in the reverse order --kind would overwrite B.
    if (const auto kind = ctx.Option(QStringLiteral("--kind")))
        options.kind = options.orgKind = ImportKindOption(ctx, *kind);
    if (const auto kind = ctx.Option(QStringLiteral("--org-kind")))
        options.orgKind = ImportKindOption(ctx, *kind);
    if (const auto type = ctx.Option(QStringLiteral("--org-type"))) {
        options.orgNameType = ctx.ParseInt(*type, QStringLiteral("--org-type"));
        // Both ends are allowed: 2 and 11 pass, 1 and 12 are refused.
        if (options.orgNameType < 2 || options.orgNameType > 11)
            throw UsageError{QStringLiteral("--org-type takes a name type from 2 to 11")};
    }
    if (const auto batch = ctx.Option(QStringLiteral("--batch")))
        options.batch = *batch;
    if (const auto date = ctx.Option(QStringLiteral("--batch-date")))
        options.batchDate = CtlContext::ParseDate(*date);
    if (const auto vendor = ctx.Option(QStringLiteral("--fee-vendor"))) {
        // One option takes either an id or a name. "15" sets feeVendorId to 15 and no name; "Card
        // Fees" fails the conversion, which leaves the id at 0 and stores the text as the name. A
        // vendor whose name is all digits can therefore be given only by id.
        bool number = false;
        options.feeVendorId = vendor->toInt(&number);
        if (!number)
            options.feeVendorName = *vendor;
    }
    const std::optional<QString> period = ctx.Option(QStringLiteral("--period"));
    const bool cycle = ctx.Flag(QStringLiteral("--cycle"));
    if (period && cycle)
        throw UsageError{QStringLiteral("--period and --cycle exclude each other")};
    if (period) {
        // "7:3" gives cycle 7 and period 3. "7" splits into one part and "7:3:1" into three, and
        // both are refused. With neither --period nor --cycle, options.dates keeps its default.
        const QStringList parts = period->split(QLatin1Char(':'));
        if (parts.size() != 2)
            throw UsageError{QStringLiteral("--period takes CYCLE:PERIODID")};
        options.dates = ContributionsImportOptions::Dates::Period;
        options.cycle = ctx.ParseInt(parts[0], QStringLiteral("--period"));
        options.period = ctx.ParseInt(parts[1], QStringLiteral("--period"));
    } else if (cycle) {
        options.dates = ContributionsImportOptions::Dates::Cycle;
    }
    const bool dryRun = ctx.Flag(QStringLiteral("--dry-run"));
    const QString path = ctx.Positional(0, QStringLiteral("FILE"));
    ctx.NoMoreArguments(1);
    // Called without using its result: the importer gets its data through ctx.dm, not through an
    // id passed here.
    ctx.Committee();

    ImportSummary s;
    // Loading the layout is inside the try as well, so a CivError from it is logged and shown just
    // like one from the import. --map gives the layout file itself, while --layout gives a name to
    // look up in the data folder.
    try {
        if (map)
            options.layout = ContributionLayout::Load(*map);
        else if (layout)
            options.layout = ContributionLayout::Named(ctx.dm.DataFolder(), *layout);
        ConsoleProgress progress(ctx.err);
        progress.SetMessage(dryRun ? QStringLiteral("Checking") : QStringLiteral("Importing"));
        ContributionsImport::Hooks hooks;
        // Holds progress by reference. The importer is declared after it and so is destroyed
        // first, which keeps the reference valid for as long as the importer can call it.
        hooks.progress = [&](int percent) { progress.SetProgress(percent); };
        ContributionsImport import(ctx.dm, options, hooks);
        // Preview and Import return the same summary type, so everything below serves both; the
        // written flag and dryRun tell them apart.
        s = dryRun ? import.Preview(path) : import.Import(path);
    } catch (const CivError& e) {
        ctx.dm.Log(QStringLiteral("Import of contributions from ") + path +
                   QStringLiteral(" failed: ") + e.message());
        ctx.dm.prompter().Error(e.message());
        return 1;
    }
    // True when rows were refused and none got in. No contributions, no refunds and 3 refused give
    // exit code 1; 5 contributions and 3 refused give 0, as does a file whose rows were all
    // skipped.
    const bool nothingForAnError = s.contributions + s.refunds == 0 && s.refused > 0;
    if (ctx.json) {
        QJsonObject o{{QStringLiteral("ROWS_READ"), s.rowsRead},
                      {QStringLiteral("NAMES_MATCHED"), s.namesMatched},
                      {QStringLiteral("NAMES_NEW"), s.namesNew},
                      {QStringLiteral("CONTRIBUTIONS"), s.contributions},
                      {QStringLiteral("REFUNDS"), s.refunds},
                      {QStringLiteral("SKIPPED"), s.skipped},
                      {QStringLiteral("REFUSED"), s.refused},
                      {QStringLiteral("GROSS"), CtlContext::Money(s.gross)},
                      {QStringLiteral("FEES"), CtlContext::Money(s.fees)},
                      {QStringLiteral("NET"), CtlContext::Money(s.Net())},
                      {QStringLiteral("BATCH"), s.batch},
                      {QStringLiteral("WRITTEN"), s.written},
                      {QStringLiteral("LOG"), s.logPath}};
        // FEE_PROBLEM and NOTICES are present only when they have content, so a reader must test
        // for the key. ROWS is there even when it is empty.
        if (!s.feeProblem.isEmpty())
            o.insert(QStringLiteral("FEE_PROBLEM"), s.feeProblem);
        if (!s.notices.isEmpty())
            o.insert(QStringLiteral("NOTICES"), QJsonArray::fromStringList(s.notices));
        QJsonArray notes;
        for (const ImportRowNote& n : s.notes)
            notes.append(QJsonObject{{QStringLiteral("LINE"), double(n.line)},
                                     {QStringLiteral("RECEIPTID"), n.receiptId},
                                     {QStringLiteral("NAME"), n.name},
                                     {QStringLiteral("MESSAGE"), n.message},
                                     {QStringLiteral("SKIPPED"), n.skipped}});
        o.insert(QStringLiteral("ROWS"), notes);
        ctx.PrintObject(o);
    } else {
        for (const QString& line : ContributionsImport::SummaryLines(s))
            ctx.out << line << "\n";
        if (!s.feeProblem.isEmpty())
            ctx.out << s.feeProblem << "\n";
        for (const ImportRowNote& n : s.notes)
            ctx.out << ContributionsImport::NoteLine(n) << "\n";
        // A run that was neither written nor a dry run, such as a cancelled one, prints neither
        // line.
        if (s.written)
            ctx.out << QStringLiteral("Log saved to file: ") << s.logPath << "\n";
        else if (dryRun)
            ctx.out << QStringLiteral("Nothing was written (--dry-run).") << "\n";
    }
    // A cancelled run fails whatever its counts say, but only after the summary has been printed.
    if (s.cancelled)
        return 1;
    return nothingForAnError ? 1 : 0;
}

// Runs the interactive names import without asking anyone: the answer is settled from the options
// beforehand, and the ask hook returns it to each question. Without --existing that answer is a
// plain No.
int ImportNames(CtlContext& ctx) {
    NamesImport::Answer existing = NamesImport::Answer::No;
    if (const auto choice = ctx.Option(QStringLiteral("--existing"))) {
        if (*choice == QLatin1String("yes-all"))
            existing = NamesImport::Answer::YesToAll;
        else if (*choice == QLatin1String("no-all"))
            existing = NamesImport::Answer::NoToAll;
        else
            throw UsageError{QStringLiteral("--existing takes yes-all or no-all")};
    }
    const QString path = ctx.Positional(0, QStringLiteral("FILE"));
    ctx.NoMoreArguments(1);
    ctx.Committee();

    ConsoleProgress progress(ctx.err);
    QString status;
    NamesImport::Hooks hooks;
    // The import's log lines are this command's output, so they go to ctx.out while progress stays
    // on ctx.err.
    hooks.log = [&](const QString& line) { ctx.out << line << "\n"; };
    hooks.message = [&](const QString& text) {
        // Kept as well as shown, because the last message is also what decides the exit code.
        status = text;
        progress.SetMessage(text);
    };
    hooks.progress = [&](int percent) { progress.SetProgress(percent); };
    hooks.ask = [&](const QString&) { return existing; };
    InteractiveImport import(ctx.dm, hooks);
    const bool finished = import.Run(path);
    // The message line's last text: "Import Complete.", "Import Cancelled." or, when the
    // import stopped on an error, "Import in Error.".
    if (!status.isEmpty())
        ctx.out << status << "\n";
    // Both conditions are needed: a run that returns true but whose last message is not kComplete
    // still gives 1.
    return finished && status == NamesImport::kComplete ? 0 : 1;
}

using enum CtlAccess;
using enum CtlApp;
// The text each lambda passes must match the literals in ExportCommand. One it does not know would
// run as a filtered export with default criteria.
const CtlNounTable exportTable(
    QStringLiteral("export"), QStringLiteral("tab-delimited files of the current committee"),
    {
        {QStringLiteral("names"), QStringLiteral("FILE"), QStringLiteral("the committee's names"),
         Reads, Core, [](CtlContext& ctx) { return ExportCommand(ctx, QStringLiteral("names")); }},
        {QStringLiteral("contributors"), QStringLiteral("FILE"),
         QStringLiteral("contributors with their totals"), Reads, Core,
         [](CtlContext& ctx) { return ExportCommand(ctx, QStringLiteral("contributors")); }},
        {QStringLiteral("filtered"),
         QStringLiteral("FILE [--city P] [--state P] [--zip P] [--affiliation P] [--occupation P] "
                        "[--employer P] [--event P] [--min X] [--max X] [--from D] [--to D] "
                        "[--entered-from D] [--entered-to D] [--sort F1,F2,F3]"),
         QStringLiteral("the names and contributions a filter picks, sorted"), Reads, Core,
         [](CtlContext& ctx) { return ExportCommand(ctx, QStringLiteral("filtered")); }},
    });
// The bars in the usage text repeat the exclusions that ImportContributions enforces, so change
// both together. Access is set per verb, which makes contributions count as Writes even with
// --dry-run.
const CtlNounTable importTable(
    QStringLiteral("import"),
    QStringLiteral("tab-delimited and comma-separated files into the current committee"),
    {{QStringLiteral("names"), QStringLiteral("FILE [--existing yes-all|no-all]"),
      QStringLiteral("names from a tab-delimited file"), Writes, Core, ImportNames},
     {QStringLiteral("contributions"),
      QStringLiteral("FILE [--layout NAME | --map FILE] [--kind K] [--org-kind K] "
                     "[--org-type T] [--batch B] [--batch-date D] "
                     "[--fee-vendor NAMEID|NAME] [--period CYCLE:PERIODID | --cycle] "
                     "[--dry-run]"),
      QStringLiteral("a donation platform's CSV or tab-delimited file as one "
                     "deposit batch"),
      Writes, Core, ImportContributions}});
// The backup only reads the database.
const CtlNounTable backupTable(QStringLiteral("backup"), QStringLiteral("backups"),
                               {{QString(), QStringLiteral("FILE"),
                                 QStringLiteral("every committee, name and transaction"), Reads,
                                 Core, BackupCommand}});
const CtlNounTable restoreTable(QStringLiteral("restore"), QStringLiteral("backups"),
                                {{QString(), QStringLiteral("FILE --yes"),
                                  QStringLiteral("replace all data with a backup's"), Writes, Core,
                                  RestoreCommand}});

} // namespace
