#include "Ctl.h"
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

QString DateText(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

// The periods as the Report Selection window lists them; INITIAL marks the row it opens on.
int PeriodsVerb(CtlContext& ctx) {
    ctx.NoMoreArguments(1);
    Database& db = ctx.dm.Db();
    ReportSelection selection;
    selection.Load(db);
    const int initial = selection.InitialRow(db, QDate::currentDate());
    QList<QJsonObject> rows;
    int i = 0;
    for (const ReportPeriod& p : selection.Periods()) {
        QJsonObject o;
        o[QStringLiteral("BEGINFILINGDATE")] = DateText(p.BeginFilingDate);
        o[QStringLiteral("FILINGTHROUGH")] = DateText(FilingThrough(p));
        o[QStringLiteral("CYCLE")] = p.Cycle;
        o[QStringLiteral("PERIODID")] = p.PeriodId;
        o[QStringLiteral("PERIODNAME")] = p.PeriodName;
        o[QStringLiteral("BEGINDATE")] = DateText(p.BeginDate);
        o[QStringLiteral("ENDDATE")] = DateText(p.EndDate);
        o[QStringLiteral("SPECIALREPORT")] = p.SpecialReport;
        o[QStringLiteral("INITIAL")] =
            ctx.json ? QJsonValue(i == initial)
                     : QJsonValue(i == initial ? QStringLiteral("*") : QString());
        rows << o;
        ++i;
    }
    ctx.PrintRows({QStringLiteral("BEGINFILINGDATE"), QStringLiteral("FILINGTHROUGH"),
                   QStringLiteral("CYCLE"), QStringLiteral("PERIODID"),
                   QStringLiteral("PERIODNAME"), QStringLiteral("BEGINDATE"),
                   QStringLiteral("ENDDATE"), QStringLiteral("SPECIALREPORT"),
                   QStringLiteral("INITIAL")},
                  rows);
    return 0;
}

// The range options, checked as the Report Selection window checks them, turned into the
// run's parameters as the filing-report run derives them. nullopt when the run is abandoned
// (the reason is already on stderr).
std::optional<RunParameters> RangeOptions(CtlContext& ctx, const QString& filerId) {
    Database& db = ctx.dm.Db();
    const std::optional<QString> period = ctx.Option(QStringLiteral("--period"));
    const bool custom = ctx.Flag(QStringLiteral("--custom"));
    const std::optional<QString> cycleStart = ctx.Option(QStringLiteral("--cycle-start"));
    const std::optional<QString> from = ctx.Option(QStringLiteral("--from"));
    const std::optional<QString> to = ctx.Option(QStringLiteral("--to"));
    const std::optional<QString> name = ctx.Option(QStringLiteral("--name"));
    const std::optional<QString> filingPeriod = ctx.Option(QStringLiteral("--filing-period"));
    const std::optional<QString> year = ctx.Option(QStringLiteral("--year"));
    const std::optional<QString> term = ctx.Option(QStringLiteral("--term"));

    RunRequest request;
    request.Committee = ReadReportCommittee(db, filerId);
    request.CurrentCycle = ctx.dm.Opt().CurrentCycle();
    request.Today = QDate::currentDate();
    const bool independent = request.Committee.CommitteeTypeId == kIndependentExpenditureCommittee;
    if (period && custom)
        throw UsageError{QStringLiteral("give either --period or --custom")};
    if (custom) {
        CustomReportRange range;
        const auto date = [](const std::optional<QString>& text, const char* option) {
            if (!text)
                throw UsageError{QString::fromLatin1(option) + QStringLiteral(" is required")};
            return CtlContext::ParseDate(*text);
        };
        range.CycleStart = date(cycleStart, "--cycle-start");
        range.FromDate = date(from, "--from");
        range.ToDate = date(to, "--to");
        range.ReportName = name.value_or(DefaultCustomReportName());
        range.FilingPeriodDescription = filingPeriod.value_or(QString());
        if (!independent)
            if (const auto problem = ReportSelection::Validate(range))
                throw CivError(problem->Message);
        request.Choice = range;
    } else if (period) {
        const int colon = period->indexOf(QLatin1Char(':'));
        if (colon <= 0)
            throw UsageError{QStringLiteral("--period needs CYCLE:PERIODID: ") + *period};
        const int cycle = ctx.ParseInt(period->left(colon), QStringLiteral("CYCLE"));
        const int id = ctx.ParseInt(period->mid(colon + 1), QStringLiteral("PERIODID"));
        ReportSelection selection;
        selection.Load(db);
        const auto& periods = selection.Periods();
        const auto it = std::find_if(periods.begin(), periods.end(), [&](const ReportPeriod& p) {
            return p.Cycle == cycle && p.PeriodId == id;
        });
        if (it == periods.end())
            throw CivError(QStringLiteral("No such period: %1:%2").arg(cycle).arg(id));
        request.Choice = *it;
    } else if (!independent) {
        throw UsageError{QStringLiteral("give --period CYCLE:PERIODID or --custom")};
    }
    ctx.NoMoreArguments(1);

    bool asked = false;
    const AskYearTerm ask = [&]() -> std::optional<YearTerm> {
        asked = true;
        if (!year || !term)
            return std::nullopt;
        bool okYear = false, okTerm = false;
        const YearTerm answer{year->toDouble(&okYear), term->toDouble(&okTerm)};
        if (!okYear || !okTerm)
            throw UsageError{QStringLiteral("--year and --term must be numbers")};
        return answer;
    };
    std::optional<RunParameters> params = DeriveRunParameters(db, ctx.dm.prompter(), ask, request);
    if (!params && asked && (!year || !term))
        ctx.err << "The committee has no candidate election year or office: give --year and "
                   "--term for this report.\n";
    return params;
}

QString Money(const Currency& c) {
    return c.Display();
}

int SummaryVerb(CtlContext& ctx) {
    const QString filerId = ctx.Committee();
    const std::optional<RunParameters> params = RangeOptions(ctx, filerId);
    if (!params)
        return 1;
    Database& db = ctx.dm.Db();
    if (ReadReportFiler(db, filerId).CommitteeTypeId == kIndependentExpenditureCommittee)
        throw CivError(QStringLiteral("An independent expenditure report has no summary pages."));
    const SummaryData summary = ComputeSummary(db, filerId, *params);
    if (ctx.json) {
        QJsonObject o;
        for (const SummaryField& f : SummaryRecord(summary, *params)) {
            switch (f.Type) {
            case SummaryField::Kind::Money:
                o[f.Name] = f.Money ? CtlContext::Money(*f.Money) : QJsonValue();
                break;
            case SummaryField::Kind::Text:
                o[f.Name] = f.Text;
                break;
            case SummaryField::Kind::Date:
                o[f.Name] = DateText(f.Date);
                break;
            }
        }
        o[QStringLiteral("CycleStart")] = DateText(params->CycleStart);
        ctx.PrintObject(o);
        return 0;
    }
    QTextStream& out = ctx.out;
    out << "Report Name       " << params->ReportName << "\n"
        << "Reporting Period  " << params->ReportingPeriod << "\n"
        << "Filing Period     " << params->FilingPeriod << "\n"
        << "Cycle Start       " << DateText(params->CycleStart) << "\n";
    const auto block = [&out](const QString& heading, const SummaryLine* lines, int count) {
        out << "\n"
            << heading.leftJustified(76) << QStringLiteral("This Period").rightJustified(16)
            << QStringLiteral("To Date").rightJustified(16) << "\n";
        for (int i = 0; i < count; ++i)
            out << lines[i].Label.leftJustified(76) << Money(lines[i].A).rightJustified(16)
                << Money(lines[i].B).rightJustified(16) << "\n";
    };
    block(QStringLiteral("SUMMARY"), summary.Cover.data(), 7);
    block(QStringLiteral("RECEIPTS"), summary.Receipts.data(), 11);
    block(QStringLiteral("DISBURSEMENTS"), summary.Disbursements.data(), 14);
    return 0;
}

QJsonObject RowObject(const ScheduleRow& r, bool json) {
    QJsonObject o;
    o[QStringLiteral("TRANSID")] = r.TransId;
    o[QStringLiteral("TRANSDATE")] = DateText(r.TransDate);
    o[QStringLiteral("NAMEID")] = r.NameId;
    o[QStringLiteral("AMOUNT")] = json ? CtlContext::Money(r.Amount) : QJsonValue(Money(r.Amount));
    if (r.HasBalance)
        o[QStringLiteral("BALANCE")] =
            json ? CtlContext::Money(r.Balance) : QJsonValue(Money(r.Balance));
    else
        o[QStringLiteral("BALANCE")] = QJsonValue();
    o[QStringLiteral("AddressML")] = r.AddressML;
    return o;
}

QJsonObject DebtObject(const F3Row& r, bool json) {
    const auto money = [json](const Currency& c) {
        return json ? CtlContext::Money(c) : QJsonValue(Money(c));
    };
    QJsonObject o;
    o[QStringLiteral("TRANSID")] = r.TransId;
    o[QStringLiteral("TRANSDATE")] = DateText(r.TransDate);
    o[QStringLiteral("NAMEID")] = r.NameId;
    o[QStringLiteral("NAME")] = r.Name;
    o[QStringLiteral("AMOUNT")] = money(r.Amount);
    o[QStringLiteral("PriorBalance")] = money(r.PriorBalance);
    o[QStringLiteral("ThisPeriod")] = money(r.ThisPeriod);
    o[QStringLiteral("Payments")] = money(r.Payments);
    o[QStringLiteral("Balance")] = money(r.Balance);
    o[QStringLiteral("AddressML")] = r.AddressML;
    return o;
}

// One schedule as text: each row's first description line beside its figures, the other
// lines below it, and the footer total.
void PrintSchedule(QTextStream& out, const ScheduleData& s) {
    const bool debts = s.Schedule.Name == kOutstandingDebtsSchedule;
    out << "SCHEDULE " << s.Schedule.Name << "  " << s.Schedule.Description << "\n";
    QStringList heads = debts ? QStringList{"Prior Bal", "This Period", "Pay/Credit", "Balance"}
                              : QStringList{"Amount"};
    if (s.Schedule.TotalLine)
        heads << QStringLiteral("New Balance");
    out << QStringLiteral("Date").leftJustified(12)
        << s.Schedule.ColumnADesc.left(44).leftJustified(46);
    for (const QString& h : heads)
        out << h.rightJustified(14);
    out << "\n";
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
    const std::optional<QString> only = ctx.Option(QStringLiteral("--schedule"));
    const ReportSetup setup = BuildCatalogue();
    if (only && setup.DefOf(*only) < 0)
        throw CivError(QStringLiteral("No such schedule: ") + *only);
    const std::optional<RunParameters> params = RangeOptions(ctx, filerId);
    if (!params)
        return 1;
    Database& db = ctx.dm.Db();
    std::vector<ScheduleData> schedules;
    if (only) {
        std::vector<ScheduleListRow> list;
        FillScheduleList(setup, list);
        for (const ScheduleListRow& row : list)
            if (row.Name == *only)
                schedules.push_back(AssembleSchedule(db, filerId, *params, setup, row));
    } else {
        schedules = BuildReportRun(db, filerId, *params).Schedules;
    }
    // Every schedule that prints; a schedule asked for by name even when empty.
    QJsonArray array;
    for (const ScheduleData& s : schedules) {
        if (!only && !s.HasRows())
            continue;
        if (!ctx.json) {
            PrintSchedule(ctx.out, s);
            continue;
        }
        QJsonObject o;
        o[QStringLiteral("Name")] = s.Schedule.Name;
        o[QStringLiteral("Description")] = s.Schedule.Description;
        o[QStringLiteral("Def")] = s.Schedule.Def;
        o[QStringLiteral("NumColumns")] = s.Schedule.NumColumns;
        o[QStringLiteral("ColumnADesc")] = s.Schedule.ColumnADesc;
        o[QStringLiteral("TotalLine")] = s.Schedule.TotalLine;
        o[QStringLiteral("HasRows")] = s.HasRows();
        o[QStringLiteral("SumTotal")] = CtlContext::Money(s.SumTotal);
        QJsonArray rows;
        for (const ScheduleRow& r : s.Rows)
            rows.append(RowObject(r, true));
        for (const F3Row& r : s.F3Rows)
            rows.append(DebtObject(r, true));
        o[QStringLiteral("Rows")] = rows;
        array.append(o);
    }
    if (ctx.json) {
        QList<QJsonObject> objects;
        for (const QJsonValue& v : array)
            objects << v.toObject();
        ctx.PrintRows({}, objects);
    }
    return 0;
}

QJsonObject ScheduleObject(const ReportSetup& setup, const ScheduleListRow& row, bool json) {
    const ReportSetupItem& item = setup.At(row.Def);
    QJsonObject o;
    o[QStringLiteral("Name")] = row.Name;
    o[QStringLiteral("Def")] = row.Def;
    o[QStringLiteral("Description")] = row.Description;
    o[QStringLiteral("NumColumns")] = row.NumColumns;
    o[QStringLiteral("TotalLine")] = row.TotalLine;
    o[QStringLiteral("ColumnADesc")] = row.ColumnADesc;
    QJsonArray pairs;
    QStringList pairTexts;
    for (const ReportSetupTransItem& pair : item.Trans) {
        pairs.append(QJsonObject{{QStringLiteral("SourceAccount"), pair.SourceAccount},
                                 {QStringLiteral("TargetAccount"), pair.TargetAccount}});
        pairTexts << QStringLiteral("%1 -> %2").arg(pair.SourceAccount).arg(pair.TargetAccount);
    }
    QStringList fields;
    for (ScheduleField f : item.Fields)
        fields << ScheduleFieldToken(f);
    // Scripts get lists; people get one line each, "0" standing for any account.
    o[QStringLiteral("Trans")] = json ? QJsonValue(pairs) : QJsonValue(pairTexts.join("; "));
    o[QStringLiteral("Fields")] =
        json ? QJsonValue(QJsonArray::fromStringList(fields)) : QJsonValue(fields.join(", "));
    return o;
}

// The filing report as the committee files it, written to a PDF file without any window.
int FilingVerb(CtlContext& ctx) {
    const QString path = ctx.Required(QStringLiteral("--pdf"));
    const QString filerId = ctx.Committee();
    const std::optional<RunParameters> params = RangeOptions(ctx, filerId);
    if (!params)
        return 1;
    ReportRun run = BuildReportRun(ctx.dm.Db(), filerId, *params);
    run.Texts = StandardReportTexts(ctx.dm.Opt().JurisdictionName());
    WriteFilingReportPdf(ctx, run, path);
    ctx.out << path << "\n";
    return 0;
}

int ReportCommand(CtlContext& ctx) {
    const QString verb =
        ctx.Positional(0, QStringLiteral("a sub-command (catalogue, periods, summary, schedules, filing, "
                                "statement, register, accounts)"));
    if (verb == QLatin1String("periods"))
        return PeriodsVerb(ctx);
    if (verb == QLatin1String("summary"))
        return SummaryVerb(ctx);
    if (verb == QLatin1String("schedules"))
        return SchedulesVerb(ctx);
    if (verb == QLatin1String("filing"))
        return FilingVerb(ctx);
    if (verb == QLatin1String("catalogue")) {
        ctx.NoMoreArguments(1);
        const ReportSetup setup = BuildCatalogue();
        std::vector<ScheduleListRow> list;
        FillScheduleList(setup, list);
        QList<QJsonObject> rows;
        for (const ScheduleListRow& row : list)
            rows << ScheduleObject(setup, row, ctx.json);
        ctx.PrintRows({QStringLiteral("Name"), QStringLiteral("Def"), QStringLiteral("Description"),
                       QStringLiteral("NumColumns"), QStringLiteral("TotalLine"),
                       QStringLiteral("Trans"), QStringLiteral("Fields"),
                       QStringLiteral("ColumnADesc")},
                      rows);
        return 0;
    }
    if (const std::optional<int> done = ReportOutputCommand(ctx, verb))
        return *done;
    throw UsageError{QStringLiteral("unknown sub-command ") + verb};
}

} // namespace

static CtlCommandRegistrar reportCommand(
    QStringLiteral("report"),
    QStringLiteral("report catalogue | periods | summary RANGE | schedules RANGE [--schedule S]\n"
                   "  report filing RANGE --pdf FILE  the filing report as PDF\n"
                   "    RANGE: --period CYCLE:PERIODID | --custom --cycle-start D --from D --to D "
                   "--filing-period T [--name T];\n"
                   "    a candidate committee without election year or office adds --year Y "
                   "--term T") +
        kReportOutputUsage,
    ReportCommand, {QStringLiteral("*")});
