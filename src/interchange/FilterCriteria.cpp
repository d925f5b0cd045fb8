/*
 * Checks the filter's typed bounds and sort fields, and keeps the three dependent sort lists
 * consistent. Validate and the two bound getters parse through the same helper, so they cannot
 * disagree on what counts as a number.
 */
#include "interchange/FilterCriteria.h"

namespace {

// An empty result has two meanings, told apart by `ok`: true for blank text, meaning no bound, and
// false for text that does not parse.
std::optional<Currency> Bound(const QString& text, bool* ok) {
    *ok = true;
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const Currency value = Currency::Parse(text, ok);
    if (!*ok)
        return std::nullopt;
    return value;
}

} // namespace

const QStringList& FilterCriteria::SortFieldChoices() {
    static const QStringList choices = {QStringLiteral("NAME"), QStringLiteral("CITY"),
                                        QStringLiteral("ZIP"), QStringLiteral("CONTRIBUTION"),
                                        QStringLiteral("AFFILIATION")};
    return choices;
}

QString FilterCriteria::Validate() const {
    bool ok = true;
    Bound(minimum, &ok);
    if (!ok)
        return QStringLiteral("Minimum is not a number: \"%1\".").arg(minimum.trimmed());
    Bound(maximum, &ok);
    if (!ok)
        return QStringLiteral("Maximum is not a number: \"%1\".").arg(maximum.trimmed());
    if (sortFields.size() > 3)
        return QStringLiteral("At most three sort fields can be chosen.");
    for (const QString& field : sortFields)
        if (!SortFieldChoices().contains(field))
            return QStringLiteral("\"%1\" is not a sort field.").arg(field);
    return QString();
}

std::optional<Currency> FilterCriteria::Minimum() const {
    bool ok = true;
    return Bound(minimum, &ok);
}

std::optional<Currency> FilterCriteria::Maximum() const {
    bool ok = true;
    return Bound(maximum, &ok);
}

QString SortFieldLists::Placeholder(int list) {
    return QStringLiteral("<select field%1>").arg(list + 1);
}

void SortFieldLists::Choose(int list, const QString& field) {
    if (list < 0 || list >= kCount || !Enabled(list))
        return;
    // Anything that is not a known choice, the placeholder included, empties the list. With NAME,
    // CITY, ZIP chosen, emptying the second list leaves only NAME; swapping CITY for another field
    // keeps ZIP.
    m_fields[list] = FilterCriteria::SortFieldChoices().contains(field) ? field : QString();
    if (m_fields[list].isEmpty())
        for (int i = list + 1; i < kCount; ++i)
            m_fields[i].clear();
}

bool SortFieldLists::Enabled(int list) const {
    return list == 0 || (list > 0 && list < kCount && !m_fields[list - 1].isEmpty());
}

QStringList SortFieldLists::Fields() const {
    QStringList out;
    for (const QString& f : m_fields) {
        // Choose leaves no gaps, so the first empty list ends the selection.
        if (f.isEmpty())
            break;
        out << f;
    }
    return out;
}
