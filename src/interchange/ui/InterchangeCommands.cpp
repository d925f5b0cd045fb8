/*
 * Connects the main window's data commands to the objects that do the work. Install registers one
 * handler per command name; each handler builds its worker or dialog on the stack, runs it to the
 * end and lets it go. File questions go through m_chooseFile and the windows opened here through
 * m_runDialog, so replacing those two answers them without a user. Backup is shared: the menu, the
 * workspace's startup hook, both restore paths and the names import call it and rely on its
 * result.
 */
#include "interchange/ui/InterchangeCommands.h"

#include "datastore/Dm.h"
#include "interchange/InteractiveBackup.h"
#include "interchange/InteractiveExport.h"
#include "interchange/InteractiveRestore.h"
#include "interchange/ui/FilterSortForm.h"
#include "interchange/ui/ImportContributionsForm.h"
#include "interchange/ui/ImportDelimitedForm.h"
#include "shell/OptData.h"
#include "shell/Prompter.h"
#include "shell/Workspace.h"

#include <QUrl>

// The default chooser looks up the main window at each call, not now. It captures this, as the
// handlers from Install do, so the object must stay in place while they can be called.
InterchangeCommands::InterchangeCommands(Dm& dm, Workspace& workspace)
    : m_dm(dm), m_workspace(workspace), m_chooseFile([this](const FileDialogs::Request& request) {
          return FileDialogs::Choose(m_workspace.MainWindow(), request);
      }),
      m_runDialog([](QDialog& dialog) { return dialog.exec(); }) {}

void InterchangeCommands::Install() {
    const std::pair<const char*, void (InterchangeCommands::*)()> items[] = {
        {"Backup1", &InterchangeCommands::Backup1Click},
        {"RestoreData1", &InterchangeCommands::RestoreData1Click},
        {"Export1", &InterchangeCommands::Export1Click},
        {"ContributorswithTotals1", &InterchangeCommands::ContributorswithTotals1Click},
        {"ExportFiltered1", &InterchangeCommands::ExportFiltered1Click},
        {"Import1", &InterchangeCommands::Import1Click},
        {"ImportContributions1", &InterchangeCommands::ImportContributions1Click},
    };
    // The handler is copied into h because a structured binding cannot be captured by name before
    // C++20; the copy also outlives the local table.
    for (const auto& [name, handler] : items)
        m_workspace.SetCommand(QString::fromLatin1(name), [this, h = handler] { (this->*h)(); });
    m_workspace.StartupHooks().backup = [this] { return Backup(); };
}

// No path means the user gave none; an unset chooser is answered the same way, since calling an
// empty std::function would throw.
std::optional<QString> InterchangeCommands::Choose(const FileDialogs::Request& request) {
    return m_chooseFile ? m_chooseFile(request) : std::nullopt;
}

bool InterchangeCommands::Backup() {
    // Declared before the backup that is given it, so it is destroyed after it.
    NullProgress nowhere;
    InteractiveBackup backup(m_dm, nowhere, [this](const QString& suggested) {
        FileDialogs::Request request;
        request.title = InteractiveBackup::kTitle;
        request.fileName = suggested;
        request.filter = InteractiveBackup::kFilter;
        request.defaultSuffix = InteractiveBackup::kDefaultSuffix;
        // The backup asks its own question about an existing file.
        request.confirmOverwrite = false;
        return Choose(request);
    });
    backup.SetStatusWindow(
        [this](const QString& caption) { return m_workspace.OpenStatusWindow(caption); });
    // Every outcome but Written counts as false, so a caller can take true as proof that a file
    // was written.
    return backup.Run() == InteractiveBackup::Outcome::Written;
}

void InterchangeCommands::Backup1Click() {
    Backup();
    // The reminder at close counts from the last time the user was offered a backup here,
    // whether or not a file was written.
    m_dm.Opt().SetBackupCount(0);
}

void InterchangeCommands::RestoreData1Click() {
    InteractiveRestore restore(m_dm, m_workspace, [this](const QString& suggested) {
        FileDialogs::Request request;
        request.title = InteractiveRestore::kTitle;
        request.fileName = suggested;
        request.filter = InteractiveRestore::kFilter;
        request.save = false;
        return Choose(request);
    });
    restore.SetBackupOffer([this] { return Backup(); });
    restore.Run();
}

// The chooser ignores the suggested name and answers with the given path at once, so no file
// dialog opens; the backup offer is the same as in the menu command.
bool InterchangeCommands::RestoreFrom(const QString& path) {
    InteractiveRestore restore(m_dm, m_workspace,
                               [path](const QString&) { return std::optional<QString>(path); });
    restore.SetBackupOffer([this] { return Backup(); });
    return restore.Run();
}

std::optional<QString> InterchangeCommands::BackupFileArgument(const QStringList& arguments) {
    for (const QString& a : arguments.mid(1)) {
        if (a.startsWith(QLatin1Char('-')))
            continue;
        // A desktop may pass a file:// address instead of a path.
        const QUrl url(a);
        // A plain path has no file scheme and is returned unchanged; in "C:\a.bak" the drive
        // letter does not make it a local file URL either.
        return url.isLocalFile() ? url.toLocalFile() : a;
    }
    return std::nullopt;
}

namespace {

// The chooser is captured by value, so the returned exporter does not depend on the caller's copy;
// the workspace is captured by reference and must outlive it.
InteractiveExport MakeExport(Dm& dm, Workspace& workspace,
                             const InterchangeCommands::ChooseFile& choose) {
    return InteractiveExport(
        dm,
        [choose](const InteractiveExport::SaveDialog& d) -> std::optional<QString> {
            FileDialogs::Request request;
            request.title = d.title;
            request.fileName = d.fileName;
            request.filter = d.filter;
            request.defaultSuffix = d.defaultSuffix;
            return choose ? choose(request) : std::nullopt;
        },
        [&workspace](const QString& caption) { return workspace.OpenStatusWindow(caption); });
}

} // namespace

void InterchangeCommands::Export1Click() {
    MakeExport(m_dm, m_workspace, m_chooseFile).Names();
}

void InterchangeCommands::ContributorswithTotals1Click() {
    MakeExport(m_dm, m_workspace, m_chooseFile).Contributors();
}

void InterchangeCommands::ExportFiltered1Click() {
    // The form's callback holds a reference to this exporter, so it must be declared before the
    // form and live until the dialog has ended.
    InteractiveExport exporter = MakeExport(m_dm, m_workspace, m_chooseFile);
    FilterSortForm form([&exporter](const FilterCriteria& c) { exporter.Filtered(c); },
                        m_dm.Now().date(), m_dm.prompter(), m_workspace.MainWindow());
    m_runDialog(form);
}

void InterchangeCommands::Import1Click() {
    ImportDelimitedForm form(
        m_dm, [this] { return Backup(); }, m_workspace.MainWindow());
    form.SetChooseFile([this](const QString& suggested) {
        FileDialogs::Request request;
        request.title = QStringLiteral("Restore data file");
        request.filter = QStringLiteral("All Files (*.*)|*.*");
        request.save = false;
        request.fileName = suggested.isEmpty() ? QStringLiteral("C:\\") : suggested;
        return Choose(request);
    });
    m_runDialog(form);
    // Refreshes whatever the dialog returned: its Close button accepts whether or not an import
    // ran, so the result cannot tell if names changed.
    m_workspace.RefreshViews();
}

void InterchangeCommands::ImportContributions1Click() {
    ImportContributionsForm form(m_dm, m_workspace.MainWindow());
    form.SetChooseFile([this](const QString& suggested) {
        FileDialogs::Request request;
        request.title = QStringLiteral("Contributions file");
        request.filter = QStringLiteral(
            "Delimited text (*.csv *.tsv *.txt)|*.csv;*.tsv;*.txt|All Files (*.*)|*.*");
        request.save = false;
        request.fileName = suggested;
        return Choose(request);
    });
    // The column map opened from inside the form then goes through the same runner as the form
    // itself.
    form.SetDialogRunner(m_runDialog);
    m_runDialog(form);
    m_workspace.RefreshViews();
}
