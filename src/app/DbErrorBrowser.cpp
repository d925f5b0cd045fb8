/*
 * Steps through the entries of one engine error and formats the current one as label texts.
 */
#include "app/DbErrorBrowser.h"

bool DbErrorBrowser::Prev() {
    if (m_index <= 0)
        return false;
    --m_index;
    return true;
}

bool DbErrorBrowser::Next() {
    // With no entries Count() - 1 is -1, so index 0 already stops here.
    if (m_index >= Count() - 1)
        return false;
    ++m_index;
    return true;
}

QString DbErrorBrowser::NumberText() const {
    // The index starts at 0 but the text at 1: index 0 of 3 reads "Error 1 of 3".
    return QStringLiteral("Error %1 of %2").arg(m_index + 1).arg(Count());
}

QString DbErrorBrowser::CodeText() const {
    if (Count() == 0)
        return QString();
    const DbErrorEntry& e = m_error.entries[static_cast<size_t>(m_index)];
    return QStringLiteral("Code( %1; %2; %3; %4)")
        .arg(e.category)
        .arg(e.errorCode)
        .arg(e.subCode)
        .arg(e.nativeCode);
}

QString DbErrorBrowser::MessageText() const {
    if (Count() == 0)
        return QString();
    return m_error.entries[static_cast<size_t>(m_index)].message;
}
