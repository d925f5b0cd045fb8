/*
 * Shows an open or save dialog from a Request and gives back the chosen path, or nothing when the
 * user cancels. Choose turns the pipe-separated filter into Qt's form with QtFilter and picks the
 * starting folder and name with InitialPath before it runs the dialog.
 */
#include "interchange/ui/FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

QString FileDialogs::QtFilter(const QString& pipeFilter) {
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Description and pattern alternate; a last part without a partner is dropped. "Text
    // (*.csv)|*.CSV" becomes "Text (*.csv *.CSV)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const int paren = int(description.indexOf(QLatin1Char('(')));
        // The patterns in the caption are cut because the list built below takes their place. A
        // bracket at position 0 is kept, as cutting there would leave no description.
        if (paren > 0)
            description = description.left(paren).trimmed();
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'))) {
            if (p == QLatin1String("*.*")) {
                patterns << QStringLiteral("*");
                continue;
            }
            // Linux file names keep their case: offer both spellings of the extension.
            patterns << p.toLower();
            if (p != p.toLower())
                patterns << p;
        }
        filters << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

QString FileDialogs::InitialPath(const QString& suggested) {
    QString name = suggested;
    // Only the part after the last backslash is kept, so "C:\Data\A.QBK" gives "A.QBK"; a path
    // ending in a backslash leaves nothing and falls to the home folder.
    if (name.contains(QLatin1Char('\\')))
        name = name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
    if (name.isEmpty())
        return QDir::homePath();
    if (QFileInfo(name).isRelative())
        return QDir::home().filePath(name);
    return name;
}

std::optional<QString> FileDialogs::Choose(QWidget* parent, const Request& request) {
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(QtFilter(request.filter));
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    const QString initial = InitialPath(request.fileName);
    const QFileInfo info(initial);
    if (info.isDir()) {
        dialog.setDirectory(initial);
    } else {
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}
