/*
 * Looks up, orders and counts the items of a laid-out page; the pointers handed out point into
 * Items and hold only until that vector changes.
 */
#include "reporting/render/PageModel.h"

#include <algorithm>

const PageItem* Page::FindText(const QString& text) const {
    for (const PageItem& item : Items)
        if (item.kind == PageItem::Kind::Text && item.text == text)
            return &item;
    return nullptr;
}

std::vector<const PageItem*> Page::Texts() const {
    std::vector<const PageItem*> texts;
    for (const PageItem& item : Items)
        if (item.kind == PageItem::Kind::Text)
            texts.push_back(&item);
    // Tops that differ only by rounding count as one line and sort by left edge; exact ties keep
    // their order in Items.
    std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) {
        if (qAbs(a->box.top() - b->box.top()) > 1e-6)
            return a->box.top() < b->box.top();
        return a->box.left() < b->box.left();
    });
    return texts;
}

int Page::CountKind(PageItem::Kind kind) const {
    return static_cast<int>(std::count_if(Items.begin(), Items.end(),
                                          [kind](const PageItem& i) { return i.kind == kind; }));
}
