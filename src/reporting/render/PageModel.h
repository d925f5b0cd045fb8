#pragma once

#include <QRectF>
#include <QString>
#include <vector>

// A laid-out page: every text, frame and rule at its place, in inches from the page's top
// left corner. Texts are single lines; wrapping happened when the page was laid out, so every
// device paints the same lines.

inline constexpr double kPageWidth = 8.5; // US Letter, portrait
inline constexpr double kPageHeight = 11.0;

// Every text of a report is set in Arial; only size and weight vary.
struct FontChoice {
    double Size = 10; // points
    bool Bold = false;
    bool operator==(const FontChoice&) const = default;
};

enum class Align { Left, Center, Right };

struct PageItem {
    enum class Kind { Text, Frame, Rule };
    Kind kind = Kind::Text;
    // Text: the line's box (the text sits at its top, aligned within its width).
    // Frame: the rectangle. Rule: a horizontal line from left() to right() at top().
    QRectF box;
    QString text;
    FontChoice font;
    Align align = Align::Left;
};

struct Page {
    int Number = 0; // 1-based
    int Count = 0;  // pages in the document
    std::vector<PageItem> Items;

    // The first text item that reads exactly `text`; nullptr when there is none.
    const PageItem* FindText(const QString& text) const;
    // All the page's text lines, top to bottom and left to right.
    std::vector<const PageItem*> Texts() const;
    int CountKind(PageItem::Kind kind) const;
};
