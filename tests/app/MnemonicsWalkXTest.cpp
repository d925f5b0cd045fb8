#include "app/WholeProgramFixture.h"
#include "support/Mnemonics.h"

#include "app/DbErrorBrowserForm.h"
#include "app/MenuTable.h"
#include "efiling/ui/ElectronicFilingForm.h"
#include "interchange/ui/QuestionForm.h"
#include "widgets/DBLedger.h"

#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSet>
#include <QTimer>

namespace {

// Commands that destroy data, leave the program or reach the network: their windows are
// Qt's own message and file boxes, which the walk does not judge.
const QSet<QString> kNotRun = {QStringLiteral("Exit1"),
                               QStringLiteral("DeleteOrganization1"),
                               QStringLiteral("ClearAllTransactions1"),
                               QStringLiteral("ClearAllNamesTransactions1"),
                               QStringLiteral("RestoreData1"),
                               QStringLiteral("CheckforUpdate1"),
                               QStringLiteral("DravikWebSiteLink"),
                               QStringLiteral("OnlineHandbook1"),
                               QStringLiteral("CloseAll"),
                               QStringLiteral("Cascade1"),
                               QStringLiteral("Tile1"),
                               QStringLiteral("ArrangeIcons1")};

// The mnemonic clashes of one menu: two visible items with one letter.
QStringList MenuClashes(const QMenu* menu) {
    QMap<QChar, QStringList> owners;
    for (const QAction* a : menu->actions()) {
        if (!a->isVisible() || a->isSeparator())
            continue;
        if (const QChar c = MnemonicOf(a->text()); !c.isNull())
            owners[c] << a->text();
    }
    QStringList out;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        if (it.value().size() > 1)
            out << menu->title() + QStringLiteral(" ") + QString(it.key()) + QStringLiteral(": ") +
                       it.value().join(QStringLiteral(", "));
    return out;
}

QStringList MenuBarClashes(QMenuBar* bar) {
    QMenu top;
    top.setTitle(QStringLiteral("(menu bar)"));
    for (QAction* a : bar->actions())
        top.addAction(a);
    QStringList out = MenuClashes(&top);
    for (QAction* a : MenuTable::AllActions(bar->actions()))
        if (a->menu() && a->isVisible())
            out << MenuClashes(a->menu());
    return out;
}

class MnemonicsWalkXTest : public WholeProgramFixture {
protected:
    // Runs a command as the menu does, judging every window it opens: a dialog on its own, a
    // child window beside the menu bar (whose letters it must leave alone). Each window is
    // closed once judged.
    void Walk(const QString& command, const std::function<void()>& run) {
        QSet<QWidget*> before;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                before << w;
        const QList<QMdiSubWindow*> subsBefore = form->MdiArea()->subWindowList();
        QSet<QWidget*> judged;
        QTimer poll;
        poll.setInterval(40);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (!judged.contains(modal)) {
                judged << modal;
                if (qEnvironmentVariableIsSet("CIVORA_WALK_TRACE"))
                    fprintf(stderr, "  modal: %s %s\n", modal->metaObject()->className(),
                            qPrintable(modal->objectName()));
                Judge(command, modal, QString());
            }
            // Asked again on the next tick when the window refuses now (a check still running).
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        });
        poll.start();
        if (qEnvironmentVariableIsSet("CIVORA_WALK_TRACE"))
            fprintf(stderr, "walk: %s\n", qPrintable(command));
        run();
        Settle(100);
        poll.stop();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || before.contains(w) || judged.contains(w) ||
                qobject_cast<QMenu*>(w))
                continue;
            Judge(command, w, QString());
            w->close();
        }
        for (QMdiSubWindow* sub : form->MdiArea()->subWindowList()) {
            if (subsBefore.contains(sub) || !sub->widget())
                continue;
            form->MdiArea()->setActiveSubWindow(sub);
            Settle(50);
            Judge(command, sub->widget(), kMainMenuLetters);
            const QStringList bar = MenuBarClashes(form->menuBar());
            for (const QString& clash : bar)
                problems << command + QStringLiteral(" (menu bar): ") + clash;
        }
    }

    void Judge(const QString& command, QWidget* window, const QString& reserved) {
        if (qobject_cast<QMessageBox*>(window) || qobject_cast<QFileDialog*>(window))
            return;
        const QString name = window->objectName().isEmpty()
                                 ? QString::fromLatin1(window->metaObject()->className())
                                 : window->objectName();
        seen << name;
        for (const QString& clash : MnemonicClashes(window, reserved))
            problems << command + QStringLiteral(" / ") + name + QStringLiteral(": ") + clash;
        // A grid of coloured rows marks the chosen row so that it stands out from them: a white
        // row among green ones reads as unmarked.
        for (const DBLedger* grid : window->findChildren<DBLedger*>()) {
            for (const DBLedgerRowDefItem& row : grid->RowDefs())
                if (row.Color.isValid() && row.Color != QColor(Qt::white) &&
                    (grid->IndicatorColor() == QColor(Qt::white) ||
                     grid->IndicatorColor() == row.Color))
                    problems << command + QStringLiteral(" / ") + name + QStringLiteral(": ") +
                                    grid->objectName() +
                                    QStringLiteral(" marks the chosen row white or in its colour");
        }
    }

    void RunAndJudge(const QString& command) {
        Walk(command, [&] { form->RunCommand(command); });
        form->MdiArea()->closeAllSubWindows();
        Settle(50);
        // A command may have closed the committee (Open Committee answered with Cancel).
        if (form->Logic().CurrentFilerId().isEmpty()) {
            ASSERT_TRUE(form->OpenCommittee(kFiler));
        }
    }

    QStringList seen;
    QStringList problems;
};

// Alt+letter reaches what it names: every window the menu opens has one control per letter,
// a child window leaves the main menu bar's letters alone, and the menu bar (with a child
// window's merged menu) has one item per letter in each menu.
TEST_F(MnemonicsWalkXTest, EveryWindowTheMenuOpensHasOneControlPerLetter) {
    StartWithCommittee();
    // Rows in the lists and the register, so their row buttons are enabled and judged.
    AddNameAndGift();
    EXPECT_EQ(MenuBarClashes(form->menuBar()), QStringList());

    QStringList commands;
    for (QAction* a : MenuTable::AllActions(form->MenuRoots()))
        if (!a->menu() && !a->isSeparator() && a->isVisible() && a->isEnabled() &&
            !kNotRun.contains(a->objectName()))
            commands << a->objectName();
    for (const QString& command : commands)
        RunAndJudge(command);

    // Windows opened from windows: a register, and a name's own window.
    Walk(QStringLiteral("register"), [&] { OpenRegister(*form, *dm, prompter, 100); });
    form->RunCommand(QStringLiteral("Names1"));
    Settle();
    QMdiSubWindow* names = form->MdiArea()->activeSubWindow();
    ASSERT_NE(names, nullptr);
    auto* editMenu =
        qobject_cast<QMenu*>(names->widget()->property("civEditMenu").value<QObject*>());
    ASSERT_NE(editMenu, nullptr);
    for (QAction* a : editMenu->actions())
        if (a->isVisible() && a->isEnabled() && !a->isSeparator() &&
            a->shortcut() == QKeySequence(QKeySequence::New))
            Walk(QStringLiteral("names list: ") + a->text(), [a] { a->trigger(); });
    NameWindows nameWindows(*dm, prompter, form.get());
    Walk(QStringLiteral("name window"), [&] { nameWindows.EnterName(1, -1, QString()); });

    // Windows no menu command opens on a plain committee: the filing run's own window, the
    // names import's question (every button shown) and the database error browser.
    DbEngineError error;
    error.entries.push_back({1, 5, 0, QStringLiteral("5"), QStringLiteral("database is locked")});
    const std::pair<const char*, std::function<std::unique_ptr<QWidget>()>> others[] = {
        {"electronic filing",
         [&] {
             return std::make_unique<ElectronicFilingForm>(
                 *dm, [](const QString&, QString*) { return false; });
         }},
        {"names import question",
         [] {
             return std::make_unique<QuestionForm>(QStringLiteral("Replace?"), QuestionForm::All);
         }},
        {"database error", [&] { return std::make_unique<DbErrorBrowserForm>(error); }},
    };
    for (const auto& [command, make] : others) {
        const std::unique_ptr<QWidget> window = make();
        window->show();
        Settle(50);
        Judge(QString::fromLatin1(command), window.get(), QString());
    }

    for (const char* window :
         {"CommitteeInfoForm", "PreferencesForm", "RegisterForm", "NamesListForm",
          "AccountsListForm", "MTypeTransactionForm", "PreviousSurplusWizardForm",
          "ReportSelectionForm", "CampaignLimitsForm", "FilingPeriodsForm", "NameEntryForm",
          "ElectronicFilingForm", "QuestionForm", "DbErrorBrowserForm"})
        EXPECT_TRUE(seen.contains(QString::fromLatin1(window)))
            << window << " was not reached; seen: " << seen.join(", ").toStdString();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
