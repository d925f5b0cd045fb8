/*
 * Checks how a committee record is typed in, checked, saved and read back, along with the values
 * worked out from it. Many tests drive CommitteeProperties by method calls: SetField changes the
 * edit, Finish checks and posts it, and the result says whether the dialog stays open. The store
 * or plain SQL then shows what reached the database, and the prompter holds the messages. Fill
 * supplies enough fields for a save, so a test can spoil one of them and see the refusal. The
 * clock is `now` wherever a stamp is compared.
 */
#include "CommitteeFixture.h"
#include "committees/Committee.h"
#include "committees/CommitteeProperties.h"
#include "datastore/Periods.h"
#include "shell/Errors.h"

#include <QSqlQuery>

using Page = CommitteeProperties::Page;
using Result = CommitteeProperties::Result;

// A nine-digit ZIP is shown with a dash after the fifth digit, so 850011234 becomes 85001-1234. An
// empty second line leaves no stray comma in the address.
TEST(CommitteeAddress, CityLineAndOneLineAddress) {
    struct Case {
        const char *line1, *line2, *zip, *cityLine, *address;
    } cases[] = {
        {"1 MAIN ST", "", "85001", "PHOENIX, AZ  85001", "1 MAIN ST, PHOENIX, AZ  85001"},
        {"1 MAIN ST", "SUITE 4", "850011234", "PHOENIX, AZ  85001-1234",
         "1 MAIN ST, SUITE 4, PHOENIX, AZ  85001-1234"},
    };
    for (const Case& c : cases) {
        const QString city = CityLine("PHOENIX", "AZ", c.zip);
        EXPECT_EQ(city, c.cityLine);
        EXPECT_EQ(OneLineAddress(c.line1, c.line2, city), c.address);
    }
}

TEST_F(CommitteeFixture, DerivedFieldsComeFromEachAddressGroupAndTheTypeTable) {
    Record r = Committee("123-4567");
    // The mailing group differs from the main one in every part but the state, so a value taken
    // from the wrong group would show.
    r.Set("MAILADDRESS1", "PO BOX 9");
    r.Set("MAILCITY", "MESA");
    r.Set("MAILSTATE", "AZ");
    r.Set("MAILZIP", "852011234");
    CommitteeStore store(db);
    store.Insert(r);
    const auto d = store.Derived(*store.Find("123-4567"));
    EXPECT_EQ(d.value("Address3"), "TUCSON, AZ  85701");
    EXPECT_EQ(d.value("Address"), "1 MAIN ST, TUCSON, AZ  85701");
    EXPECT_EQ(d.value("MailAddress"), "PO BOX 9, MESA, AZ  85201-1234");
    // The description is read from the reference table, so the test does not depend on its
    // wording. The check that it is not empty keeps two empty strings from passing as equal.
    const QString type =
        db.Scalar("SELECT COMMITTEETYPEDESCRIPTION FROM COMTYPE WHERE COMMITTEETYPEID = 2")
            .toString();
    EXPECT_FALSE(type.isEmpty());
    EXPECT_EQ(d.value("CommitteeType"), type);
    // Each name the store announces must be a key of the map, even where the value is empty.
    for (const QString& f : CommitteeStore::DerivedFields())
        EXPECT_TRUE(d.contains(f)) << f.toStdString();
}

// Input is stored in the form its column uses. Filer ids keep or gain the dash, while ZIP codes
// and phones lose their punctuation and blanks, so "(   )555-1234" is stored as 5551234. Names
// become upper case, but the e-mail address and the bank keep theirs. Flags accept either pair of
// letters: "t" is stored as Y in OUTOFSTATE, and "Y" as T in CANDINCUMBANT.
TEST_F(CommitteeFixture, FieldInputAppliesMasksCaseAndFlags) {
    struct Case {
        const char *column, *typed, *stored;
    } cases[] = {
        {"FILERID", "1234567", "123-4567"},
        {"FILERID", "123-4567", "123-4567"},
        {"ZIP", "85001-1234", "850011234"},
        {"MAILZIP", "85001", "85001"},
        {"PHONE", "(602)555-1234", "6025551234"},
        {"CHFAXPHONE", "(   )555-1234", "5551234"},
        {"NAME", "friends of parks", "FRIENDS OF PARKS"},
        {"SPONSORRELATIONSHIP", "parent", "PARENT"},
        {"EMAIL", "Jane@Example.org", "Jane@Example.org"},
        {"FINANCIALINSTITUTION1", "First Bank", "First Bank"},
        {"OUTOFSTATE", "t", "Y"},
        {"OUTOFSTATE", "N", "N"},
        {"CANDINCUMBANT", "Y", "T"},
        {"REALLOCATIONFLAG", "F", "F"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommitteeStore::InputValue(db, c.column, c.typed).toString(), c.stored)
            << c.column;
    // Input that does not fit is refused with an exception instead of being cut or padded: a ZIP
    // of four or six digits, letters in a number, a letter that is no flag. An unknown column is
    // an error too.
    for (const auto& [column, typed] :
         std::vector<std::pair<QString, QString>>{{"ZIP", "8500"},
                                                  {"ZIP", "850011"},
                                                  {"FILERID", "12-345"},
                                                  {"PHONE", "555-CALL"},
                                                  {"OUTOFSTATE", "X"},
                                                  {"CANDYEAR", "20x8"},
                                                  {"NOSUCHCOLUMN", "1"}})
        EXPECT_THROW(CommitteeStore::InputValue(db, column, typed), CivError)
            << column.toStdString();
    // Both pairs have to be understood, because some flag columns store T and F and others Y and
    // N.
    EXPECT_TRUE(CommitteeStore::IsChecked("T"));
    EXPECT_TRUE(CommitteeStore::IsChecked("Y"));
    EXPECT_FALSE(CommitteeStore::IsChecked("F"));
    EXPECT_FALSE(CommitteeStore::IsChecked("N"));
}

namespace {
// Only for a new committee, since SetField throws for FILERID on an existing one. STATE is left
// out because a new record starts with AZ, and the values are in mixed case so that the change to
// upper case can be seen.
void Fill(CommitteeProperties& p, const QString& filerId, const QString& type) {
    p.SetField("FILERID", filerId);
    p.SetField("COMMITTEETYPEID", type);
    for (const auto& [column, value] :
         std::vector<std::pair<QString, QString>>{{"NAME", "Citizens for Smith"},
                                                  {"ADDRESS1", "1 Main St"},
                                                  {"CITY", "Tucson"},
                                                  {"ZIP", "85701"},
                                                  {"CHNAME", "Doe, Jane"},
                                                  {"TRNAME", "Roe, Richard"}})
        p.SetField(column, value);
}
} // namespace

TEST_F(CommitteeFixture, FinishRequiresCandidateYearAndOfficeOnlyForCandidateCommittees) {
    struct Case {
        const char* type;
        const char* year;
        const char* office;
        const char* message; // nullptr: saved
        const char* focus;
    } cases[] = {
        {"1", "", "", "Candidate year MUST be specified", "CANDYEAR"},
        {"1", "2018", "", "Candidate Office MUST be specified", "CANDOFFICEID"},
        {"1", "2018", "5000", nullptr, nullptr},
        {"2", "", "", nullptr, nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Gives 100-0000 to 100-0003. The saved cases stay in the database, so each case needs an
        // id of its own.
        const QString id = QStringLiteral("100-000%1").arg(n++);
        CommitteeStore store(db, [this] { return now; });
        // A prompter for each case keeps earlier messages out of the comparison.
        FakePrompter p;
        CommitteeProperties props(store, p, true);
        Fill(props, id, c.type);
        props.SetField("CANDYEAR", c.year);
        props.SetField("CANDOFFICEID", c.office);
        const Result r = props.Finish();
        if (c.message) {
            EXPECT_EQ(r, Result::Stay);
            EXPECT_EQ(p.Texts(), QStringList{c.message});
            // The edit starts on the first page, so the refusal itself must have moved it to the
            // page and field that need an entry.
            EXPECT_EQ(props.CurrentPage(), Page::Candidate);
            EXPECT_EQ(props.FocusColumn(), c.focus);
            EXPECT_FALSE(FilerIdExists(db, id));
        } else {
            // Type 2 is saved with year and office both empty, while type 1 needs the two.
            EXPECT_EQ(r, Result::Ok) << p.Texts().join("|").toStdString();
            EXPECT_TRUE(FilerIdExists(db, id));
            EXPECT_EQ(props.SavedFilerId(), id);
        }
    }
}

TEST_F(CommitteeFixture, NewCommitteeGetsDefaultsStampsAndUpperCase) {
    CommitteeStore store(db, [this] { return now; });
    bool beeped = false;
    // The callback does nothing but set a flag, so the test can see that a successful Finish calls
    // it.
    CommitteeProperties props(store, prompter, true, [&] { beeped = true; });
    EXPECT_TRUE(props.FilerIdEnabled());
    EXPECT_EQ(props.FocusColumn(), "FILERID");
    EXPECT_FALSE(props.Modified());
    Fill(props, "1234567", "2");
    ASSERT_EQ(props.Finish(), Result::Ok) << prompter.Texts().join("|").toStdString();
    EXPECT_TRUE(beeped);
    // Reads the row again from the database, so the checks below see what was stored and not what
    // was typed.
    store.Reload();
    const Record* r = store.Find("123-4567");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Text("NAME"), "CITIZENS FOR SMITH");
    EXPECT_EQ(r->Text("DELETED"), "F");
    EXPECT_EQ(r->Text("MODIFIED_USER"), "USER");
    EXPECT_EQ(db.ReadDateTime(r->Value("MODIFIED_DATE")), now);
    // The unchecked letter differs between the columns, F in two and N in the third; IsChecked
    // takes both as off.
    EXPECT_EQ(r->Text("OUTOFSTATE"), "F");
    EXPECT_EQ(r->Text("CANDINCUMBANT"), "F");
    EXPECT_EQ(r->Text("REALLOCATIONFLAG"), "N");
    for (const char* c :
         {"STATE", "MAILSTATE", "SPONSORSTATE", "CHSTATE", "TRSTATE", "CANDSTATE", "DESIGNEESTATE"})
        EXPECT_EQ(r->Text(c), "AZ") << c;
}

TEST_F(CommitteeFixture, FailedSaveReportsTheDataErrorAndKeepsTheEdit) {
    AddCommittee("123-4567");
    CommitteeStore store(db);
    CommitteeProperties props(store, prompter, true);
    Fill(props, "222-3333", "2");
    // The first attempt lacks a required field. Fill then puts the treasurer back and takes an id
    // that exists, so the second attempt fails for that reason alone.
    props.SetField("TRNAME", "");
    EXPECT_EQ(props.Finish(), Result::Stay);
    Fill(props, "123-4567", "2");
    EXPECT_EQ(props.Finish(), Result::Stay);
    EXPECT_EQ(prompter.Texts(),
              (QStringList{"Error posting data: Field 'TrName' must have a value",
                           "Error posting data: FilerID '123-4567' already exists."}));
    // After two refusals the typed name is still in the edit, so the user can correct it and try
    // again.
    EXPECT_EQ(props.Text("NAME"), "CITIZENS FOR SMITH");
    // The one row is the committee added at the start; neither attempt left a part of itself
    // behind.
    EXPECT_EQ(Count("SELECT count(*) FROM ORGS"), 1);
}

TEST_F(CommitteeFixture, ExistingCommitteeWritesChangesThenClosesOnTheNextFinish) {
    AddCommittee("123-4567");
    CommitteeStore store(db, [this] { return now; });
    // The committee was added through another store, so this one must reload before it can select
    // it.
    store.Reload();
    ASSERT_TRUE(store.SetCurrent("123-4567"));
    CommitteeProperties props(store, prompter, false);
    EXPECT_FALSE(props.FilerIdEnabled());
    EXPECT_EQ(props.FocusColumn(), "ADDRESS1");
    // The id is the key that names and transactions refer to, so it is locked here;
    // CommitteeCommands has its own command for changing it.
    EXPECT_THROW(props.SetField("FILERID", "999-9999"), CivError);

    // Moves the clock to 15 March 2018, so the stamp of this save differs from the one made by the
    // insert.
    now = now.addDays(1);
    props.SetField("ADDRESS2", "Suite 4");
    // With changes pending, Finish writes them and stays open. The second call below finds nothing
    // to write and closes.
    EXPECT_EQ(props.Finish(), Result::Stay);
    EXPECT_EQ(db.Scalar("SELECT ADDRESS2 FROM ORGS WHERE FILERID = '123-4567'").toString(),
              "SUITE 4");
    EXPECT_EQ(db.ReadDateTime(db.Scalar("SELECT MODIFIED_DATE FROM ORGS")), now);
    EXPECT_EQ(props.Finish(), Result::Ok);
}

TEST_F(CommitteeFixture, CancelAsksOnlyWhenThereAreChanges) {
    AddCommittee("123-4567");
    CommitteeStore store(db);
    store.Reload();
    store.SetCurrent("123-4567");
    {
        // An edit of its own, without changes: it closes with no question.
        CommitteeProperties props(store, prompter, false);
        EXPECT_EQ(props.Cancel(), Result::Cancel);
        EXPECT_TRUE(prompter.entries.empty());
    }
    CommitteeProperties props(store, prompter, false);
    props.SetField("CITY", "Mesa");
    // No keeps the edit open with its change, so the next Cancel asks again; Yes then gives the
    // change up.
    prompter.answers = {Prompter::Answer::No, Prompter::Answer::Yes};
    EXPECT_EQ(props.Cancel(), Result::Stay);
    EXPECT_EQ(props.Cancel(), Result::Cancel);
    EXPECT_EQ(prompter.Texts(),
              QStringList(2, "Are you sure you want to cancel changes to Organization Data ?"));
    // The city typed above was never posted.
    EXPECT_EQ(db.Scalar("SELECT CITY FROM ORGS").toString(), "TUCSON");
}

TEST_F(CommitteeFixture, PagesFollowTheCommitteeType) {
    CommitteeStore store(db);
    CommitteeProperties props(store, prompter, true);
    props.SetField("COMMITTEETYPEID", "2");
    EXPECT_FALSE(props.IsPageVisible(Page::Candidate));
    EXPECT_FALSE(props.PrevEnabled());
    std::vector<Page> walked{props.CurrentPage()};
    // Four steps from the first page reach the last one, which makes five pages without the
    // Candidate page.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(props.Next(), Result::Stay);
        walked.push_back(props.CurrentPage());
    }
    EXPECT_EQ(walked, (std::vector<Page>{Page::Committee, Page::Continued, Page::Chairman,
                                         Page::Treasurer, Page::Designee}));
    EXPECT_TRUE(props.PrevEnabled());
    props.Prev();
    EXPECT_EQ(props.CurrentPage(), Page::Treasurer);
    // The type is changed while the Treasurer page is open. From then on the Candidate page stands
    // between Treasurer and Designee, so the next step leads there.
    props.SetField("COMMITTEETYPEID", "1");
    props.Next();
    EXPECT_EQ(props.CurrentPage(), Page::Candidate);
    // Goes on to Designee although year and office are empty: the fields are checked by Finish,
    // not on leaving a page.
    props.Next();
    // Next on the last page is Finish: here refused for the missing year.
    EXPECT_EQ(props.Next(), Result::Stay);
    EXPECT_EQ(prompter.Texts(), QStringList{"Candidate year MUST be specified"});
    // The refused Finish has gone back from Designee to the page with the missing year.
    EXPECT_EQ(props.CurrentPage(), Page::Candidate);
}

TEST_F(CommitteeFixture, ListsOfferCountyOfficesAndEveryState) {
    CommitteeStore store(db);
    CommitteeProperties props(store, prompter, true);
    ASSERT_FALSE(props.Offices().empty());
    for (const Choice& o : props.Offices()) {
        QSqlQuery q = db.Exec("SELECT COUNTYID FROM OFFCODE WHERE OFFICEID = ?", {o.key});
        ASSERT_TRUE(q.next());
        // Every office offered belongs to a county, except the one with id 1, which is allowed
        // without.
        EXPECT_TRUE(o.key == 1 || q.value(0).toInt() != 0) << o.key;
    }
    // Finds an office that the list leaves out. If there were none, min() would give NULL and so
    // 0, which the check below catches before it is used as an office.
    const int statewide = db.Scalar("SELECT min(OFFICEID) FROM OFFCODE WHERE COUNTYID = 0 AND "
                                    "OFFICEID <> 1")
                              .toInt();
    ASSERT_NE(statewide, 0);
    // An office outside the list is refused even when it is set directly and not picked.
    EXPECT_THROW(props.SetField("CANDOFFICEID", QString::number(statewide)), CivError);
    EXPECT_EQ(props.States().size(), Count("SELECT count(*) FROM STATES"));
    EXPECT_TRUE(std::is_sorted(props.States().begin(), props.States().end()));
    EXPECT_EQ(int(props.CommitteeTypes().size()), Count("SELECT count(*) FROM COMTYPE"));
}

// The start is the first cycle of the campaign that the given cycle falls in. A four-year term
// covers two cycles, so the 2018 election starts with 2016. For the 2022 election cycle 2018 lies
// one term earlier, and the answer is again 2016. With a two-year term the start is the cycle
// itself, as 2020 gives 2020.
TEST_F(CommitteeFixture, CampaignSpanOfCandidateCommittees) {
    struct Case {
        int candYear, term, cycle, start;
    } cases[] = {
        {2019, 2, 2018, 2018}, // an odd election year rounds down
        {2018, 4, 2018, 2016}, {2022, 4, 2018, 2016},
        {0, 0, 2020, 2020},    {2020, -4, 2020, 2020}, // a nonsensical term counts as two years
    };
    for (const Case& c : cases)
        EXPECT_EQ(CampaignStartCycle(c.candYear, c.term, c.cycle), c.start)
            << c.candYear << " " << c.term;

    Record r = Committee("123-4567", 1);
    r.Set("CANDYEAR", 2019);
    r.Set("CANDOFFICEID", 5000); // a two-year county seat
    CommitteeStore(db).Insert(r);
    AddCommittee("222-3333", 2);
    EXPECT_EQ(CommitteeCycleBegin(db, prompter, "123-4567", 2018), CycleBeginDate(db, 2018));
    // Pins the date as well, so that an error in CycleBeginDate cannot hide by appearing on both
    // sides of the comparison above.
    EXPECT_EQ(CommitteeCycleBegin(db, prompter, "123-4567", 2018), QDate(2016, 11, 9));
    // A committee of another type has no campaign span and begins with the cycle asked for.
    EXPECT_EQ(CommitteeCycleBegin(db, prompter, "222-3333", 2020), CycleBeginDate(db, 2020));
    EXPECT_EQ(CommitteeCycleEnd(db, 2018), QDate(2018, 12, 31));
}

// A column added to the table must go either on one page or into `notEdited`, or this test fails.
TEST(CommitteePages, EveryEditedColumnIsOnExactlyOnePage) {
    const QStringList notEdited = {
        "REG_DATE",      "AMEND_DATE",    "ALLOWEXCESS",         "EXCESS_DATE",
        "CECAPPLYDATE",  "CECDATE",       "NOACTIVITYDATE",      "LASTREPORTDATE",
        "GENREPORTFLAG", "GENREPORTDATE", "TRIGGERLEVELPRIMARY", "TRIGGERLEVELGENERAL",
        "FORAGAINST",    "STATUS",        "TERM_DATE",           "DELETED",
        "MODIFIED_DATE", "MODIFIED_USER", "CANDOFFICENAME"};
    QStringList onPages;
    for (Page p : CommitteeProperties::AllPages())
        for (const auto& f : CommitteeProperties::PageFields(p))
            onPages << f.column;
    QStringList expected = CommitteeStore::Columns().Names();
    for (const QString& c : notEdited)
        expected.removeAll(c);
    onPages.sort();
    expected.sort();
    // Both lists are sorted because pages and table order their columns differently. Duplicates
    // are kept, so a column on two pages fails just like one that is on none.
    EXPECT_EQ(onPages, expected);
}
