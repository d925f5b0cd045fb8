#pragma once

#include "datastore/DbEngineError.h"

#include <QString>

// Which entry of an engine error the browser shows and the texts of its labels.
class DbErrorBrowser {
public:
    explicit DbErrorBrowser(DbEngineError error) : m_error(std::move(error)) {}

    int Index() const { return m_index; }
    int Count() const { return static_cast<int>(m_error.entries.size()); }
    // Each moves one entry when there is one in that direction and reports whether it did.
    bool Prev();
    bool Next();

    QString NumberText() const;
    QString CodeText() const;
    QString MessageText() const;

private:
    DbEngineError m_error;
    int m_index = 0;
};
