/*
 * Ties type numbers, which start at 1, to their fixed names and to the chooser's rows, which start
 * at 0; the order of one static list serves both.
 */
#include "committees/NameTypes.h"

const QStringList& NameTypeNames() {
    static const QStringList names = {QStringLiteral("Individual"),
                                      QStringLiteral("PAC"),
                                      QStringLiteral("Bank"),
                                      QStringLiteral("Vendor"),
                                      QStringLiteral("Candidate/Family Member"),
                                      QStringLiteral("Other"),
                                      QStringLiteral("Candidate Committee"),
                                      QStringLiteral("Party"),
                                      QStringLiteral("Partnership"),
                                      QStringLiteral("Corporation/LLC"),
                                      QStringLiteral("Labor Organization")};
    return names;
}

QString NameTypeName(int nameTypeId) {
    if (nameTypeId == -1)
        return QStringLiteral("Name");
    if (nameTypeId >= 1 && nameTypeId <= kNameTypeCount)
        return NameTypeNames().at(nameTypeId - 1);
    return QString();
}

NameTypeChooser::NameTypeChooser(const std::vector<int>& allowedTypes) {
    // An empty list or {-1} preselects row 0; {3} or {1, 2} leaves nothing selected.
    const bool anyType =
        allowedTypes.empty() || (allowedTypes.size() == 1 && allowedTypes.front() == -1);
    m_preselected = anyType ? 0 : -1;
}

int NameTypeChooser::TypeOf(int index) {
    // Row 0 gives type 1 and row 10 gives type 11; -1 and 11 both give -1.
    return index >= 0 && index < kNameTypeCount ? index + 1 : -1;
}
