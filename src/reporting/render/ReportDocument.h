#pragma once

#include "reporting/render/PageModel.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// The page-layout engine. A document is a list of sections; a section is a layout (texts,
// frames and rules at fixed places, printed on each of its pages) and optionally a table
// whose rows come from a row source and flow over as many pages as they need.
//
// Two passes: Paginate walks every row once to find where pages break and keeps only the
// first and last row of each page; BuildPage lays out one page from that index. A caller
// paints page after page and never holds more than one, however long the document.

// One item of a layout. A text shows `text`, or the section's field `field` when that is
// set; it wraps within `w` for up to `maxLines` lines.
struct LayoutItem {
    PageItem::Kind kind = PageItem::Kind::Text;
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0; // frames only
    FontChoice font;
    Align align = Align::Left;
    QString text;
    QString field;
    int maxLines = 1;
    bool shrinkToFit = false; // a one-line text of the user's too wide for its box is set smaller
};

using Layout = std::vector<LayoutItem>;

// Shorthands for layout tables.
LayoutItem LText(double x, double y, double w, FontChoice font, Align align, const QString& text);
LayoutItem LField(double x, double y, double w, FontChoice font, Align align, const QString& field,
                  int maxLines = 1);
LayoutItem LFrame(double x, double y, double w, double h);
LayoutItem LRule(double x1, double y, double x2);

// One cell of a table band: at `x` (inches from the page's left edge), `w` wide, `dy` below the
// band's top; its text is the row's cell `column`, or `text` when column is -1.
struct CellFormat {
    double x = 0;
    double w = 0;
    Align align = Align::Left;
    int column = -1;
    QString text;
    bool boxed = false;
    double dy = 0;
    bool bold = false;
    // One line that never wraps: a text too wide for the cell is set smaller, on the same
    // baseline, so a large amount stays whole and clear of the column beside it.
    bool shrinkToFit = false;
};

struct BandFormat {
    std::vector<CellFormat> cells;
    double minHeight = 0;
    bool centreVertically = false; // single-line bands: text in the middle of the box
    bool ruleBelow = false;        // a rule under the band from the first cell to the last
};

struct TableFormat {
    double top = 0;    // where the header starts on every page
    double bottom = 0; // no row reaches below this
    double fontSize = 9;
    double padX = 0.04;
    double padY = 0.03;
    BandFormat header; // on every page
    BandFormat row;
    BandFormat footer; // once, after the last row
    bool hasFooter = false;
};

// The rows of a table, produced when a page needs them.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int Count() const = 0;
    virtual QStringList Cells(int row) const = 0;
};

struct Section {
    Layout items;
    QHash<QString, QString> fields;
    std::shared_ptr<const TableFormat> table;
    std::shared_ptr<const RowSource> rows;
    double footerTop = 10.6;
};

class ReportDocument {
public:
    // Footer texts of every page; `printedAt` is the print date and time they show.
    ReportDocument(QString teskVer, QString filingNotice, QDateTime printedAt);

    void Add(Section section);
    int SectionCount() const { return static_cast<int>(m_sections.size()); }

    // First pass: finds the page breaks; `progress` (may be empty) hears each page found.
    // Returns the page count. Adding a section afterwards needs another pass.
    int Paginate(const std::function<void(int page)>& progress = {});
    int PageCount() const { return static_cast<int>(m_index.size()); }
    // Second pass: page `index` (0-based) laid out, "Page n/m" in its footer.
    Page BuildPage(int index) const;

    // The footer's right-hand text: print date and time, "Page n/m".
    QString PageText(int number, int count) const;

private:
    struct PageRef {
        int section = 0;
        int firstRow = 0;
        int endRow = 0;      // one past the page's last row
        bool footer = false; // the table's footer band ends this page
    };
    struct Band {
        double height = 0;
        std::vector<PageItem> items; // relative to the band's top
    };
    Band LayoutBand(const TableFormat& table, const BandFormat& band, const QStringList& cells) const;
    void PlaceBand(Page& page, const Band& band, double top) const;
    void PlaceLayout(Page& page, const Section& section) const;
    void PlaceFooterLine(Page& page, double top) const;

    QString m_teskVer;
    QString m_filingNotice;
    QDateTime m_printedAt;
    std::vector<Section> m_sections;
    std::vector<PageRef> m_index;
};
