#pragma once

#include "datastore/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

// What a column of a contributions file can feed.
enum class ImportField {
    ReceiptId,
    Date,
    Amount,
    Fee,
    FirstName,
    MiddleName,
    LastName,
    Suffix,
    Name, // an organisation's name
    Entity,
    Address1,
    Address2,
    City,
    State,
    Zip,
    Occupation,
    Employer,
    Email,
    Phone,
    Memo,
    Event,
    Count
};

// How the headers of a contributions file map to fields. A layout names, for each field it
// uses, the header of its column; headers are matched ignoring case and surrounding blanks.
// Built in: "Generic" (every header named like its field) and "Online platform"; the user's
// own layouts are small text files in the data folder (one "FIELD<tab>Header" a line).
class ContributionLayout {
public:
    static constexpr int kFieldCount = int(ImportField::Count);
    static const QString kGeneric;
    static const QString kOnlinePlatform;

    // "RECEIPTID", "DATE", ...
    static QString FieldKey(ImportField field);
    static std::optional<ImportField> FieldFromKey(const QString& key);

    static ContributionLayout Generic();
    static ContributionLayout OnlinePlatform();

    QString Name() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    // The header of the field's column; empty when the layout does not use the field.
    QString Header(ImportField field) const { return m_headers[size_t(field)]; }
    void SetHeader(ImportField field, const QString& header) {
        m_headers[size_t(field)] = header.trimmed();
    }

    // Where each field is found in a file with these headers: the column index, or -1. Fails
    // with the first field that must be there and is not: the date, the amount and a name (a
    // last name or an organisation's name).
    struct Columns {
        std::array<int, kFieldCount> index{};
        int operator[](ImportField f) const { return index[size_t(f)]; }
    };
    std::optional<Columns> Resolve(const QStringList& headers, QString* missing) const;

    // Saved layouts: "<data folder>/layouts/<name>.layout". A name is letters, digits,
    // blanks, "-" and "_" only, so it can never reach outside that folder.
    static bool IsValidName(const QString& name);
    static QString Folder(const QString& dataFolder);
    static QStringList SavedNames(const QString& dataFolder);
    // Raises CivError when the file cannot be written or the name is not valid.
    void Save(const QString& dataFolder) const;
    // A layout file anywhere (the command line's --map). Raises CivError saying what is wrong.
    static ContributionLayout Load(const QString& path);
    // A built-in layout by name, or else a saved one. Raises CivError when there is none.
    static ContributionLayout Named(const QString& dataFolder, const QString& name);

private:
    QString m_name;
    std::array<QString, kFieldCount> m_headers;
};

// The values of a contributions file as platforms write them.
namespace ImportValues {
// "1234.56", "$1,234.56", "(12.00)", "-12.00", "-$12.00"; at most two decimals.
std::optional<Currency> ParseAmount(const QString& text);
// mm/dd/yyyy, m/d/yy (20yy), yyyy-mm-dd, and yyyy-mm-dd hh:mm[:ss] with a zone ("Z", "UTC",
// "+hh:mm", "-hhmm", a zone name): the day as written in that zone counts.
std::optional<QDate> ParseDate(const QString& text);
// ENTITY: true for an organisation ("O", "ORG", "ORGANIZATION", "ORGANISATION", "COMPANY",
// "BUSINESS"), false for a person ("I", "IND", "INDIVIDUAL", "PERSON", empty); nullopt else.
std::optional<bool> IsOrganisation(const QString& text);
// "LAST, FIRST MIDDLE, SUFFIX" upper case, as the names import composes names.
QString PersonName(const QString& last, const QString& first, const QString& middle,
                   const QString& suffix);
} // namespace ImportValues
