#include "Ctl.h"
#include "CtlRange.h"
#include "CtlReportOutput.h"

#include "efiling/ElectronicFiling.h"
#include "limits/LimitScan.h"
#include "limits/Limits.h"
#include "shell/Errors.h"
#include "shell/OptData.h"

#include <QFile>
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

// The filing report of the run, rendered to the package's PDF as the desktop renders it.
PdfProducer ReportPdfProducer(CtlContext& ctx, const FilingRun& filing,
                              const RunParameters& params) {
    return [&ctx, &filing, params](const QString& path, QString* error) {
        try {
            WriteFilingReportPdf(ctx, filing.Data(params, ctx.dm.Opt().JurisdictionName()), path);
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
    const FilingRun filing = CurrentFilingRun(ctx);
    const QString user = ctx.Required(QStringLiteral("--user"));
    const bool passwordFromStdin = ctx.Flag(QStringLiteral("--password-stdin"));
    const CtlRange range = TakeRangeOptions(ctx, filing);
    ctx.NoMoreArguments(0);
    const std::optional<RunParameters> run = RangeParameters(ctx, filing, range);
    if (!run)
        return 1;

    // As the desktop run does before it asks for credentials. The findings are shown, not a
    // reason to stop: the treasurer files what the books hold.
    if (filing.ScansBeforeFiling(range.choice)) {
        Limits limits(ctx.dm);
        LimitCheckup checkup(limits, ctx.dm.Opt().DisableLimitViolationsCheck(), false);
        LimitScanReport report;
        report.line = [&ctx](const QString& text, ScanColor) { ctx.err << text << "\n"; };
        checkup.Run(report);
        ctx.err.flush();
        if (!checkup.Error().isEmpty())
            throw CivError(checkup.Error());
    }

    const FilingCredentials credentials{user, ReadPassword(ctx, passwordFromStdin)};
    if (!credentials.Complete())
        throw CivError(QStringLiteral("Filing needs a user name and a password."));

    ConsoleFilingStatus status(ctx.err);
    ElectronicFiling efiling(ctx.dm, status, ReportPdfProducer(ctx, filing, *run));
    efiling.SetFilingData(FilingDataOf(*run, credentials));
    if (!efiling.BuildFilingPackage())
        return 1;
    QJsonObject o;
    o[QStringLiteral("RECEIPT")] = efiling.Receipt();
    o[QStringLiteral("ARCHIVE")] = efiling.ArchiveFile();
    ctx.PrintObject(o);
    return 0;
}

// Filing renders the report into its package, so it paints pages.
const CtlNounTable fileTable(
    QStringLiteral("file"), QStringLiteral("electronic filing"),
    {{QString(),
      QStringLiteral("(--period CYCLE:PERIODID | --custom --cycle-start D --from D --to D --name T "
                     "--filing-period T) [--year Y --term T] --user U [--password-stdin]"),
      QStringLiteral("file the report electronically"), CtlAccess::Writes, CtlApp::Gui,
      FileCommand}});

} // namespace
