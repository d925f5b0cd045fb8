#include "committees/CommitteeFixture.h"
#include "committees/ui/CommitteePropertiesForm.h"
#include "committees/ui/NameWindowsFixture.h"
#include "committees/ui/NamesListForm.h"
#include "support/Mnemonics.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <memory>

namespace {

// Alt+letter reaches what it names on every page of the committee's properties (each page is
// one window for this: its fields, the page tabs and the buttons below). The keys go through
// the window system, so a button's letter presses the button.
class CommitteePropertiesMnemonicsXTest : public CommitteeFixture {};

TEST_F(CommitteePropertiesMnemonicsXTest, EveryPageHasItsOwnLettersAndAltNReachesTheName) {
    CommitteeStore store(db);
    CommitteePropertiesForm form(store, prompter, true, [] {});
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTabWidget* pages = form.PageControl();
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        QApplication::processEvents();
        EXPECT_EQ(MnemonicClashes(&form), QStringList()) << pages->tabText(i).toStdString();
    }
    pages->setCurrentIndex(0);
    QApplication::processEvents();
    QWindow* window = form.windowHandle();
    QTest::keyClick(window, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), form.Control(QStringLiteral("NAME")));
    QTest::keyClick(window, Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), form.Control(QStringLiteral("MAILADDRESS1")));
    QTest::keyClick(window, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), form.Control(QStringLiteral("FAXPHONE")));
    // The page buttons: their letters press them (the empty page then refuses to turn).
    for (const char* button : {"NextButton", "PrevButton", "FinishButton"}) {
        auto* b = form.findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        QSignalSpy pressed(b, &QPushButton::clicked);
        const QChar letter = MnemonicOf(b->text());
        if (b->isEnabled()) {
            QTest::keyClick(window, letter.toLatin1(), Qt::AltModifier);
            // A button pressed by its letter shows itself down for a moment, then clicks.
            EXPECT_TRUE(pressed.count() == 1 || pressed.wait(1000)) << button;
        }
        QApplication::processEvents();
    }
}

class NamesListMnemonicsXTest : public NameWindowsFixture {};

// The names list sits in the main window beside its menu bar: Alt+E is the Edit menu it adds
// there, never its own button.
TEST_F(NamesListMnemonicsXTest, TheListLeavesTheMenuBarsLettersAlone) {
    // A name in the list, so Edit and Delete are enabled and their letters count.
    InsertName(1, 1, QStringLiteral("BAKER, ANN"));
    NamesListForm form(*dm, prompter, std::make_unique<ScriptedNameDialogs>());
    form.show();
    ASSERT_TRUE(form.findChild<QWidget*>(QStringLiteral("EditButton"))->isEnabled());
    EXPECT_EQ(MnemonicClashes(&form, kMainMenuLetters), QStringList());
    EXPECT_EQ(MnemonicOf(form.EditMenu()->title()), QChar('E'));
}

} // namespace
