#include "Ctl.h"
#include "CtlReportOutput.h"

#include "datastore/Database.h"
#include "efiling/ElectronicFiling.h"
#include "limits/LimitScan.h"
#include "limits/Limits.h"
#include "reporting/ReportData.h"
#include "reporting/ReportTexts.h"
#include "reporting/RunParameters.h"
#include "shell/Errors.h"
#include "shell/OptData.h"

#include <QFile>
#include <QSqlQuery>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// The filing's steps on stderr as they happen, like the window's status list.
class ConsoleFilingStatus : public FilingStatus {
public:
    explicit ConsoleFilingStatus(QTextStream& err) : m_err(err) {}
    void AddStatus(const QString& text) override {
        m_err << text << "\n";
        m_err.flush();
    }

private:
    QTextStream& m_err;
};

// Echo off on the terminal while it lives.
class HiddenInput {
public:
    HiddenInput() {
        m_on = ::tcgetattr(STDIN_FILENO, &m_saved) == 0;
        if (!m_on)
            return;
        termios quiet = m_saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    ~HiddenInput() {
        if (m_on)
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
    }
    HiddenInput(const HiddenInput&) = delete;
    HiddenInput& operator=(const HiddenInput&) = delete;

private:
    termios m_saved{};
    bool m_on = false;
};

QString ReadLine() {
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

// The password never comes from the command line, where every user of the machine could read
// it: from standard input with --password-stdin, else typed at the terminal without echo.
QString ReadPassword(CtlContext& ctx, bool fromStdin) {
    if (fromStdin)
        return ReadLine();
    if (!::isatty(STDIN_FILENO))
        throw UsageError{QStringLiteral("the password is read from standard input with "
                                        "--password-stdin, or typed at a terminal")};
    ctx.err << "Password: ";
    ctx.err.flush();
    QString password;
    {
        HiddenInput hidden;
        password = ReadLine();
    }
    ctx.err << "\n";
    ctx.err.flush();
    return password;
}

ReportPeriod ReadPeriod(Database& db, int cycle, int periodId) {
    QSqlQuery q = db.Exec(
        QStringLiteral("SELECT PERIODNAME, BEGINDATE, ENDDATE, BEGINFILINGDATE, ENDFILINGDATE, "
                       "SPECIALREPORT FROM PERIODS WHERE CYCLE = ? AND PERIODID = ?"),
        {cycle, periodId});
    if (!q.next())
        throw CivError(
            QStringLiteral("There is no period %1 in cycle %2.").arg(periodId).arg(cycle));
    ReportPeriod p;
    p.Cycle = cycle;
    p.PeriodId = periodId;
    p.PeriodName = q.value(0).toString();
    p.BeginDate = db.ReadDateTime(q.value(1)).date();
    p.EndDate = db.ReadDateTime(q.value(2)).date();
    p.BeginFilingDate = db.ReadDateTime(q.value(3)).date();
    p.EndFilingDate = db.ReadDateTime(q.value(4)).date();
    p.SpecialReport = q.value(5).toString();
    return p;
}

// --period CYCLE:PERIODID, or --custom with the custom page's five fields.
ReportChoice ParseChoice(CtlContext& ctx, bool needed) {
    const std::optional<QString> period = ctx.Option(QStringLiteral("--period"));
    const bool custom = ctx.Flag(QStringLiteral("--custom"));
    if (period && custom)
        throw UsageError{QStringLiteral("give either --period or --custom")};
    if (period) {
        const QStringList parts = period->split(QLatin1Char(':'));
        if (parts.size() != 2)
            throw UsageError{QStringLiteral("--period needs CYCLE:PERIODID: ") + *period};
        return ReadPeriod(ctx.dm.Db(), ctx.ParseInt(parts[0], QStringLiteral("the cycle")),
                          ctx.ParseInt(parts[1], QStringLiteral("the period")));
    }
    if (custom) {
        CustomReportRange range;
        range.CycleStart = CtlContext::ParseDate(ctx.Required(QStringLiteral("--cycle-start")));
        range.FromDate = CtlContext::ParseDate(ctx.Required(QStringLiteral("--from")));
        range.ToDate = CtlContext::ParseDate(ctx.Required(QStringLiteral("--to")));
        range.ReportName = ctx.Required(QStringLiteral("--name"));
        range.FilingPeriodDescription = ctx.Required(QStringLiteral("--filing-period"));
        return range;
    }
    if (needed)
        throw UsageError{QStringLiteral("--period CYCLE:PERIODID or --custom is required")};
    return CustomReportRange{};
}

// The filing report of the run, rendered to the package's PDF as the desktop renders it.
PdfProducer ReportPdfProducer(CtlContext& ctx, const RunParameters& params) {
    return [&ctx, params](const QString& path, QString* error) {
        try {
            ReportRun run = BuildReportRun(ctx.dm.Db(), ctx.Committee(), params);
            run.Texts = StandardReportTexts(ctx.dm.Opt().JurisdictionName());
            WriteFilingReportPdf(ctx, run, path);
            return true;
        } catch (const std::exception& e) {
            *error = ErrorMessage(e);
        }
        QFile::remove(path);
        return false;
    };
}

int FileCommand(CtlContext& ctx) {
    if (ctx.args.contains(QStringLiteral("--password")))
        throw UsageError{QStringLiteral("the password is never given as an argument: use "
                                        "--password-stdin, or type it when asked")};
    const QString filerId = ctx.Committee();
    const QString user = ctx.Required(QStringLiteral("--user"));
    const bool passwordFromStdin = ctx.Flag(QStringLiteral("--password-stdin"));
    const std::optional<QString> year = ctx.Option(QStringLiteral("--year"));
    const std::optional<QString> term = ctx.Option(QStringLiteral("--term"));

    RunRequest request;
    request.Committee = ReadReportCommittee(ctx.dm.Db(), filerId);
    request.Choice =
        ParseChoice(ctx, request.Committee.CommitteeTypeId != kIndependentExpenditureCommittee);
    request.CurrentCycle = ctx.dm.Opt().CurrentCycle();
    request.Today = ctx.dm.Now().date();
    ctx.NoMoreArguments(0);

    bool yearTermMissing = false;
    const AskYearTerm ask = [&]() -> std::optional<YearTerm> {
        if (!year || !term) {
            yearTermMissing = true;
            return std::nullopt;
        }
        return YearTerm{double(ctx.ParseInt(*year, QStringLiteral("--year"))),
                        double(ctx.ParseInt(*term, QStringLiteral("--term")))};
    };
    const std::optional<RunParameters> run =
        DeriveRunParameters(ctx.dm.Db(), ctx.dm.prompter(), ask, request);
    if (!run) {
        if (yearTermMissing)
            throw CivError(QStringLiteral("The committee's record names no election year and "
                                          "office: give --year and --term."));
        return 1;
    }

    // As the desktop run does before it asks for credentials: a listed period that is not a
    // special report, and every independent-expenditure report, is scanned for contributions
    // over the limits. The findings are shown, not a reason to stop: the treasurer files
    // what the books hold.
    const auto* period = std::get_if<ReportPeriod>(&request.Choice);
    if (request.Committee.CommitteeTypeId == kIndependentExpenditureCommittee ||
        (period && period->SpecialReport != QLatin1String("Y"))) {
        Limits limits(ctx.dm);
        LimitCheckup checkup(limits, ctx.dm.Opt().DisableLimitViolationsCheck(), false);
        LimitScanReport report;
        report.line = [&ctx](const QString& text, ScanColor) { ctx.err << text << "\n"; };
        checkup.Run(report);
        ctx.err.flush();
        if (!checkup.Error().isEmpty())
            throw CivError(checkup.Error());
    }

    FilingData data;
    data.Custom = run->Custom;
    data.ReportName = run->ReportName;
    data.UserName = user;
    data.Password = ReadPassword(ctx, passwordFromStdin);
    data.StartDate = run->BeginDate;
    data.EndDate = run->EndDate;
    data.Period = run->Period;
    data.Cycle = run->Cycle;
    if (!FilingCredentials{data.UserName, data.Password}.Complete())
        throw CivError(QStringLiteral("Filing needs a user name and a password."));

    ConsoleFilingStatus status(ctx.err);
    ElectronicFiling filing(ctx.dm, status, ReportPdfProducer(ctx, *run));
    filing.SetFilingData(data);
    if (!filing.BuildFilingPackage())
        return 1;
    QJsonObject o;
    o[QStringLiteral("RECEIPT")] = filing.Receipt();
    o[QStringLiteral("ARCHIVE")] = filing.ArchiveFile();
    ctx.PrintObject(o);
    return 0;
}

} // namespace

static CtlCommandRegistrar fileCommand(
    QStringLiteral("file"),
    QStringLiteral("file (--period CYCLE:PERIODID | --custom --cycle-start D --from D --to D "
                   "--name T --filing-period T) [--year Y --term T] --user U [--password-stdin]   "
                   "file the report electronically"),
    FileCommand);
