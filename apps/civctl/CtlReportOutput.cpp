/*
 * Builds printable documents and writes them to PDF files, with progress on the error stream. Each
 * verb here takes its arguments, reads its data, builds a document and hands it to one shared
 * writer, then prints the path. The filing report enters through the function at the end, which
 * uses the same writer. The verbs are added to the existing report noun.
 */
#include "CtlReportOutput.h"

#include "ConsoleProgress.h"
#include "Ctl.h"

#include "ledger/AccountRegister.h"
#include "ledger/Accounts.h"
#include "ledger/AccountsList.h"
#include "reporting/PrintRows.h"
#include "reporting/ReportOrg.h"
#include "reporting/ReportRun.h"
#include "reporting/ReportTexts.h"
#include "reporting/render/RenderOutput.h"
#include "reporting/render/ReportLayouts.h"
#include "shell/Errors.h"
#include "shell/OptData.h"

namespace {

// The header quotes this prefix word for word, so the two must change together.
const QString kFailure = QStringLiteral("Excection generating report. ");

// Progress goes to the error stream, which leaves standard output with just the path that the
// callers print after a successful write.
void Write(CtlContext& ctx, ReportDocument& document, const QString& path, const QString& title) {
    ConsoleProgress progress(ctx.err);
    // Pages are laid out before writing, because the percentage needs the total.
    const int pages = document.Paginate();
    try {
        WritePdf(document, path, title, [&](int page) {
            progress.SetMessage(QStringLiteral("Generating page %1").arg(page));
            // Multiplying first keeps the integer division useful: page 3 of 8 gives 300 / 8 = 37,
            // where 3 / 8 would give 0. Without pages the value is 100, which avoids dividing by
            // zero.
            progress.SetProgress(pages > 0 ? page * 100 / pages : 100);
            return true;
        });
    } catch (const std::exception& e) {
        // Standard exceptions from writing become the program's own error type, with the cause
        // after the prefix.
        throw CivError(kFailure + QString::fromUtf8(e.what()));
    }
}

int Statement(CtlContext& ctx) {
    const QString path = ctx.Required(QStringLiteral("--pdf"));
    ctx.NoMoreArguments(0);
    const ReportOrg org = ReadReportOrg(ctx.dm.Db(), ctx.Committee());
    const ReportTexts texts = StandardReportTexts(ctx.dm.Opt().JurisdictionName());
    ReportDocument document = BuildStatementDocument(org, texts);
    // The document title depends on the committee type; the printed path and the steps do not.
    Write(ctx, document, path,
          org.CommitteeTypeId == kIndependentExpenditureCommittee
              ? QStringLiteral("Registration")
              : QStringLiteral("Statement of Organization"));
    ctx.out << path << "\n";
    return 0;
}

// The accounts list as its window prints it when just opened: every account by number,
// balances where the list shows them.
int Accounts(CtlContext& ctx) {
    const QString path = ctx.Required(QStringLiteral("--pdf"));
    ctx.NoMoreArguments(0);
    // The list must be refreshed before AccountPrintRows reads it below.
    AccountsList list(ctx.dm.Db(), ctx.Committee(), ctx.dm.Opt().ShowBalancesInAccounts());
    list.Refresh();
    const ReportTexts texts = StandardReportTexts(ctx.dm.Opt().JurisdictionName(), true);
    ReportDocument document = BuildAccountsDocument(AccountPrintRows(list), texts);
    Write(ctx, document, path, QStringLiteral("Account List Report"));
    ctx.out << path << "\n";
    return 0;
}

// The register printout as the window prints it: the rows the name filter lets through, in
// display order, with the running balances over every row while the register shows them.
int Register(CtlContext& ctx) {
    const QString filerId = ctx.Committee();
    const QString path = ctx.Required(QStringLiteral("--pdf"));
    const std::optional<QString> filter = ctx.Option(QStringLiteral("--filter"));
    const int accountId =
        ctx.ParseInt(ctx.Positional(0, QStringLiteral("ACCOUNT")), QStringLiteral("ACCOUNT"));
    ctx.NoMoreArguments(1);
    if (!FindAccount(ctx.dm.Db(), accountId))
        throw CivError(QStringLiteral("No such account: %1").arg(accountId));

    // Balances follow the ledger setting here, whereas the console register command passes true.
    AccountRegister reg(ctx.dm.Db(), filerId, accountId, ctx.dm.Opt().ShowBalancesInLedger());
    reg.Refresh();
    // The filter dialog turns what is typed to upper case.
    if (filter)
        reg.SetFilter(filter->toUpper());
    ReportTexts texts = StandardReportTexts(ctx.dm.Opt().JurisdictionName(), true);
    // The caption replaces the standard title, and must do so before the document is built from
    // these texts.
    texts.ReportTitle = reg.Caption();
    ReportDocument document = BuildRegisterDocument(RegisterPrintRows(reg), texts);
    Write(ctx, document, path, reg.Caption());
    ctx.out << path << "\n";
    return 0;
}

// The report verbs that write pages: they join the report noun's table.
using enum CtlAccess;
using enum CtlApp;
// The description is empty so that the main report table's text stands whichever table is
// constructed first. That order is not fixed between files, so neither is the order in which the
// two groups of verbs are listed.
const CtlNounTable reportOutputTable(
    QStringLiteral("report"), QString(),
    {
        {QStringLiteral("statement"), QStringLiteral("--pdf FILE"),
         QStringLiteral("the Statement of Organization (or registration) as PDF"), Reads, Gui,
         Statement},
        {QStringLiteral("accounts"), QStringLiteral("--pdf FILE"),
         QStringLiteral("the accounts list printout as PDF"), Reads, Gui, Accounts},
        {QStringLiteral("register"), QStringLiteral("ACCOUNT [--filter 'SMITH*'] --pdf FILE"),
         QStringLiteral("the account's register printout as PDF"), Reads, Gui, Register},
    });

} // namespace

// Outside the unnamed namespace because the filing verb in another file calls it.
void WriteFilingReportPdf(CtlContext& ctx, const ReportRun& run, const QString& path) {
    ReportDocument document = BuildFilingDocument(run);
    Write(ctx, document, path, run.Parameters.ReportName);
}
