#pragma once

#include <QString>
#include <optional>

// What the masked edits store. Each function takes what the user typed (with or without the
// punctuation) and returns the stored text; an empty entry gives an empty text; an entry the
// mask would not accept gives nullopt.
namespace FieldMasks {

// Filer ID: three digits, a dash, four digits; the dash is stored ("123-4567").
std::optional<QString> FilerId(const QString& typed);
// Committee ZIP fields: five digits and four optional ones, stored without the dash.
std::optional<QString> CommitteeZip(const QString& typed);
// Committee phone and fax fields: up to ten digits, stored without punctuation.
std::optional<QString> CommitteePhone(const QString& typed);
// Name ZIP: five digits, or nine stored as "85001-1234".
std::optional<QString> NameZip(const QString& typed);
// Name phone: seven digits with an optional area code, stored with the punctuation as
// "(602)555-1234"; without the area code its place is kept blank: "(   )555-1234".
std::optional<QString> NamePhone(const QString& typed);

// The message for an entry a mask refused.
QString InvalidInputMessage(const QString& field, const QString& typed);

} // namespace FieldMasks
