#include "committees/CommitteeFixture.h"
#include "committees/ui/CommitteePropertiesForm.h"
#include "committees/ui/NameWindowsFixture.h"
#include "committees/ui/NamesListForm.h"
#include "support/Mnemonics.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

namespace {

// Alt+letter reaches what it names: no two controls of a page share a letter, and Alt+N goes
// to the Name field while Alt+X turns the page.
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
        SCOPED_TRACE(pages->tabText(i).toStdString());
        EXPECT_EQ(MnemonicClashes(&form), QStringList());
    }
    pages->setCurrentIndex(0);
    QApplication::processEvents();
    QTest::keyClick(&form, Qt::Key_N, Qt::AltModifier);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(form.Control(QStringLiteral("NAME")), QApplication::focusWidget());
    QTest::keyClick(&form, Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(pages->currentIndex(), 1);
}

class NamesListMnemonicsXTest : public NameWindowsFixture {};

// The names list sits in the main window beside its menu bar: Alt+E is the Edit menu it adds
// there, never its own button.
TEST_F(NamesListMnemonicsXTest, TheListLeavesTheMenuBarsLettersAlone) {
    NamesListForm form(*dm, prompter, std::make_unique<ScriptedNameDialogs>());
    form.show();
    EXPECT_EQ(MnemonicClashes(&form, kMainMenuLetters), QStringList());
    EXPECT_EQ(MnemonicOf(form.EditMenu()->title()), QChar('E'));
}

} // namespace
