/*
 * Loads the ID and name of each ORGS row and keeps the list sorted in memory, with the selection
 * held as a filer ID rather than a position. Re-sorting therefore moves rows without changing the
 * selected committee, and SelectedIndex looks its position up afresh. An index given to Select
 * refers to the order at that moment.
 */
#include "committees/CommitteeSelect.h"

#include "datastore/Database.h"

#include <QSqlQuery>
#include <algorithm>

CommitteeSelect::CommitteeSelect(Database& db, const QString& selected) {
    QSqlQuery q = db.Exec(QStringLiteral("SELECT FILERID, NAME FROM ORGS"));
    while (q.next())
        m_rows.push_back({q.value(0).toString(), q.value(1).toString()});
    Sort();
    // The rows are sorted by now, so an unknown ID falls back to the first name; an empty table
    // leaves the selection empty.
    if (std::any_of(m_rows.begin(), m_rows.end(),
                    [&](const Row& r) { return r.filerId == selected; }))
        m_selected = selected;
    else if (!m_rows.empty())
        m_selected = m_rows.front().filerId;
}

QString CommitteeSelect::ColumnTitle(Column column) {
    return column == Column::FilerId ? QStringLiteral("ID#") : QStringLiteral("Name");
}

void CommitteeSelect::ClickHeading(Column column) {
    m_ascending = column == m_column ? !m_ascending : true;
    m_column = column;
    Sort();
}

void CommitteeSelect::Sort() {
    const bool byName = m_column == Column::Name;
    const bool ascending = m_ascending;
    std::stable_sort(m_rows.begin(), m_rows.end(), [=](const Row& a, const Row& b) {
        const int c = byName ? QString::compare(a.name, b.name) : 0;
        // Equal names are ordered by filer ID, and so is a sort by ID, where c is 0.
        const int d = c != 0 ? c : QString::compare(a.filerId, b.filerId);
        return ascending ? d < 0 : d > 0;
    });
}

int CommitteeSelect::SelectedIndex() const {
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].filerId == m_selected)
            return int(i);
    return -1;
}

void CommitteeSelect::Select(int index) {
    if (index >= 0 && index < int(m_rows.size()))
        m_selected = m_rows[size_t(index)].filerId;
}
