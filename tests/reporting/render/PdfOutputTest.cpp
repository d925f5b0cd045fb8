/*
 * Writes real PDF files and checks them from outside, by reading them back with the poppler
 * command-line tools. One test renders a small filing and looks for its texts page by page, then
 * for its fonts; the other checks how a failed write is reported through the prompter. Both work
 * in a temporary folder and are skipped where pdftotext is not installed.
 */
#include "RenderFixture.h"

#include "reporting/render/RenderOutput.h"
#include "support/FakePrompter.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Waits up to 60 seconds and returns standard output only. A tool that cannot be started yields an
// empty string, which then fails the caller's checks.
QString RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PdfOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip during SetUp keeps the test body from running, so this covers both tests.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "poppler-utils (pdftotext) is not installed";
    }
    // Created anew for each test and removed with its contents when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(PdfOutputTest, SmallReportReadsBackAsText) {
    ReportRun run = EmptyRun();
    AddRows(ScheduleOf(run, QStringLiteral("D-1")), 2, QStringLiteral("ACME SUPPLY"));
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    FakePrompter prompter;
    ASSERT_TRUE(RenderPdf(run, path, prompter));
    EXPECT_TRUE(prompter.entries.empty());

    // The -layout option keeps texts of one printed row on one line, which the row check below
    // relies on; "-" sends the result to standard output.
    const QString text = RunTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // pdftotext ends each page with a form feed, so the empty piece after the last one is dropped.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3);
    for (const QString& expected :
         {QStringLiteral("Pima County"), QStringLiteral("POLITICAL COMMITTEE"),
          QStringLiteral("123-4567"), QStringLiteral("2nd Quarter 2026"),
          QStringLiteral("5c. Total Receipts"), QStringLiteral("$3,333.00"),
          QStringLiteral("ONLY VALID IF FILED WITH PIMA COUNTY"), QStringLiteral("Page 1/3")})
        EXPECT_TRUE(pages[0].contains(expected)) << expected.toStdString();
    EXPECT_TRUE(pages[1].contains(QStringLiteral("DETAILED SUMMARY PAGE")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Page 2/3")));
    // Amounts stay on their row's line in the text: date, amount.
    const QString schedule = pages[2];
    EXPECT_TRUE(schedule.contains(QStringLiteral("Cash Operating Expenses")));
    QString rowLine;
    for (const QString& line : schedule.split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral("ACME SUPPLY 2")))
            rowLine = line;
    // Row 2 is dated a day after row 1 and is worth $20.00; with the first row's $10.00 that gives
    // the $30.00 total.
    EXPECT_TRUE(rowLine.contains(QStringLiteral("04/03/2026")));
    EXPECT_TRUE(rowLine.contains(QStringLiteral("$20.00")));
    EXPECT_TRUE(schedule.contains(QStringLiteral("Total")));
    EXPECT_TRUE(schedule.contains(QStringLiteral("$30.00")));
    EXPECT_TRUE(schedule.contains(QStringLiteral("Page 3/3")));

    // Arial's metric twin does the printing where Arial itself is absent.
    const QString fonts = RunTool(QStringLiteral("pdffonts"), {path});
    EXPECT_TRUE(fonts.contains(QStringLiteral("Arial")) ||
                fonts.contains(QStringLiteral("LiberationSans")))
        << fonts.toStdString();
}

TEST_F(PdfOutputTest, UnwritablePathFailsWithTheMessage) {
    FakePrompter prompter;
    // The parent folders do not exist, so the file cannot be created.
    const QString path = dir.filePath(QStringLiteral("missing/folder/report.pdf"));
    EXPECT_FALSE(RenderPdf(EmptyRun(), path, prompter));
    ASSERT_EQ(prompter.entries.size(), 1u);
    // The message is matched letter for letter, including its spelling.
    EXPECT_TRUE(prompter.entries[0].text.startsWith(
        QStringLiteral("Excection generating report. Cannot write")));
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
