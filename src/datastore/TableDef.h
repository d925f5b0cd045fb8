#pragma once

#include <QString>
#include <vector>

// Engine-neutral description of a table; the dialect turns it into DDL.
enum class ColumnType { Text, FixedText, Integer, SmallInt, Double, Timestamp };

struct ColumnDef {
    QString name;
    ColumnType type = ColumnType::Text;
    int size = 0;          // text columns only
    bool required = false; // NOT NULL
};

struct ForeignKeyDef {
    std::vector<QString> columns;
    QString refTable;
    std::vector<QString> refColumns;
    bool cascadeUpdate = false;
};

struct TableDef {
    QString name;
    std::vector<ColumnDef> columns;
    std::vector<QString> primaryKey;
    std::vector<ForeignKeyDef> foreignKeys;
};

struct IndexDef {
    QString name;
    QString table;
    std::vector<QString> columns;
    bool unique = false;
};
