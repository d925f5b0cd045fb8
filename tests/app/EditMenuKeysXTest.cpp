#include "app/WholeProgramFixture.h"

#include "committees/ui/NamesListForm.h"
#include "ledger/ui/LedgerWindows.h"
#include "ledger/ui/RegisterForm.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalSpy>

namespace {

class EditMenuKeysXTest : public WholeProgramFixture {
protected:
    QAction* Item(const QString& className, int value, const char* name) {
        QWidget* w = form->FindChildWindow(className, value);
        if (!w)
            return nullptr;
        auto* menu = qobject_cast<QMenu*>(w->property("civEditMenu").value<QObject*>());
        return menu ? menu->findChild<QAction*>(QString::fromLatin1(name)) : nullptr;
    }
};

// The Edit menu's keys reach the command of the window in front, never that of a window
// behind it (the names list and a register both have an Edit menu with Ctrl+D and Alt+Enter).
TEST_F(EditMenuKeysXTest, TheKeysRunTheEditMenuOfTheWindowInFront) {
    StartWithCommittee();
    AddNameAndGift();
    form->RunCommand(QStringLiteral("Names1"));
    OpenRegister(*form, *dm, prompter, 100);
    Settle();
    struct Case {
        QString window;
        int value;
        const char* item;
        QKeyCombination keys;
    };
    const Case cases[] = {
        {NamesListForm::ClassName, 0, "New1", Qt::CTRL | Qt::Key_N},
        {NamesListForm::ClassName, 0, "Properties1", Qt::ALT | Qt::Key_Return},
        {NamesListForm::ClassName, 0, "Delete1", Qt::CTRL | Qt::Key_D},
        {RegisterForm::ClassName, 100, "EditTransaction1", Qt::ALT | Qt::Key_Return},
        {RegisterForm::ClassName, 100, "DeleteTransaction1", Qt::CTRL | Qt::Key_D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        QAction* item = Item(c.window, c.value, c.item);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isEnabled());
        form->ActivateChildWindow(form->FindChildWindow(c.window, c.value));
        Settle(100);
        // A window an item opens (type chooser, name or entry window) is closed as it shows;
        // the delete questions get the safe answer.
        QSignalSpy ran(item, &QAction::triggered);
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        });
        closer.start(50);
        QTest::keyClick(form->windowHandle(), c.keys.key(), c.keys.keyboardModifiers());
        Settle(150);
        closer.stop();
        EXPECT_EQ(ran.count(), 1);
    }
}

} // namespace
