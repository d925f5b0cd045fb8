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
    NamesListForm form(*dm, prompter, std::make_unique<ScriptedNameDialogs>());
    form.show();
    EXPECT_EQ(MnemonicClashes(&form, kMainMenuLetters), QStringList());
    EXPECT_EQ(MnemonicOf(form.EditMenu()->title()), QChar('E'));
}

} // namespace
