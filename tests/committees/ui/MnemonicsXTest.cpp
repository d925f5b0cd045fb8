#include "committees/ui/NameWindowsFixture.h"
#include "committees/ui/NamesListForm.h"
#include "support/Mnemonics.h"

#include <QApplication>
#include <QMenu>
#include <memory>

namespace {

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
