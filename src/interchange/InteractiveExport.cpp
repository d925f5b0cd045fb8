/*
 * Runs the export commands through one shared routine that picks the save dialog, the writer and
 * the error text by kind. Control goes from checking the criteria to the dialog, then the write,
 * then the message. The data module supplies the database, the committee id, the log, the prompter
 * and the remembered file name.
 */
#include "interchange/InteractiveExport.h"

#include "datastore/Dm.h"
#include "interchange/Exports.h"
#include "shell/Errors.h"
#include "shell/OptData.h"
#include "shell/Prompter.h"

InteractiveExport::InteractiveExport(Dm& dm, ChoosePath choosePath, OpenStatus openStatus)
    : m_dm(dm), m_choosePath(std::move(choosePath)), m_openStatus(std::move(openStatus)) {}

bool InteractiveExport::Names() {
    return Run(Kind::Names, nullptr);
}

bool InteractiveExport::Contributors() {
    return Run(Kind::Contributors, nullptr);
}

bool InteractiveExport::Filtered(const FilterCriteria& criteria) {
    return Run(Kind::Filtered, &criteria);
}

bool InteractiveExport::Run(Kind kind, const FilterCriteria* criteria) {
    const QString failurePrefix =
        kind == Kind::Names ? Exports::kNamesError : Exports::kCombinedError;
    // Shared by refused criteria and by failed writes, so both word the log line and the message
    // alike.
    auto fail = [&](const QString& reason) {
        // The names export's message carries no reason; the log always does.
        m_dm.Log(failurePrefix + (kind == Kind::Names ? QStringLiteral(" ") : QString()) + reason);
        m_dm.prompter().Error(kind == Kind::Names ? failurePrefix : failurePrefix + reason);
    };
    // Only the filtered export passes criteria. The other kinds pass null, so the dereference in
    // the switch must stay in the filtered case.
    if (criteria) {
        const QString invalid = criteria->Validate();
        if (!invalid.isEmpty()) {
            fail(invalid);
            return false;
        }
    }

    SaveDialog dialog{kTitle, QString(), kFilter, QString()};
    // A filtered export starts with no file name and relies on the default suffix. The others
    // suggest the last file exported, or their own default name when none is remembered.
    if (kind == Kind::Filtered) {
        dialog.defaultSuffix = QStringLiteral("txt");
    } else {
        dialog.fileName = m_dm.Opt().ExportFile();
        if (dialog.fileName.isEmpty())
            dialog.fileName = kind == Kind::Names ? kNamesFile : kContributorsFile;
    }
    const std::optional<QString> path = m_choosePath(dialog);
    if (!path || path->isEmpty())
        return false;

    const QString filerId = m_dm.Opt().CurrentFilerId();
    bool written = false;
    try {
        // Lives inside the try block, so the status window is gone before either the error or the
        // success message appears. Without a window, progress goes to a null object.
        std::unique_ptr<Progress> status = m_openStatus ? m_openStatus(Exports::kCaption) : nullptr;
        NullProgress nowhere;
        Progress& progress = status ? *status : static_cast<Progress&>(nowhere);
        qint64 rows = 0;
        switch (kind) {
        case Kind::Names:
            rows = Exports::WriteNames(m_dm.Db(), filerId, *path, progress);
            break;
        case Kind::Contributors:
            rows = Exports::WriteContributors(m_dm.Db(), m_dm.prompter(), filerId,
                                              m_dm.Opt().CurrentCycle(), *path, progress);
            break;
        case Kind::Filtered:
            rows = Exports::WriteFiltered(m_dm.Db(), filerId, *criteria, *path, progress);
            break;
        }
        m_dm.Log(QStringLiteral("Exported %1 rows to %2").arg(rows).arg(*path));
        written = true;
    } catch (const std::exception& e) {
        fail(ErrorMessage(e));
    }
    // The reason was already told in the handler. Returning here also keeps a failed path from
    // becoming the next suggestion.
    if (!written)
        return false;
    m_dm.prompter().Information(Exports::kSuccess);
    if (kind != Kind::Filtered)
        m_dm.Opt().SetExportFile(*path);
    return written;
}
