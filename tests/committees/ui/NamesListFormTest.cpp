/*
 * Drives the names list as a user does, with clicks, keys and menu actions, and checks the grid,
 * the count label, the prompts and the database. The tests share five names written before the
 * form opens, so the first listing needs no refresh. Most of them open the form alone with
 * scripted dialogs; the last installs the real windows in an MDI workspace and so has to answer a
 * modal dialog from a timer.
 */
#include "NameWindowsFixture.h"

#include "committees/ui/NameWindows.h"
#include "committees/ui/NamesListForm.h"
#include "support/MdiWorkspace.h"
#include "widgets/DBLedger.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

namespace {

using Answer = Prompter::Answer;

class NamesListFormTest : public NameWindowsFixture {
protected:
    // The base runs first because InsertName needs its dm. The names are not inserted in
    // alphabetical order: ACME PRINTING comes last but is expected on top, which shows that the
    // list sorts.
    void SetUp() override {
        NameWindowsFixture::SetUp();
        InsertName(1, 1, "BAKER, ANN");
        InsertName(2, 2, "CITIZENS PAC");
        InsertName(3, 8, "COUNTY PARTY");
        InsertName(4, 1, "DIAZ, LUIS");
        InsertName(5, 4, "ACME PRINTING");
    }

    // The plain pointer is taken before ownership moves to the form, so dialogs is valid only
    // while the form exists.
    void Open() {
        auto scripted = std::make_unique<ScriptedNameDialogs>();
        dialogs = scripted.get();
        form = std::make_unique<NamesListForm>(*dm, prompter, std::move(scripted));
        form->show();
    }

    // The names the grid shows, top to bottom.
    QStringList Shown() const {
        QStringList names;
        QAbstractItemModel* m = form->Ledger()->DataSource();
        for (int r = 0; r < m->rowCount(); ++r)
            names << m->index(r, 0).data().toString();
        return names;
    }
    // Gives an empty string when no row is current.
    QString CurrentName() const {
        const int row = form->Ledger()->CurrentRow();
        return row < 0 ? QString() : Shown().value(row);
    }
    // An unknown name gives index -1 and fails the assertion. That ends only this helper, and the
    // calling test carries on.
    void MakeCurrent(const QString& name) {
        form->Ledger()->SetCurrentRow(int(Shown().indexOf(name)));
        ASSERT_EQ(CurrentName(), name);
    }
    void ClickNameHeading() {
        const QRect r = form->Ledger()->HeaderCellRect(0, 0);
        QTest::mouseClick(form->Ledger()->viewport(), Qt::LeftButton, {}, r.center());
    }

    ScriptedNameDialogs* dialogs = nullptr;
    // Belongs to the derived class, so it is destroyed before the dm and prompter that the form
    // was given.
    std::unique_ptr<NamesListForm> form;
};

TEST_F(NamesListFormTest, TabsSelectTypesAndTheCountFollows) {
    Open();
    EXPECT_EQ(form->windowTitle(), "Names List");
    EXPECT_EQ(form->Tabs()->count(), 7);
    EXPECT_EQ(Shown(), QStringList({"ACME PRINTING", "BAKER, ANN", "CITIZENS PAC", "COUNTY PARTY",
                                    "DIAZ, LUIS"}));
    EXPECT_EQ(form->CountLabel()->text(), "Names: 5");

    struct Case {
        int tab;
        QStringList names;
    };
    // Tabs 3 and 6 match none of the five names, so they cover the empty list: a count of 0 and a
    // disabled Edit button.
    const Case cases[] = {{1, {"BAKER, ANN", "DIAZ, LUIS"}},
                          {2, {"CITIZENS PAC"}},
                          {3, {}},
                          {4, {"ACME PRINTING"}},
                          {6, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        form->Tabs()->setCurrentIndex(c.tab);
        EXPECT_EQ(Shown(), c.names);
        EXPECT_EQ(form->CountLabel()->text(), QStringLiteral("Names: %1").arg(c.names.size()));
        // The party is seen only under "All Names".
        EXPECT_FALSE(Shown().contains("COUNTY PARTY"));
        EXPECT_EQ(form->findChild<QPushButton*>("EditButton")->isEnabled(), !c.names.isEmpty());
    }

    form->Tabs()->setCurrentIndex(0);
    EXPECT_TRUE(Shown().contains("COUNTY PARTY"));
    // The list starts in ascending order, so the first click reverses it and the second restores
    // it.
    ClickNameHeading();
    EXPECT_EQ(Shown().first(), "DIAZ, LUIS");
    EXPECT_EQ(form->Ledger()->CellDef(0, 0).SortState(), DBLedgerCellDefItem::SortDescending);
    ClickNameHeading();
    EXPECT_EQ(Shown().first(), "ACME PRINTING");
}

TEST_F(NamesListFormTest, RefreshKeepsTheCurrentName) {
    Open();
    MakeCurrent("CITIZENS PAC");
    InsertName(6, 1, "ADAMS, ZOE"); // sorts in front of it
    dm->RefreshViews();
    EXPECT_EQ(Shown().size(), 6);
    // ADAMS pushes this name from row 2 to row 3, so the selection has to follow the name and not
    // the row number.
    EXPECT_EQ(CurrentName(), "CITIZENS PAC");
    EXPECT_EQ(form->CountLabel()->text(), "Names: 6");

    // Name 2 is the current one; with nothing left to return to, the list falls back to its first
    // row.
    dm->Db().Execute("DELETE FROM NAMELIST WHERE NAMEID = 2");
    dm->RefreshViews();
    EXPECT_EQ(form->Ledger()->CurrentRow(), 0);

    // A closed list no longer listens.
    form.reset();
    dm->RefreshViews();
}

TEST_F(NamesListFormTest, UsedNamesAreNotDeleted) {
    // Three names are used through three different columns, so a check of NAMEID alone would let
    // two of them be deleted.
    UseName(1, "NAMEID", 1);
    UseName(2, "CANDIDATEID", 2);
    UseName(3, "CECSOLICITORNAMEID", 3);
    Open();
    for (const char* name : {"BAKER, ANN", "CITIZENS PAC", "COUNTY PARTY"}) {
        SCOPED_TRACE(name);
        MakeCurrent(name);
        // The prompter collects entries, and the comparison below expects exactly one text.
        prompter.entries.clear();
        QTest::keyClick(form->Ledger(), Qt::Key_Delete);
        EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Name <%1> is used in "
                                                               "transactions. Cannot delete.")
                                                    .arg(name)});
    }
    EXPECT_EQ(NameCount(), 5);

    // Shift+Delete is not Delete; the button asks, and No keeps the name.
    MakeCurrent("DIAZ, LUIS");
    prompter.entries.clear();
    QTest::keyClick(form->Ledger(), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_TRUE(prompter.entries.empty());
    prompter.answers = {Answer::No};
    form->findChild<QPushButton*>("DeleteButton")->click();
    EXPECT_EQ(prompter.Texts(), QStringList{"Are you sure you want to delete this name ?"});
    EXPECT_EQ(NameCount(), 5);

    prompter.answers = {Answer::Yes};
    form->EditMenu()->findChild<QAction*>("Delete1")->trigger();
    EXPECT_EQ(NameCount(), 4);
    EXPECT_FALSE(Shown().contains("DIAZ, LUIS"));
    EXPECT_EQ(form->CountLabel()->text(), "Names: 4");
}

TEST_F(NamesListFormTest, EditAndAddGoThroughTheNameWindows) {
    Open();
    ASSERT_NE(form->EditMenu(), nullptr);
    EXPECT_EQ(form->EditMenu()->title(), "&Edit");
    QStringList items;
    for (QAction* a : form->EditMenu()->actions())
        items << a->text();
    EXPECT_EQ(items, QStringList({"&New", "&Properties", "&Delete"}));

    MakeCurrent("CITIZENS PAC");
    form->EditMenu()->findChild<QAction*>("Properties1")->trigger();
    // Row 1 is BAKER, ANN while CITIZENS PAC is current, so this shows that a double click acts on
    // the row under the mouse and not on the earlier selection.
    QTest::mouseDClick(form->Ledger()->viewport(), Qt::LeftButton, {},
                       form->Ledger()->RecordBandRect(1).center());
    ASSERT_EQ(dialogs->entries.size(), 2u);
    EXPECT_EQ(dialogs->entries[0].type, 2);
    EXPECT_EQ(dialogs->entries[0].nameId, 2);
    EXPECT_EQ(dialogs->entries[1].nameId, 1); // the row double-clicked: BAKER, ANN

    // Add asks for any type; a cancelled chooser opens no entry window.
    form->findChild<QPushButton*>("AddButton")->click();
    ASSERT_EQ(dialogs->chooserCalls.size(), 1u);
    EXPECT_TRUE(dialogs->chooserCalls[0].empty());
    EXPECT_EQ(dialogs->entries.size(), 2u);

    // A saved new name is listed and made current.
    dialogs->chosenType = 4;
    // Stores the row before returning its id, as the list can only select a name that its reload
    // finds. The type comes from the chooser's answer, here 4.
    dialogs->enter = [this](int type, int) {
        InsertName(9, type, "ZENITH SUPPLY");
        return 9;
    };
    form->EditMenu()->findChild<QAction*>("New1")->trigger();
    EXPECT_EQ(CurrentName(), "ZENITH SUPPLY");
    EXPECT_EQ(form->CountLabel()->text(), "Names: 6");
}

TEST_F(NamesListFormTest, NamesCommandOpensOneListThatFitsTheWorkArea) {
    // A list wider and taller than the work area is fitted into it.
    MdiWorkspace ws;
    ws.area.resize(800, 600);
    ws.childSize = QSize(900, 700);
    ws.area.show();
    InstallNameWindows(ws, *dm, prompter);
    ASSERT_EQ(ws.kinds.size(), 1u);
    EXPECT_EQ(ws.kinds[0].className, "TNamesListForm");
    ASSERT_TRUE(ws.commands.count("Names1"));

    ws.commands["Names1"]();
    // The second call must activate the open list instead of adding another, hence one subwindow
    // and one activation.
    ws.commands["Names1"]();
    ASSERT_EQ(ws.area.subWindowList().size(), 1);
    EXPECT_EQ(ws.activated.size(), 1u);
    QMdiSubWindow* sub = ws.area.subWindowList().first();
    auto* list = qobject_cast<NamesListForm*>(sub->widget());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ws.editMenu, list->EditMenu());
    // Without a saved place it ends 30 pixels inside the work area.
    const QSize client = ws.area.viewport()->size();
    // QRect::right() is the last pixel inside the rectangle, hence 31 and not 30: in a client 800
    // wide it is 769, which leaves pixels 770 to 799 free. The bottom edge works the same way.
    EXPECT_EQ(sub->geometry().right(), client.width() - 31);
    EXPECT_EQ(sub->geometry().bottom(), client.height() - 31);

    // Its place is kept when it closes and used when it opens again.
    sub->setGeometry(10, 20, 400, 300);
    list->findChild<QPushButton*>("CloseButton")->click();
    // A subwindow that deletes itself on closing does so through a deferred event. Sending it here
    // takes the window out of the list before the next check.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ws.area.subWindowList().isEmpty());
    ws.kinds[0].open(0);
    ASSERT_EQ(ws.area.subWindowList().size(), 1);
    EXPECT_EQ(ws.area.subWindowList().first()->geometry(), QRect(10, 20, 400, 300));

    // Add shows the chooser with Individual preselected; cancelling it opens nothing more.
    QString preselected;
    int modals = 0;
    // Queued before the click because the modal chooser blocks the click handler; the timer fires
    // inside the chooser's own event loop.
    QTimer::singleShot(0, [&] {
        auto* chooser = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        ++modals;
        preselected = chooser->findChild<QComboBox*>("NameTypeCombo")->currentText();
        chooser->reject();
        // Anything opened after it is counted and closed.
        QTimer::singleShot(0, [&] {
            if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++modals;
                other->reject();
            }
        });
    });
    auto* reopened = qobject_cast<NamesListForm*>(ws.area.subWindowList().first()->widget());
    reopened->findChild<QPushButton*>("AddButton")->click();
    // Lets the inner timer run if it is still waiting, while the locals it captured by reference
    // exist.
    QApplication::processEvents();
    EXPECT_EQ(preselected, "Individual");
    EXPECT_EQ(modals, 1);
    ws.area.closeAllSubWindows();
}

} // namespace
