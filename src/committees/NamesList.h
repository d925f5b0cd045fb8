#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class Database;
class Prompter;
class NameDialogs;

// What the Names List window does, without the window: the tabs and the query they select,
// the Name sort, the count, the position kept across refreshes, and the commands.
class NamesList {
public:
    struct Row {
        int nameId = 0;
        int nameTypeId = 0;
        QString name;
        QString nameType; // the type's description from NAMETYPE
    };

    NamesList(Database& db, Prompter& prompter, const QString& filerId);

    static QString Caption() { return QStringLiteral("Names List"); }
    static const QStringList& Tabs();
    // The types a tab shows: "All Names" 1 to 99, each other tab its own type.
    static std::pair<int, int> TypeRange(int tab);

    int Tab() const { return m_tab; }
    void SetTab(int tab);
    // Shows the types lo to hi whatever the tab (civctl lists one type of any number).
    void SetTypes(int lo, int hi);
    bool Ascending() const { return m_ascending; }
    // A click on the Name heading flips the order.
    void ToggleNameSort();

    // Reads the list again; the current name stays current, or the first row when it is gone.
    void Refresh();
    const std::vector<Row>& Rows() const { return m_rows; }
    int Count() const { return int(m_rows.size()); }
    // -1 when the list is empty.
    int CurrentIndex() const;
    int CurrentNameId() const { return m_currentNameId; }
    void SetCurrentIndex(int index);

    // Delete (the current name): refused when transactions use it, asked otherwise; true when
    // the name was removed.
    bool DeleteCurrent();
    bool DeleteName(int nameId);
    // Add: the type chooser with Individual preselected, then the Name Entry window.
    int Add(NameDialogs& dialogs);
    // Edit (also a double click): the Name Entry window for the current name.
    bool EditCurrent(NameDialogs& dialogs);

private:
    Database& m_db;
    Prompter& m_prompter;
    QString m_filerId;
    int m_tab = 0;
    std::pair<int, int> m_types{1, 99};
    bool m_ascending = true;
    std::vector<Row> m_rows;
    int m_currentNameId = -1;
};
