#pragma once

#include <QString>
#include <optional>

class QWidget;

// The file dialogs of backups, restores, exports and the import.
namespace FileDialogs {

struct Request {
    QString title;
    QString fileName;      // suggested; a bare name is put in the user's home folder
    QString filter;        // "Description|*.EXT|All Files (*.*)|*.*" pairs
    QString defaultSuffix; // added to a name typed without one
    bool save = true;
    bool confirmOverwrite = true; // save only
};

// "Civora Backup (*.qbk)|*.QBK|All Files (*.*)|*.*" as a Qt name filter list.
QString QtFilter(const QString& pipeFilter);
// Where the dialog starts: a path the settings carry from the Windows program ("C:\...")
// and a bare file name both start in the home folder.
QString InitialPath(const QString& suggested);

std::optional<QString> Choose(QWidget* parent, const Request& request);

} // namespace FileDialogs
