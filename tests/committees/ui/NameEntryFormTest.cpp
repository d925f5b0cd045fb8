/*
 * Tests the dialog for choosing a name type and the form for entering or editing one name. The
 * entry form is opened through the fixture's Open, edited with simulated typing, and judged by its
 * enabled buttons, its focus, the prompter's entries and the row in NAMELIST. The type passed to
 * Open decides which groups and fields exist, so a test must pick a type that has the columns it
 * uses. The select dialog needs no database and is tested without the fixture.
 */
#include "NameWindowsFixture.h"

#include "committees/ui/NameEntryForm.h"
#include "committees/ui/NameTypeSelectForm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>

namespace {

using Answer = Prompter::Answer;

class NameEntryFormTest : public NameWindowsFixture {
protected:
    // A nameId of -1 opens the form for a new name. The caller owns the form, which closes with
    // the returned pointer, while the saved hook counts into the fixture.
    std::unique_ptr<NameEntryForm> Open(int type, int nameId = -1) {
        NameEntry::Hooks hooks;
        hooks.saved = [this] { ++savedCalls; };
        auto form = std::make_unique<NameEntryForm>(dm->Db(), prompter, kFiler, type, nameId,
                                                    std::move(hooks));
        form->show();
        // Forces the layout to be computed now, so that tests can measure heights and positions
        // without waiting for events.
        form->layout()->activate();
        return form;
    }

    // Null when the form has no such field for its type, or when the field is not a line edit, as
    // with the STATE list.
    static QLineEdit* Edit(NameEntryForm& form, const char* column) {
        return qobject_cast<QLineEdit*>(form.Editor(QLatin1String(column)));
    }

    // Types into the field as the user would.
    static void Type(NameEntryForm& form, const char* column, const QString& text) {
        QLineEdit* edit = Edit(form, column);
        EXPECT_NE(edit, nullptr) << column;
        if (!edit)
            return;
        edit->setFocus();
        edit->selectAll(); // typing replaces what was there
        QTest::keyClicks(edit, text);
    }

    // The group titles from top to bottom.
    static QStringList GroupTitles(const NameEntryForm& form) {
        QList<QGroupBox*> boxes = form.findChildren<QGroupBox*>();
        // findChildren returns the boxes in the order of the object tree, not by position, so they
        // are sorted by their y coordinate. That needs a layout that has already been activated.
        std::sort(boxes.begin(), boxes.end(),
                  [](QGroupBox* a, QGroupBox* b) { return a->y() < b->y(); });
        QStringList titles;
        for (QGroupBox* b : boxes)
            titles << b->title();
        return titles;
    }

    // Goes up by one each time a form calls its saved hook.
    int savedCalls = 0;
};

TEST(NameTypeSelectFormTest, IndividualIsPreselectedOnlyWhenAnyTypeWillDo) {
    struct Case {
        std::vector<int> allowed;
        int index;
    };
    // An empty list and a list holding -1 both mean that any type will do, and the first entry is
    // preselected. With {1, 2} nothing is selected and ChosenType gives -1. The combo lists all
    // eleven types in each case.
    for (const Case& c : {Case{{}, 0}, Case{{-1}, 0}, Case{{1, 2}, -1}}) {
        NameTypeSelectForm form(c.allowed);
        EXPECT_EQ(form.windowTitle(), "Select Name Type");
        ASSERT_EQ(form.TypeCombo()->count(), 11);
        EXPECT_EQ(form.TypeCombo()->itemText(10), "Labor Organization");
        EXPECT_EQ(form.TypeCombo()->currentIndex(), c.index);
        EXPECT_EQ(form.ChosenType(), c.index < 0 ? -1 : 1);
    }
    NameTypeSelectForm form({2, 7});
    // Types count from 1 and indexes from 0, so index 6 is type 7.
    form.TypeCombo()->setCurrentIndex(6);
    EXPECT_EQ(form.ChosenType(), 7);
}

TEST_F(NameEntryFormTest, GroupsHintsAndHeightFollowTheType) {
    struct Case {
        int type;
        QString caption, hint;
        QStringList groups;
    };
    const QString first = QStringLiteral("Reportable Information (Required)");
    const Case cases[] = {
        {1, "Individual", "LAST, FIRST MI", {first, "Individual Info", "Extra Info"}},
        {2, "PAC", "Committee Name", {first, "PAC Info"}},
        {4, "Vendor", "Name", {first}},
        {5, "Candidate/Family Member", "LAST, FIRST MI", {first, "Candidate Info"}},
        {10, "Corporation/LLC", "Name", {first, "Corporation Commission Info"}},
    };
    int individualHeight = 0, vendorHeight = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto form = Open(c.type);
        EXPECT_EQ(form->windowTitle(), c.caption);
        EXPECT_EQ(form->NameHintLabel()->text(), c.hint);
        EXPECT_EQ(GroupTitles(*form), c.groups);
        EXPECT_EQ(form->Editor("USER4"), nullptr);
        // Of the types tried here, only PAC and Corporation/LLC have a PACID field.
        EXPECT_EQ(form->Editor("PACID") != nullptr, c.type == 2 || c.type == 10);
        // The window ends just below its last group.
        QList<QGroupBox*> boxes = form->findChildren<QGroupBox*>();
        int bottom = 0;
        for (QGroupBox* b : boxes)
            bottom = std::max(bottom, b->geometry().bottom());
        // Fewer than 20 pixels may remain below the lowest group, so the window has to shrink with
        // the groups its type leaves out.
        EXPECT_LT(form->height() - bottom, 20);
        if (c.type == 1)
            individualHeight = form->height();
        if (c.type == 4)
            vendorHeight = form->height();
    }
    // One group for a vendor against three for an individual.
    EXPECT_LT(vendorHeight, individualHeight);
}

TEST_F(NameEntryFormTest, OkIsEnabledOnlyAfterAChange) {
    InsertName(1, 1, "LEE, PAT");
    auto form = Open(1, 1);
    EXPECT_EQ(Edit(*form, "NAME")->text(), "LEE, PAT");
    EXPECT_FALSE(form->OkButton()->isEnabled());
    // Enter acts as OK, which without a change leaves the window open.
    QTest::keyClick(Edit(*form, "NAME"), Qt::Key_Return);
    EXPECT_TRUE(form->isVisible());

    Type(*form, "CITY", "mesa");
    EXPECT_EQ(Edit(*form, "CITY")->text(), "MESA");
    EXPECT_TRUE(form->OkButton()->isEnabled());
    Edit(*form, "CITY")->selectAll();
    // Typing the original city again disables OK, so the form compares with the loaded values and
    // doesn't merely remember that something was edited.
    QTest::keyClicks(Edit(*form, "CITY"), "tucson");
    EXPECT_FALSE(form->OkButton()->isEnabled());

    // E-mail keeps its case.
    Type(*form, "EMAIL", "pat@example.com");
    EXPECT_EQ(form->Logic().Text("EMAIL"), "pat@example.com");
    EXPECT_TRUE(form->OkButton()->isEnabled());

    // Leaving with the change asks; No keeps the window, Yes closes it unsaved.
    prompter.answers = {Answer::No, Answer::Yes};
    form->CancelButton()->click();
    EXPECT_TRUE(form->isVisible());
    form->CancelButton()->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(prompter.Texts(),
              QStringList(2, "Data has been modified.  Do you want to quit without saving?"));
    // Still null, so the typed e-mail address never reached the table.
    EXPECT_TRUE(dm->Db()
                    .Scalar("SELECT EMAIL FROM NAMELIST WHERE FILERID = ? AND NAMEID = 1", {kFiler})
                    .isNull());
}

// Each press of OK reports only the first problem found, in the order name, address, city, ZIP,
// phone. The test fills in one field after each refusal, so the next press gets one check further.
TEST_F(NameEntryFormTest, NewNameIsCheckedInOrderThenSavedMasked) {
    InsertName(1, 1, "LEE, PAT");
    auto form = Open(1);
    EXPECT_EQ(qobject_cast<QComboBox*>(form->Editor("STATE"))->currentText(), "AZ");
    // The proposed name is put in upper case and then equals the stored LEE, PAT, which sets up
    // the duplicate refusal in the first step.
    form->SetProposedName("lee, pat");
    EXPECT_EQ(Edit(*form, "NAME")->text(), "LEE, PAT");

    struct Step {
        const char* column; // filled in after the refusal
        QString text;
        QString message;
        const char* focus;
    };
    const Step steps[] = {
        {"NAME", "LEE, PATRICIA", "Duplicate name entered", "NAME"},
        {"ADDRESS1", "9 oak ave", "Address must be specified", "ADDRESS1"},
        {"CITY", "phoenix", "City must be specified", "CITY"},
        {"ZIP", "850011234", "Zip must be specified", "ZIP"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.column);
        // Cleared so that the comparison below sees the message of this step alone.
        prompter.entries.clear();
        form->OkButton()->click();
        ASSERT_EQ(prompter.Texts(), QStringList{s.message});
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->focusWidget(), form->Editor(QLatin1String(s.focus)));
        Type(*form, s.column, s.text);
    }
    // A half-typed phone number is refused before anything is written.
    Type(*form, "PHONE", "602555");
    prompter.entries.clear();
    form->OkButton()->click();
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_EQ(prompter.entries[0].kind, Prompter::Kind::Error);
    EXPECT_EQ(form->focusWidget(), form->Editor("PHONE"));
    // Only the name inserted at the start; none of the refused attempts added a row.
    EXPECT_EQ(NameCount(), 1);

    Type(*form, "PHONE", "6025551234");
    prompter.entries.clear();
    form->OkButton()->click();
    EXPECT_TRUE(prompter.entries.empty()) << prompter.Texts().join('|').toStdString();
    EXPECT_FALSE(form->isVisible());
    // The existing name has ID 1, and the new one gets 2.
    EXPECT_EQ(form->NameId(), 2);
    EXPECT_EQ(savedCalls, 1);
    QSqlQuery q = dm->Db().Exec("SELECT NAME, ADDRESS1, CITY, STATE, ZIP, PHONE, NAMETYPEID, "
                                "MODIFIED_USER, DELETED FROM NAMELIST WHERE FILERID = ? AND "
                                "NAMEID = 2",
                                {kFiler});
    // The values can be read only after next() has moved to a row, so the test stops here if there
    // is none.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "LEE, PATRICIA");
    EXPECT_EQ(q.value(1).toString(), "9 OAK AVE");
    EXPECT_EQ(q.value(2).toString(), "PHOENIX");
    EXPECT_EQ(q.value(3).toString(), "AZ");
    // NAMELIST keeps ZIP and phone with their punctuation, whereas the committee form stores bare
    // digits in ORGS.
    EXPECT_EQ(q.value(4).toString(), "85001-1234");
    EXPECT_EQ(q.value(5).toString(), "(602)555-1234");
    EXPECT_EQ(q.value(6).toInt(), 1);
    EXPECT_EQ(q.value(7).toString(), "USER");
    EXPECT_EQ(q.value(8).toString(), "F");
}

TEST_F(NameEntryFormTest, StoredMaskedValuesShowInTheirFields) {
    InsertName(1, 5, "LEE, PAT");
    // The three spaces hold the place of the missing area code, so 555 stays in the middle group
    // and doesn't slide to the front.
    dm->Db().Execute("UPDATE NAMELIST SET ZIP = '85001-1234', PHONE = '(   )555-1234', "
                     "CANDYEAR = 2018 WHERE NAMEID = 1");
    auto form = Open(5, 1);
    EXPECT_EQ(Edit(*form, "ZIP")->text(), "85001-1234");
    // displayText includes the mask's blanks as underscores; text() would leave them out.
    EXPECT_EQ(Edit(*form, "PHONE")->displayText(), "(___)555-1234");
    EXPECT_EQ(Edit(*form, "CANDYEAR")->text(), "2018");
    // Loading stored values, even a phone number with blanks, doesn't count as a change.
    EXPECT_FALSE(form->OkButton()->isEnabled());
    auto* office = qobject_cast<QComboBox*>(form->Editor("OFFICEID"));
    ASSERT_NE(office, nullptr);
    ASSERT_GT(office->count(), 1);
    office->setCurrentIndex(1);
    // Qt emits activated only when the user picks an entry, not from setCurrentIndex, so the test
    // sends it itself.
    emit office->activated(1);
    EXPECT_EQ(form->Logic().Value("OFFICEID").toInt(), office->itemData(1).toInt());
    EXPECT_TRUE(form->OkButton()->isEnabled());
}

} // namespace
