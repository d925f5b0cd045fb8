#pragma once

#include "interchange/ContributionsImport.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Dm;

// The Import Contributions window without the window: the choices it offers (layouts, kinds,
// organisation types, the processor's vendor, how far dates may reach), the preview that must
// come before the import, the import itself and the cancel request. The window binds its
// controls to this; the tests drive it directly.
class ContributionsImportSession {
public:
    enum class State { Choosing, Previewing, Previewed, Importing, Imported };

    struct Choice {
        int id = 0; // NAMEID, name type or kind code
        QString text;
    };

    explicit ContributionsImportSession(Dm& dm);

    // Built-in layouts first, then the user's saved ones.
    QStringList LayoutNames() const;
    std::vector<Choice> Kinds() const;
    std::vector<Choice> OrgTypes() const;
    // The committee's vendors, by name.
    std::vector<Choice> Vendors() const;

    void SetPath(const QString& path);
    QString Path() const { return m_path; }
    // Raises CivError for a layout that cannot be read.
    void SetLayout(const QString& name);
    // For a file the chosen layout cannot cover: its headers, to map by hand.
    QStringList FileHeaders() const;
    // A layout the user mapped column by column; saved in the data folder when it has a name.
    void SetCustomLayout(const ContributionLayout& layout, bool save);
    ContributionsImportOptions& Options() { return m_options; }
    // The batch name the import will use when the user types none.
    QString SuggestedBatch() const;

    // Every change of a choice asks for a new preview before Import is allowed.
    void Changed();
    State CurrentState() const { return m_state; }
    // After a preview of the current choices that found the fee row postable: an import the
    // preview already knows would write nothing is not offered.
    bool CanImport() const {
        return m_state == State::Previewed && m_summary && m_summary->feeProblem.isEmpty();
    }

    // Runs the preview; false with Error() set when the file could not be read at all.
    bool Preview(ContributionsImport::Hooks hooks);
    // Writes what the preview showed; false with Error() set when nothing was written.
    bool Import(ContributionsImport::Hooks hooks);
    const std::optional<ImportSummary>& Summary() const { return m_summary; }
    QString Error() const { return m_error; }

    void RequestCancel() { m_cancel = true; }

private:
    ContributionsImport::Hooks WithCancel(ContributionsImport::Hooks hooks);

    Dm& m_dm;
    QString m_path;
    ContributionsImportOptions m_options;
    State m_state = State::Choosing;
    std::optional<ImportSummary> m_summary;
    QString m_error;
    bool m_cancel = false;
};
