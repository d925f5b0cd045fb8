#include "app/WholeProgramFixture.h"

#include "app/HelpViewer.h"
#include "ledger/ui/LedgerWindows.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

class HelpKeyXTest : public WholeProgramFixture {
protected:
    void SetUp() override {
        WholeProgramFixture::SetUp();
        // A page per topic the tests open, and the contents page F1 falls back to.
        QDir(program.path()).mkpath(QStringLiteral("help"));
        for (const char* page : {"index", "1045", "1065", "1070", "2020", "2030"}) {
            QFile f(program.filePath(QStringLiteral("help/%1.html").arg(QLatin1String(page))));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("<p>topic ") + page + "</p>");
        }
    }

    HelpViewer* Help() const { return form->Help(); }

    QString Topic() const {
        return Help() ? QFileInfo(Help()->CurrentFile()).fileName() : QStringLiteral("(none)");
    }

    // F1 pressed as a person does: through the window system, to the window that has focus.
    static void PressF1(QWidget* window) {
        QTest::keyClick(window->windowHandle(), Qt::Key_F1);
        Settle(200);
    }

    // The help window is shown, in front, takes Escape, and closes by it.
    void ExpectHelpInFrontAndEscapeClosesIt(const std::string& where) {
        ASSERT_NE(Help(), nullptr) << where;
        ASSERT_TRUE(Help()->isVisible()) << where;
        ASSERT_TRUE(QTest::qWaitForWindowActive(Help())) << where;
        EXPECT_EQ(QApplication::activeWindow(), Help()) << where;
        QTest::keyClick(Help()->windowHandle(), Qt::Key_Escape);
        Settle(100);
        EXPECT_FALSE(Help()->isVisible()) << where;
    }
};

// F1 in a list, a register and a modal dialog opens that window's topic (the number the
// command that opens it carries), in front of the window, and Escape closes it again.
TEST_F(HelpKeyXTest, F1OpensTheTopicOfTheWindowItIsPressedIn) {
    StartWithCommittee();
    struct Case {
        const char* command; // opens the window F1 is pressed in
        const char* topic;
    };
    const Case children[] = {{"Names1", "2020.html"}, {"Accounts1", "2030.html"}};
    for (const Case& c : children) {
        form->RunCommand(QString::fromLatin1(c.command));
        Settle();
        QMdiSubWindow* sub = form->MdiArea()->activeSubWindow();
        ASSERT_NE(sub, nullptr) << c.command;
        PressF1(form.get());
        EXPECT_EQ(Topic(), QString::fromLatin1(c.topic)) << c.command;
        ExpectHelpInFrontAndEscapeClosesIt(c.command);
        form->activateWindow();
        Settle();
    }
    // A register, which the accounts list opens, takes the accounts' topic.
    OpenRegister(*form, *dm, prompter, 100);
    Settle();
    PressF1(form.get());
    EXPECT_EQ(Topic(), QStringLiteral("2030.html"));
    ExpectHelpInFrontAndEscapeClosesIt("register");

    // Modal dialogs: the help window opens over the dialog and can be used while it waits.
    const Case dialogs[] = {{"OrganizationInfoMenu", "1045.html"},
                            {"OpenClosedPeriod1", "1065.html"},
                            {"Preferences1", "1070.html"}};
    for (const Case& c : dialogs) {
        bool checked = false;
        QTimer::singleShot(300, form.get(), [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) {
                ADD_FAILURE() << c.command << " opened no dialog";
                return;
            }
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog)) << c.command;
            PressF1(dialog);
            EXPECT_EQ(Topic(), QString::fromLatin1(c.topic)) << c.command;
            ExpectHelpInFrontAndEscapeClosesIt(c.command);
            // Opened again, its Close button closes it, and the dialog gets the keys back.
            PressF1(dialog);
            if (Help() && Help()->isVisible()) {
                auto* close = Help()->findChild<QPushButton*>(QStringLiteral("CloseButton"));
                EXPECT_NE(close, nullptr);
                if (close)
                    QTest::mouseClick(close, Qt::LeftButton);
                Settle(100);
                EXPECT_FALSE(Help()->isVisible()) << c.command;
            } else {
                ADD_FAILURE() << c.command << ": F1 did not open help a second time";
            }
            checked = true;
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        });
        form->RunCommand(QString::fromLatin1(c.command));
        Settle();
        EXPECT_TRUE(checked) << c.command;
    }
}

// Help > Contents is in the menu and opens the contents page.
TEST_F(HelpKeyXTest, TheHelpMenuOffersTheContents) {
    Start();
    QAction* contents = form->Action(QStringLiteral("HelpContentsItem"));
    ASSERT_NE(contents, nullptr);
    EXPECT_TRUE(contents->isVisible());
    EXPECT_EQ(contents->text(), QStringLiteral("&Contents"));
    contents->trigger();
    Settle();
    EXPECT_EQ(Topic(), QStringLiteral("index.html"));
}

// The help window opens inside the screen's free area, even from a main window pushed to the
// screen's corner.
TEST_F(HelpKeyXTest, TheHelpWindowOpensInsideTheScreensFreeArea) {
    Start();
    const QRect area = form->screen()->availableGeometry();
    form->resize(400, 300);
    form->move(area.right() - 200, area.bottom() - 120);
    Settle();
    PressF1(form.get());
    ASSERT_NE(Help(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Help()));
    Settle(200);
    EXPECT_TRUE(area.contains(Help()->frameGeometry()))
        << Help()->frameGeometry().x() << "," << Help()->frameGeometry().y() << " "
        << Help()->frameGeometry().width() << "x" << Help()->frameGeometry().height();
}

} // namespace
