#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The eleven fixed name types (1 Individual .. 11 Labor Organization).
constexpr int kNameTypeCount = 11;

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
