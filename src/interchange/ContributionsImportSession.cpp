/*
 * Keeps the choices for one contributions import and steps them through preview and import. The
 * setters store a path or layout and then call Changed(), which discards a finished preview or
 * import because its figures no longer match the choices. Preview() and Import() each build a
 * fresh ContributionsImport from the same options and path, turn a CivError into m_error plus a
 * log line, and move m_state. The list methods read the committee's data and the data folder for
 * what can be chosen.
 */
#include "interchange/ContributionsImportSession.h"

#include "committees/NameTypes.h"
#include "datastore/Database.h"
#include "datastore/Dm.h"
#include "interchange/DelimitedReader.h"
#include "shell/Errors.h"
#include "shell/OptData.h"

#include <QFile>
#include <QSqlQuery>

ContributionsImportSession::ContributionsImportSession(Dm& dm) : m_dm(dm) {}

QStringList ContributionsImportSession::LayoutNames() const {
    return QStringList{ContributionLayout::kGeneric, ContributionLayout::kOnlinePlatform} +
           ContributionLayout::SavedNames(m_dm.DataFolder());
}

std::vector<ContributionsImportSession::Choice> ContributionsImportSession::Kinds() const {
    std::vector<Choice> out;
    for (TransactionKind k : ContributionsImport::ImportKinds()) {
        const KindInfo& info = KindCatalogue::Of(k);
        out.push_back({info.Code(), info.caption});
    }
    return out;
}

std::vector<ContributionsImportSession::Choice> ContributionsImportSession::OrgTypes() const {
    std::vector<Choice> out;
    // Starts at Pac, so name types numbered below it are not offered; the bound is inclusive, and
    // the loop needs the type numbers to run without gaps.
    for (int type = NameType::Pac; type <= kNameTypeCount; ++type)
        out.push_back({type, NameTypeName(type)});
    return out;
}

std::vector<ContributionsImportSession::Choice> ContributionsImportSession::Vendors() const {
    std::vector<Choice> out;
    QSqlQuery q = m_dm.Db().Exec(QStringLiteral("SELECT NAMEID, NAME FROM NAMELIST WHERE FILERID "
                                                "= ? AND NAMETYPEID = ? ORDER BY NAME, NAMEID"),
                                 {m_dm.Opt().CurrentFilerId(), NameType::Vendor});
    while (q.next())
        out.push_back({q.value(0).toInt(), q.value(1).toString()});
    return out;
}

void ContributionsImportSession::SetPath(const QString& path) {
    m_path = path.trimmed();
    Changed();
}

void ContributionsImportSession::SetLayout(const QString& name) {
    m_options.layout = ContributionLayout::Named(m_dm.DataFolder(), name);
    Changed();
}

// Returns the first record of the chosen file. A file that cannot be opened, has no record or
// raises InvalidImport gives an empty list, so callers cannot tell these cases apart.
QStringList ContributionsImportSession::FileHeaders() const {
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    try {
        DelimitedReader reader(file);
        QStringList headers;
        if (reader.Next(&headers))
            return headers;
    } catch (const InvalidImport&) {
    }
    return {};
}

void ContributionsImportSession::SetCustomLayout(const ContributionLayout& layout, bool save) {
    // Saving comes first, so if it raises, the current layout and any preview stay as they were.
    if (save)
        layout.Save(m_dm.DataFolder());
    m_options.layout = layout;
    Changed();
}

QString ContributionsImportSession::SuggestedBatch() const {
    // With a batch date of 5 March 2024 and batches I240305-1 and I240305-3 taken, the suggestion
    // is I240305-2.
    const QDate date = m_options.batchDate.isValid() ? m_options.batchDate : m_dm.Now().date();
    return ContributionsImport::DefaultBatch(m_dm.Db(), m_dm.Opt().CurrentFilerId(), date);
}

void ContributionsImportSession::Changed() {
    // The other states pass through untouched, so a change made during a run does not reset it.
    if (m_state == State::Previewed || m_state == State::Imported) {
        m_state = State::Choosing;
        m_summary.reset();
    }
}

ContributionsImport::Hooks
ContributionsImportSession::WithCancel(ContributionsImport::Hooks hooks) {
    // Cleared for each run, or an earlier cancel would stop the next one at its first row. A
    // cancelRequested supplied by the caller is replaced.
    m_cancel = false;
    hooks.cancelRequested = [this] { return m_cancel; };
    return hooks;
}

bool ContributionsImportSession::Preview(ContributionsImport::Hooks hooks) {
    m_error.clear();
    m_summary.reset();
    m_state = State::Previewing;
    try {
        ContributionsImport import(m_dm, m_options, WithCancel(std::move(hooks)));
        m_summary = import.Preview(m_path);
    } catch (const CivError& e) {
        m_error = e.message();
        m_dm.Log(QStringLiteral("Preview of contributions from ") + m_path +
                 QStringLiteral(" failed: ") + m_error);
        m_state = State::Choosing;
        return false;
    }
    // A cancelled preview returns false with m_error empty, unlike a failed one.
    m_state = m_summary->cancelled ? State::Choosing : State::Previewed;
    return !m_summary->cancelled;
}

bool ContributionsImportSession::Import(ContributionsImport::Hooks hooks) {
    if (!CanImport())
        return false;
    m_error.clear();
    m_state = State::Importing;
    try {
        ContributionsImport import(m_dm, m_options, WithCancel(std::move(hooks)));
        // Held in a local so that a cancel or an error leaves the preview's summary in m_summary,
        // matching the return to Previewed.
        ImportSummary s = import.Import(m_path);
        if (s.cancelled) {
            m_error = QStringLiteral("Import Cancelled.");
            m_state = State::Previewed;
            return false;
        }
        m_summary = std::move(s);
    } catch (const CivError& e) {
        m_error = e.message();
        m_dm.Log(QStringLiteral("Import of contributions from ") + m_path +
                 QStringLiteral(" failed: ") + m_error);
        m_state = State::Previewed;
        return false;
    }
    m_dm.Log(QStringLiteral("Imported contributions from ") + m_path +
             QStringLiteral(" as batch ") + m_summary->batch);
    m_state = State::Imported;
    return true;
}
