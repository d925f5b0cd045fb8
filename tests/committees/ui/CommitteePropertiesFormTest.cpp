/*
 * Drives a CommitteePropertiesForm with key presses and mouse clicks, then checks the page shown,
 * the focus, the prompts and the row left in ORGS. Tests of existing committees insert their rows
 * first and then call Open, which must run before any helper that reaches a control or a page,
 * since those work on the form it leaves in the fixture. Questions and refusals go to the
 * fixture's prompter, whose entries and answers stand in for message boxes. Stored reads the table
 * directly, so what it reports doesn't depend on what the form displays.
 */
#include "committees/ui/CommitteePropertiesForm.h"
#include "committees/Choices.h"
#include "committees/CommitteeFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

using Page = CommitteeProperties::Page;

namespace {

class CommitteePropertiesFormTest : public CommitteeFixture {
protected:
    // The store is reloaded first because tests also change ORGS with plain SQL, which a store
    // loaded earlier would not show. Without a Filer ID no current committee is set here. A second
    // call replaces the form, so pointers obtained from the earlier one are no longer valid.
    CommitteePropertiesForm& Open(bool newRecord, const QString& filerId = QString()) {
        store.Reload();
        if (!filerId.isEmpty()) {
            EXPECT_TRUE(store.SetCurrent(filerId));
        }
        form = std::make_unique<CommitteePropertiesForm>(store, prompter, newRecord,
                                                         [this] { ++beeps; });
        form->show();
        // Delivers the pending show and focus events, so a test can check the initial focus
        // straight away.
        QApplication::processEvents();
        return *form;
    }

    // Gives null, with a recorded failure, when the column has no control or the control is not a
    // T. EXPECT is used because ASSERT returns without a value and so works only in void
    // functions.
    template <class T = QWidget> T* Control(const char* column) {
        auto* w = qobject_cast<T*>(form->Control(QString::fromLatin1(column)));
        EXPECT_NE(w, nullptr) << column;
        return w;
    }
    void Click(const char* button) {
        auto* b = form->findChild<QPushButton*>(QString::fromLatin1(button));
        // A failed ASSERT leaves only this helper; the calling test goes on with its next
        // statement.
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Types into an edit (or an editable list) as the user would, replacing what it holds.
    void Type(const char* column, const QString& text) {
        QWidget* w = form->Control(QString::fromLatin1(column));
        ASSERT_NE(w, nullptr) << column;
        QLineEdit* edit = qobject_cast<QLineEdit*>(w);
        // A combo box fails the cast to QLineEdit, so its inner editor is used instead. A list
        // that isn't editable has none, and the check below reports it.
        if (auto* list = qobject_cast<QComboBox*>(w))
            edit = list->lineEdit();
        ASSERT_NE(edit, nullptr) << column;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        // Some fields have an input mask, where deleting leaves the separators in place. Starting
        // from the first position makes the typed digits fill the mask from the left.
        edit->home(false);
        QTest::keyClicks(edit, text);
    }
    // Looks the entry up by the key kept as its item data, not by its position or text.
    // setCurrentIndex emits currentIndexChanged but not activated, so the form has to react to the
    // former for these tests to work.
    void Choose(const char* column, int key) {
        auto* list = Control<QComboBox>(column);
        ASSERT_NE(list, nullptr);
        const int index = list->findData(key);
        ASSERT_GE(index, 0) << column << " " << key;
        list->setCurrentIndex(index);
    }
    QString ShownPage() const { return form->PageControl()->currentWidget()->objectName(); }
    // A hidden page keeps its index in the tab widget, so the tab's own visible flag is what tells
    // whether the user can reach it.
    bool TabVisible(Page page) const {
        return form->PageControl()->isTabVisible(
            form->PageControl()->indexOf(form->PageWidget(page)));
    }
    QVariant Stored(const QString& filerId, const QString& column) {
        // A column name can't be bound as a parameter, so it is joined into the statement; the
        // Filer ID is bound.
        return db.Scalar("SELECT " + column + " FROM ORGS WHERE FILERID = ?", {filerId});
    }
    // A candidate committee that can be saved as it stands.
    void AddCandidateCommittee(const QString& filerId) {
        // Type 1 is the one with a candidate page, and finishing it requires a year and an office,
        // so both are set. The office key comes from the database's own choices, which must not be
        // empty for front() to be valid.
        Record r = Committee(filerId, 1);
        r.Set("CANDYEAR", 2018);
        r.Set("CANDOFFICEID", OfficeChoices(db).front().key);
        store.Insert(r);
    }

    CommitteeStore store{db, [this] { return now; }};
    // Declared after the store so that it is destroyed before it.
    std::unique_ptr<CommitteePropertiesForm> form;
    // Counts calls of the callback handed to the form, over all forms opened in one test.
    int beeps = 0;
};

} // namespace

// Type 1 walks six pages and type 2 skips the candidate page, leaving five.
TEST_F(CommitteePropertiesFormTest, NextWalksTheVisiblePagesAndFinishesOnTheLast) {
    AddCommittee("222-0001", 2);
    AddCandidateCommittee("111-0001");
    struct Case {
        const char* filerId;
        QStringList pages;
    } cases[] = {
        {"111-0001",
         {"CommitteeSheet", "ContinuedSheet", "ChairmanSheet", "TreasurerSheet", "CandidateSheet",
          "DesigneeSheet"}},
        {"222-0001",
         {"CommitteeSheet", "ContinuedSheet", "ChairmanSheet", "TreasurerSheet", "DesigneeSheet"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filerId);
        Open(false, c.filerId);
        QStringList seen;
        // The limit of 10 exceeds the longest walk of six pages, so a form that fails to close
        // ends in a failed comparison, not an endless loop.
        for (int i = 0; i < 10 && form->isVisible(); ++i) {
            seen << ShownPage();
            EXPECT_EQ(form->findChild<QPushButton*>("PrevButton")->isEnabled(), i > 0);
            Click("NextButton");
        }
        EXPECT_EQ(seen, c.pages);
        // Nothing changed: Next on the last page closes the window with OK.
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->result(), QDialog::Accepted);
        EXPECT_TRUE(prompter.entries.empty());
    }
}

TEST_F(CommitteePropertiesFormTest, PrevAndTabsMoveLikeTheLogicAndTheTypeShowsTheCandidatePage) {
    Open(true);
    EXPECT_FALSE(TabVisible(Page::Candidate));
    Choose("COMMITTEETYPEID", 1);
    EXPECT_TRUE(TabVisible(Page::Candidate));

    // A click on a tab brings the logic along: Prev then goes back from there.
    form->PageControl()->setCurrentWidget(form->PageWidget(Page::Candidate));
    EXPECT_EQ(form->Logic().CurrentPage(), Page::Candidate);
    Click("PrevButton");
    EXPECT_EQ(ShownPage(), "TreasurerSheet");
    EXPECT_EQ(form->Logic().CurrentPage(), Page::Treasurer);
    Click("NextButton");
    EXPECT_EQ(ShownPage(), "CandidateSheet");

    // Another type hides the page being shown.
    form->PageControl()->setCurrentWidget(form->PageWidget(Page::Committee));
    Choose("COMMITTEETYPEID", 2);
    EXPECT_FALSE(TabVisible(Page::Candidate));
    // Four steps lead from Committee over Continued, Chairman and Treasurer to Designee, which
    // shows that the hidden candidate page is skipped.
    for (int i = 0; i < 4; ++i)
        Click("NextButton");
    EXPECT_EQ(ShownPage(), "DesigneeSheet");
}

// The year is checked before the office. Each refusal adds one prompt, moves the focus to the
// missing field and writes no row.
TEST_F(CommitteePropertiesFormTest,
       NewCandidateCommitteeNeedsYearAndOfficeThenIsSavedFromTheEdits) {
    Open(true);
    EXPECT_TRUE(Control("FILERID")->isEnabled());
    EXPECT_TRUE(Control("FILERID")->hasFocus());
    // Typed without the hyphen; the mask supplies it, so the committee is saved as 123-4567.
    Type("FILERID", "1234567");
    Choose("COMMITTEETYPEID", 1);
    Type("NAME", "friends of pat lee");
    Type("ADDRESS1", "1 main st");
    Type("CITY", "tucson");
    Type("ZIP", "857011234");
    Type("PHONE", "6025551234");
    Type("EMAIL", "Pat@Example.com");
    Type("CHNAME", "lee, pat");
    Type("TRNAME", "doe, jo");

    // Pressed while the first page is showing, so the refusal also has to bring up the page that
    // holds the missing field.
    Click("FinishButton");
    EXPECT_EQ(prompter.Texts(), QStringList{"Candidate year MUST be specified"});
    EXPECT_EQ(ShownPage(), "CandidateSheet");
    EXPECT_TRUE(Control("CANDYEAR")->hasFocus());

    Type("CANDYEAR", "2018");
    Click("FinishButton");
    EXPECT_EQ(prompter.Texts().last(), "Candidate Office MUST be specified");
    EXPECT_TRUE(Control("CANDOFFICEID")->hasFocus());
    EXPECT_EQ(Count("SELECT count(*) FROM ORGS"), 0);

    const int office = form->Logic().Offices().front().key;
    Choose("CANDOFFICEID", office);
    Click("FinishButton");
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->Logic().SavedFilerId(), "123-4567");
    EXPECT_EQ(beeps, 1);
    // Still the two refusals from before: the successful save beeps once and asks nothing.
    EXPECT_EQ(prompter.entries.size(), 2u);
    const QString id = "123-4567";
    // Text is stored in upper case except the e-mail address, and ZIP and phone are stored as bare
    // digits without the mask's punctuation.
    EXPECT_EQ(Stored(id, "NAME").toString(), "FRIENDS OF PAT LEE");
    EXPECT_EQ(Stored(id, "CITY").toString(), "TUCSON");
    EXPECT_EQ(Stored(id, "ZIP").toString(), "857011234");
    EXPECT_EQ(Stored(id, "PHONE").toString(), "6025551234");
    EXPECT_EQ(Stored(id, "EMAIL").toString(), "Pat@Example.com");
    EXPECT_EQ(Stored(id, "CANDYEAR").toInt(), 2018);
    EXPECT_EQ(Stored(id, "CANDOFFICEID").toInt(), office);
    EXPECT_EQ(Stored(id, "DELETED").toString(), "F");
    // No state was typed, so this is the value a new record starts with.
    EXPECT_EQ(Stored(id, "STATE").toString(), "AZ");
}

TEST_F(CommitteePropertiesFormTest, ExistingCommitteeKeepsItsFilerIdAndStaysOpenAfterSaving) {
    AddCommittee("222-0001", 2);
    db.Execute("UPDATE ORGS SET ZIP = '857011234', PHONE = '6025551234' WHERE FILERID = ?",
               {"222-0001"});
    Open(false, "222-0001");
    EXPECT_FALSE(Control("FILERID")->isEnabled());
    EXPECT_TRUE(Control("ADDRESS1")->hasFocus());
    EXPECT_EQ(Control<QLineEdit>("FILERID")->text(), "222-0001");
    // The masks put the stored digits back into their punctuation.
    EXPECT_EQ(Control<QLineEdit>("ZIP")->text(), "85701-1234");
    EXPECT_EQ(Control<QLineEdit>("PHONE")->text(), "(602)555-1234");
    EXPECT_EQ(Control<QComboBox>("CANDOFFICEID")->count(), int(form->Logic().Offices().size()) + 1);

    Type("CITY", "phoenix");
    // With a change pending, Finish saves and leaves the window open. The second press finds
    // nothing changed and closes it with Accepted, without another save being needed.
    Click("FinishButton");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Stored("222-0001", "CITY").toString(), "PHOENIX");
    EXPECT_EQ(beeps, 1);
    Click("FinishButton");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(prompter.entries.empty());
}

TEST_F(CommitteePropertiesFormTest, CancelAsksOnlyWhenSomethingChanged) {
    AddCommittee("222-0001", 2);
    const QString question = "Are you sure you want to cancel changes to Organization Data ?";

    Open(false, "222-0001");
    Click("CancelButton");
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(prompter.entries.empty());

    Open(false, "222-0001");
    Type("NAME", "other name");
    prompter.answers = {Prompter::Answer::No};
    Click("CancelButton");
    EXPECT_TRUE(form->isVisible());
    // The prompter's entries add up over the test: one question after the button, two after
    // Escape.
    EXPECT_EQ(prompter.Texts(), QStringList{question});
    // Escape goes the same way as the button.
    prompter.answers = {Prompter::Answer::Yes};
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(prompter.Texts(), (QStringList{question, question}));
    EXPECT_EQ(Stored("222-0001", "NAME").toString(), "FRIENDS OF PARKS");
}

// Reading accepts Y and T as checked for either column, but writing keeps to the column's own
// pair: OUTOFSTATE gets Y or N, CANDINCUMBANT gets T or F. A stored T in OUTOFSTATE shows as
// checked and, once clicked, is saved as N.
TEST_F(CommitteePropertiesFormTest, CheckBoxesReadBothFlagStylesAndWriteEachColumnsOwn) {
    struct Case {
        const char* stored;
        bool checked;
    } cases[] = {{"Y", true}, {"T", true}, {"N", false}, {"F", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Empties the table so the same Filer ID can be inserted again, and so the UPDATE below,
        // which has no WHERE, touches one row.
        db.Execute("DELETE FROM ORGS");
        AddCommittee("222-0001", 1);
        db.Execute("UPDATE ORGS SET OUTOFSTATE = ?, CANDINCUMBANT = ?, CANDYEAR = 2018, "
                   "CANDOFFICEID = 1",
                   {c.stored, c.stored});
        Open(false, "222-0001");
        EXPECT_EQ(Control<QCheckBox>("OUTOFSTATE")->isChecked(), c.checked);
        EXPECT_EQ(Control<QCheckBox>("CANDINCUMBANT")->isChecked(), c.checked);
        Control<QCheckBox>("OUTOFSTATE")->click();
        Control<QCheckBox>("CANDINCUMBANT")->click();
        Click("FinishButton");
        EXPECT_EQ(Stored("222-0001", "OUTOFSTATE").toString(), c.checked ? "N" : "Y");
        EXPECT_EQ(Stored("222-0001", "CANDINCUMBANT").toString(), c.checked ? "F" : "T");
    }
}

TEST_F(CommitteePropertiesFormTest, IncompleteMaskedEntryKeepsTheUserOnItsPage) {
    AddCommittee("222-0001", 2);
    Open(false, "222-0001");
    Type("ZIP", "857");
    Click("NextButton");
    // ASSERT, because front() on the next line needs an entry.
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_TRUE(prompter.Texts().front().contains("857")) << qPrintable(prompter.Texts().front());
    EXPECT_EQ(ShownPage(), "CommitteeSheet");
    EXPECT_TRUE(Control("ZIP")->hasFocus());
    // Five digits are enough: the four-digit extension may stay blank, so Next moves on and the
    // prompt count remains at one.
    Type("ZIP", "85004");
    Click("NextButton");
    EXPECT_EQ(ShownPage(), "ContinuedSheet");
    EXPECT_EQ(prompter.entries.size(), 1u);
}
