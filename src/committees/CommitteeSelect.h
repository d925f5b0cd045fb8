#pragma once

#include <QString>
#include <vector>

class Database;

// The Committee Select window's list: every committee's Filer ID and name, sorted by the
// clicked column while the selected committee stays selected.
class CommitteeSelect {
public:
    enum class Column { FilerId, Name };
    struct Row {
        QString filerId;
        QString name;
    };

    // Reads the committees, sorted by name, with `selected` (the last committee) selected.
    CommitteeSelect(Database& db, const QString& selected);

    static QString Caption() { return QStringLiteral("Committee Select"); }
    static QString ColumnTitle(Column column);

    const std::vector<Row>& Rows() const { return m_rows; }
    Column SortColumn() const { return m_column; }
    bool Ascending() const { return m_ascending; }
    // A click on a heading: the same column flips its direction, another sorts ascending.
    void ClickHeading(Column column);

    // -1 when nothing is selected.
    int SelectedIndex() const;
    QString SelectedFilerId() const { return m_selected; }
    void Select(int index);

private:
    void Sort();

    std::vector<Row> m_rows;
    Column m_column = Column::Name;
    bool m_ascending = true;
    QString m_selected;
};
