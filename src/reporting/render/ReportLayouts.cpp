/*
 * Describes the printed forms and fills them with data. Each Build function returns a document
 * whose sections join a fixed layout, a table of field values and, for lists, a table format with
 * a row source. Layouts are built on first use and copied into each section, while the values are
 * gathered anew for each document. Layout and values meet only through field names, so a name
 * spelled differently on one side prints as a blank. The filing document reads its schedule rows
 * from the run while pages are made, so the run must outlive it; the register and account
 * documents own their rows.
 */
#include "reporting/render/ReportLayouts.h"

#include "reporting/ReportOrg.h"
#include "reporting/ReportPlan.h"
#include "reporting/ReportRun.h"
#include "reporting/render/TextMetrics.h"

namespace {

const FontChoice F6{6, false};
const FontChoice F8{8, false};
const FontChoice F10{10, false};
const FontChoice F10B{10, true};
const FontChoice F12B{12, true};
const FontChoice F14{14, false};
const FontChoice F14B{14, true};
const FontChoice F16B{16, true};
const FontChoice F20{20, false};
const FontChoice F20B{20, true};

QString Money(const Currency& c) {
    return c.Display();
}
// An invalid date gives an empty string, so a row without a date prints a blank cell.
QString DateText(const QDate& d) {
    return d.toString(QStringLiteral("MM/dd/yyyy"));
}

void Append(Layout& to, const Layout& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// The committee's Filer ID in a 2.0 x 0.5 frame, "ID#" in its corner.
Layout FilerIdBox(double x, double y) {
    // The number is right-aligned and ends 0.10 inside the frame: 0.05 + 1.85 = 1.90 of the 2.0
    // width. It is not shrunk, and only its first line is printed.
    return {LFrame(x, y, 2.0, 0.5),
            LText(x + 0.05, y + 0.03, 0.6, F10, Align::Left, QStringLiteral("ID#")),
            LField(x + 0.05, y + 0.24, 1.85, F14B, Align::Right, QStringLiteral("FilerID"))};
}

// Takes and returns the item by value, so it can wrap LText or LField directly inside a layout's
// list.
LayoutItem Shrunk(LayoutItem item) {
    item.shrinkToFit = true;
    return item;
}

// The head of both covers, down to the period texts.
Layout CoverHead(const QString& line2, const FontChoice& line2Font, const QString& label3) {
    // Names that users enter are shrunk to stay on one line, while the address may take three. The
    // texts end at about 6.0 so that they stay clear of the boxes that start at 6.1.
    Layout l{
        Shrunk(LField(0.4, 0.45, 5.6, F20B, Align::Center, QStringLiteral("JurisdictionName"))),
        LText(0.4, 0.74, 5.6, line2Font, Align::Center, line2),
        LText(0.4, 1.06, 5.6, F14, Align::Center, QStringLiteral("CAMPAIGN FINANCE REPORT")),
        Shrunk(LField(0.47, 1.49, 5.5, F10, Align::Left, QStringLiteral("Name"))),
        LField(0.47, 1.66, 5.5, F10, Align::Left, QStringLiteral("AddressML"), 3),
    };
    const QString labels[] = {QStringLiteral("Report Name"), QStringLiteral("Reporting Period"),
                              label3};
    const QString fields[] = {QStringLiteral("ReportName"), QStringLiteral("ReportingPeriod"),
                              QStringLiteral("FilingPeriod")};
    // Each label has its value 0.17 below it, so the first pair stands at 3.39 and 3.56. The three
    // arrays are read by the same index and must keep the same order and length.
    const double tops[] = {3.39, 3.97, 4.56};
    for (int i = 0; i < 3; ++i) {
        l.push_back(LText(0.72, tops[i], 7.0, F12B, Align::Center, labels[i]));
        l.push_back(Shrunk(LField(0.72, tops[i] + 0.17, 7.0, F16B, Align::Center, fields[i])));
    }
    Append(l, FilerIdBox(6.1, 2.1));
    return l;
}

// The two money columns of the summaries, This Period and To Date, side by side.
struct MoneyColumns {
    // Both columns share one width, so xB is normally xA + w and the two frames touch: on the
    // cover 5.08 + 1.5 = 6.58.
    double xA; // left edge of This Period
    double xB; // left edge of To Date
    double w;  // width of each

    void Headings(Layout& l, double y) const {
        l.push_back(LText(xA, y, w, F10B, Align::Center, QStringLiteral("This Period")));
        l.push_back(LText(xB, y, w, F10B, Align::Center, QStringLiteral("To Date")));
    }
    // One line's framed pair; the figures of field `name` + "A" and `name` + "B" sit
    // right-aligned inside.
    void Line(Layout& l, double y, const QString& name) const {
        l.push_back(LFrame(xA, y, w, 0.25));
        l.push_back(LFrame(xB, y, w, 0.25));
        // The text is 0.05 narrower than its frame, which keeps the last digit off the right edge.
        // On the cover the first figure ends at 5.08 + 1.45 = 6.53, inside a frame that ends at
        // 6.58.
        l.push_back(LField(xA, y + 0.05, w - 0.05, F10, Align::Right, name + QLatin1Char('A')));
        l.push_back(LField(xB, y + 0.05, w - 0.05, F10, Align::Right, name + QLatin1Char('B')));
    }
};

// What the summary box prints in each column: (This Period, To Date).
struct CoverLine {
    // The label is used on the cover and also handed out through CoverLineLabels. The two flags
    // decide which figures AddPeriodReport supplies.
    QString label;
    bool a;
    bool b;
};
// The order is part of the contract. Entry i belongs to element i of the run's cover figures and
// to the fields SummaryData(i + 1)A and B, and the loops over this list count to seven. Moving,
// adding or removing a line means changing those as well.
const std::vector<CoverLine>& CoverLines() {
    static const std::vector<CoverLine> lines{
        {QStringLiteral("5a. Surplus from previous Campaign"), false, true},
        {QStringLiteral("5b. Equity at Beginning of this Reporting Period"), true, false},
        {QStringLiteral("5c. Total Receipts"), true, true},
        {QStringLiteral("5d. Subtotal"), true, true},
        {QStringLiteral("6a. Total Debts and Obligations from Previous Committee"), false, true},
        {QStringLiteral("6b. Total Disbursements"), true, true},
        {QStringLiteral("7. Equity at Close of Report Period"), true, false},
    };
    return lines;
}

// Built once on the first call and shared after that. It holds no value from a run, only field
// names, so one copy serves every report.
const Layout& PeriodCoverLayout() {
    static const Layout layout = [] {
        Layout l =
            CoverHead(QStringLiteral("POLITICAL COMMITTEE"), F20, QStringLiteral("Filing Period"));
        l.push_back(LText(0.47, 2.25, 1.2, F10, Align::Left, QStringLiteral("Candidate Name:")));
        l.push_back(LField(1.62, 2.25, 4.3, F10, Align::Left, QStringLiteral("CandName")));
        l.push_back(LText(0.47, 2.42, 1.2, F10, Align::Left, QStringLiteral("Office Sought:")));
        l.push_back(LField(1.62, 2.42, 4.3, F10, Align::Left, QStringLiteral("CandOfficeName")));
        // This frame stays empty. It runs from 0.5 to 2.1, where the Filer ID frame starts, so the
        // two form one column at the right.
        l.push_back(LFrame(6.1, 0.5, 2.0, 1.6));
        // The summary box.
        const double top = 5.93;
        const MoneyColumns columns{5.08, 6.58, 1.5};
        l.push_back(LText(0.48, top + 0.05, 4.5, F10B, Align::Left, QStringLiteral("SUMMARY")));
        columns.Headings(l, top + 0.05);
        // Line i starts 0.25 * (i + 1) below the top of the box, because the headings take the
        // first quarter inch. The first line is at 6.18 and the last at 7.68, ending at 7.93,
        // above the rule at 8.58.
        for (int i = 0; i < 7; ++i) {
            const double y = top + 0.25 * (i + 1);
            l.push_back(LText(0.48, y + 0.05, 4.55, F10, Align::Left, CoverLines()[i].label));
            columns.Line(l, y, QStringLiteral("SummaryData%1").arg(i + 1));
        }
        // The certification.
        l.push_back(LRule(0.41, 8.58, 8.09));
        LayoutItem statement = LText(
            0.41, 8.68, 7.68, F10, Align::Left,
            QStringLiteral(
                "I certify, under penalty of perjury, that I have examined the contents of this "
                "campaign finance report and to the best of my knowledge and belief it is true "
                "and complete."));
        // A layout text keeps one line by default, which would cut the certification after its
        // first line.
        statement.maxLines = 3;
        l.push_back(statement);
        l.push_back(LRule(0.41, 9.54, 5.41));
        l.push_back(LText(0.41, 9.57, 5.0, F8, Align::Left,
                          QStringLiteral("Print Name of Treasurer (or Candidate)")));
        l.push_back(LRule(0.41, 10.21, 5.41));
        l.push_back(
            LText(0.41, 10.24, 7.0, F8, Align::Left,
                  QStringLiteral("Signature of Treasurer or Candidate (if candidate campaign "
                                 "committee and treasurer unavailable)")));
        return l;
    }();
    return layout;
}

// This cover is the common head alone, without candidate lines, summary or certification. The
// third label reads Filing Date, although its value still comes from the field FilingPeriod.
const Layout& IndExpCoverLayout() {
    static const Layout layout = CoverHead(QStringLiteral("CORPORATION OR LABOR ORGANIZATION"), F14,
                                           QStringLiteral("Filing Date"));
    return layout;
}

// One block of the detailed summary: its heading and `count` lines from `top`.
void SummaryBlock(Layout& l, const QString& heading, double headingTop, double top, int count,
                  const QString& prefix) {
    // The columns end at 7.09 + 1.0 = 8.09, in line with the rule at the top of the page.
    const MoneyColumns columns{6.09, 7.09, 1.0};
    l.push_back(LText(0.39, headingTop, 5.61, F10B, Align::Center, heading));
    columns.Headings(l, headingTop);
    for (int i = 1; i <= count; ++i) {
        // Lines are numbered from 1 but the first sits at `top` itself. The 14 disbursement lines
        // from 5.83 start their last line at 9.08 and end at 9.33, clear of this page's footer at
        // 10.3.
        const double y = top + 0.25 * (i - 1);
        // The line number forms the common stem of three fields: SummaryP2_R3 leads to
        // SummaryP2_R3T for the label and to SummaryP2_R3A and SummaryP2_R3B for the figures.
        // AddPeriodReport has to build the same names.
        const QString line = prefix + QString::number(i);
        l.push_back(LField(0.46, y + 0.05, 5.6, F10, Align::Left, line + QLatin1Char('T')));
        columns.Line(l, y, line);
    }
}

const Layout& DetailedSummaryLayout() {
    static const Layout layout = [] {
        Layout l{
            LText(1.65, 0.41, 3.0, F14B, Align::Center, QStringLiteral("DETAILED SUMMARY PAGE")),
            Shrunk(LField(0.44, 0.68, 5.55, F10, Align::Left, QStringLiteral("Name"))),
            LField(0.44, 0.84, 5.5, F10, Align::Left, QStringLiteral("ReportName")),
            LField(0.44, 1.01, 5.5, F10, Align::Left, QStringLiteral("ReportingPeriod")),
            LRule(0.39, 1.28, 8.09),
        };
        Append(l, FilerIdBox(6.1, 0.67));
        SummaryBlock(l, QStringLiteral("RECEIPTS"), 1.48, 1.73, 11, QStringLiteral("SummaryP2_R"));
        SummaryBlock(l, QStringLiteral("DISBURSEMENTS"), 5.58, 5.83, 14,
                     QStringLiteral("SummaryP2_D"));
        return l;
    }();
    return layout;
}

// Printed on every page of a schedule. Everything here has to end above 1.28, where the table
// header starts; the Filer ID box is the lowest, ending at 0.73 + 0.5 = 1.23.
const Layout& ScheduleLayout() {
    static const Layout layout = [] {
        Layout l{
            Shrunk(LField(0.45, 0.43, 5.6, F16B, Align::Center, QStringLiteral("Description"))),
            LText(5.5, 0.49, 1.68, F12B, Align::Right, QStringLiteral("SCHEDULE")),
            LFrame(7.26, 0.41, 0.77, 0.30),
            Shrunk(LField(7.26, 0.43, 0.77, F16B, Align::Center, QStringLiteral("ScheduleName"))),
            Shrunk(LField(0.45, 0.75, 5.55, F10, Align::Left, QStringLiteral("Name"))),
            LField(0.45, 0.91, 5.55, F10, Align::Left, QStringLiteral("ReportName")),
            LField(0.45, 1.07, 5.55, F10, Align::Left, QStringLiteral("FilingPeriod")),
        };
        Append(l, FilerIdBox(6.08, 0.73));
        return l;
    }();
    return layout;
}

// The schedule table for 3, 4 or 5 columns: the description column takes what the money
// columns (1.00 each) leave of the 7.70 width.
std::shared_ptr<const TableFormat> ScheduleTable(int numColumns, const QString& columnADesc) {
    auto t = std::make_shared<TableFormat>();
    t->top = 1.28;
    // The sum is 10.59, just above the default footer line at 10.6. Making the table longer would
    // run its last row into the footer texts.
    t->bottom = 1.28 + 9.31;
    t->fontSize = 9;
    const double left = 0.40;
    // A count other than 4 or 5 is laid out as three columns. The captions below must number one
    // less than the columns, since the description has no entry among them.
    const double descWidth = numColumns == 5 ? 3.70 : numColumns == 4 ? 4.70 : 5.70;
    QStringList captions;
    std::vector<Align> aligns;
    if (numColumns == 5) {
        captions = {QStringLiteral("Prior Bal"), QStringLiteral("This Period"),
                    QStringLiteral("Pay/Credit"), QStringLiteral("Balance")};
        aligns.assign(4, Align::Right);
    } else if (numColumns == 4) {
        captions = {QStringLiteral("Date"), QStringLiteral("Amount"),
                    QStringLiteral("New Balance")};
        aligns = {Align::Center, Align::Right, Align::Right};
    } else {
        captions = {QStringLiteral("Date"), QStringLiteral("Amount")};
        aligns = {Align::Right, Align::Right};
    }
    // Every schedule cell is boxed. A column of -1 makes the cell print its own text, while a row
    // cell passes an empty text and takes its value from the row source.
    auto cell = [](double x, double w, Align a, int column, const QString& text, bool bold) {
        CellFormat c;
        c.x = x;
        c.w = w;
        c.align = a;
        c.column = column;
        c.text = text;
        c.boxed = true;
        c.bold = bold;
        return c;
    };
    t->header.minHeight = 0.25;
    t->header.centreVertically = true;
    // This is only a minimum: a description that wraps, such as a name with its address, makes the
    // row and all its frames taller.
    t->row.minHeight = 0.30;
    t->footer.minHeight = 0.25;
    t->footer.centreVertically = true;
    t->hasFooter = true;
    t->header.cells.push_back(cell(left, descWidth, Align::Center, -1, columnADesc, true));
    t->row.cells.push_back(cell(left, descWidth, Align::Left, 0, {}, false));
    for (int i = 0; i < captions.size(); ++i) {
        // Money columns are one inch wide, so the index itself is the offset. With four columns
        // they start at 5.10, 6.10 and 7.10.
        const double x = left + descWidth + i;
        t->header.cells.push_back(cell(x, 1.0, Align::Center, -1, captions[i], true));
        // Column 0 of a row is the description, so caption i takes its value from column i + 1.
        // The row sources have to deliver their cells in this order.
        t->row.cells.push_back(cell(x, 1.0, aligns[static_cast<size_t>(i)], i + 1, {}, false));
    }
    // "Total" sits under the column left of the total's, the total under the first money
    // column (Amount; Balance on F-3).
    const int totalColumn = numColumns == 5 ? 4 : 2;
    // The column number counts the description as 0, hence the subtraction. Five columns give 0.40
    // + 3.70 + 3 = 7.10, four give 0.40 + 4.70 + 1 = 6.10, and three give 0.40 + 5.70 + 1 = 7.10.
    const double totalX = left + descWidth + (totalColumn - 1);
    t->footer.cells.push_back(
        cell(totalX - 1.0, 1.0, Align::Right, -1, QStringLiteral("Total"), true));
    // This text is a placeholder that AddSchedule overwrites. It reaches the cell as the footer's
    // last, so nothing may be added after it.
    t->footer.cells.push_back(
        cell(totalX, 1.0, Align::Right, -1, QStringLiteral("SumTotal"), true));
    return t;
}

// Formats a schedule row only when a page asks for it. It keeps a reference to the data, not a
// copy, so the data must stay alive and unchanged until the last page is built.
class ScheduleRows : public RowSource {
public:
    explicit ScheduleRows(const ScheduleData& data) : m_data(data) {}
    int Count() const override { return static_cast<int>(m_data.Rows.size()); }
    QStringList Cells(int row) const override {
        const ScheduleRow& r = m_data.Rows[static_cast<size_t>(row)];
        QStringList cells{r.AddressML, DateText(r.TransDate), Money(r.Amount)};
        // The fourth cell exists only in the four-column form. A row without a balance gives an
        // empty text there, so its frame prints empty rather than with a zero.
        if (m_data.Schedule.NumColumns == 4)
            cells << (r.HasBalance ? Money(r.Balance) : QString());
        return cells;
    }

private:
    const ScheduleData& m_data;
};

// The five-column counterpart of ScheduleRows, reading a different list of the same data. It also
// only refers to that data, so the same lifetime rule applies.
class F3Rows : public RowSource {
public:
    explicit F3Rows(const ScheduleData& data) : m_data(data) {}
    int Count() const override { return static_cast<int>(m_data.F3Rows.size()); }
    QStringList Cells(int row) const override {
        const F3Row& r = m_data.F3Rows[static_cast<size_t>(row)];
        // The order follows the captions of the five-column table: description, Prior Bal, This
        // Period, Pay/Credit, Balance.
        return {r.AddressML, Money(r.PriorBalance), Money(r.ThisPeriod), Money(r.Payments),
                Money(r.Balance)};
    }

private:
    const ScheduleData& m_data;
};

// Gives every section of a filing the same base values, to which the section adds its own. Entries
// that a layout does not name are ignored, so covers and schedules can share one set.
QHash<QString, QString> RunFields(const ReportRun& run) {
    const RunParameters& p = run.Parameters;
    return {
        {QStringLiteral("JurisdictionName"), run.Texts.JurisdictionName},
        {QStringLiteral("FilerID"), run.Filer.FilerId},
        {QStringLiteral("Name"), run.Filer.CommitteeName},
        {QStringLiteral("AddressML"), run.Filer.AddressML},
        {QStringLiteral("CandName"), run.Filer.CandName},
        {QStringLiteral("CandOfficeName"), run.Filer.CandOfficeName},
        {QStringLiteral("ReportName"), p.ReportName},
        {QStringLiteral("ReportingPeriod"), p.ReportingPeriod},
        {QStringLiteral("FilingPeriod"), p.FilingPeriod},
    };
}

// Adds two sections, the cover and the detailed summary, each a single page because neither has a
// table. Their order here is their order in print.
void AddPeriodReport(ReportDocument& doc, const ReportRun& run) {
    const SummaryData& s = run.Summary;
    Section cover;
    cover.items = PeriodCoverLayout();
    cover.fields = RunFields(run);
    for (int i = 0; i < 7; ++i) {
        const CoverLine& line = CoverLines()[static_cast<size_t>(i)];
        if (line.a)
            cover.fields.insert(QStringLiteral("SummaryData%1A").arg(i + 1),
                                Money(s.Cover[static_cast<size_t>(i)].A));
        if (line.b)
            cover.fields.insert(QStringLiteral("SummaryData%1B").arg(i + 1),
                                Money(s.Cover[static_cast<size_t>(i)].B));
    }
    doc.Add(std::move(cover));

    Section detail;
    detail.items = DetailedSummaryLayout();
    detail.fields = RunFields(run);
    // The footer stands 0.3 higher on this page than the default of 10.6.
    detail.footerTop = 10.3;
    // The array parameter is generic, so one helper serves both lists whatever their types.
    // Elements count from 0 and field names from 1: the first receipt fills SummaryP2_R1T,
    // SummaryP2_R1A and SummaryP2_R1B. The counts 11 and 14 must match those in
    // DetailedSummaryLayout and must not exceed the arrays.
    auto lines = [&detail](const QString& prefix, const auto& array, int count) {
        for (int i = 0; i < count; ++i) {
            const SummaryLine& line = array[static_cast<size_t>(i)];
            detail.fields.insert(prefix + QStringLiteral("%1T").arg(i + 1), line.Label);
            detail.fields.insert(prefix + QStringLiteral("%1A").arg(i + 1), Money(line.A));
            detail.fields.insert(prefix + QStringLiteral("%1B").arg(i + 1), Money(line.B));
        }
    };
    // The summary's field names, as the summary record names them.
    lines(QStringLiteral("SummaryP2_R"), s.Receipts, 11);
    lines(QStringLiteral("SummaryP2_D"), s.Disbursements, 14);
    doc.Add(std::move(detail));
}

void AddIndExpReport(ReportDocument& doc, const ReportRun& run) {
    Section cover;
    cover.items = IndExpCoverLayout();
    cover.fields = RunFields(run);
    // A report title takes precedence; without one the report name is printed.
    const QString title =
        run.Texts.ReportTitle.isEmpty() ? run.Parameters.ReportName : run.Texts.ReportTitle;
    // Inserting under an existing key replaces the value from RunFields, so this must come after
    // the fields are filled.
    cover.fields.insert(QStringLiteral("ReportName"), title);
    doc.Add(std::move(cover));
}

// Adds one schedule as a section that may run over many pages. The row source keeps referring to
// `data`, so the caller must pass an element that outlives the document, not a temporary.
void AddSchedule(ReportDocument& doc, const ReportRun& run, const ScheduleData& data, bool f3) {
    Section section;
    section.items = ScheduleLayout();
    section.fields = RunFields(run);
    section.fields.insert(QStringLiteral("Description"), data.Schedule.Description);
    section.fields.insert(QStringLiteral("ScheduleName"), data.Schedule.Name);
    // An F-3 schedule is always laid out with five columns, whatever its column count says,
    // because F3Rows delivers five cells.
    const int columns = f3 ? 5 : data.Schedule.NumColumns;
    auto table = ScheduleTable(columns, data.Schedule.ColumnADesc);
    // The footer total is a parameter of the page, set when the schedule is printed.
    auto withTotal = std::make_shared<TableFormat>(*table);
    withTotal->footer.cells.back().text = Money(data.SumTotal);
    section.table = withTotal;
    if (f3)
        section.rows = std::make_shared<F3Rows>(data);
    else
        section.rows = std::make_shared<ScheduleRows>(data);
    doc.Add(std::move(section));
}

// Texts of the statements: label (6 pt) over value (10 pt), framed.
void Cell(Layout& l, double x, double y, double w, double h, const QString& label,
          const QString& field) {
    // The label sits close under the top edge and the value 0.08 below it. The height is the
    // frame's alone and does not limit the text, so a cell needs to be tall enough for both.
    l.push_back(LFrame(x, y, w, h));
    l.push_back(LText(x + 0.04, y + 0.015, w - 0.08, F6, Align::Left, label));
    l.push_back(LField(x + 0.04, y + 0.095, w - 0.08, F10, Align::Left, field));
}

// The form spans 0.40 to 8.10. Rows, headings and paragraphs all use these two values, so a change
// moves them together, but not the checkboxes and bank names, which have positions of their own.
constexpr double kFormLeft = 0.40;
constexpr double kFormWidth = 7.70;

// Up to three cells side by side across the form; widths in parts of the form's width.
void Row(Layout& l, double y, double h,
         const std::vector<std::tuple<double, QString, QString>>& cells) {
    // Each cell starts where the one before it ended, so the shares should add up to 1 to fill the
    // width. Shares of 0.5, 0.25 and 0.25 start at 0.40, 4.25 and 6.175.
    double x = kFormLeft;
    for (const auto& [share, label, field] : cells) {
        const double w = kFormWidth * share;
        Cell(l, x, y, w, h, label, field);
        x += w;
    }
}

void Heading(Layout& l, double y, const QString& text) {
    l.push_back(LText(kFormLeft, y, kFormWidth, FontChoice{8, true}, Align::Left, text));
}

// The upper part shared by the committee statement and the registration, ending at 3.04. What
// follows in either form has to start below that.
Layout StatementHead(const QString& title1, const QString& title2) {
    Layout l{
        Shrunk(LField(0.4, 0.40, 5.6, F20B, Align::Center, QStringLiteral("JurisdictionName"))),
        Shrunk(LText(0.4, 0.72, 5.6, F12B, Align::Center, title1)),
        LText(0.4, 0.92, 5.6, F12B, Align::Center, title2),
    };
    Append(l, FilerIdBox(6.10, 0.99));
    const QString checks[] = {QStringLiteral("Initial Registration"),
                              QStringLiteral("Out of State"), QStringLiteral("Amended Statement")};
    // The checkboxes are plain frames without a field, so they print empty. They start at 0.45,
    // 2.20 and 3.95, each with its label 0.22 to the right.
    for (int i = 0; i < 3; ++i) {
        const double x = 0.45 + 1.75 * i;
        l.push_back(LFrame(x, 1.25, 0.15, 0.15));
        l.push_back(LText(x + 0.22, 1.245, 1.45, F10, Align::Left, checks[i]));
    }
    // Five equal rows fill the space from 1.51 to 3.04, which makes each 0.306 high. The last
    // starts at 2.734 and ends exactly at 3.04.
    const double h = (3.04 - 1.51) / 5;
    Row(l, 1.51, h,
        {{1.0,
          QStringLiteral(
              "NAME OF POLITICAL COMMITTEE (For ballot measure committee, name shall include "
              "official petition serial number)"),
          QStringLiteral("Name")}});
    Row(l, 1.51 + h, h, {{1.0, QStringLiteral("ADDRESS"), QStringLiteral("Address")}});
    Row(l, 1.51 + 2 * h, h,
        {{1.0, QStringLiteral("MAILING ADDRESS"), QStringLiteral("MailAddress")}});
    Row(l, 1.51 + 3 * h, h,
        {{0.25, QStringLiteral("COMMITTEE TELEPHONE"), QStringLiteral("Phone")},
         {0.25, QStringLiteral("COMMITTEE FAX"), QStringLiteral("FaxPhone")},
         {0.50, QStringLiteral("COMMITTEE EMAIL"), QStringLiteral("Email")}});
    Row(l, 1.51 + 4 * h, h,
        {{1.0, QStringLiteral("COMMITTEE TYPE"), QStringLiteral("CommitteeType")}});
    return l;
}

// Name, phone and fax; address; occupation and employer: the chairman's and treasurer's blocks.
void PersonBlock(Layout& l, double top, double bottom, const QString& heading,
                 const QString& prefix) {
    // The heading takes the first 0.15 and three equal rows share the rest. For the chairman, from
    // 3.97 to 4.92, the rows start at 4.12 and are about 0.267 high.
    Heading(l, top, heading);
    const double y = top + 0.15;
    const double h = (bottom - y) / 3;
    // The prefix picks the person: "Ch" leads to ChName and "Tr" to TrName. Every suffix used here
    // needs an entry in OrgFields for both prefixes.
    Row(l, y, h,
        {{0.5, QStringLiteral("NAME"), prefix + QStringLiteral("Name")},
         {0.25, QStringLiteral("PHONE"), prefix + QStringLiteral("Phone")},
         {0.25, QStringLiteral("FAX"), prefix + QStringLiteral("FaxPhone")}});
    Row(l, y + h, h, {{1.0, QStringLiteral("ADDRESS"), prefix + QStringLiteral("Address")}});
    Row(l, y + 2 * h, h,
        {{0.5, QStringLiteral("OCCUPATION"), prefix + QStringLiteral("Occupation")},
         {0.5, QStringLiteral("EMPLOYER"), prefix + QStringLiteral("Employer")}});
}

LayoutItem Paragraph(double y, const FontChoice& font, const QString& text) {
    LayoutItem item = LText(kFormLeft, y, kFormWidth, font, Align::Left, text);
    // The legal texts need several lines, and the default of one would cut them. A text that needs
    // more than four loses its end.
    item.maxLines = 4;
    return item;
}

void SignatureLine(Layout& l, double y, const QString& signer) {
    // The blanks are cut from one run of 34 underscores: 26 for the date and 34 + 10 = 44 for the
    // signature.
    const QString line(34, QLatin1Char('_'));
    l.push_back(
        LText(kFormLeft, y, 2.9, F8, Align::Left, QStringLiteral("DATE: Date: ") + line.left(26)));
    l.push_back(LText(3.40, y, 4.70, F8, Align::Left, signer + line + line.left(10)));
}

// The full one-page form, with positions fixed from top to bottom. Nothing moves down when a text
// grows, so a block made taller needs the later positions changed by hand.
const Layout& StatementLayout() {
    static const Layout layout = [] {
        Layout l = StatementHead(QStringLiteral("POLITICAL COMMITTEE"),
                                 QStringLiteral("STATEMENT OF ORGANIZATION"));
        // The two sponsor rows share the space from 3.25 to 3.73, 0.24 each, lower than the 0.306
        // of the rows above.
        const double h = (3.73 - 3.25) / 2;
        Row(l, 3.25, h,
            {{1.0, QStringLiteral("NAME OF SPONSORING ORGANIZATION"), QStringLiteral("Sponsor")}});
        Row(l, 3.25 + h, h,
            {{1.0, QStringLiteral("RELATIONSHIP TO POLITICAL COMMITTEE"),
              QStringLiteral("SponsorRelationship")}});
        PersonBlock(l, 3.97, 4.92, QStringLiteral("COMMITTEE CHAIRMAN INFO"), QStringLiteral("Ch"));
        PersonBlock(l, 5.15, 6.11, QStringLiteral("TREASURER INFO"), QStringLiteral("Tr"));
        l.push_back(LFrame(kFormLeft, 6.30, kFormWidth, 0.45));
        LayoutItem notice = Paragraph(
            6.34, F6,
            QStringLiteral(
                "BEFORE A POLITICAL COMMITTEE ACCEPTS A CONTRIBUTION OR MAKES AN EXPENDITURE IT "
                "SHALL "
                "DESIGNATE AT LEAST ONE ACCOUNT AT A QUALIFIED FINANCIAL INSTITUTION, A.R.S. "
                "16-902(C).   LIST THE NAMES OF ALL FINANCIAL INSTITUTIONS WITH WHICH THE "
                "COMMITTEE "
                "MAINTAINS ACCOUNTS OR SAFETY DEPOSIT BOXES."));
        // A paragraph spans the whole form, so it is moved in by 0.04 on each side to keep off the
        // frame drawn around it.
        notice.x += 0.04;
        notice.w -= 0.08;
        l.push_back(notice);
        // Each bank name runs to 0.05 before the next one, and the last to 0.05 before 8.05. The
        // first is therefore 3.55 - 0.58 - 0.05 = 2.92 wide and the third 1.49.
        const double fx[] = {0.58, 3.55, 6.51};
        for (int i = 0; i < 3; ++i)
            l.push_back(LField(fx[i], 6.52, (i < 2 ? fx[i + 1] : 8.05) - fx[i] - 0.05, F10,
                               Align::Left, QStringLiteral("FinancialInstitution%1").arg(i + 1)));
        Heading(l, 7.00, QStringLiteral("CANDIDATE INFO"));
        // Three rows between 7.15 and 7.93, 0.26 each.
        const double ch = (7.93 - 7.15) / 3;
        Row(l, 7.15, ch,
            {{0.5, QStringLiteral("NAME"), QStringLiteral("CandName")},
             {0.5, QStringLiteral("OFFICE SOUGHT"), QStringLiteral("CandOfficeName")}});
        Row(l, 7.15 + ch, ch,
            {{0.5, QStringLiteral("COUNTY"), QStringLiteral("CountyName")},
             {0.3, QStringLiteral("PARTY"), QStringLiteral("CandParty")},
             {0.2, QStringLiteral("YEAR"), QStringLiteral("CandYear")}});
        Row(l, 7.15 + 2 * ch, ch,
            {{1.0, QStringLiteral("ADDRESS"), QStringLiteral("CandAddress")}});
        l.push_back(Paragraph(
            8.34, F8,
            QStringLiteral(
                "DESIGNATING INDIVIDUAL OR CANDIDATE'S STATEMENT:  I authorize the above named "
                "political committee as my political committee to receive contributions and make "
                "expenditures on my behalf. And we, the undersigned, have read all applicable laws "
                "relating to campaign finance and reporting.")));
        SignatureLine(l, 8.93, QStringLiteral("D/I's or Candidate's Signature : "));
        l.push_back(Paragraph(
            9.37, F8,
            QStringLiteral(
                "CHAIRMAN'S AND TREASURER'S STATEMENT:  We, the undersigned, have examined the "
                "information contained in this statement of organization and, to the best of our "
                "knowledge and belief, it is true, correct and complete. And we, the undersigned, "
                "have read all applicable laws relating to campaign finance and reporting.")));
        SignatureLine(l, 9.93, QStringLiteral("Chairman's Signature : "));
        SignatureLine(l, 10.23, QStringLiteral("Treasurer's Signature : "));
        return l;
    }();
    return layout;
}

// The shorter form: the common head and one block of three rows. The authorizing person is read
// from the chairman's fields, with ChOccupation printed as the title.
const Layout& RegistrationLayout() {
    static const Layout layout = [] {
        Layout l = StatementHead(
            QStringLiteral("Corporation, Limited Liability Company or Labor Organization"),
            QStringLiteral("REGISTRATION"));
        Heading(l, 3.25, QStringLiteral("AUTHORIZING PERSON INFORMATION"));
        // The same height as the rows of StatementHead, 0.306, so the block ends at about 4.32.
        const double h = (3.04 - 1.51) / 5;
        Row(l, 3.40, h,
            {{0.75, QStringLiteral("NAME"), QStringLiteral("ChName")},
             {0.25, QStringLiteral("PHONE"), QStringLiteral("ChPhone")}});
        Row(l, 3.40 + h, h, {{1.0, QStringLiteral("EMAIL ADDRESS"), QStringLiteral("ChEmail")}});
        Row(l, 3.40 + 2 * h, h, {{1.0, QStringLiteral("TITLE"), QStringLiteral("ChOccupation")}});
        return l;
    }();
    return layout;
}

// One set serves both the statement and the registration, and each layout picks the fields it
// names. A new field in either layout needs an entry here, or it prints blank.
QHash<QString, QString> OrgFields(const ReportOrg& org, const ReportTexts& texts) {
    return {
        {QStringLiteral("JurisdictionName"), texts.JurisdictionName},
        {QStringLiteral("FilerID"), org.FilerId},
        {QStringLiteral("Name"), org.Name},
        {QStringLiteral("Address"), org.Address},
        {QStringLiteral("MailAddress"), org.MailAddress},
        {QStringLiteral("Phone"), org.Phone},
        {QStringLiteral("FaxPhone"), org.FaxPhone},
        {QStringLiteral("Email"), org.Email},
        {QStringLiteral("CommitteeType"), org.CommitteeTypeDescription},
        {QStringLiteral("Sponsor"), org.Sponsor},
        {QStringLiteral("SponsorRelationship"), org.SponsorRelationship},
        {QStringLiteral("ChName"), org.ChName},
        {QStringLiteral("ChPhone"), org.ChPhone},
        {QStringLiteral("ChFaxPhone"), org.ChFaxPhone},
        {QStringLiteral("ChEmail"), org.ChEmail},
        {QStringLiteral("ChAddress"), org.ChAddress},
        {QStringLiteral("ChOccupation"), org.ChOccupation},
        {QStringLiteral("ChEmployer"), org.ChEmployer},
        {QStringLiteral("TrName"), org.TrName},
        {QStringLiteral("TrPhone"), org.TrPhone},
        {QStringLiteral("TrFaxPhone"), org.TrFaxPhone},
        {QStringLiteral("TrAddress"), org.TrAddress},
        {QStringLiteral("TrOccupation"), org.TrOccupation},
        {QStringLiteral("TrEmployer"), org.TrEmployer},
        {QStringLiteral("FinancialInstitution1"), org.FinancialInstitution1},
        {QStringLiteral("FinancialInstitution2"), org.FinancialInstitution2},
        {QStringLiteral("FinancialInstitution3"), org.FinancialInstitution3},
        {QStringLiteral("CandName"), org.CandName},
        {QStringLiteral("CandOfficeName"), org.CandOfficeName},
        {QStringLiteral("CountyName"), org.CountyName},
        {QStringLiteral("CandParty"), org.CandParty},
        {QStringLiteral("CandYear"), org.CandYear},
        {QStringLiteral("CandAddress"), org.CandAddress},
    };
}

// Owns its rows, moved in by the constructor, so the document stays usable after the caller's list
// is gone. The amounts arrive as finished texts and are passed on unchanged.
class RegisterRows : public RowSource {
public:
    explicit RegisterRows(std::vector<RegisterPrintRow> rows) : m_rows(std::move(rows)) {}
    int Count() const override { return static_cast<int>(m_rows.size()); }
    QStringList Cells(int row) const override {
        const RegisterPrintRow& r = m_rows[static_cast<size_t>(row)];
        // The positions are the column numbers used in RegisterTable: 0 to 4 fill the entry's
        // first line and 5 to 7 its second. Changing the order here means changing it there.
        return {DateText(r.TransDate), r.Name,     r.CreditAmount,
                r.DebitAmount,         r.Balance,  r.RefNo,
                r.AccountName,         r.TransMemo};
    }

private:
    std::vector<RegisterPrintRow> m_rows;
};

// Owns its rows in the same way as RegisterRows; the four cells match columns 0 to 3 of
// AccountsTable.
class AccountRows : public RowSource {
public:
    explicit AccountRows(std::vector<AccountPrintRow> rows) : m_rows(std::move(rows)) {}
    int Count() const override { return static_cast<int>(m_rows.size()); }
    QStringList Cells(int row) const override {
        const AccountPrintRow& r = m_rows[static_cast<size_t>(row)];
        // The number is padded with zeros to three places, so 7 prints as 007, while 1234 keeps
        // all its digits.
        return {QStringLiteral("%1").arg(r.AccountId, 3, 10, QLatin1Char('0')), r.AccountName,
                r.AccountType, r.Balance};
    }

private:
    std::vector<AccountPrintRow> m_rows;
};

// A cell without frame or bold type for the lists, where the schedules use boxed cells. A column
// of 0 or more ignores the text given here.
CellFormat Plain(double x, double w, Align a, int column, const QString& text = {}, double dy = 0) {
    CellFormat c;
    c.x = x;
    c.w = w;
    c.align = a;
    c.column = column;
    c.text = text;
    c.dy = dy;
    return c;
}

// One read-only format is built on the first call and shared by all register documents, since
// nothing in it depends on the rows.
std::shared_ptr<const TableFormat> RegisterTable() {
    static const auto table = [] {
        auto t = std::make_shared<TableFormat>();
        t->top = 0.80;
        t->bottom = 10.45;
        t->fontSize = 8;
        // Without side padding a text starts exactly at its cell's x and may use the full width,
        // so the gaps between columns have to come from the positions themselves.
        t->padX = 0;
        t->padY = 0.02;
        // The height of one line serves as the offset of the second. The font here must match the
        // table's size and weight, or the two lines would drift apart or collide.
        const double line2 = TextMetrics::LineHeight(FontChoice{8, false});
        t->header.cells = {
            Plain(0.43, 0.75, Align::Left, -1, QStringLiteral("Date")),
            Plain(1.25, 4.50, Align::Left, -1, QStringLiteral("Name")),
            Plain(5.94, 0.70, Align::Center, -1, QStringLiteral("Credit")),
            Plain(6.65, 0.70, Align::Center, -1, QStringLiteral("Debit")),
            Plain(7.36, 0.70, Align::Center, -1, QStringLiteral("Balance")),
            Plain(0.43, 0.75, Align::Left, -1, QStringLiteral("RefNo"), line2),
            Plain(1.25, 3.20, Align::Left, -1, QStringLiteral("Account Name"), line2),
            Plain(4.49, 1.40, Align::Left, -1, QStringLiteral("Memo"), line2),
        };
        for (CellFormat& c : t->header.cells)
            c.bold = true;
        t->header.ruleBelow = true;
        // Two lines, 0.02 padding above and below as LayoutBand adds it, and 0.02 more before the
        // rule.
        t->header.minHeight = 2 * line2 + 0.06;
        // The amounts end at 6.64, 7.35 and 8.06, 0.71 apart; each keeps 0.04 clear of the one
        // before it, and an amount of millions is set smaller rather than run into it.
        auto money = [](double end, int column) {
            CellFormat c = Plain(end - 0.67, 0.67, Align::Right, column);
            c.shrinkToFit = true;
            return c;
        };
        // Each entry takes two lines inside one band, so a page break never separates them. The
        // memo has no column to its right here and runs to 4.49 + 3.57 = 8.06, the end of the
        // balance column, although its heading is only 1.40 wide.
        t->row.cells = {
            Plain(0.43, 0.78, Align::Left, 0),
            Plain(1.25, 4.60, Align::Left, 1),
            money(6.64, 2),
            money(7.35, 3),
            money(8.06, 4),
            Plain(0.43, 0.78, Align::Left, 5, {}, line2),
            Plain(1.25, 3.20, Align::Left, 6, {}, line2),
            Plain(4.49, 3.57, Align::Left, 7, {}, line2),
        };
        t->row.minHeight = 2 * line2 + 0.06;
        return t;
    }();
    return table;
}

// This table has no header cells and no footer, so the header band has no height and the rows
// start right at the top, 0.80, on every page. Long account names wrap and make their row taller.
std::shared_ptr<const TableFormat> AccountsTable() {
    static const auto table = [] {
        auto t = std::make_shared<TableFormat>();
        t->top = 0.80;
        t->bottom = 10.45;
        t->fontSize = 10;
        t->padX = 0;
        t->padY = 0.02;
        t->row.cells = {Plain(0.43, 0.65, Align::Left, 0), Plain(1.14, 4.05, Align::Left, 1),
                        Plain(5.28, 1.60, Align::Left, 2), Plain(6.88, 1.20, Align::Right, 3)};
        t->row.minHeight = 0.20;
        return t;
    }();
    return table;
}

} // namespace

// Taken from the list that the cover prints, so labels shown elsewhere cannot differ from the
// printed ones. The list is built once, and the reference stays valid for the rest of the program.
const std::vector<QString>& CoverLineLabels() {
    static const std::vector<QString> labels = [] {
        std::vector<QString> l;
        for (const CoverLine& line : CoverLines())
            l.push_back(line.label);
        return l;
    }();
    return labels;
}

// Adds sections in the order of the print plan, which thus sets the page order. The returned
// document still refers to the schedules inside `run`, so the run must stay alive and unchanged
// until the last page has been built.
ReportDocument BuildFilingDocument(const ReportRun& run, const QDateTime& printedAt) {
    ReportDocument doc(run.Texts.TeskVer, run.Texts.FilingNotice, printedAt);
    for (const PlannedReport& planned : PrintReports(run)) {
        switch (planned.Layout) {
        case ReportLayout::PeriodReport:
            AddPeriodReport(doc, run);
            break;
        case ReportLayout::IndExpReport:
            AddIndExpReport(doc, run);
            break;
        case ReportLayout::ScheduleReport:
        case ReportLayout::ScheduleF3Report:
            // The plan's schedule number is a position in the run's list and is read only for the
            // two schedule kinds. It is not checked, so it has to be in range.
            AddSchedule(doc, run, run.Schedules[static_cast<size_t>(planned.Schedule)],
                        planned.Layout == ReportLayout::ScheduleF3Report);
            break;
        }
    }
    return doc;
}

ReportDocument BuildStatementDocument(const ReportOrg& org, const ReportTexts& texts,
                                      const QDateTime& printedAt) {
    ReportDocument doc(texts.TeskVer, texts.FilingNotice, printedAt);
    // One section without a table, so the statement is always a single page.
    Section section;
    // An independent expenditure committee gets the registration, and every other type gets the
    // full statement.
    section.items = org.CommitteeTypeId == kIndependentExpenditureCommittee ? RegistrationLayout()
                                                                            : StatementLayout();
    section.fields = OrgFields(org, texts);
    doc.Add(std::move(section));
    return doc;
}

ReportDocument BuildRegisterDocument(std::vector<RegisterPrintRow> rows, const ReportTexts& texts,
                                     const QDateTime& printedAt) {
    ReportDocument doc(texts.TeskVer, texts.FilingNotice, printedAt);
    Section section;
    // The title is a field and not a fixed text, since it comes from the caller. It is shrunk to
    // stay on one line and repeats on every page.
    section.items = {
        Shrunk(LField(1.5, 0.42, 5.5, F14, Align::Center, QStringLiteral("ReportTitle")))};
    section.fields.insert(QStringLiteral("ReportTitle"), texts.ReportTitle);
    section.table = RegisterTable();
    // The rows move into the source, which the section shares, so returning the document by value
    // copies none of them. An empty list still prints one page with title and headings.
    section.rows = std::make_shared<RegisterRows>(std::move(rows));
    doc.Add(std::move(section));
    return doc;
}

ReportDocument BuildAccountsDocument(std::vector<AccountPrintRow> rows, const ReportTexts& texts,
                                     const QDateTime& printedAt) {
    ReportDocument doc(texts.TeskVer, texts.FilingNotice, printedAt);
    Section section;
    // The title is fixed, unlike the register's, so the section needs no fields.
    section.items = {
        LText(3.25, 0.42, 4.0, F14B, Align::Left, QStringLiteral("Account List Report"))};
    section.table = AccountsTable();
    section.rows = std::make_shared<AccountRows>(std::move(rows));
    doc.Add(std::move(section));
    return doc;
}
