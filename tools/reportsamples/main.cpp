// Writes every report layout of one made-up committee as PDF files, so the pages can be
// looked at after a change (scripts/report-pictures turns them into images).
#include "SampleReports.h"

#include "reporting/render/RenderOutput.h"
#include "reporting/render/ReportLayouts.h"
#include "shell/OptData.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

// Builds each document from made-up data with one shared timestamp, then writes it to its own PDF
// in the directory named by the single argument. The documents are made in sequence inside one try
// block, so a standard exception prints its message, returns 1 and skips the rest, while PDFs
// finished earlier stay on disk. A wrong argument count returns 2 before the directory is created.
int main(int argc, char** argv) {
    // Has to come before the QGuiApplication constructor, which picks the platform plugin;
    // offscreen lets this run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: civreport-samples OUTDIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(dir.path());
    // A fixed time instead of the clock, so repeated runs pass the same date to the layouts.
    const QDateTime when(QDate(2026, 7, 2), QTime(9, 41));
    try {
        const ReportRun filing = SampleFilingRun();
        ReportDocument f = BuildFilingDocument(filing, when);
        WritePdf(f, dir.filePath(QStringLiteral("filing.pdf")), filing.Parameters.ReportName);

        ReportRun empty = SampleFilingRun();
        // Clears both row lists but keeps the schedules themselves, so the builder still receives
        // each one, with no rows.
        for (ScheduleData& s : empty.Schedules) {
            s.Rows.clear();
            s.F3Rows.clear();
        }
        ReportDocument e = BuildFilingDocument(empty, when);
        WritePdf(e, dir.filePath(QStringLiteral("empty.pdf")), empty.Parameters.ReportName);

        const ReportRun indexp = SampleIndependentRun();
        ReportDocument i = BuildFilingDocument(indexp, when);
        WritePdf(i, dir.filePath(QStringLiteral("indexp.pdf")), indexp.Parameters.ReportName);

        const ReportTexts texts = StandardReportTexts(OptData::DefaultJurisdictionName);
        ReportDocument s = BuildStatementDocument(SampleOrg(1), texts, when);
        WritePdf(s, dir.filePath(QStringLiteral("statement.pdf")),
                 QStringLiteral("Statement of Organization"));
        // Same builder and texts as the statement; only the committee type differs, 14 instead of
        // 1.
        ReportDocument r = BuildStatementDocument(SampleOrg(14), texts, when);
        WritePdf(r, dir.filePath(QStringLiteral("registration.pdf")),
                 QStringLiteral("Registration"));

        ReportTexts printout = StandardReportTexts(OptData::DefaultJurisdictionName, true);
        printout.ReportTitle = QStringLiteral("Bank Account");
        // No argument, so the default of 140 rows applies.
        const auto registerRows = SampleRegister();
        ReportDocument g = BuildRegisterDocument(registerRows, printout, when);
        WritePdf(g, dir.filePath(QStringLiteral("register.pdf")), printout.ReportTitle);
        const auto accounts = SampleAccounts();
        ReportDocument a = BuildAccountsDocument(accounts, printout, when);
        WritePdf(a, dir.filePath(QStringLiteral("accounts.pdf")),
                 QStringLiteral("Account List Report"));
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "%s\n", ex.what());
        return 1;
    }
    return 0;
}
