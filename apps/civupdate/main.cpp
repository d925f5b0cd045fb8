// civupdate: checks the update site for files newer than the installed program, puts them in
// place while the main program is closed, and starts the file the update list marks.
#include "shell/LogFile.h"
#include "shell/Platform.h"
#include "shell/PrivateFiles.h"
#include "updater/DownloadUpdateForm.h"
#include "widgets/GuiPrompter.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("civupdate"));
    QApplication::setApplicationDisplayName(DownloadUpdateForm::Caption);

    // The main program passes its own full path; started by hand there is none.
    const QStringList args = QApplication::arguments();
    DownloadUpdateLogic::Setup setup;
    setup.mainProgramPath = args.size() > 1 ? args.at(1) : QString();
    setup.dataFolder = Platform::DataFolder();

    // The updater keeps its own daily log beside the main program's.
    const QString logFolder = setup.dataFolder + QStringLiteral("log/");
    PrivateFiles::MakeFolder(logFolder);
    LogFile log;
    log.SetPrefix(QStringLiteral("civu"));
    log.SetExtension(QStringLiteral("LOG"));
    log.SetAddMSecs(true);
    log.SetAutoFileName(true);
    log.SetAutoPurge(true);
    log.SetPurgeDays(30);
    log.SetPath(logFolder);

    GuiPrompter prompter;
    DownloadUpdateForm form(prompter, log, setup);
    form.adjustSize();
    if (const QScreen* screen = form.screen())
        form.move(screen->availableGeometry().center() - form.rect().center());
    form.show();
    form.exec();
    return 0;
}
