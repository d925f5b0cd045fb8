/*
 * Breaks a document's sections into pages and lays out each page on request. Paginate measures the
 * table bands and records a row range per page; BuildPage replays one such range, adds the
 * section's fixed layout and ends with the footer line. Both passes measure through LayoutBand, so
 * a row takes the same height when it is placed as when the breaks were found. The page index ties
 * them together: it must be rebuilt after a section is added, and the row sources must give the
 * same rows in both passes.
 */
#include "reporting/render/ReportDocument.h"

#include "reporting/render/TextMetrics.h"

#include <QLocale>
#include <algorithm>

namespace {

// The footer line: 7.70 wide from the left margin, its texts placed within it; the small
// texts drop a little so that all three share one baseline.
constexpr double kFooterLeft = 0.40;
constexpr double kFooterNoticeCentre = 3.29;
constexpr double kFooterRightEnd = 7.64;
constexpr double kFooterGap = 0.15;
// This is the baseline shift between the 8 pt notice and the 6 pt texts: (8 - 6) / 72 * 0.905 is
// about 0.025 inch.
constexpr double kSmallDrop = 0.025;
constexpr double kSmallestShrunk = 8;
// Cells may shrink further than layout texts, which stop at 8 pt. A text still too wide at the
// limit keeps that size.
constexpr double kSmallestCell = 5;
// The part of a line's height above the baseline, for Arial.
constexpr double kAscent = 0.905;
constexpr double kSmallestNotice = 6;
constexpr double kSmallestVersion = 5;
const FontChoice kFooterSmall{6, true};
const FontChoice kFooterNotice{8, true};

PageItem TextLine(double x, double y, double w, const FontChoice& font, Align align,
                  const QString& text) {
    PageItem item;
    item.kind = PageItem::Kind::Text;
    item.box = QRectF(x, y, w, TextMetrics::LineHeight(font));
    item.text = text;
    item.font = font;
    item.align = align;
    return item;
}

} // namespace

LayoutItem LText(double x, double y, double w, FontChoice font, Align align, const QString& text) {
    LayoutItem item;
    item.x = x;
    item.y = y;
    item.w = w;
    item.font = font;
    item.align = align;
    item.text = text;
    return item;
}

// The text stays empty here; PlaceLayout looks the field up in the section when the page is built.
LayoutItem LField(double x, double y, double w, FontChoice font, Align align, const QString& field,
                  int maxLines) {
    LayoutItem item = LText(x, y, w, font, align, QString());
    item.field = field;
    item.maxLines = maxLines;
    return item;
}

LayoutItem LFrame(double x, double y, double w, double h) {
    LayoutItem item;
    item.kind = PageItem::Kind::Frame;
    item.x = x;
    item.y = y;
    item.w = w;
    item.h = h;
    return item;
}

LayoutItem LRule(double x1, double y, double x2) {
    LayoutItem item;
    item.kind = PageItem::Kind::Rule;
    item.x = x1;
    item.y = y;
    item.w = x2 - x1;
    return item;
}

ReportDocument::ReportDocument(QString teskVer, QString filingNotice, QDateTime printedAt)
    : m_teskVer(std::move(teskVer)), m_filingNotice(std::move(filingNotice)),
      m_printedAt(std::move(printedAt)) {}

// Dropping the index makes PageCount zero until the next Paginate, so old page breaks cannot be
// used with the new section list.
void ReportDocument::Add(Section section) {
    m_sections.push_back(std::move(section));
    m_index.clear();
}

int ReportDocument::Paginate(const std::function<void(int)>& progress) {
    m_index.clear();
    auto found = [&](PageRef ref) {
        m_index.push_back(ref);
        if (progress)
            progress(static_cast<int>(m_index.size()));
    };
    for (int s = 0; s < SectionCount(); ++s) {
        const Section& section = m_sections[static_cast<size_t>(s)];
        // Without both a table and a row source the section is a single page of fixed items.
        if (!section.table || !section.rows) {
            found({s, 0, 0, false});
            continue;
        }
        const TableFormat& table = *section.table;
        // Header and footer cells carry their own text, so they are measured with an empty row.
        // The heights hold for every page of the section.
        const double headerHeight = LayoutBand(table, table.header, {}).height;
        const double footerHeight =
            table.hasFooter ? LayoutBand(table, table.footer, {}).height : 0;
        const int count = section.rows->Count();
        int row = 0;
        bool footerPlaced = !table.hasFooter;
        // The body runs at least once, so a table without rows still gets a page with its header.
        // It runs again while rows remain or the footer has no place yet.
        do {
            PageRef ref{s, row, row, false};
            double y = table.top + headerHeight;
            while (row < count) {
                // The small tolerance keeps rounding in the summed heights from pushing out a row
                // that exactly fills the page.
                const double h = LayoutBand(table, table.row, section.rows->Cells(row)).height;
                // A row taller than a whole page still gets a page of its own.
                if (y + h > table.bottom + 1e-9 && row > ref.firstRow)
                    break;
                y += h;
                ++row;
            }
            ref.endRow = row;
            // A footer that does not fit goes to a further page with no rows, where the second
            // condition accepts it whatever its height, so the loop ends. With the table from 1.28
            // to 10.59, a 0.25 header and 0.30 rows, 29 rows end at 10.23 and leave room for a
            // 0.25 footer; 30 rows end at 10.53 and send it to the next page.
            if (row == count && !footerPlaced &&
                (y + footerHeight <= table.bottom + 1e-9 || ref.firstRow == row)) {
                ref.footer = true;
                footerPlaced = true;
            }
            found(ref);
        } while (row < count || !footerPlaced);
    }
    return PageCount();
}

// Works in two passes because frames and centring need the final band height, which is known only
// once every cell has been measured. The items are placed relative to the band's top, and
// PlaceBand moves them to the page.
ReportDocument::Band ReportDocument::LayoutBand(const TableFormat& table, const BandFormat& band,
                                                const QStringList& cells) const {
    Band out;
    out.height = band.minHeight;
    struct Placed {
        const CellFormat* cell;
        QStringList lines;
        FontChoice font;     // as set
        FontChoice designed; // as the table gives it
    };
    std::vector<Placed> placed;
    placed.reserve(band.cells.size());
    for (const CellFormat& cell : band.cells) {
        const FontChoice font{table.fontSize, cell.bold};
        // A column beyond the end of the row yields an empty text rather than an error.
        const QString text = cell.column >= 0 ? cells.value(cell.column) : cell.text;
        const double width = cell.w - 2 * table.padX;
        FontChoice set = font;
        QStringList lines;
        if (cell.shrinkToFit) {
            while (set.Size > kSmallestCell && TextMetrics::Width(text, set) > width)
                set.Size -= 0.25;
            if (!text.isEmpty())
                lines << text;
        } else {
            lines = TextMetrics::Wrap(text, font, width);
        }
        // An empty cell counts as one line, and the height uses the designed font, so shrinking a
        // text never changes the row's height.
        const double need = cell.dy + 2 * table.padY +
                            std::max<qsizetype>(lines.size(), 1) * TextMetrics::LineHeight(font);
        out.height = std::max(out.height, need);
        placed.push_back({&cell, std::move(lines), set, font});
    }
    for (const Placed& p : placed) {
        const CellFormat& cell = *p.cell;
        if (cell.boxed) {
            PageItem frame;
            frame.kind = PageItem::Kind::Frame;
            frame.box = QRectF(cell.x, 0, cell.w, out.height);
            out.items.push_back(frame);
        }
        const double lineHeight = TextMetrics::LineHeight(p.designed);
        double y = cell.dy + table.padY;
        // Centring replaces the cell's own offset, so it suits only bands whose cells share one
        // line.
        if (band.centreVertically)
            y = (out.height - p.lines.size() * lineHeight) / 2;
        // A smaller font has a smaller ascent. Moving the text down by the difference keeps the
        // baseline: from 8 pt to 6 pt that is 2 / 72 * 0.905, about 0.025 inch.
        y += (p.designed.Size - p.font.Size) / 72 * kAscent;
        for (const QString& line : p.lines) {
            out.items.push_back(TextLine(cell.x + table.padX, y, cell.w - 2 * table.padX, p.font,
                                         cell.align, line));
            y += lineHeight;
        }
    }
    if (band.ruleBelow && !band.cells.empty()) {
        // The extent is searched over all cells, since a band with two lines of cells need not
        // list them from left to right.
        double left = band.cells.front().x;
        double right = left;
        for (const CellFormat& cell : band.cells) {
            left = std::min(left, cell.x);
            right = std::max(right, cell.x + cell.w);
        }
        PageItem rule;
        rule.kind = PageItem::Kind::Rule;
        rule.box = QRectF(left, out.height, right - left, 0);
        out.items.push_back(rule);
    }
    return out;
}

void ReportDocument::PlaceBand(Page& page, const Band& band, double top) const {
    for (PageItem item : band.items) {
        item.box.translate(0, top);
        page.Items.push_back(std::move(item));
    }
}

void ReportDocument::PlaceLayout(Page& page, const Section& section) const {
    for (const LayoutItem& item : section.items) {
        if (item.kind != PageItem::Kind::Text) {
            PageItem shape;
            shape.kind = item.kind;
            shape.box =
                QRectF(item.x, item.y, item.w, item.kind == PageItem::Kind::Frame ? item.h : 0);
            page.Items.push_back(shape);
            continue;
        }
        // An unknown field name gives an empty text, so a figure left out of the fields prints as
        // a blank.
        const QString text = item.field.isEmpty() ? item.text : section.fields.value(item.field);
        FontChoice font = item.font;
        // Shrinking comes before wrapping. A text still too wide at the smallest size is wrapped
        // and then cut to the allowed lines.
        if (item.shrinkToFit)
            while (font.Size > kSmallestShrunk && TextMetrics::Width(text, font) > item.w)
                font.Size -= 0.5;
        QStringList lines = TextMetrics::Wrap(text, font, item.w);
        if (lines.size() > item.maxLines)
            lines = lines.mid(0, item.maxLines);
        double y = item.y;
        for (const QString& line : lines) {
            page.Items.push_back(TextLine(item.x, y, item.w, font, item.align, line));
            y += TextMetrics::LineHeight(font);
        }
    }
}

QString ReportDocument::PageText(int number, int count) const {
    // Without a configured locale (a service, a container) the system's formats are the C
    // locale's, which no clerk would read as a date: the US formats stand in for them.
    QLocale locale = QLocale::system();
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return locale.toString(m_printedAt.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(m_printedAt.time(), QLocale::ShortFormat) + QStringLiteral(" Page ") +
           QString::number(number) + QLatin1Char('/') + QString::number(count);
}

void ReportDocument::PlaceFooterLine(Page& page, double top) const {
    const double left = kFooterLeft;
    const double right = kFooterLeft + kFooterRightEnd;
    const QString pageText = PageText(page.Number, page.Count);
    const double pageWidth = TextMetrics::Width(pageText, kFooterSmall);
    // The notice is centred at its place unless the version text (long on printouts, where it
    // repeats the notice) reaches it; then it moves right into the free space. Where a long
    // jurisdiction name leaves too little room, the notice and then the version text are set
    // smaller until all three fit on the line.
    FontChoice versionFont = kFooterSmall;
    FontChoice noticeFont = kFooterNotice;
    // The version font is captured by reference, so each call measures it at its current size. The
    // notice gives way first, from 8 to 6 pt in four steps, then the version text from 6 to 5 pt
    // in two.
    auto freeWidth = [&] {
        return (right - pageWidth - kFooterGap) -
               (left + TextMetrics::Width(m_teskVer, versionFont) + kFooterGap);
    };
    while (TextMetrics::Width(m_filingNotice, noticeFont) > freeWidth()) {
        if (noticeFont.Size > kSmallestNotice)
            noticeFont.Size -= 0.5;
        else if (versionFont.Size > kSmallestVersion)
            versionFont.Size -= 0.5;
        else
            break;
    }
    const double versionWidth = TextMetrics::Width(m_teskVer, versionFont);
    const double freeLeft = left + versionWidth + kFooterGap;
    const double freeRight = right - pageWidth - kFooterGap;
    const double noticeWidth = TextMetrics::Width(m_filingNotice, noticeFont);
    // The preferred centre is 0.40 + 3.29 = 3.69 inches from the paper's edge. The two limits then
    // move the notice right or left, the right-hand one having the last word.
    double noticeLeft = left + kFooterNoticeCentre - noticeWidth / 2;
    noticeLeft = std::max(noticeLeft, freeLeft);
    noticeLeft = std::min(noticeLeft, freeRight - noticeWidth);
    // Each text gets exactly its own width, so the three boxes never overlap.
    page.Items.push_back(
        TextLine(left, top + kSmallDrop, versionWidth, versionFont, Align::Left, m_teskVer));
    page.Items.push_back(TextLine(noticeLeft,
                                  top + (kFooterNotice.Size - noticeFont.Size) / 72 * 0.9,
                                  noticeWidth, noticeFont, Align::Center, m_filingNotice));
    page.Items.push_back(TextLine(right - pageWidth, top + kSmallDrop, pageWidth, kFooterSmall,
                                  Align::Right, pageText));
}

// Needs a current index from Paginate; an index outside it throws. The rows are fetched again from
// the source instead of being kept from the first pass.
Page ReportDocument::BuildPage(int index) const {
    const PageRef& ref = m_index.at(static_cast<size_t>(index));
    const Section& section = m_sections[static_cast<size_t>(ref.section)];
    Page page;
    page.Number = index + 1;
    page.Count = PageCount();
    PlaceLayout(page, section);
    if (section.table && section.rows) {
        const TableFormat& table = *section.table;
        const Band header = LayoutBand(table, table.header, {});
        double y = table.top;
        PlaceBand(page, header, y);
        y += header.height;
        for (int row = ref.firstRow; row < ref.endRow; ++row) {
            const Band band = LayoutBand(table, table.row, section.rows->Cells(row));
            PlaceBand(page, band, y);
            y += band.height;
        }
        // After the row loop y is the end of the last row, so the total follows it directly.
        if (ref.footer)
            PlaceBand(page, LayoutBand(table, table.footer, {}), y);
    }
    PlaceFooterLine(page, section.footerTop);
    return page;
}
