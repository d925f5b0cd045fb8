/*
 * Lays out filing reports, registers and account lists as pages held in memory and checks which
 * texts and frames land where. A test fills a run or a set of rows, a builder turns it into a
 * document, and the document is paginated into pages that are then searched by text, by frame or
 * by region. Positions are in inches, growing rightwards and downwards, and font sizes are in
 * points. The expected coordinates are written out as numbers, so moving a checked item in a
 * layout means changing them here as well. An ordinary filing runs cover, detailed summary, then
 * the schedules that have rows.
 */
#include "RenderFixture.h"

#include "reporting/render/ReportLayouts.h"
#include "reporting/render/TextMetrics.h"

#include <gtest/gtest.h>

namespace {

// The document is taken by value, so paginating and building act on this function's own copy.
// Paginate has to come first because its result bounds the loop. Pages are built by index from 0,
// while the number a page carries starts at 1.
std::vector<Page> Pages(ReportDocument doc) {
    std::vector<Page> pages;
    const int count = doc.Paginate();
    for (int i = 0; i < count; ++i)
        pages.push_back(doc.BuildPage(i));
    return pages;
}

std::vector<Page> FilingPages(const ReportRun& run) {
    return Pages(BuildFilingDocument(run, FixedPrintTime()));
}

// One expected text: the left and top edge of its box in inches, then the font size in points and
// the weight.
struct Expect {
    QString text;
    double x;
    double y;
    double size;
    bool bold;
};

// Checks position to within 0.005, half of the hundredth of an inch the expected values are
// written in. A text that is not found ends this helper through ASSERT_NE, so the entries after it
// go unchecked, but the calling test carries on.
void ExpectTexts(const Page& page, const std::vector<Expect>& expected) {
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.text.toStdString());
        const PageItem* item = page.FindText(e.text);
        ASSERT_NE(item, nullptr);
        EXPECT_NEAR(item->box.left(), e.x, 0.005);
        EXPECT_NEAR(item->box.top(), e.y, 0.005);
        EXPECT_DOUBLE_EQ(item->font.Size, e.size);
        EXPECT_EQ(item->font.Bold, e.bold);
    }
}

// The lowest text item reading `text`.
const PageItem* LastText(const Page& page, const QString& text) {
    // Each match replaces the one before, so the result is the last match in the order Texts()
    // gives, or null when nothing matches. The schedule test needs this because a one-row total
    // reads the same as the row's own amount.
    const PageItem* last = nullptr;
    for (const PageItem* i : page.Texts())
        if (i->text == text)
            last = i;
    return last;
}

// Asks only whether at least one frame has this left, top, width and height, each to within 0.005.
// Two identical frames pass as well; tests that care about the number of frames use CountKind.
bool HasFrame(const Page& page, double x, double y, double w, double h) {
    for (const PageItem& i : page.Items)
        if (i.kind == PageItem::Kind::Frame && qAbs(i.box.left() - x) < 0.005 &&
            qAbs(i.box.top() - y) < 0.005 && qAbs(i.box.width() - w) < 0.005 &&
            qAbs(i.box.height() - h) < 0.005)
            return true;
    return false;
}

// The texts whose box lies within the horizontal band [x, x + w) and the vertical band [y, y + h).
QStringList TextsIn(const Page& page, double x, double y, double w, double h) {
    // Horizontally the whole box must fit, so a box that reaches into the next column is left out.
    // Vertically only the top edge counts, and the lower limit is exclusive: with y 1.28 and h
    // 0.25, a text whose top is at 1.53 belongs to the next row. The 1e-6 absorbs rounding in sums
    // such as 0.40 + 5.70.
    QStringList out;
    for (const PageItem* i : page.Texts())
        if (i->box.left() >= x - 1e-6 && i->box.right() <= x + w + 1e-6 &&
            i->box.top() >= y - 1e-6 && i->box.top() < y + h)
            out << i->text;
    return out;
}

TEST(PeriodReportTest, CoverPrintsHeadCommitteePeriodAndSummaryBox) {
    const std::vector<Page> pages = FilingPages(EmptyRun());
    ASSERT_EQ(pages.size(), 2u); // every schedule empty: the two summary pages only
    const Page& cover = pages[0];
    ExpectTexts(
        cover, {
                   {QStringLiteral("Pima County"), 0.4, 0.45, 20, true},
                   {QStringLiteral("POLITICAL COMMITTEE"), 0.4, 0.74, 20, false},
                   {QStringLiteral("CAMPAIGN FINANCE REPORT"), 0.4, 1.06, 14, false},
                   {QStringLiteral("FRIENDS OF JANE DOE"), 0.47, 1.49, 10, false},
                   {QStringLiteral("100 MAIN ST"), 0.47, 1.66, 10, false},
                   {QStringLiteral("Candidate Name:"), 0.47, 2.25, 10, false},
                   {QStringLiteral("JANE DOE"), 1.62, 2.25, 10, false},
                   {QStringLiteral("COUNTY SUPERVISOR"), 1.62, 2.42, 10, false},
                   {QStringLiteral("ID#"), 6.15, 2.13, 10, false},
                   {QStringLiteral("123-4567"), 6.15, 2.34, 14, true},
                   {QStringLiteral("Report Name"), 0.72, 3.39, 12, true},
                   {QStringLiteral("2nd Quarter 2026"), 0.72, 3.56, 16, true},
                   {QStringLiteral("April 1,2026 to June 30,2026"), 0.72, 4.14, 16, true},
                   {QStringLiteral("Filing Period"), 0.72, 4.56, 12, true},
                   {QStringLiteral("July 1,2026 to July 15,2026"), 0.72, 4.73, 16, true},
                   {QStringLiteral("SUMMARY"), 0.48, 5.98, 10, true},
                   {QStringLiteral("5a. Surplus from previous Campaign"), 0.48, 6.23, 10, false},
                   {QStringLiteral("7. Equity at Close of Report Period"), 0.48, 7.73, 10, false},
                   {QStringLiteral("Print Name of Treasurer (or Candidate)"), 0.41, 9.57, 8, false},
               });
    EXPECT_EQ(cover.FindText(QStringLiteral("Pima County"))->align, Align::Center);
    EXPECT_EQ(cover.FindText(QStringLiteral("123-4567"))->align, Align::Right);
    // The address block keeps its three lines, one under the other.
    EXPECT_NE(cover.FindText(QStringLiteral("SUITE 4")), nullptr);
    // Comparing tops proves the order of the lines without fixing the line height.
    EXPECT_GT(cover.FindText(QStringLiteral("TUCSON, AZ  85701"))->box.top(),
              cover.FindText(QStringLiteral("SUITE 4"))->box.top());
    EXPECT_TRUE(HasFrame(cover, 6.1, 0.5, 2.0, 1.6)); // the filing office's stamp
    EXPECT_TRUE(HasFrame(cover, 6.1, 2.1, 2.0, 0.5)); // Filer ID box

    // The summary box: each line's cells, and a value only in the columns the line has.
    struct Line {
        // Position within the box, each row being 0.25 high. Row 1 starts at 5.93 + 0.25 = 6.18
        // and row 7 at 7.68, which puts their labels, expected at 6.23 and 7.73 above, 0.05 below
        // the row's top edge.
        int row;
        QString a;
        QString b;
    };
    // An empty string means that the row has no value in that column. Both cells are still
    // expected to be framed.
    const std::vector<Line> lines{{1, QString(), QStringLiteral("$2,222.00")},
                                  {2, QStringLiteral("$2,222.00"), QString()},
                                  {3, QStringLiteral("$3,333.00"), QStringLiteral("$6,666.00")},
                                  {5, QString(), QStringLiteral("$11,110.00")},
                                  {7, QStringLiteral("$7,777.00"), QString()}};
    for (const Line& line : lines) {
        SCOPED_TRACE(line.row);
        const double y = 5.93 + 0.25 * line.row;
        EXPECT_TRUE(HasFrame(cover, 5.08, y, 1.5, 0.25));
        EXPECT_TRUE(HasFrame(cover, 6.58, y, 1.5, 0.25));
        // Comparing the whole list, not just looking for the value, also proves that a blank cell
        // holds no text and that a filled one holds a single text.
        EXPECT_EQ(TextsIn(cover, 5.08, y, 1.5, 0.25),
                  line.a.isEmpty() ? QStringList() : QStringList{line.a});
        EXPECT_EQ(TextsIn(cover, 6.58, y, 1.5, 0.25),
                  line.b.isEmpty() ? QStringList() : QStringList{line.b});
    }
    // The certification wraps inside the page and ends above the signature rule.
    const auto certification = TextsIn(cover, 0.41, 8.6, 7.7, 0.9);
    // Two lines or more show that the text wrapped. The band reaches right to 0.41 + 7.7 = 8.11
    // and takes tops above 9.5, so a first or last line outside it would be missing from the list
    // and fail the checks on the opening and closing words.
    ASSERT_GE(certification.size(), 2);
    EXPECT_TRUE(
        certification.first().startsWith(QStringLiteral("I certify, under penalty of perjury")));
    EXPECT_TRUE(certification.last().endsWith(QStringLiteral("true and complete.")));
}

// The band checked runs from 1.66 to 2.16: below the committee name at 1.49 and above the
// candidate lines at 2.25, so only address lines could show up in it.
TEST(PeriodReportTest, AddressBlockIsEmptyWithoutAddressLineOne) {
    ReportRun run = EmptyRun();
    run.Filer.AddressML.clear();
    const Page cover = FilingPages(run)[0];
    EXPECT_TRUE(TextsIn(cover, 0.47, 1.66, 5.6, 0.5).isEmpty());
}

TEST(PeriodReportTest, DetailedSummaryPrintsEveryLineOnceInItsPlace) {
    // The run is kept because the expected labels and amounts are read from it, not repeated as
    // literals.
    const ReportRun run = EmptyRun();
    const Page page = FilingPages(run)[1];
    ExpectTexts(page, {{QStringLiteral("DETAILED SUMMARY PAGE"), 1.65, 0.41, 14, true},
                       {QStringLiteral("FRIENDS OF JANE DOE"), 0.44, 0.68, 10, false},
                       {QStringLiteral("2nd Quarter 2026"), 0.44, 0.84, 10, false},
                       {QStringLiteral("April 1,2026 to June 30,2026"), 0.44, 1.01, 10, false},
                       {QStringLiteral("123-4567"), 6.15, 0.91, 14, true},
                       {QStringLiteral("RECEIPTS"), 0.39, 1.48, 10, true},
                       {QStringLiteral("DISBURSEMENTS"), 0.39, 5.58, 10, true}});
    // Checks one summary row whose top edge is at the given height. A missing label ends only this
    // call, and the rows after it are still checked.
    auto check = [&page](const SummaryLine& line, double top) {
        SCOPED_TRACE(line.Label.toStdString());
        // The whole label on one line: nothing cut, nothing spilling into the next row.
        const PageItem* label = page.FindText(line.Label);
        ASSERT_NE(label, nullptr);
        EXPECT_NEAR(label->box.top(), top + 0.05, 0.005);
        EXPECT_NEAR(label->box.left(), 0.46, 0.005);
        // The label starts at 0.46, so a width of 5.6 ends it at 6.06, just short of the first
        // amount column at 6.09.
        EXPECT_LE(TextMetrics::Width(line.Label, label->font), 5.6);
        // The amount columns are 1.0 wide and adjoin at 7.09. An exact list of one text means that
        // nothing from the label or the neighbouring rows strays into the cell.
        EXPECT_EQ(TextsIn(page, 6.09, top, 1.0, 0.25), QStringList{line.A.Display()});
        EXPECT_EQ(TextsIn(page, 7.09, top, 1.0, 0.25), QStringList{line.B.Display()});
        EXPECT_TRUE(HasFrame(page, 6.09, top, 1.0, 0.25));
        EXPECT_TRUE(HasFrame(page, 7.09, top, 1.0, 0.25));
    };
    // Eleven rows put the last receipt at 1.73 + 0.25 * 10 = 4.23, ending at 4.48, well above the
    // DISBURSEMENTS heading at 5.58.
    for (int i = 0; i < 11; ++i)
        check(run.Summary.Receipts[static_cast<size_t>(i)], 1.73 + 0.25 * i);
    // The last of the fourteen rows starts at 5.83 + 0.25 * 13 = 9.08 and ends at 9.33.
    for (int i = 0; i < 14; ++i)
        check(run.Summary.Disbursements[static_cast<size_t>(i)], 5.83 + 0.25 * i);
    // Receipt line 12 is never printed.
    EXPECT_EQ(page.CountKind(PageItem::Kind::Frame), 1 + 2 * (11 + 14));
}

// One schedule of each table kind: header captions and cells where their columns are.
TEST(ScheduleReportTest, TablesOfThreeFourAndFiveColumns) {
    // What differs between the table kinds. The description column gives up 1.00 for each added
    // column, so the table stays 7.70 wide: 5.70 + 2, 4.70 + 3 and 3.70 + 4.
    struct Case {
        QString schedule;
        double descWidth;
        QStringList captions;
        QStringList firstRow; // the money and date cells of the first row
        QString totalUnder;   // caption of the column "Total" stands in
    };
    const std::vector<Case> cases{
        {QStringLiteral("D-1"),
         5.70,
         {QStringLiteral("Date"), QStringLiteral("Amount")},
         {QStringLiteral("04/02/2026"), QStringLiteral("$10.00")},
         QStringLiteral("Date")},
        {QStringLiteral("A-2"),
         4.70,
         {QStringLiteral("Date"), QStringLiteral("Amount"), QStringLiteral("New Balance")},
         {QStringLiteral("04/02/2026"), QStringLiteral("$10.00"), QStringLiteral("$15.00")},
         QStringLiteral("Date")},
        {QStringLiteral("F-3"),
         3.70,
         {QStringLiteral("Prior Bal"), QStringLiteral("This Period"), QStringLiteral("Pay/Credit"),
          QStringLiteral("Balance")},
         {QStringLiteral("$0.00"), QStringLiteral("$500.00"), QStringLiteral("$125.00"),
          QStringLiteral("$375.00")},
         QStringLiteral("Pay/Credit")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schedule.toStdString());
        ReportRun run = EmptyRun();
        ScheduleData& s = ScheduleOf(run, c.schedule);
        // Debts take their own helper since they carry an amount and a payment. Currency counts
        // 10,000 units to the dollar: 5,000,000 is $500.00 and 1,250,000 is $125.00, which leaves
        // the expected balance of $375.00.
        if (c.schedule == QLatin1String("F-3"))
            AddDebt(s, QStringLiteral("ACME PRINTING"), Currency::FromUnits(5000000),
                    Currency::FromUnits(1250000));
        else
            AddRows(s, 1);
        const std::vector<Page> pages = FilingPages(run);
        // Two summary pages and one schedule page. The other schedules are empty and add none, so
        // the schedule under test is at index 2.
        ASSERT_EQ(pages.size(), 3u);
        const Page& page = pages[2];
        ExpectTexts(page, {{s.Schedule.Description, 0.45, 0.43, 16, true},
                           {QStringLiteral("SCHEDULE"), 5.5, 0.49, 12, true},
                           {c.schedule, 7.26, 0.43, 16, true},
                           {QStringLiteral("FRIENDS OF JANE DOE"), 0.45, 0.75, 10, false},
                           {QStringLiteral("2nd Quarter 2026"), 0.45, 0.91, 10, false},
                           {QStringLiteral("July 1,2026 to July 15,2026"), 0.45, 1.07, 10, false}});
        EXPECT_TRUE(HasFrame(page, 7.26, 0.41, 0.77, 0.30));
        EXPECT_TRUE(HasFrame(page, 6.08, 0.73, 2.0, 0.5));
        // Header: the description caption over its column, then one 1.00 column per caption.
        EXPECT_EQ(TextsIn(page, 0.40, 1.28, c.descWidth, 0.25),
                  QStringList{s.Schedule.ColumnADesc});
        for (int i = 0; i < c.captions.size(); ++i) {
            // For F-3 the columns start at 0.40 + 3.70 = 4.10 and then at 5.10, 6.10 and 7.10.
            const double x = 0.40 + c.descWidth + i;
            EXPECT_TRUE(HasFrame(page, x, 1.28, 1.0, 0.25)) << i;
            EXPECT_EQ(TextsIn(page, x, 1.28, 1.0, 0.25), QStringList{c.captions[i]});
            // The data row starts at 1.28 + 0.25 = 1.53. It is taller than the 0.30 searched here,
            // but the date and money cells hold one text each near the row's top.
            EXPECT_EQ(TextsIn(page, x, 1.53, 1.0, 0.30), QStringList{c.firstRow[i]});
        }
        // The row is as tall as its text: three lines at 9 points and 0.03 of padding above and
        // below. The line height comes from TextMetrics, so the check follows the font's
        // measurements.
        const double grown =
            3 * TextMetrics::LineHeight({9, false}) + 2 * 0.03; // three lines of description
        EXPECT_TRUE(HasFrame(page, 0.40, 1.53, c.descWidth, grown));
        EXPECT_EQ(TextsIn(page, 0.40, 1.53, c.descWidth, 0.45).size(), 3);
        // Footer: "Total" under one column, the schedule's total under the next.
        const double totalX = 0.40 + c.descWidth + c.captions.indexOf(c.totalUnder);
        // Its column follows from the caption's index. For F-3, Pay/Credit has index 2, which
        // gives 4.10 + 2 = 6.10 and puts the sum under Balance from 7.10. For A-2, Date has index
        // 0, so Total starts at 5.10 or later and the sum stands under Amount.
        const PageItem* total = page.FindText(QStringLiteral("Total"));
        ASSERT_NE(total, nullptr);
        EXPECT_GE(total->box.left(), totalX);
        EXPECT_LE(total->box.right(), totalX + 1.0 + 1e-6);
        // With one row, D-1 shows $10.00 both as the row's amount and as the total, so the last
        // occurrence has to be taken to reach the footer.
        const PageItem* sum = LastText(page, s.SumTotal.Display());
        ASSERT_NE(sum, nullptr);
        EXPECT_GE(sum->box.left(), totalX + 1.0);
        EXPECT_NEAR(sum->box.top(), total->box.top(), 1e-9);
        EXPECT_EQ(sum->align, Align::Right);
    }
}

TEST(ScheduleReportTest, LongDescriptionGrowsItsRowAndWrapsInsideTheCell) {
    ReportRun run = EmptyRun();
    ScheduleData& s = ScheduleOf(run, QStringLiteral("D-1"));
    AddRows(s, 2);
    // Only the first row is replaced. The second keeps its three short lines, beginning with DONOR
    // 2, and serves to show how far it was pushed down.
    s.Rows[0].AddressML =
        QStringLiteral("OFFICE SUPPLY WAREHOUSE INCORPORATED OF SOUTHERN ARIZONA AND THE GREATER "
                       "TUCSON METROPOLITAN AREA\n"
                       "12345 EAST VERY LONG BOULEVARD NAME SUITE 1000\nTUCSON, AZ  85701\n"
                       "PRINTER PAPER, TONER CARTRIDGES, ENVELOPES, STAMPS AND ASSORTED OFFICE "
                       "SUPPLIES FOR THE CAMPAIGN");
    const Page page = FilingPages(run)[2];
    const double rowTop = 1.28 + 0.25;
    const QStringList lines = TextsIn(page, 0.40, rowTop, 5.70, 5.0);
    // Four paragraphs, two of them too wide for 5.70 in: more than four lines, all in the cell.
    ASSERT_GE(lines.size(), 4 + 2 + 3); // and the second row's three lines below them
    // Despite its name, this receives the top of the second row's first line. If that line is
    // never found it stays 0 and the comparison with the first row's last line fails.
    double bottom = 0;
    for (const PageItem* item : page.Texts()) {
        // Leaves out the page head and table header above the rows and the page footer below 9.
        if (item->box.top() < rowTop || item->box.top() > 9)
            continue;
        // The description column ends at 6.10 and the date column starts there, so a left edge
        // below 6.0 picks out description texts.
        if (item->box.left() < 6.0) {
            EXPECT_GE(item->box.left(), 0.40);
            // The text itself is measured, because a box can be wider than the words in it. The
            // 0.08 keeps the line clear of the cell's edges, which leaves 5.62 for text.
            EXPECT_LE(TextMetrics::Width(item->text, item->font), 5.70 - 0.08 + 1e-6)
                << item->text.toStdString();
        }
        if (item->text == QLatin1String("DONOR 2"))
            bottom = item->box.top();
    }
    // The grown first row pushes the second down by its height.
    const PageItem* last = nullptr;
    // Where the last paragraph breaks depends on font widths, so its final line is recognised by
    // its last word.
    for (const PageItem* item : page.Texts())
        if (item->text.endsWith(QStringLiteral("CAMPAIGN")))
            last = item;
    ASSERT_NE(last, nullptr);
    EXPECT_GT(bottom, last->box.bottom());
    double frameHeight = 0;
    // Finds the description frame by its top left corner alone, as its height is the value wanted.
    for (const PageItem& i : page.Items)
        if (i.kind == PageItem::Kind::Frame && qAbs(i.box.top() - rowTop) < 1e-6 &&
            qAbs(i.box.left() - 0.40) < 1e-6)
            frameHeight = i.box.height();
    EXPECT_GT(frameHeight, 0.30 * 2);
    // The second row starts exactly where the first row's frame ends, and its text sits 0.03 of
    // padding below that.
    EXPECT_NEAR(bottom, rowTop + frameHeight + 0.03, 1e-6);
}

// A schedule longer than a page: header on each page, rows in order with none lost or cut,
// the total once after the last row, "Page n/m" on every page.
TEST(ScheduleReportTest, SchedulePagesRepeatTheHeaderAndTotalOnce) {
    ReportRun run = EmptyRun();
    AddRows(ScheduleOf(run, QStringLiteral("A-2")), 95);
    const std::vector<Page> pages = FilingPages(run);
    // The first two pages are summaries, so more than four means that the schedule fills at least
    // three and has pages with neither its first nor its last row.
    ASSERT_GT(pages.size(), 4u);
    const int count = static_cast<int>(pages.size());
    QStringList donors;
    int totals = 0;
    for (int p = 0; p < count; ++p) {
        const Page& page = pages[static_cast<size_t>(p)];
        SCOPED_TRACE(p);
        EXPECT_EQ(page.Number, p + 1);
        EXPECT_EQ(page.Count, count);
        const auto texts = page.Texts();
        // Only the end of the text is compared, since other words stand before the page number.
        const bool pageText = std::any_of(texts.begin(), texts.end(), [&](const PageItem* t) {
            return t->text.endsWith(QStringLiteral(" Page %1/%2").arg(p + 1).arg(count));
        });
        EXPECT_TRUE(pageText);
        // The cover and the detailed summary have no schedule table.
        if (p < 2)
            continue;
        EXPECT_EQ(
            TextsIn(page, 0.40, 1.28, 4.70, 0.25),
            QStringList{QStringLiteral("Name, Address, Occupation and Employer of Contributor")});
        EXPECT_NE(page.FindText(QStringLiteral("New Balance")), nullptr);
        // Donor names are gathered across pages in page order, so a row lost, doubled or moved at
        // a page break shows up in the list compared at the end.
        for (const PageItem* t : texts) {
            if (t->text.startsWith(QStringLiteral("DONOR ")))
                donors << t->text;
            if (t->text == QLatin1String("Total"))
                ++totals;
        }
        for (const PageItem& i : page.Items) {
            // Looks at items that start below the header's top and above the page footer. They
            // must end by 1.28 + 9.31 = 10.59, or a row would run past the bottom of the table
            // area.
            if (i.box.top() > 1.28 && i.box.top() < 10.5) {
                EXPECT_LE(i.box.bottom(), 1.28 + 9.31 + 1e-6);
            }
        }
    }
    EXPECT_EQ(totals, 1);
    EXPECT_NE(pages.back().FindText(QStringLiteral("Total")), nullptr);
    // The size is asserted first because the loop below indexes the list up to 94.
    ASSERT_EQ(donors.size(), 95);
    for (int i = 0; i < 95; ++i)
        EXPECT_EQ(donors[i], QStringLiteral("DONOR %1").arg(i + 1));
}

// For type 14 the cover stands alone and no detailed summary follows it. The A-2 rows are filled
// in both rounds, so the page count of 1 without D-1 rows also proves that A-2 adds no page.
TEST(PrintReportsTest, IndependentExpenditureCoverAndD1OnlyWithRows) {
    for (bool withRows : {false, true}) {
        SCOPED_TRACE(withRows);
        ReportRun run = EmptyRun(14);
        run.Parameters.ReportName = QStringLiteral("Independent Expenditure Report");
        AddRows(ScheduleOf(run, QStringLiteral("A-2")), 3); // not printed for type 14
        if (withRows)
            AddRows(ScheduleOf(run, QStringLiteral("D-1")), 2, QStringLiteral("TV STATION"));
        const std::vector<Page> pages = FilingPages(run);
        ASSERT_EQ(pages.size(), withRows ? 2u : 1u);
        const Page& cover = pages[0];
        ExpectTexts(cover,
                    {{QStringLiteral("CORPORATION OR LABOR ORGANIZATION"), 0.4, 0.74, 14, false},
                     {QStringLiteral("Filing Date"), 0.72, 4.56, 12, true},
                     {QStringLiteral("Independent Expenditure Report"), 0.72, 3.56, 16, true}});
        EXPECT_EQ(cover.FindText(QStringLiteral("POLITICAL COMMITTEE")), nullptr);
        EXPECT_EQ(cover.FindText(QStringLiteral("Candidate Name:")), nullptr);
        EXPECT_EQ(cover.FindText(QStringLiteral("SUMMARY")), nullptr);
        // The stamp frame is absent, yet the Filer ID box keeps the place it has on the ordinary
        // cover.
        EXPECT_FALSE(HasFrame(cover, 6.1, 0.5, 2.0, 1.6));
        EXPECT_TRUE(HasFrame(cover, 6.1, 2.1, 2.0, 0.5));
        if (withRows) {
            EXPECT_NE(pages[1].FindText(QStringLiteral("D-1")), nullptr);
            EXPECT_NE(pages[1].FindText(QStringLiteral("TV STATION 2")), nullptr);
        }
    }
}

TEST(PrintReportsTest, OnlyF3PrintsSummaryAndTheDebtsWithTheirFullAmountTotal) {
    ReportRun run = EmptyRun();
    ScheduleData& f3 = ScheduleOf(run, QStringLiteral("F-3"));
    // One debt of $500.00 with $125.00 paid and one of $200.00 with nothing paid, so that full
    // amounts and balances give different sums.
    AddDebt(f3, QStringLiteral("ACME PRINTING"), Currency::FromUnits(5000000),
            Currency::FromUnits(1250000));
    AddDebt(f3, QStringLiteral("SIGN SHOP"), Currency::FromUnits(2000000), Currency());
    const std::vector<Page> pages = FilingPages(run);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_NE(pages[0].FindText(QStringLiteral("CAMPAIGN FINANCE REPORT")), nullptr);
    EXPECT_NE(pages[1].FindText(QStringLiteral("DETAILED SUMMARY PAGE")), nullptr);
    EXPECT_NE(pages[2].FindText(QStringLiteral("Outstanding Debts")), nullptr);
    // The total adds the full amounts, 500 + 200. Adding the balances would give 375 + 200 =
    // $575.00.
    EXPECT_NE(pages[2].FindText(QStringLiteral("$700.00")), nullptr);
}

TEST(FooterTest, FooterTextsSitOnOneLineWithoutOverlapping) {
    for (bool printout : {false, true}) {
        SCOPED_TRACE(printout);
        ReportTexts texts = StandardReportTexts(QStringLiteral("Santa Cruz County"), printout);
        texts.ReportTitle = QStringLiteral("Operating Account");
        // A single blank row is enough to get one page with its footer.
        std::vector<RegisterPrintRow> rows(1);
        const std::vector<Page> pages = Pages(BuildRegisterDocument(rows, texts, FixedPrintTime()));
        ASSERT_EQ(pages.size(), 1u);
        std::vector<const PageItem*> footer;
        for (const PageItem* t : pages[0].Texts())
            if (t->box.top() > 10.55)
                footer.push_back(t);
        ASSERT_EQ(footer.size(), 3u);
        // Sorting by left edge makes index 0 the left text, 1 the middle and 2 the right, whatever
        // order the page holds them in.
        std::sort(footer.begin(), footer.end(), [](const PageItem* a, const PageItem* b) {
            return a->box.left() < b->box.left();
        });
        EXPECT_EQ(footer[0]->text, texts.TeskVer);
        // Works in both directions: the version text must end with the notice for a printout and
        // must not end with it otherwise. The middle text carries the notice either way.
        EXPECT_EQ(printout, texts.TeskVer.endsWith(
                                QStringLiteral(") ONLY VALID IF FILED WITH SANTA CRUZ COUNTY")));
        EXPECT_EQ(footer[1]->text, QStringLiteral("ONLY VALID IF FILED WITH SANTA CRUZ COUNTY"));
        EXPECT_TRUE(footer[2]->text.endsWith(QStringLiteral(" Page 1/1")));
        EXPECT_NEAR(footer[2]->box.right(), 0.40 + 7.64, 1e-6);
        for (size_t i = 0; i + 1 < footer.size(); ++i) {
            // Uses the measured width and not the box, as a box may be wider or narrower than its
            // text. The loop stops before the last text, which has no neighbour to its right.
            const double used =
                footer[i]->box.left() + TextMetrics::Width(footer[i]->text, footer[i]->font);
            EXPECT_LT(used, footer[i + 1]->box.left()) << i;
        }
    }
}

TEST(PrintoutTest, RegisterRepeatsItsTwoLineHeaderAndKeepsEachRowTogether) {
    std::vector<RegisterPrintRow> rows;
    // Names and memos carry the row number, so a row's second line can be found from its first.
    // Row i is a debit of i dollars, i * 10,000 units, with a negative balance that reads
    // differently from the debit.
    for (int i = 1; i <= 120; ++i) {
        RegisterPrintRow r;
        r.TransDate = QDate(2026, 1, 1).addDays(i);
        r.RefNo = QString::number(1000 + i);
        r.Name = QStringLiteral("PAYEE %1").arg(i);
        r.AccountName = QStringLiteral("Operating Expenses");
        r.TransMemo = QStringLiteral("MEMO %1").arg(i);
        r.DebitAmount = Currency::FromUnits(i * 10000).Display();
        r.Balance = Currency::FromUnits(-i * 10000).Display();
        rows.push_back(r);
    }
    ReportTexts texts = StandardReportTexts(QStringLiteral("Pima County"), true);
    texts.ReportTitle = QStringLiteral("Operating Account");
    const std::vector<Page> pages = Pages(BuildRegisterDocument(rows, texts, FixedPrintTime()));
    ASSERT_GT(pages.size(), 1u);
    QStringList payees;
    for (const Page& page : pages) {
        ExpectTexts(page, {{QStringLiteral("Date"), 0.43, 0.82, 8, true},
                           {QStringLiteral("Memo"), 4.49, 0.82 + TextMetrics::LineHeight({8, true}),
                            8, true}});
        EXPECT_NE(page.FindText(QStringLiteral("Operating Account")), nullptr);
        for (const PageItem* t : page.Texts()) {
            if (!t->text.startsWith(QStringLiteral("PAYEE ")))
                continue;
            // Dropping the six characters of "PAYEE " leaves the number, so PAYEE 57 looks for
            // MEMO 57. The search covers this page only, so a row split by a page break gives
            // null.
            payees << t->text;
            // Its second line (memo) is on the same page, just below it.
            const PageItem* memo = page.FindText(QStringLiteral("MEMO ") + t->text.mid(6));
            ASSERT_NE(memo, nullptr);
            EXPECT_GT(memo->box.top(), t->box.top());
        }
    }
    EXPECT_EQ(payees.size(), 120);
    // The first row's debit, 10,000 units. It is right-aligned, so the right edge is what has to
    // match the column.
    const PageItem* debit = pages[0].FindText(QStringLiteral("$1.00"));
    ASSERT_NE(debit, nullptr);
    EXPECT_NEAR(debit->box.right(), 7.35, 1e-6);
}

// Amounts of millions stay whole and clear of the next column: set smaller, on the line's
// baseline, still ending where the column ends.
TEST(PrintoutTest, RegisterSetsLargeAmountsSmallerInsteadOfOverlapping) {
    std::vector<RegisterPrintRow> rows(2);
    rows[0].Name = QStringLiteral("BILLBOARD CO");
    rows[0].CreditAmount = QStringLiteral("$9,999,999.99");
    rows[0].DebitAmount = QStringLiteral("$1,234,567.89");
    rows[0].Balance = QStringLiteral("-$1,218,421.70");
    rows[1].Name = QStringLiteral("SMITH, ANN");
    rows[1].CreditAmount = QStringLiteral("$25.00");
    rows[1].Balance = QStringLiteral("-$1,218,396.70");
    ReportTexts texts = StandardReportTexts(QStringLiteral("Pima County"), true);
    texts.ReportTitle = QStringLiteral("Bank Account");
    const std::vector<Page> pages = Pages(BuildRegisterDocument(rows, texts, FixedPrintTime()));
    ASSERT_EQ(pages.size(), 1u);
    const Page& page = pages[0];
    const PageItem* name = page.FindText(QStringLiteral("BILLBOARD CO"));
    ASSERT_NE(name, nullptr);
    // Turns points into inches and takes the baseline to lie 0.905 of the font size below the box
    // top. At 8 points that is about 0.101 and at 7 points about 0.088, so a smaller text needs a
    // lower top to stand on the same line.
    auto baseline = [](const PageItem* t) { return t->box.top() + t->font.Size / 72 * 0.905; };
    const PageItem* cells[] = {page.FindText(QStringLiteral("$9,999,999.99")),
                               page.FindText(QStringLiteral("$1,234,567.89")),
                               page.FindText(QStringLiteral("-$1,218,421.70"))};
    // Right edges of the credit, debit and balance columns, in the order of the cells above. They
    // are 0.71 apart, and less the 0.03 gap that leaves under 0.68 for an amount.
    const double ends[] = {6.64, 7.35, 8.06};
    double previousEnd = 0;
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(cells[i], nullptr) << i;
        EXPECT_NEAR(cells[i]->box.right(), ends[i], 1e-6) << i;
        EXPECT_LT(cells[i]->font.Size, 8) << i;
        EXPECT_NEAR(baseline(cells[i]), baseline(name), 1e-6) << i;
        // The start is worked back from the right edge by the measured width, since the box may
        // begin further left than the digits.
        const double start = cells[i]->box.right() - TextMetrics::Width(cells[i]->text, cells[i]->font);
        EXPECT_GT(start, previousEnd + 0.03) << i;
        previousEnd = cells[i]->box.right();
    }
    // An amount that fits keeps the full 8 points, even though the same column was set smaller in
    // the row above.
    const PageItem* small = page.FindText(QStringLiteral("$25.00"));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->font.Size, 8);
    EXPECT_NEAR(small->box.right(), 6.64, 1e-6);
}

// Rows are 0.20 apart, 0.82 and then 1.02. The second account has an empty balance and must still
// be listed.
TEST(PrintoutTest, AccountsListOneRowPerAccount) {
    std::vector<AccountPrintRow> rows{
        {100, QStringLiteral("Operating Account"), QStringLiteral("Asset"),
         QStringLiteral("$1,234.56")},
        {210, QStringLiteral("Contributions"), QStringLiteral("Income"), QString()}};
    const std::vector<Page> pages = Pages(BuildAccountsDocument(
        rows, StandardReportTexts(QStringLiteral("Pima County"), true), FixedPrintTime()));
    ASSERT_EQ(pages.size(), 1u);
    const Page& page = pages[0];
    ExpectTexts(page, {{QStringLiteral("Account List Report"), 3.25, 0.42, 14, true},
                       {QStringLiteral("100"), 0.43, 0.82, 10, false},
                       {QStringLiteral("Operating Account"), 1.14, 0.82, 10, false},
                       {QStringLiteral("Asset"), 5.28, 0.82, 10, false},
                       {QStringLiteral("210"), 0.43, 1.02, 10, false}});
    EXPECT_NEAR(page.FindText(QStringLiteral("$1,234.56"))->box.right(), 8.08, 1e-6);
}

} // namespace
