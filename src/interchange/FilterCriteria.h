#pragma once

#include "datastore/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// What the Filter/Sort window collects for the filtered export. Patterns are SQL LIKE
// patterns ("%" any run of characters) and are always bound, never spliced into SQL.
struct FilterCriteria {
    // Names: matched upper-cased, except Zip, which is compared as typed.
    QString city{}, state{}, zip{}, affiliation{}, occupation{}, employer{};
    // Contributions: the event pattern and the two date ranges limit which contributions
    // are summed; a name left with none is not listed. End dates include their day.
    QString event{};
    std::optional<QDate> fromDate{}, toDate{};
    std::optional<QDate> enteredFrom{}, enteredTo{};
    // The total must lie within both, inclusive; text as typed, checked by Validate.
    QString minimum{}, maximum{};
    // Up to three of SortFieldChoices(), in order; NAME when there are none.
    QStringList sortFields{};

    // The fields a list may offer, after its placeholder.
    static const QStringList& SortFieldChoices();

    // Empty when the criteria can be used; else what is wrong with them, for the user.
    QString Validate() const;
    // The bounds once Validate has passed.
    std::optional<Currency> Minimum() const;
    std::optional<Currency> Maximum() const;
};

// The three sort lists of the Filter/Sort window: a list is enabled only while the one
// before it holds a field, and choosing the placeholder in a list resets and disables the
// lists after it.
class SortFieldLists {
public:
    static constexpr int kCount = 3;
    // "<select field1>" and so on.
    static QString Placeholder(int list);

    // `field` empty for the placeholder.
    void Choose(int list, const QString& field);
    bool Enabled(int list) const;
    QString Field(int list) const { return m_fields[list]; }
    // The chosen fields in order.
    QStringList Fields() const;

private:
    QString m_fields[kCount];
};
