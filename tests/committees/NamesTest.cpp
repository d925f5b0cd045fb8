/*
 * Exercises the entry of names and the names list against a test database holding two committees.
 * A test seeds rows or types fields into a NameEntry, then judges the outcome by the returned
 * Result, the texts the prompter recorded and the rows left in NAMELIST. The prompter collects
 * texts for a whole test, so an expected list covers the calls made so far unless the test clears
 * it or uses its own, and scripted answers are used up in order. FakeDialogs replaces the chooser
 * and entry windows, so adding from the list runs without a user.
 */
#include "CommitteeFixture.h"
#include "committees/AddName.h"
#include "committees/NameEntry.h"
#include "committees/NameTypes.h"
#include "committees/NamesList.h"
#include "shell/Errors.h"

#include <deque>

using Result = NameEntry::Result;

namespace {
// Answers both windows from preset values and records how each was called. With the defaults of
// -1, the chooser counts as cancelled and an entry as not saved.
class FakeDialogs : public NameDialogs {
public:
    int ChooseNameType(const std::vector<int>& allowed) override {
        // The real chooser is built from the allowed types, so the recorded preselection is its
        // own result: {2, 3} gives -1 and an empty list gives 0.
        chooserPreselection = NameTypeChooser(allowed).Preselected();
        ++chooserRuns;
        return chosenType;
    }
    int EnterName(int type, int nameId, const QString& proposed) override {
        // Recorded before returning, so a test can tell an entry window that saved nothing from
        // one that never opened.
        entries.push_back({type, nameId, proposed});
        return savedId;
    }
    struct Entry {
        int type, nameId;
        QString proposed;
    };
    // The preselection starts at -2 because -1 and 0 are both real results of Preselected(); -2
    // therefore means that no chooser ran.
    int chosenType = -1, savedId = -1, chooserRuns = 0, chooserPreselection = -2;
    std::vector<Entry> entries;
};
} // namespace

class NamesTest : public CommitteeFixture {
protected:
    // The second committee lets tests prove that duplicates, numbering, use in transactions and
    // the list stay within 111-1111.
    void SetUp() override {
        CommitteeFixture::SetUp();
        AddCommittee("111-1111");
        AddCommittee("222-2222");
    }
    NameEntry::Hooks Hooks() {
        NameEntry::Hooks h;
        // The clock reads the member each time it is called, so a test that moves now changes the
        // stamp of the next save, even for an entry already open.
        h.clock = [this] { return now; };
        h.saved = [this] { ++saves; };
        return h;
    }
    // A complete new name of the type; OK's result.
    Result Add(int type, const QString& name, NameEntry::Hooks hooks = {}) {
        // The id -1 asks for a new name. STATE is left alone because a new entry already starts
        // with AZ.
        NameEntry e(db, prompter, "111-1111", type, -1, hooks);
        e.SetField("NAME", name);
        e.SetField("ADDRESS1", "2 Elm St");
        e.SetField("CITY", "Tucson");
        e.SetField("ZIP", "85701");
        return e.Ok();
    }
    // Counts only entries that were given Hooks(); Add() passes empty hooks by default and leaves
    // it unchanged.
    int saves = 0;
};

// Covers both edges of the range 1 to 11: 0 and 12 give an empty text, while -1 has a text of its
// own.
TEST(NameTypes, NamesOfTheElevenTypes) {
    EXPECT_EQ(NameTypeName(1), "Individual");
    EXPECT_EQ(NameTypeName(5), "Candidate/Family Member");
    EXPECT_EQ(NameTypeName(11), "Labor Organization");
    EXPECT_EQ(NameTypeName(-1), "Name");
    EXPECT_EQ(NameTypeName(0), "");
    EXPECT_EQ(NameTypeName(12), "");
    // The preselection is a position, not a type: 0 when the list is empty or holds just -1, and
    // -1 (nothing selected) when several types are allowed.
    EXPECT_EQ(NameTypeChooser({}).Preselected(), 0);
    EXPECT_EQ(NameTypeChooser({-1}).Preselected(), 0);
    EXPECT_EQ(NameTypeChooser({2, 7}).Preselected(), -1);
    // Positions count from 0 and types from 1, so position 7 is type 8. No selection must stay -1;
    // adding one to it would give 0.
    EXPECT_EQ(NameTypeChooser::TypeOf(7), 8);
    EXPECT_EQ(NameTypeChooser::TypeOf(-1), -1);
}

TEST_F(NamesTest, SameNameIsADuplicateOnlyWithinTheTypeAndCommittee) {
    InsertName("222-2222", 1, 4, "SMITH, ANN"); // another committee's vendor
    EXPECT_EQ(Add(1, "Smith, Ann"), Result::Ok);
    EXPECT_EQ(Add(4, "Smith, Ann"), Result::Ok);
    // Checked before the third Add, which proves that the first two saved without any message.
    EXPECT_TRUE(prompter.entries.empty());
    // Differs from the saved name only in case, so the comparison has to happen on the upper-case
    // form.
    EXPECT_EQ(Add(4, "SMITH, ANN"), Result::Stay);
    EXPECT_EQ(prompter.Texts(), QStringList{"Duplicate name entered"});
    // One Individual and one Vendor were saved; the refused twin added no row, and the row of
    // 222-2222 is filtered out.
    EXPECT_EQ(Count("SELECT count(*) FROM NAMELIST WHERE FILERID = '111-1111'"), 2);
}

TEST_F(NamesTest, NewNameIsNumberedStampedAndMasked) {
    // The highest number in 111-1111 is 7 and in 222-2222 it is 40. The new name must get 8,
    // because numbers run separately for each committee.
    InsertName("111-1111", 7, 1, "JONES, AL");
    InsertName("222-2222", 40, 1, "JONES, AL");
    bool beeped = false;
    NameEntry::Hooks hooks = Hooks();
    hooks.confirmSound = [&] { beeped = true; };
    NameEntry e(db, prompter, "111-1111", 1, -1, hooks);
    EXPECT_EQ(e.Caption(), "Individual");
    EXPECT_EQ(e.Text("STATE"), "AZ");
    e.SetField("NAME", "smith, ann");
    e.SetField("ADDRESS1", "2 elm st");
    e.SetField("CITY", "tucson");
    e.SetField("ZIP", "857011234");
    e.SetField("PHONE", "602 555 1234");
    // EMAIL and USER4 must keep their case, while NAME, ADDRESS1 and CITY are typed in lower case
    // to show that they are raised.
    e.SetField("EMAIL", "Ann@Example.org");
    e.SetField("USER4", "fam");
    // An assertion that stops the test, because the reads below dereference the row of the saved
    // name.
    ASSERT_EQ(e.Ok(), Result::Ok) << prompter.Texts().join("|").toStdString();
    EXPECT_EQ(e.NameId(), 8);
    EXPECT_TRUE(beeped);
    EXPECT_EQ(saves, 1);
    // Reads the row back through a separate store, so the checks see what was written and not what
    // the entry still holds in memory.
    NameStore store(db, "111-1111");
    const Record r = *store.Read(8);
    EXPECT_EQ(r.Text("NAME"), "SMITH, ANN");
    EXPECT_EQ(r.Text("ADDRESS1"), "2 ELM ST");
    EXPECT_EQ(r.Text("ZIP"), "85701-1234");
    EXPECT_EQ(r.Text("PHONE"), "(602)555-1234");
    EXPECT_EQ(r.Text("EMAIL"), "Ann@Example.org");
    EXPECT_EQ(r.Text("USER4"), "fam");
    EXPECT_EQ(r.Value("NAMETYPEID").toInt(), 1);
    EXPECT_EQ(r.Text("DELETED"), "F");
    EXPECT_EQ(r.Text("MODIFIED_USER"), "USER");
    EXPECT_EQ(db.ReadDateTime(r.Value("NAMETS")), now);
    EXPECT_EQ(db.ReadDateTime(r.Value("MODIFIED_DATE")), now);
    // A successful save also resets the modified state, so closing afterwards has nothing to ask
    // about.
    EXPECT_FALSE(e.Modified());
    // SetField itself refuses these, before any Ok(): a ZIP of four digits, a phone number of
    // five, a PACID of eleven characters, the NAMEID column and a column that does not exist.
    for (const auto& [column, typed] :
         std::vector<std::pair<QString, QString>>{{"ZIP", "8570"},
                                                  {"PHONE", "555-12"},
                                                  {"PACID", "ABCDEFGHIJK"},
                                                  {"NAMEID", "3"},
                                                  {"NOSUCH", "x"}})
        EXPECT_THROW(e.SetField(column, typed), CivError) << column.toStdString();
}

// Each case fills in one more field than the one before, so the first field still empty moves from
// ADDRESS1 to CITY to ZIP. Each is tried with a taken and a free name, which shows that the
// duplicate check runs before the required fields.
TEST_F(NamesTest, NewNameChecksRunInOrder) {
    struct Case {
        const char *address, *city, *zip, *message, *focus;
    } cases[] = {
        {"", "", "", "Address must be specified", "ADDRESS1"},
        {"1 A ST", "", "", "City must be specified", "CITY"},
        {"1 A ST", "TUCSON", "", "Zip must be specified", "ZIP"},
    };
    InsertName("111-1111", 1, 1, "TAKEN");
    for (const Case& c : cases) {
        for (const char* name : {"TAKEN", "FREE"}) {
            // A fresh prompter for each pass, so its texts hold just the message of this one Ok().
            FakePrompter p;
            NameEntry e(db, p, "111-1111", 1);
            e.SetField("NAME", name);
            e.SetField("ADDRESS1", c.address);
            e.SetField("CITY", c.city);
            e.SetField("ZIP", c.zip);
            EXPECT_EQ(e.Ok(), Result::Stay);
            const bool duplicate = QString(name) == "TAKEN";
            // Exactly one message is expected even when three fields are empty: the checks stop at
            // the first failure, and the focus goes to the column it concerns.
            EXPECT_EQ(p.Texts(), QStringList{duplicate ? "Duplicate name entered" : c.message});
            EXPECT_EQ(e.FocusColumn(), duplicate ? "NAME" : c.focus);
        }
    }
    // All six attempts were refused, so the seeded TAKEN is still the only row.
    EXPECT_EQ(Count("SELECT count(*) FROM NAMELIST"), 1);
}

TEST_F(NamesTest, EditingKeepsTheOwnNameAndRequiresAChange) {
    InsertName("111-1111", 1, 1, "SMITH, ANN");
    InsertName("111-1111", 2, 1, "JONES, AL");
    NameEntry e(db, prompter, "111-1111", 1, 1, Hooks());
    // An unchanged entry stays open silently: no message, no save and no call of the saved hook.
    EXPECT_EQ(e.Ok(), Result::Stay); // nothing changed
    EXPECT_TRUE(prompter.entries.empty());
    EXPECT_EQ(saves, 0);

    // Moved two days on, so a MODIFIED_DATE equal to now can only come from the save below.
    now = now.addDays(2);
    e.SetField("CITY", "Mesa");
    // The name is unchanged and already in the table, under this entry's own id, and must not
    // count as its own duplicate.
    EXPECT_EQ(e.Ok(), Result::Ok);
    EXPECT_EQ(db.Scalar("SELECT CITY FROM NAMELIST WHERE NAMEID = 1").toString(), "MESA");
    EXPECT_EQ(db.ReadDateTime(db.Scalar("SELECT MODIFIED_DATE FROM NAMELIST WHERE NAMEID = 1")),
              now);

    NameEntry other(db, prompter, "111-1111", 1, 2);
    other.SetField("NAME", "Smith, Ann");
    EXPECT_EQ(other.Ok(), Result::Stay);
    other.SetField("ADDRESS1", ""); // a required field emptied: the data layer's refusal
    // The name has to become a free one here, or the duplicate check would answer again and hide
    // the refusal of the empty address.
    other.SetField("NAME", "Jones, Albert");
    EXPECT_EQ(other.Ok(), Result::Stay);
    // The second text differs from the "Address must be specified" of a new name, so an edit does
    // not go through that check.
    EXPECT_EQ(prompter.Texts(),
              (QStringList{"Duplicate name entered", "Field 'ADDRESS1' must have a value"}));
}

TEST_F(NamesTest, ClosingWithChangesAsks) {
    NameEntry e(db, prompter, "111-1111", 4);
    // Nothing has been typed yet, so closing is allowed without a question; the two texts expected
    // below both belong to the Cancel() calls.
    EXPECT_TRUE(e.CanClose());
    e.SetField("NAME", "Acme");
    // The question is whether to quit, so No keeps the entry open and Yes leaves it without
    // saving.
    prompter.answers = {Prompter::Answer::No, Prompter::Answer::Yes};
    EXPECT_EQ(e.Cancel(), Result::Stay);
    EXPECT_EQ(e.Cancel(), Result::Cancel);
    EXPECT_EQ(prompter.Texts(),
              QStringList(2, "Data has been modified.  Do you want to quit without saving?"));
    EXPECT_EQ(Count("SELECT count(*) FROM NAMELIST"), 0);
    // An id with no row fails in the constructor, which both shows a message and throws, so the
    // caller never holds a half-opened entry.
    EXPECT_THROW(NameEntry(db, prompter, "111-1111", 4, 99), CivError);
    EXPECT_TRUE(
        prompter.Texts().last().startsWith("Exception opening names table in name entry: "));
}

TEST_F(NamesTest, GroupsFollowTheType) {
    auto groups = [&](int type) { return NameEntry(db, prompter, "111-1111", type).Groups(); };
    using G = NameEntry::Group;
    // The vectors are compared in order, so the sequence of the groups is checked along with their
    // presence.
    EXPECT_EQ(groups(1), (std::vector<G>{G::Reportable, G::IndividualInfo, G::ExtraInfo}));
    EXPECT_EQ(groups(7), (std::vector<G>{G::Reportable, G::PacInfo}));
    EXPECT_EQ(groups(5), (std::vector<G>{G::Reportable, G::CandidateInfo}));
    EXPECT_EQ(groups(11), (std::vector<G>{G::Reportable, G::CorporationInfo}));
    EXPECT_EQ(groups(8), (std::vector<G>{G::Reportable}));
    NameEntry individual(db, prompter, "111-1111", 1);
    EXPECT_EQ(individual.NameHint(), "LAST, FIRST MI");
    EXPECT_TRUE(individual.IsFieldShown("OCCUPATION"));
    // Hidden does not mean refused: SetField accepts USER4 for this same type in the test of a new
    // name above.
    EXPECT_FALSE(individual.IsFieldShown("USER4"));
    EXPECT_FALSE(individual.IsFieldShown("PACID"));
    EXPECT_EQ(NameEntry(db, prompter, "111-1111", 2).NameHint(), "Committee Name");
}

TEST_F(NamesTest, UsedNamesCannotBeDeleted) {
    const char* roles[] = {"NAMEID", "CANDIDATEID", "CECSOLICITORNAMEID"};
    int id = 1;
    // Gives names 1, 2 and 3 one transaction each, through a different column, so a deletion check
    // that overlooked one of the three columns would fail. The loop leaves id at 4.
    for (const char* role : roles) {
        InsertName("111-1111", id, 5, QString("USED %1").arg(id));
        AddTransaction("111-1111", id, role, id);
        ++id;
    }
    InsertName("111-1111", id, 4, "UNUSED");
    InsertName("222-2222", id + 1, 4, "OTHER COMMITTEE"); // a name of the same number elsewhere
    // Refers to number 4 in the other committee. It must not count as a use of this committee's
    // name 4, which has to stay deletable.
    AddTransaction("222-2222", 1, "NAMEID", id);
    NamesList list(db, prompter, "111-1111");
    // The first three answers go to the refusals of names 1 to 3; No and Yes then go to the two
    // attempts on name 4.
    prompter.answers = {Prompter::Answer::Ok, Prompter::Answer::Ok, Prompter::Answer::Ok,
                        Prompter::Answer::No, Prompter::Answer::Yes};
    for (int i = 1; i < id; ++i)
        EXPECT_FALSE(list.DeleteName(i)) << roles[i - 1];
    // The same call twice: No keeps the name, so it is still there for the Yes that follows.
    EXPECT_FALSE(list.DeleteName(id));
    EXPECT_TRUE(list.DeleteName(id));
    EXPECT_EQ(prompter.Texts(),
              (QStringList{"Name <USED 1> is used in transactions. Cannot delete.",
                           "Name <USED 2> is used in transactions. Cannot delete.",
                           "Name <USED 3> is used in transactions. Cannot delete.",
                           "Are you sure you want to delete this name ?",
                           "Are you sure you want to delete this name ?"}));
    EXPECT_EQ(Count("SELECT count(*) FROM NAMELIST WHERE FILERID = '111-1111'"), 3);
    // The list shows the deletion without a Refresh() from the test: four names were seeded and
    // three remain.
    EXPECT_EQ(list.Count(), 3);
}

TEST_F(NamesTest, TabsSelectTypesAndTheListKeepsItsPosition) {
    InsertName("111-1111", 1, 8, "DEMOCRATS");
    InsertName("111-1111", 2, 1, "ADAMS, JO");
    InsertName("111-1111", 3, 4, "ZED SUPPLY");
    InsertName("111-1111", 4, 4, "ADAMS, JO");
    InsertName("222-2222", 1, 1, "BAKER, B");
    NamesList list(db, prompter, "111-1111");
    auto names = [&] {
        QStringList out;
        for (const auto& r : list.Rows())
            out << r.name + "/" + r.nameType;
        return out;
    };
    // The type names are read from the table and not spelled out, so the expected order follows
    // whatever the database holds.
    const QString individual =
        db.Scalar("SELECT NAMETYPE FROM NAMETYPE WHERE NAMETYPEID = 1").toString();
    const QString vendor =
        db.Scalar("SELECT NAMETYPE FROM NAMETYPE WHERE NAMETYPEID = 4").toString();
    const QString party =
        db.Scalar("SELECT NAMETYPE FROM NAMETYPE WHERE NAMETYPEID = 8").toString();
    EXPECT_EQ(list.Count(), 4);
    // Two rows share the name ADAMS, JO, and the tie is settled by the name of the type, whichever
    // of the two sorts first.
    EXPECT_EQ(names().first(), "ADAMS, JO/" + std::min(individual, vendor));
    EXPECT_EQ(list.Rows().back().name, "ZED SUPPLY");
    // Tab 0 shows names of every type and tab n those of type n. DEMOCRATS has type 8, which has
    // no tab of its own, so it may appear under tab 0 only.
    for (int tab = 1; tab < NamesList::Tabs().size(); ++tab) {
        list.SetTab(tab);
        for (const auto& r : list.Rows())
            EXPECT_EQ(r.nameTypeId, tab);
        EXPECT_FALSE(names().contains("DEMOCRATS/" + party));
    }
    list.SetTab(0);
    EXPECT_TRUE(names().contains("DEMOCRATS/" + party));

    list.SetCurrentIndex(int(std::find_if(list.Rows().begin(), list.Rows().end(),
                                          [](const auto& r) { return r.nameId == 3; }) -
                             list.Rows().begin()));
    // Reversing the sort moves ZED SUPPLY from the last row to the first. The selection has to
    // follow name 3 and not stay on the old row number.
    list.ToggleNameSort();
    EXPECT_EQ(list.Rows().front().name, "ZED SUPPLY");
    EXPECT_EQ(list.CurrentNameId(), 3);
    // Deleted behind the list's back, so Refresh() meets a current name that is gone and falls
    // back to the first row.
    db.Execute("DELETE FROM NAMELIST WHERE NAMEID = 3 AND FILERID = '111-1111'");
    list.Refresh();
    EXPECT_EQ(list.CurrentIndex(), 0);
}

TEST_F(NamesTest, AddNameRunsTheChooserUnlessOneTypeIsGiven) {
    FakeDialogs dialogs;
    NamesList list(db, prompter, "111-1111");
    EXPECT_EQ(list.Add(dialogs), -1); // the chooser cancelled
    EXPECT_EQ(dialogs.chooserPreselection, 0);
    EXPECT_TRUE(dialogs.entries.empty());

    dialogs.chosenType = 3;
    dialogs.savedId = 12;
    EXPECT_EQ(AddName(dialogs, "FIRST BANK", {2, 3}), 12);
    // With two types allowed nothing is preselected, so the user has to choose.
    EXPECT_EQ(dialogs.chooserPreselection, -1);
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_EQ(dialogs.entries[0].type, 3);
    EXPECT_EQ(dialogs.entries[0].proposed, "FIRST BANK");

    // The number of runs so far, compared below to show that a single given type goes straight to
    // the entry window.
    const int runs = dialogs.chooserRuns;
    prompter.answers = {Prompter::Answer::Cancel, Prompter::Answer::Ok};
    // Cancel returns -1 without opening the entry window; Ok opens it for type 4 and passes on the
    // saved id, 12.
    EXPECT_EQ(ConfirmAddName(prompter, dialogs, "ACME", 4), -1);
    EXPECT_EQ(ConfirmAddName(prompter, dialogs, "ACME", 4), 12);
    EXPECT_EQ(dialogs.chooserRuns, runs);
    EXPECT_EQ(dialogs.entries.back().type, 4);
    EXPECT_EQ(dialogs.entries.back().nameId, -1);
    EXPECT_EQ(prompter.Texts(), QStringList(2, "ACME not in Vendor list. Add to list?"));
}

namespace {

// Blanks around typed text never reach the table, so "SMITH, JOHN " cannot sit beside
// "SMITH, JOHN" and split the gifts the limit totals add up.
class NameTrimTest : public NamesTest {};

TEST_F(NameTrimTest, NamesAndAddressesAreSavedTrimmedAndTwinsAreRefused) {
    // The rows run in order on one table: the first saves the name that the second and third
    // collide with, and the fourth shows that tabs are trimmed like spaces.
    struct Case {
        const char* name;
        const char* address;
        Result result;
        const char* storedName; // "" when refused
    } cases[] = {
        {"SMITH, JOHN ", " 2 ELM ST ", Result::Ok, "SMITH, JOHN"},
        {"SMITH, JOHN", "2 ELM ST", Result::Stay, ""},
        {"  SMITH, JOHN", "2 ELM ST", Result::Stay, ""},
        {"\tDOE, JANE\t", "9 OAK AVE  ", Result::Ok, "DOE, JANE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared on each pass, since the check for a refusal expects its message to be the only
        // one.
        prompter.entries.clear();
        NameEntry e(db, prompter, "111-1111", 1, -1, {});
        e.SetField("NAME", c.name);
        e.SetField("ADDRESS1", c.address);
        e.SetField("CITY", " Tucson ");
        e.SetField("ZIP", "85701");
        ASSERT_EQ(e.Ok(), c.result) << prompter.Texts().join("|").toStdString();
        if (c.result != Result::Ok) {
            EXPECT_EQ(prompter.Texts(), QStringList{"Duplicate name entered"});
            continue;
        }
        const Record r = *NameStore(db, "111-1111").Read(e.NameId());
        EXPECT_EQ(r.Text("NAME"), c.storedName);
        // The addresses are typed in upper case already, so trimming alone gives the stored text;
        // CITY covers trimming and case together.
        EXPECT_EQ(r.Text("ADDRESS1"), QString::fromLatin1(c.address).trimmed());
        EXPECT_EQ(r.Text("CITY"), "TUCSON");
    }
    EXPECT_EQ(Count("SELECT count(*) FROM NAMELIST WHERE FILERID = '111-1111'"), 2);
}

TEST_F(NameTrimTest, AnEditedNameIsSavedTrimmedAndAnOldTwinIsFound) {
    // A twin stored before names were trimmed.
    InsertName("111-1111", 5, 1, "SMITH, JOHN ");
    // The stored twin ends in a blank and the typed name does not, so the check has to ignore
    // blanks in the table as well as in the typed text.
    ASSERT_EQ(Add(1, "SMITH, JOHN"), Result::Stay);
    ASSERT_EQ(Add(1, "JONES, AL"), Result::Ok);
    // Count() returns the first value of any query as a number, which here is the id given to the
    // new name.
    const int jones =
        Count("SELECT NAMEID FROM NAMELIST WHERE FILERID = '111-1111' AND NAME = 'JONES, AL'");
    NameEntry e(db, prompter, "111-1111", 1, jones, {});
    // The only change made, so it is both what lets Ok() save and the proof that edits are trimmed
    // as new names are.
    e.SetField("ADDRESS2", "  APT 4  ");
    ASSERT_EQ(e.Ok(), Result::Ok);
    EXPECT_EQ(NameStore(db, "111-1111").Read(jones)->Text("ADDRESS2"), "APT 4");
}

} // namespace
