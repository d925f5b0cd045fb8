/*
 * Keeps one committee's names in memory, filtered by type and sorted, and runs the add, edit and
 * delete commands on them. Changing the tab, the type range or the sort, and each command that
 * succeeds, ends in Refresh, which queries the database again. The current name is held by its id
 * rather than its position, so it survives a new sort order; its position is searched for in the
 * rows when needed.
 */
#include "committees/NamesList.h"

#include "committees/AddName.h"
#include "committees/NameStore.h"
#include "datastore/Database.h"
#include "shell/Prompter.h"

#include <QHash>
#include <QSqlQuery>

NamesList::NamesList(Database& db, Prompter& prompter, const QString& filerId)
    : m_db(db), m_prompter(prompter), m_filerId(filerId) {
    Refresh();
}

const QStringList& NamesList::Tabs() {
    static const QStringList tabs = {QStringLiteral("All Names"),  QStringLiteral("Individuals"),
                                     QStringLiteral("Committees"), QStringLiteral("Banks"),
                                     QStringLiteral("Vendors"),    QStringLiteral("Candidates"),
                                     QStringLiteral("Other")};
    return tabs;
}

std::pair<int, int> NamesList::TypeRange(int tab) {
    // Works because tabs 1 to 6 stand in the order of the type numbers: tab 3, Banks, gives {3,
    // 3}. Tab 0 and any number outside the tabs give the full range.
    if (tab >= 1 && tab <= 6)
        return {tab, tab};
    return {1, 99};
}

void NamesList::SetTab(int tab) {
    m_tab = tab >= 0 && tab < Tabs().size() ? tab : 0;
    m_types = TypeRange(m_tab);
    Refresh();
}

void NamesList::SetTypes(int lo, int hi) {
    // m_tab keeps its value here, and the next SetTab replaces this range.
    m_types = {lo, hi};
    Refresh();
}

void NamesList::ToggleNameSort() {
    m_ascending = !m_ascending;
    Refresh();
}

void NamesList::Refresh() {
    const auto [lo, hi] = m_types;
    const QString sql = QStringLiteral("SELECT T1.NAMEID, T1.NAMETYPEID, T1.NAME, T2.NAMETYPE "
                                       "FROM NAMELIST T1, NAMETYPE T2 "
                                       "WHERE T1.NAMETYPEID = T2.NAMETYPEID AND T1.FILERID = ? "
                                       "AND T1.NAMETYPEID BETWEEN ? AND ? ") +
                        (m_ascending ? QStringLiteral("ORDER BY T1.NAME, T2.NAMETYPE")
                                     : QStringLiteral("ORDER BY T1.NAME DESC, T2.NAMETYPE"));
    std::vector<Row> rows;
    rows.reserve(m_rows.size());
    // The type's description follows from its number: read once per type, one shared string
    // instead of one per row, so a list of 100,000 names keeps half as many allocations.
    QHash<int, QString> typeNames;
    QSqlQuery q = m_db.Exec(sql, {m_filerId, lo, hi});
    while (q.next()) {
        const int type = q.value(1).toInt();
        auto typeName = typeNames.constFind(type);
        if (typeName == typeNames.constEnd())
            typeName = typeNames.insert(type, q.value(3).toString());
        rows.push_back({q.value(0).toInt(), type, q.value(2).toString(), *typeName});
    }
    // The rows are replaced only once the whole result is read, so a query that throws leaves the
    // old list in place.
    m_rows = std::move(rows);
    // Must come after the new rows are in place, because CurrentIndex searches them. An empty list
    // resets the id to -1.
    if (CurrentIndex() < 0)
        m_currentNameId = m_rows.empty() ? -1 : m_rows.front().nameId;
}

int NamesList::CurrentIndex() const {
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].nameId == m_currentNameId)
            return int(i);
    return -1;
}

void NamesList::SetCurrentIndex(int index) {
    // An index outside the list is ignored and the current name stays.
    if (index >= 0 && index < Count())
        m_currentNameId = m_rows[size_t(index)].nameId;
}

bool NamesList::DeleteCurrent() {
    return CurrentIndex() >= 0 && DeleteName(m_currentNameId);
}

bool NamesList::DeleteName(int nameId) {
    NameStore store(m_db, m_filerId);
    // Read afresh from the database, so the name need not be in the rows shown; one that no longer
    // exists gives false without a message.
    const std::optional<Record> row = store.Read(nameId);
    if (!row)
        return false;
    // Checked before the question, so the user is not asked to confirm a deletion that would then
    // be refused.
    if (store.UseCount(nameId) > 0) {
        m_prompter.Information(QStringLiteral("Name <") + row->Text(QStringLiteral("NAME")) +
                               QStringLiteral("> is used in transactions. Cannot delete."));
        return false;
    }
    if (!m_prompter.Confirm(QStringLiteral("Are you sure you want to delete this name ?")))
        return false;
    store.Delete(nameId);
    Refresh();
    return true;
}

int NamesList::Add(NameDialogs& dialogs) {
    const int nameId = AddName(dialogs, QString(), {});
    // A negative id means nothing was added. After an add the previous current name stays current;
    // the new id is only returned.
    if (nameId >= 0)
        Refresh();
    return nameId;
}

bool NamesList::EditCurrent(NameDialogs& dialogs) {
    const int index = CurrentIndex();
    if (index < 0)
        return false;
    const Row row = m_rows[size_t(index)];
    const bool saved = dialogs.EnterName(row.nameTypeId, row.nameId, QString()) >= 0;
    if (saved)
        Refresh();
    return saved;
}
