/*
 * Connects the wizard menu items to their windows. InstallOutstandingItemWizards gives the
 * workspace one handler per entry of WizardCommands, and the handler calls RunWizardCommand, which
 * builds a ledger context and runs the window modally. The previous surplus form holds its own
 * logic; for the other kinds the logic is built and opened first, and the form then works on it by
 * reference.
 */
#include "entry/ui/OutstandingItemWizardCommands.h"

#include "datastore/Dm.h"
#include "entry/OutstandingItemWizard.h"
#include "entry/ui/OutstandingItemWizardForm.h"
#include "entry/ui/PreviousSurplusWizardForm.h"
#include "ledger/LedgerContext.h"
#include "shell/OptData.h"
#include "shell/Workspace.h"
#include "widgets/WaitCursor.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A status box without buttons, with the hourglass, for as long as it lives.
class WaitBox {
public:
    WaitBox(const QString& caption, const QString& text, QWidget* parent) : m_box(parent) {
        m_box.setObjectName(QStringLiteral("WaitBox"));
        m_box.setWindowTitle(caption);
        m_box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        auto* layout = new QVBoxLayout(&m_box);
        auto* label = new QLabel(text, &m_box);
        label->setObjectName(QStringLiteral("WaitText"));
        layout->addWidget(label);
        m_box.show();
        // Lets the box paint now, since the work it announces may not return to the event loop
        // while it lives.
        QApplication::processEvents();
    }

private:
    WaitCursor m_cursor;
    QDialog m_box;
};

} // namespace

void RunWizardCommand(const WizardCommand& command, Dm& dm, QWidget* parent) {
    DmLedgerContext context(dm);
    if (command.kind == WizardKind::PreviousSurplus) {
        PreviousSurplusWizardForm form(context, parent);
        form.exec();
        return;
    }
    OutstandingItemWizard logic(context, command, dm.Opt().CurrentCycle());
    std::unique_ptr<OutstandingItemWizardForm> form;
    // Captures `form` by reference because it is still null here: a box shown during Open lies
    // over `parent`, a later one over the window.
    logic.SetBusyBox([&form, parent](const QString& caption, const QString& text) {
        QWidget* over = form ? static_cast<QWidget*>(form.get()) : parent;
        return std::shared_ptr<void>(std::make_shared<WaitBox>(caption, text, over));
    });
    if (!logic.Open())
        return;
    form = std::make_unique<OutstandingItemWizardForm>(logic, parent);
    form->exec();
}

void InstallOutstandingItemWizards(Workspace& workspace, Dm& dm) {
    Workspace* ws = &workspace;
    Dm* d = &dm;
    // The handlers keep plain pointers, so the command entries, the workspace and `dm` must
    // outlive them.
    for (const WizardCommand& command : WizardCommands()) {
        const WizardCommand* c = &command;
        workspace.SetCommand(QString::fromLatin1(command.item),
                             [c, d, ws] { RunWizardCommand(*c, *d, ws->MainWindow()); });
    }
}
