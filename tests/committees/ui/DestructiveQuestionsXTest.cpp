/*
 * Runs the deleting commands with a real GuiPrompter and answers its message box with Enter or
 * Escape, then counts the rows to show that none was removed. The host is a stub, so the commands
 * run without a main window, and BoxPresser supplies the key and records what each box said.
 */
#include "committees/CommitteeCommands.h"
#include "committees/CommitteeFixture.h"
#include "committees/CommitteeHost.h"
#include "support/BoxPresser.h"
#include "widgets/GuiPrompter.h"

namespace {

// Reports no document windows and a successful backup, so neither holds a command up. Only
// RestoreWindowLayout leaves a trace, in restores.
class QuietHost : public CommitteeHost {
public:
    bool HasDocumentWindows() override { return false; }
    void CloseAllWindows() override {}
    void SaveWindowLayout() override {}
    void RestoreWindowLayout() override { ++restores; }
    void SelectCommittee(const QString&) override {}
    void CloseCommittee() override {}
    void RefreshTitle() override {}
    void RefreshViews() override {}
    bool Backup() override { return true; }
    void Log(const QString&) override {}
    std::optional<QString> NewCommitteeProperties() override { return std::nullopt; }
    std::optional<QString> ChooseCommittee() override { return QStringLiteral("111-1111"); }
    std::optional<QString> AskNewFilerId() override { return std::nullopt; }
    int restores = 0;
};

// Enter or Escape pressed on the question of a command that deletes keeps every row: No is
// the default button, and the box says which committee and how much would go.
class DestructiveQuestionsXTest : public CommitteeFixture {
protected:
    void SetUp() override {
        CommitteeFixture::SetUp();
        AddCommittee("111-1111", 2, "FRIENDS OF PARKS");
        InsertName("111-1111", 1, 1, "SMITH, ANN");
        AddTransaction("111-1111", 1, "NAMEID", 1);
        // The rows were inserted outside the store, so it has to reload before the committee can
        // be made current.
        store.Reload();
        ASSERT_TRUE(store.SetCurrent("111-1111"));
    }
    // One row in each of three tables makes 3 as long as nothing is deleted.
    int Rows() {
        return Count("SELECT count(*) FROM ORGS WHERE FILERID = '111-1111'") +
               Count("SELECT count(*) FROM NAMELIST WHERE FILERID = '111-1111'") +
               Count("SELECT count(*) FROM TRANSACT WHERE FILERID = '111-1111'");
    }

    CommitteeStore store{db};
    QuietHost host;
    GuiPrompter gui;
    // Declared last because it is built from the three members above.
    CommitteeCommands commands{store, gui, host};
};

TEST_F(DestructiveQuestionsXTest, EnterAndEscapeOnADeletingQuestionDeleteNothing) {
    struct Case {
        const char* command;
        bool (CommitteeCommands::*run)();
    } cases[] = {
        {"Delete Committee", &CommitteeCommands::DeleteCommittee},
        {"Clear All Transactions", &CommitteeCommands::ClearAllTransactions},
        {"Clear All Names & Transactions", &CommitteeCommands::ClearAllNamesAndTransactions},
    };
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.command) + (key == Qt::Key_Return ? " Enter" : " Escape"));
            // Made before the command, which doesn't return until its box is answered. A new one
            // for each case keeps texts and defaults to that case alone.
            BoxPresser presser(key);
            EXPECT_FALSE((commands.*c.run)());
            EXPECT_EQ(Rows(), 3);
            ASSERT_EQ(presser.texts.size(), 1) << presser.texts.join(" | ").toStdString();
            EXPECT_EQ(presser.defaults, QStringList{"&No"});
            EXPECT_TRUE(presser.texts[0].contains("FRIENDS OF PARKS (Filer ID 111-1111)"))
                << presser.texts[0].toStdString();
        }
    }
    // Answering No to Delete Committee brings the open committee's windows back.
    EXPECT_EQ(host.restores, 2);
}

} // namespace
