#pragma once

#include "interchange/ui/FileDialogs.h"

#include <QStringList>
#include <functional>
#include <optional>

class Dm;
class QDialog;
class Workspace;

// The main window's data interchange commands with their windows: Backup, Restore, the
// three exports, Import Names and Import Contributions, plus the interactive backup every
// destructive command and the close-time reminder offer.
class InterchangeCommands {
public:
    InterchangeCommands(Dm& dm, Workspace& workspace);

    // Hands the menu handlers and the backup hook to the main window.
    void Install();

    // The interactive backup; true when a file was written.
    bool Backup();
    void Backup1Click();
    void RestoreData1Click();
    // Restore offered for a backup file the program was opened with (the desktop's "Open
    // with"): the same questions as the menu command, with the file already chosen.
    bool RestoreFrom(const QString& path);
    // The backup file among the program's arguments (after the program itself): the first
    // that is not an option.
    static std::optional<QString> BackupFileArgument(const QStringList& arguments);
    void Export1Click();
    void ContributorswithTotals1Click();
    void ExportFiltered1Click();
    void Import1Click();
    void ImportContributions1Click();

    // Tests answer the file dialogs and the windows here.
    using ChooseFile = std::function<std::optional<QString>(const FileDialogs::Request&)>;
    void SetChooseFile(ChooseFile choose) { m_chooseFile = std::move(choose); }
    using DialogRunner = std::function<int(QDialog&)>;
    void SetDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

private:
    std::optional<QString> Choose(const FileDialogs::Request& request);

    Dm& m_dm;
    Workspace& m_workspace;
    ChooseFile m_chooseFile;
    DialogRunner m_runDialog;
};
