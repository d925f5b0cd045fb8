/*
 * Answers the report commands that list periods and the schedule catalogue, show the summary and
 * schedule figures, and write the filing report to PDF. The three verbs that need a date range
 * follow one path: take their own options, get the current filing run, turn the range options into
 * run parameters, then compute. Figures go out as JSON objects or as fixed-width text, and an
 * abandoned run ends with status 1. The verb table at the end ties the handlers to their names and
 * usage texts.
 */
#include "Ctl.h"
#include "CtlRange.h"
#include "CtlReportOutput.h"

#include "datastore/Database.h"
#include "reporting/ReportData.h"
#include "reporting/ReportSelection.h"
#include "reporting/ReportSetup.h"
#include "reporting/ReportTexts.h"
#include "reporting/ScheduleRows.h"
#include "reporting/Summary.h"
#include "shell/Errors.h"
#include "shell/OptData.h"

namespace {

// For the fixed-width text output: June 5, 2024 becomes 06/05/2024, and an invalid date becomes an
// empty string that the caller pads, so the columns after it stay in place.
QString DateText(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

// Used for values stored in JSON objects; DateText above is for text written straight to the
// stream.
const auto Date = &CtlContext::Date;

// The periods as the Report Selection window lists them; INITIAL marks the row it opens on.
int PeriodsVerb(CtlContext& ctx) {
    ctx.NoMoreArguments(0);
    Database& db = ctx.dm.Db();
    ReportSelection selection;
    selection.Load(db);
    // InitialRow gives a position in the list of periods, not a period number, so it is compared
    // with the running index i below. The periods must be loaded first, and i must advance once
    // per record, or the mark lands on the wrong row.
    const int initial = selection.InitialRow(db, QDate::currentDate());
    QList<QJsonObject> rows;
    int i = 0;
    for (const PeriodRecord& p : selection.Periods()) {
        QJsonObject o;
        o[QStringLiteral("BEGINFILINGDATE")] = Date(p.beginFiling);
        o[QStringLiteral("FILINGTHROUGH")] = Date(FilingThrough(p));
        o[QStringLiteral("CYCLE")] = p.cycle;
        o[QStringLiteral("PERIODID")] = p.periodId;
        o[QStringLiteral("PERIODNAME")] = p.name;
        o[QStringLiteral("BEGINDATE")] = Date(p.begin);
        o[QStringLiteral("ENDDATE")] = Date(p.end);
        o[QStringLiteral("SPECIALREPORT")] = p.special ? QStringLiteral("Y") : QStringLiteral("N");
        // Scripts get true or false on each row; people see a star on the opening row and nothing
        // on the others.
        o[QStringLiteral("INITIAL")] =
            ctx.json ? QJsonValue(i == initial)
                     : QJsonValue(i == initial ? QStringLiteral("*") : QString());
        rows << o;
        ++i;
    }
    // QJsonObject keeps its keys sorted, not in the order they were set, so this list is what
    // states the column order. A key added above must be added here too to become a column.
    ctx.PrintRows({QStringLiteral("BEGINFILINGDATE"), QStringLiteral("FILINGTHROUGH"),
                   QStringLiteral("CYCLE"), QStringLiteral("PERIODID"),
                   QStringLiteral("PERIODNAME"), QStringLiteral("BEGINDATE"),
                   QStringLiteral("ENDDATE"), QStringLiteral("SPECIALREPORT"),
                   QStringLiteral("INITIAL")},
                  rows);
    return 0;
}

// The range options, checked by the filing run, turned into the run's parameters. nullopt
// when the run is abandoned (the reason is already on stderr).
std::optional<RunParameters> RangeOptions(CtlContext& ctx, const FilingRun& filing) {
    // A verb must take its own options, such as --schedule or --pdf, before calling this function,
    // because whatever the range options leave behind is checked against zero further arguments.
    // That check comes before the parameters are worked out, so a stray word is reported before
    // RangeParameters starts.
    const CtlRange range = TakeRangeOptions(ctx, filing);
    ctx.NoMoreArguments(0);
    return RangeParameters(ctx, filing, range);
}

// The text form of an amount. JSON values go through CtlContext::Money instead, so the two must
// not be swapped.
QString Money(const Currency& c) {
    return c.Display();
}

int SummaryVerb(CtlContext& ctx) {
    const FilingRun filing = CurrentFilingRun(ctx);
    const std::optional<RunParameters> params = RangeOptions(ctx, filing);
    // The reason has been printed by now, so the verb just returns the failure status.
    if (!params)
        return 1;
    // Runs that choose no period are turned away before any figures are computed. The range has
    // been checked by then, so a mistake in it is reported first.
    if (!filing.ChoosesPeriod())
        throw CivError(QStringLiteral("An independent expenditure report has no summary pages."));
    const SummaryData summary = ComputeSummary(ctx.dm.Db(), filing.FilerId(), *params);
    if (ctx.json) {
        QJsonObject o;
        // The record supplies both names and values, so a field added to SummaryRecord with one of
        // these three kinds appears in the JSON without a change here. A money field without an
        // amount becomes null rather than zero.
        for (const SummaryField& f : SummaryRecord(summary, *params)) {
            switch (f.Type) {
            case SummaryField::Kind::Money:
                o[f.Name] = f.Money ? CtlContext::Money(*f.Money) : QJsonValue();
                break;
            case SummaryField::Kind::Text:
                o[f.Name] = f.Text;
                break;
            case SummaryField::Kind::Date:
                o[f.Name] = Date(f.Date);
                break;
            }
        }
        // Set after the loop, so it would replace a record field of the same name.
        o[QStringLiteral("CYCLE_START")] = Date(params->CycleStart);
        ctx.PrintObject(o);
        return 0;
    }
    QTextStream& out = ctx.out;
    out << "Report Name       " << params->ReportName << "\n"
        << "Reporting Period  " << params->ReportingPeriod << "\n"
        << "Filing Period     " << params->FilingPeriod << "\n"
        << "Cycle Start       " << DateText(params->CycleStart) << "\n";
    // Prints a heading and its lines in columns of 76, 16 and 16 characters, 108 in all. A label
    // longer than 76 is not cut but pushes its amounts to the right. The count is taken on trust:
    // lines must point to at least that many entries.
    const auto block = [&out](const QString& heading, const SummaryLine* lines, int count) {
        out << "\n"
            << heading.leftJustified(76) << QStringLiteral("This Period").rightJustified(16)
            << QStringLiteral("To Date").rightJustified(16) << "\n";
        for (int i = 0; i < count; ++i)
            out << lines[i].Label.leftJustified(76) << Money(lines[i].A).rightJustified(16)
                << Money(lines[i].B).rightJustified(16) << "\n";
    };
    // The counts 7, 11 and 14 must keep step with the arrays in SummaryData: a larger count reads
    // past the end, a smaller one drops lines.
    block(QStringLiteral("SUMMARY"), summary.Cover.data(), 7);
    block(QStringLiteral("RECEIPTS"), summary.Receipts.data(), 11);
    block(QStringLiteral("DISBURSEMENTS"), summary.Disbursements.data(), 14);
    return 0;
}

QJsonObject RowObject(const ScheduleRow& r) {
    QJsonObject o;
    o[QStringLiteral("TRANSID")] = r.TransId;
    o[QStringLiteral("TRANSDATE")] = Date(r.TransDate);
    o[QStringLiteral("NAMEID")] = r.NameId;
    o[QStringLiteral("AMOUNT")] = CtlContext::Money(r.Amount);
    // Null tells a script that the row carries no balance, which differs from a balance of zero.
    o[QStringLiteral("BALANCE")] = r.HasBalance ? CtlContext::Money(r.Balance) : QJsonValue();
    o[QStringLiteral("ADDRESS_ML")] = r.AddressML;
    return o;
}

// Unlike RowObject, this has no null case for the balance: an F-3 row fills all its figures. The
// two kinds share some keys, but the name, prior balance, period amount and payments appear here
// alone.
QJsonObject DebtObject(const F3Row& r) {
    const auto money = &CtlContext::Money;
    QJsonObject o;
    o[QStringLiteral("TRANSID")] = r.TransId;
    o[QStringLiteral("TRANSDATE")] = Date(r.TransDate);
    o[QStringLiteral("NAMEID")] = r.NameId;
    o[QStringLiteral("NAME")] = r.Name;
    o[QStringLiteral("AMOUNT")] = money(r.Amount);
    o[QStringLiteral("PRIOR_BALANCE")] = money(r.PriorBalance);
    o[QStringLiteral("THIS_PERIOD")] = money(r.ThisPeriod);
    o[QStringLiteral("PAYMENTS")] = money(r.Payments);
    o[QStringLiteral("BALANCE")] = money(r.Balance);
    o[QStringLiteral("ADDRESS_ML")] = r.AddressML;
    return o;
}

// One schedule as text: each row's first description line beside its figures, the other
// lines below it, and the footer total.
void PrintSchedule(QTextStream& out, const ScheduleData& s) {
    // Outstanding debts show four figures, other schedules one or two. The total line is placed by
    // the same test: it starts at 58 (12 for the date plus 46 for the description), and debts add
    // 42, three columns of 14, which puts it under Balance.
    const bool debts = s.Schedule.Name == kOutstandingDebtsSchedule;
    out << "SCHEDULE " << s.Schedule.Name << "  " << s.Schedule.Description << "\n";
    QStringList heads = debts ? QStringList{"Prior Bal", "This Period", "Pay/Credit", "Balance"}
                              : QStringList{"Amount"};
    // The heading depends on the schedule, the figure below it on each row's HasBalance, so a row
    // without a balance leaves this column blank.
    if (s.Schedule.TotalLine)
        heads << QStringLiteral("New Balance");
    // The description heading is cut to 44 characters and padded to 46, which leaves at least two
    // spaces before the figures.
    out << QStringLiteral("Date").leftJustified(12)
        << s.Schedule.ColumnADesc.left(44).leftJustified(46);
    for (const QString& h : heads)
        out << h.rightJustified(14);
    out << "\n";
    // Writes one row. A description of "A\nB" puts A beside the date and figures and B on the next
    // line, indented by the 12 characters of the date column. An empty description still splits
    // into one empty piece, so the figures are printed all the same.
    const auto lines = [&out](const QString& date, const QString& description,
                              const QList<Currency>& values) {
        const QStringList text = description.split(QLatin1Char('\n'));
        out << date.leftJustified(12) << text.value(0).leftJustified(46);
        for (const Currency& v : values)
            out << Money(v).rightJustified(14);
        out << "\n";
        for (int i = 1; i < text.size(); ++i)
            out << QString(12, QLatin1Char(' ')) << text[i] << "\n";
    };
    // Both loops run for any schedule; a list that is empty adds nothing.
    for (const ScheduleRow& r : s.Rows) {
        QList<Currency> values{r.Amount};
        if (r.HasBalance)
            values << r.Balance;
        lines(DateText(r.TransDate), r.AddressML, values);
    }
    for (const F3Row& r : s.F3Rows)
        lines(DateText(r.TransDate), r.AddressML,
              {r.PriorBalance, r.ThisPeriod, r.Payments, r.Balance});
    // The footer total stands under Amount, or under Balance on F-3.
    out << QStringLiteral("Total").leftJustified(58) << QString(debts ? 42 : 0, QLatin1Char(' '))
        << Money(s.SumTotal).rightJustified(14) << "\n\n";
}

int SchedulesVerb(CtlContext& ctx) {
    const QString filerId = ctx.Committee();
    // Taken before RangeOptions, which accepts no leftover arguments.
    const std::optional<QString> only = ctx.Option(QStringLiteral("--schedule"));
    const ReportSetup setup = BuildCatalogue();
    // DefOf gives a negative number for a name the catalogue lacks, so a misspelt schedule is
    // refused before the filing run is fetched.
    if (only && setup.DefOf(*only) < 0)
        throw CivError(QStringLiteral("No such schedule: ") + *only);
    const FilingRun filing = CurrentFilingRun(ctx);
    const std::optional<RunParameters> params = RangeOptions(ctx, filing);
    if (!params)
        return 1;
    Database& db = ctx.dm.Db();
    std::vector<ScheduleData> schedules;
    // With a name, just the matching schedules are assembled instead of the whole report. The loop
    // doesn't stop at the first match, so list rows sharing the name all come out.
    if (only) {
        std::vector<ScheduleListRow> list;
        FillScheduleList(setup, list);
        for (const ScheduleListRow& row : list)
            if (row.Name == *only)
                schedules.push_back(AssembleSchedule(db, filerId, *params, setup, row));
    } else {
        schedules = filing.Data(*params, QString()).Schedules;
    }
    // Every schedule that prints; a schedule asked for by name even when empty.
    QJsonArray array;
    for (const ScheduleData& s : schedules) {
        if (!only && !s.HasRows())
            continue;
        // Text is printed as the loop goes, while JSON is gathered in the array and printed once
        // at the end, so that scripts receive one result.
        if (!ctx.json) {
            PrintSchedule(ctx.out, s);
            continue;
        }
        QJsonObject o;
        o[QStringLiteral("NAME")] = s.Schedule.Name;
        o[QStringLiteral("DESCRIPTION")] = s.Schedule.Description;
        o[QStringLiteral("DEF")] = s.Schedule.Def;
        o[QStringLiteral("NUM_COLUMNS")] = s.Schedule.NumColumns;
        o[QStringLiteral("COLUMN_A_DESC")] = s.Schedule.ColumnADesc;
        o[QStringLiteral("TOTAL_LINE")] = s.Schedule.TotalLine;
        o[QStringLiteral("HAS_ROWS")] = s.HasRows();
        o[QStringLiteral("SUM_TOTAL")] = CtlContext::Money(s.SumTotal);
        QJsonArray rows;
        // Ordinary rows come first, then debt rows with their own set of keys. A reader of ROWS
        // has to allow for both shapes.
        for (const ScheduleRow& r : s.Rows)
            rows.append(RowObject(r));
        for (const F3Row& r : s.F3Rows)
            rows.append(DebtObject(r));
        o[QStringLiteral("ROWS")] = rows;
        array.append(o);
    }
    // The column list is empty because the objects bring their own keys. When no schedule
    // qualifies, PrintRows is still called, with an empty list.
    if (ctx.json) {
        QList<QJsonObject> objects;
        for (const QJsonValue& v : array)
            objects << v.toObject();
        ctx.PrintRows({}, objects);
    }
    return 0;
}

QJsonObject ScheduleObject(const ReportSetup& setup, const ScheduleListRow& row, bool json) {
    // Def is the position of the schedule's definition in the setup, so the row must come from a
    // list filled from this same setup.
    const ReportSetupItem& item = setup.At(row.Def);
    QJsonObject o;
    o[QStringLiteral("NAME")] = row.Name;
    o[QStringLiteral("DEF")] = row.Def;
    o[QStringLiteral("DESCRIPTION")] = row.Description;
    o[QStringLiteral("NUM_COLUMNS")] = row.NumColumns;
    o[QStringLiteral("TOTAL_LINE")] = row.TotalLine;
    o[QStringLiteral("COLUMN_A_DESC")] = row.ColumnADesc;
    QJsonArray pairs;
    QStringList pairTexts;
    // Both forms are built side by side and one is picked below. A pair with source 0 and target
    // 1100 reads "0 -> 1100" in text, and pairs are joined by semicolons.
    for (const ReportSetupTransItem& pair : item.Trans) {
        pairs.append(QJsonObject{{QStringLiteral("SOURCE_ACCOUNT"), pair.SourceAccount},
                                 {QStringLiteral("TARGET_ACCOUNT"), pair.TargetAccount}});
        pairTexts << QStringLiteral("%1 -> %2").arg(pair.SourceAccount).arg(pair.TargetAccount);
    }
    QStringList fields;
    for (ScheduleField f : item.Fields)
        fields << ScheduleFieldToken(f);
    // Scripts get lists; people get one line each, "0" standing for any account.
    o[QStringLiteral("TRANS")] = json ? QJsonValue(pairs) : QJsonValue(pairTexts.join("; "));
    o[QStringLiteral("FIELDS")] =
        json ? QJsonValue(QJsonArray::fromStringList(fields)) : QJsonValue(fields.join(", "));
    return o;
}

// The filing report as the committee files it, written to a PDF file without any window.
int FilingVerb(CtlContext& ctx) {
    // The path is taken first, since RangeOptions rejects what it doesn't know.
    const QString path = ctx.Required(QStringLiteral("--pdf"));
    const FilingRun filing = CurrentFilingRun(ctx);
    const std::optional<RunParameters> params = RangeOptions(ctx, filing);
    if (!params)
        return 1;
    // The path is printed after the writer returns. A failed write throws, so standard output then
    // names no file.
    WriteFilingReportPdf(ctx, filing.Data(*params, ctx.dm.Opt().JurisdictionName()), path);
    ctx.out << path << "\n";
    return 0;
}

int CatalogueVerb(CtlContext& ctx) {
    ctx.NoMoreArguments(0);
    const ReportSetup setup = BuildCatalogue();
    std::vector<ScheduleListRow> list;
    FillScheduleList(setup, list);
    QList<QJsonObject> rows;
    for (const ScheduleListRow& row : list)
        rows << ScheduleObject(setup, row, ctx.json);
    ctx.PrintRows({QStringLiteral("NAME"), QStringLiteral("DEF"), QStringLiteral("DESCRIPTION"),
                   QStringLiteral("NUM_COLUMNS"), QStringLiteral("TOTAL_LINE"),
                   QStringLiteral("TRANS"), QStringLiteral("FIELDS"),
                   QStringLiteral("COLUMN_A_DESC")},
                  rows);
    return 0;
}

// Shared by three verbs for help and completion: OptionsOf picks the option names out of this
// text, so an option left out here is not offered by the shell. It must stand above the table,
// because statics in a file are initialised from top to bottom and the table reads it.
const QString kRange = QStringLiteral(
    "(--period CYCLE:PERIODID | --custom --cycle-start D --from D --to D --filing-period T "
    "[--name T]) [--year Y --term T]");

using enum CtlAccess;
using enum CtlApp;
// The noun is shared with the PDF verbs registered elsewhere, and this table supplies its
// description. The filing verb is marked Gui, which CtlNeedsGui reports before the command runs;
// the other four are Core.
const CtlNounTable reportTable(
    QStringLiteral("report"),
    QStringLiteral("reports (a candidate committee without election year or office adds --year "
                   "and --term to a range)"),
    {
        {QStringLiteral("catalogue"), QString(), QStringLiteral("the schedules a report can hold"),
         Reads, Core, CatalogueVerb},
        {QStringLiteral("periods"), QString(),
         QStringLiteral("the periods as the Report Selection window lists them"), Reads, Core,
         PeriodsVerb},
        {QStringLiteral("summary"), kRange, QStringLiteral("the summary pages' figures"), Reads,
         Core, SummaryVerb},
        {QStringLiteral("schedules"), kRange + QStringLiteral(" [--schedule S]"),
         QStringLiteral("the schedules' rows and totals"), Reads, Core, SchedulesVerb},
        {QStringLiteral("filing"), kRange + QStringLiteral(" --pdf FILE"),
         QStringLiteral("the filing report as PDF"), Reads, Gui, FilingVerb},
    });

} // namespace
