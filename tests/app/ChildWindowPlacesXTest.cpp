/*
 * Runs the whole program and checks that its child windows keep their size, place and stacking
 * order through Cascade and through a restart. Both tests go round a loop in which the same three
 * windows are opened and the layout is given time to settle before anything is measured. Each
 * round stops the program, deletes the ini file and calls SetUp by hand, so no placement leaks
 * into the next one.
 */
#include "app/WholeProgramFixture.h"

#include "committees/ui/NamesListForm.h"
#include "ledger/ui/AccountsListForm.h"
#include "ledger/ui/LedgerWindows.h"
#include "ledger/ui/RegisterForm.h"
#include "shell/OptData.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

class ChildWindowPlacesXTest : public WholeProgramFixture {
protected:
    // The form sits inside a QMdiSubWindow, which is its parent and carries the geometry. The
    // value tells windows of one class apart, such as the register of account 100. Null means that
    // no such window is open.
    QMdiSubWindow* Sub(const QString& className, int value = 0) const {
        QWidget* w = form->FindChildWindow(className, value);
        return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
    }

    // The three windows a treasurer keeps open: the names, the accounts and a register.
    void OpenTheLists() {
        form->RunCommand(QStringLiteral("Names1"));
        form->RunCommand(QStringLiteral("Accounts1"));
        OpenRegister(*form, *dm, prompter, 100);
        Settle();
    }

    // Lists the windows from bottom to top, as class names, because names can be compared across a
    // restart and pointers cannot.
    QStringList Stack() const {
        QStringList out;
        for (QMdiSubWindow* sub : form->MdiArea()->subWindowList(QMdiArea::StackingOrder))
            out << sub->widget()->property("civClassName").toString();
        return out;
    }
};

// Window > Cascade overlaps the windows so every title shows, and no list is shrunk below the
// size it opened with (as far as the work area allows).
TEST_F(ChildWindowPlacesXTest, CascadeKeepsEachListAtItsOpeningSize) {
    for (const QRect screen : {QRect(0, 0, 1366, 768), QRect(0, 0, 1024, 600)}) {
        SCOPED_TRACE(screen.width());
        StartWithCommittee(screen);
        QHash<QMdiSubWindow*, QSize> opening;
        OpenTheLists();
        // Sizes are taken before Cascade runs, as they are the measure for what it may do.
        for (QMdiSubWindow* sub : form->MdiArea()->subWindowList())
            opening.insert(sub, sub->size());
        ASSERT_EQ(opening.size(), 3);
        form->RunCommand(QStringLiteral("Cascade1"));
        Settle();
        const QSize room = form->MdiArea()->viewport()->size();
        for (QMdiSubWindow* sub : form->MdiArea()->subWindowList()) {
            // A list larger than the work area need only fill it: one opened 1100 wide in a room
            // of 1000 must keep 1000.
            const QSize wanted = opening.value(sub).boundedTo(room);
            EXPECT_GE(sub->width(), wanted.width()) << sub->windowTitle().toStdString();
            EXPECT_GE(sub->height(), wanted.height()) << sub->windowTitle().toStdString();
            EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(sub->geometry()))
                << sub->windowTitle().toStdString();
        }
        Stop();
        // The next round starts on a new data folder's settings, the committee kept.
        QFile::remove(data.File("civdesk.ini"));
        SetUp();
    }
}

// Windows reopened at start come back at their saved place and size, in their stacking
// order, and a maximised one maximised.
TEST_F(ChildWindowPlacesXTest, WindowsReopenedAtStartKeepPlaceSizeStackAndMaximised) {
    struct Case {
        const char* name;
        const char* top; // the window the user left on top
        bool maximised;
    } cases[] = {
        {"a maximised register on top", "TRegisterForm", true},
        {"the names list moved and sized, on top", "TNamesListForm", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWithCommittee(QRect(0, 0, 1366, 768));
        // Has to be on before the program stops, so that the next start reopens the windows.
        dm->Opt().SetRestoreWindows(true);
        OpenTheLists();
        QMdiSubWindow* names = Sub(NamesListForm::ClassName);
        ASSERT_NE(names, nullptr);
        // Set in both rounds, so the first one also proves that a normal window keeps its own
        // rectangle beneath a maximised one.
        names->setGeometry(40, 30, 520, 330);
        QMdiSubWindow* top =
            c.top == QStringLiteral("TRegisterForm") ? Sub(RegisterForm::ClassName, 100) : names;
        ASSERT_NE(top, nullptr);
        form->MdiArea()->setActiveSubWindow(top);
        if (c.maximised)
            top->showMaximized();
        Settle();
        // What is expected is noted while the first run is still up; the second run makes new
        // windows.
        const QStringList stack = Stack();
        const QRect accounts = Sub(AccountsListForm::ClassName)->geometry();
        const QSize area = form->MdiArea()->viewport()->size();
        Stop();

        // The same screen size as before, so that the saved rectangles can fit unchanged.
        Start(QRect(0, 0, 1366, 768));
        Settle(300);
        // The windows belong to a committee; unless the same one is open again, comparing them
        // means nothing.
        ASSERT_EQ(form->Logic().CurrentFilerId(), kFiler);
        EXPECT_EQ(Stack(), stack);
        QMdiSubWindow* back = form->MdiArea()->activeSubWindow();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->widget()->property("civClassName").toString(), QString::fromLatin1(c.top));
        EXPECT_EQ(back->isMaximized(), c.maximised);
        if (c.maximised) {
            EXPECT_EQ(back->size(), form->MdiArea()->viewport()->size()) << back->width();
        }
        ASSERT_NE(Sub(NamesListForm::ClassName), nullptr);
        EXPECT_EQ(Sub(NamesListForm::ClassName)->geometry(), QRect(40, 30, 520, 330));
        EXPECT_EQ(Sub(AccountsListForm::ClassName)->geometry(), accounts);
        EXPECT_EQ(form->MdiArea()->viewport()->size(), area);
        Stop();
        QFile::remove(data.File("civdesk.ini"));
        SetUp();
    }
}

} // namespace
