#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The eleven fixed name types (1 Individual .. 11 Labor Organization).
constexpr int kNameTypeCount = 11;

// NAMETYPE.NAMETYPEID values.
namespace NameType {
inline constexpr int None = -1; // no type chosen: the Select Name Type window asks
inline constexpr int Individual = 1;
inline constexpr int Pac = 2;
inline constexpr int Bank = 3;
inline constexpr int Vendor = 4;
inline constexpr int CandidateFamily = 5;
inline constexpr int Other = 6;
inline constexpr int CandidateCommittee = 7;
inline constexpr int Party = 8;
inline constexpr int Partnership = 9;
inline constexpr int CorporationLlc = 10;
inline constexpr int LaborOrganization = 11;
} // namespace NameType

// The type's name; "Name" for -1 (no type chosen); empty for any other number.
QString NameTypeName(int nameTypeId);
// The names of types 1 to 11, in type order.
const QStringList& NameTypeNames();

// The Select Name Type window: the eleven types, with Individual preselected when any type
// will do and nothing preselected when the caller allows several.
class NameTypeChooser {
public:
    // An empty list or one holding only -1 means any type.
    explicit NameTypeChooser(const std::vector<int>& allowedTypes);

    static QString Caption() { return QStringLiteral("Select Name Type"); }
    static QString Prompt() { return QStringLiteral("Select name type and then press OK"); }
    const QStringList& Options() const { return NameTypeNames(); }
    // Index into Options, -1 for none.
    int Preselected() const { return m_preselected; }
    // The type for the chosen index; -1 when nothing is chosen.
    static int TypeOf(int index);

private:
    int m_preselected = -1;
};
