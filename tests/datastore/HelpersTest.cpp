/*
 * Pins down the datastore's text helpers and its single-value look-ups. The text helpers are
 * tested with tables of input and expected output, and the e-mail check is also compared with a
 * regular expression over an exhaustive set of short texts. The look-ups run against two small
 * tables that the fixture builds anew for each test. Failures there come out in three ways: a null
 * value for a row or column that is not found, a DatabaseError for a bad name or a missing table,
 * and, from the office functions, an empty result with a message to the prompter.
 */
#include "datastore/Helpers.h"
#include "Version.h"
#include "datastore/Database.h"
#include "shell/Errors.h"
#include "support/FakePrompter.h"
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

// A Mc or Mac prefix raises the letter after it, with no exception for short surnames, so MACK
// becomes MacK. II, III and IV stay in capitals only as a suffix after other words: SMITH, JOHN IV
// keeps its IV, while IV alone becomes Iv and II SMITH becomes Ii Smith. An apostrophe, a hyphen
// or a digit also starts a new word, hence 4Th.
TEST(ProperCaseName, FollowsTheNamePrefixAndSuffixRules) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"MCDONALD, JOHN", "McDonald, John"},
        {"MACDONALD", "MacDonald"},
        {"MACK", "MacK"},
        {"VAN DYKE", "Van Dyke"},
        {"VANCE", "Vance"},
        {"SMITH, JOHN III", "Smith, John III"},
        {"SMITH, JOHN II", "Smith, John II"},
        {"SMITH, JOHN IV", "Smith, John IV"},
        {"II SMITH", "Ii Smith"},
        {"IVAN", "Ivan"},
        {"O'BRIEN", "O'Brien"},
        {"IV", "Iv"},
        {"MC", "Mc"},
        {"", ""},
        {"jones-smith", "Jones-Smith"},
        {"4TH STREET PAC", "4Th Street Pac"},
        {"de la cruz", "De La Cruz"},
        {"MU\u00d1OZ, JOS\u00c9", "Mu\u00f1oz, Jos\u00e9"},
        {"\u00c9MILE \u00c7ELIK-\u00d8STBY", "\u00c9mile \u00c7elik-\u00d8stby"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProperCaseName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// The first comma ends the last name and the second starts the suffix, which takes all the rest,
// so JR, ESQ stays together. Between them the first word is the first name and the remaining words
// are the middle name. Text without a comma goes whole into last, which keeps a company name in
// one piece. Blanks around the parts are dropped.
TEST(SplitName, SplitsLastFirstMiddleSuffix) {
    struct Case {
        const char* in;
        const char *last, *first, *middle, *suffix;
    } cases[] = {
        {"SMITH, JOHN Q, JR", "SMITH", "JOHN", "Q", "JR"},
        {"ACME PRINTING", "ACME PRINTING", "", "", ""},
        {"DOE,  JANE", "DOE", "JANE", "", ""},
        {"  SMITH ,  JOHN  QUINCY ADAMS ,  III ", "SMITH", "JOHN", "QUINCY ADAMS", "III"},
        {"SMITH,, JR", "SMITH", "", "", "JR"},
        {"SMITH, JOHN, JR, ESQ", "SMITH", "JOHN", "", "JR, ESQ"},
        {"SMITH,", "SMITH", "", "", ""},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        const SplitNameResult r = SplitName(QString::fromUtf8(c.in));
        EXPECT_EQ(r.last, c.last) << c.in;
        EXPECT_EQ(r.first, c.first) << c.in;
        EXPECT_EQ(r.middle, c.middle) << c.in;
        EXPECT_EQ(r.suffix, c.suffix) << c.in;
    }
}

TEST(Version, FormsFromTheFourNumbers) {
    const VersionNumbers v{2, 13, 4, 57, true};
    EXPECT_EQ(ProgramVersionText(v), "2.13 Rel 4 Bld 57");
    EXPECT_EQ(FileVersionText(v), "2.13.4.57");
    // The parts are added as major * 1000000 + minor * 10000 + release * 100 + build, here 2000000
    // + 130000 + 400 + 57.
    EXPECT_EQ(ProgramVersionNumber(v), 2130457);
    // Numbers past two digits overlap their neighbours' places; the sum is what backups hold.
    EXPECT_EQ(ProgramVersionNumber(VersionNumbers{1, 0, 120, 3, true}), 1012003);

    // A value-initialised set stands for no version at all, so the texts are empty instead of a
    // row of zeros.
    const VersionNumbers none{};
    EXPECT_EQ(ProgramVersionText(none), "");
    EXPECT_EQ(FileVersionText(none), "");
    EXPECT_EQ(ProgramVersionNumber(none), 0);
}

TEST(Version, ComesFromTheCompiledInNumbers) {
    // The + 0 keeps each expression valid when its macro is defined but empty: it then reads as +
    // 0 and gives 0.
    const int major = CIVORA_VERSION_MAJOR + 0, minor = CIVORA_VERSION_MINOR + 0,
              release = CIVORA_VERSION_RELEASE + 0, build = CIVORA_VERSION_BUILD + 0;
    EXPECT_EQ(FileVersionText(),
              QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build));
    EXPECT_EQ(ProgramVersionText(),
              QStringLiteral("%1.%2 Rel %3 Bld %4").arg(major).arg(minor).arg(release).arg(build));
    EXPECT_EQ(ProgramVersionNumber(), major * 1000000LL + minor * 10000 + release * 100 + build);
}

TEST(IsValidEmail, AcceptsAndRefuses) {
    struct Case {
        const char* address;
        bool valid;
    } cases[] = {
        {"a@b.co", true},    {"1@b.co", false},
        {"a@b.c", false},    {"john.q-public_1@mail.example-host.org", true},
        {"a.@b.co", false},  {"a@-b.co", false},
        {"a@b.co.", false},  {"A@B.CO", true},
        {"a@b.co\n", false}, {" a@b.co", false},
        {"a@b", false},      {"", false},
        {"a@@b.co", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidEmail(QString::fromUtf8(c.address)), c.valid) << c.address;
}

TEST(IsValidEmail, AgreesWithTheOriginalPatternOnEveryShortText) {
    // The pattern as users know it; ours is written differently for speed, so compare
    // them on every text of up to eight characters over one character of each class that
    // the patterns tell apart ("_" behaves as "-" everywhere).
    const QRegularExpression original(QStringLiteral(
        "^[a-zA-Z]([\\w\\.-]*[a-zA-Z0-9])*@[a-zA-Z0-9]+([\\w\\.-]*[a-zA-Z0-9])*\\.[a-zA-Z]"
        "[a-zA-Z\\.]*[a-zA-Z]$"));
    const QString alphabet = QStringLiteral("a1.-@");
    int mismatches = 0, matches = 0;
    for (int len = 1; len <= 8; ++len) {
        std::vector<int> idx(len, 0);
        for (;;) {
            QString s(len, QLatin1Char(' '));
            for (int i = 0; i < len; ++i)
                s[i] = alphabet.at(idx[i]);
            const bool expected = original.match(s).hasMatch();
            matches += expected;
            // The order of the conditions matters: mismatches goes up for each difference, but
            // only the first nine are printed, so one broken rule does not flood the output.
            if (IsValidEmail(s) != expected && ++mismatches < 10)
                ADD_FAILURE() << qPrintable(s) << " expected " << expected;
            // Steps idx like an odometer: the last position goes up, and one that reaches the
            // alphabet's end returns to 0 and carries to its left. After "a@", positions {0, 4},
            // comes {1, 0}, which is "1a". When the carry runs off the left end, i is -1 and this
            // length is done.
            int i = len - 1;
            while (i >= 0 && ++idx[i] == alphabet.size())
                idx[i--] = 0;
            if (i < 0)
                break;
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(matches, 50); // the alphabet does produce valid addresses
}

TEST(IsValidEmail, LongNearMissesAreRefused) {
    // The hyphen spoils the text only after 5000 good characters. A pattern with a repetition
    // inside a repeated group can split such a run in a huge number of ways before it gives up, so
    // matching that way would show here as a test that hardly ends.
    EXPECT_FALSE(IsValidEmail(QString(5000, QLatin1Char('a')) + QStringLiteral("-@b.co")));
    EXPECT_FALSE(IsValidEmail(QStringLiteral("a@") + QString(5000, QLatin1Char('a')) +
                              QStringLiteral("-.co")));
    EXPECT_TRUE(IsValidEmail(QString(300, QLatin1Char('a')) + QStringLiteral("@") +
                             QString(300, QLatin1Char('b')) + QStringLiteral(".com")));
}

// The two directions are not mirror images. Ids 1 to 11 have codes and other ids give "U", but the
// reverse look-up knows only the codes of ids 1 to 8: LA is the code of 11 and still comes back as
// -1. The reverse is also exact about case and blanks, so "i" and " I" are unknown.
TEST(NameTypes, CodesAndTheirReverse) {
    EXPECT_EQ(NameTypeCodes().size(), 11);
    EXPECT_EQ(NameTypeCode(1), "I");
    EXPECT_EQ(NameTypeCode(7), "CC");
    EXPECT_EQ(NameTypeCode(11), "LA");
    for (int outside : {0, 12, -1})
        EXPECT_EQ(NameTypeCode(outside), "U") << outside;

    for (int id = 1; id <= 8; ++id)
        EXPECT_EQ(NameTypeFromCode(NameTypeCode(id)), id) << id;
    for (const char* code : {"PA", "CO", "LA", "i", "U", "", "cc", " I"})
        EXPECT_EQ(NameTypeFromCode(QString::fromUtf8(code)), -1) << code;
}

// Gives each test its own database with three offices and three names.
class LookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Open(TestConnectionParams(dir.File(QStringLiteral("lookup.db"))));
        db.Execute(QStringLiteral("CREATE TABLE OFFCODE (OFFICEID INTEGER PRIMARY KEY, "
                                  "OFFICENAME VARCHAR(45), OFFICETERM INTEGER)"));
        db.Execute(QStringLiteral("INSERT INTO OFFCODE VALUES (?, ?, ?)"),
                   {5000, QStringLiteral("Board of Supervisors, District 1"), 2});
        db.Execute(QStringLiteral("INSERT INTO OFFCODE VALUES (?, ?, ?)"),
                   {5701, QStringLiteral("County Attorney"), 4});
        // This office exists but has a null name and term, which must read the same as an unknown
        // office.
        db.Execute(QStringLiteral("INSERT INTO OFFCODE VALUES (?, ?, ?)"),
                   {6000, QVariant(), QVariant()});
        db.Execute(QStringLiteral("CREATE TABLE NAMES2 (FILERID VARCHAR(20), NAMEID INTEGER, "
                                  "NAMETYPEID INTEGER)"));
        // Neither key column is unique by itself: 100-0001 occurs twice, and so does NAMEID 1.
        // Only the pair picks out one row.
        for (const auto& row : {QVariantList{QStringLiteral("100-0001"), 1, 1},
                                QVariantList{QStringLiteral("100-0001"), 2, 5},
                                QVariantList{QStringLiteral("100-0002"), 1, 2}})
            db.Execute(QStringLiteral("INSERT INTO NAMES2 VALUES (?, ?, ?)"), row);
    }

    // Members are destroyed in reverse order, so db goes before the directory its file was opened
    // in.
    TempDataDir dir;
    Database db{QStringLiteral("lookup-test")};
    FakePrompter prompter;
};

TEST_F(LookupTest, FindsTheValueOfTheMatchingRow) {
    EXPECT_EQ(LookupValue(db, QStringLiteral("OffCode"), QStringLiteral("OfficeID"), 5701,
                          QStringLiteral("OfficeName"))
                  .toString(),
              "County Attorney");
    EXPECT_TRUE(LookupValue(db, QStringLiteral("OffCode"), QStringLiteral("OfficeID"), 1234,
                            QStringLiteral("OfficeName"))
                    .isNull());
    // A key value that looks like SQL is only ever a value.
    EXPECT_TRUE(LookupValue(db, QStringLiteral("OffCode"), QStringLiteral("OfficeID"),
                            QStringLiteral("0 OR 1=1"), QStringLiteral("OfficeName"))
                    .isNull());
    // An unknown column is a failed look-up, not an error.
    EXPECT_TRUE(LookupValue(db, QStringLiteral("OffCode"), QStringLiteral("OfficeID"), 5701,
                            QStringLiteral("NoSuchColumn"))
                    .isNull());
}

TEST_F(LookupTest, CompositeKeys) {
    const QString table = QStringLiteral("NAMES2"), keys = QStringLiteral("FilerID;NameID"),
                  result = QStringLiteral("NAMETYPEID");
    // The column names are separated by semicolons and take the list's values by position.
    EXPECT_EQ(LookupValue(db, table, keys, QVariantList{QStringLiteral("100-0001"), 2}, result), 5);
    EXPECT_EQ(LookupValue(db, table, keys, QVariantList{QStringLiteral("100-0002"), 1}, result), 2);
    EXPECT_TRUE(
        LookupValue(db, table, keys, QVariantList{QStringLiteral("100-0002"), 2}, result).isNull());
    // One value for two key columns is a caller's mistake and throws, unlike a pair that matches
    // no row.
    EXPECT_THROW(LookupValue(db, table, keys, QVariantList{QStringLiteral("100-0001")}, result),
                 DatabaseError);
}

TEST_F(LookupTest, RefusesNamesThatAreNotIdentifiers) {
    const QString ok = QStringLiteral("OFFICEID");
    // Names cannot be bound as parameters the way values can, so they have to be plain
    // identifiers. Each bad name is tried as table, key column and result column in turn.
    const char* bad[] = {"OFFCODE; DROP TABLE OFFCODE",
                         "OFFCODE WHERE 1=1 --",
                         "1OFFCODE",
                         "",
                         "\"OFFCODE\"",
                         "OFF CODE",
                         "OFFCODE;"};
    for (const char* name : bad) {
        const QString n = QString::fromUtf8(name);
        EXPECT_THROW(LookupValue(db, n, ok, 1, ok), DatabaseError) << name;
        EXPECT_THROW(LookupValue(db, QStringLiteral("OFFCODE"), n, 1, ok), DatabaseError) << name;
        EXPECT_THROW(LookupValue(db, QStringLiteral("OFFCODE"), ok, 1, n), DatabaseError) << name;
    }
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT count(*) FROM OFFCODE")).toInt(), 3);
}

TEST_F(LookupTest, AMissingTableIsAnError) {
    // A missing table throws, whereas an unknown column in an existing table only gives null.
    EXPECT_THROW(LookupValue(db, QStringLiteral("NOSUCHTABLE"), QStringLiteral("ID"), 1,
                             QStringLiteral("NAME")),
                 DatabaseError);
}

TEST_F(LookupTest, AFailedLookUpInsideATransactionLeavesItUsable) {
    const QString insert = QStringLiteral("INSERT INTO OFFCODE VALUES (?, ?, ?)");
    // Some database engines refuse further statements in a transaction once one has failed. The
    // look-ups below fail in different ways, and the transaction must still read, write and commit
    // afterwards.
    Transaction tx(db);
    db.Execute(insert, {5702, QStringLiteral("Sheriff"), 4});
    EXPECT_TRUE(LookupValue(db, QStringLiteral("OffCode"), QStringLiteral("OfficeID"), 5702,
                            QStringLiteral("NoSuchColumn"))
                    .isNull());
    EXPECT_TRUE(LookupValue(db, QStringLiteral("OffCode"), QStringLiteral("OfficeID"),
                            QStringLiteral("0 OR 1=1"), QStringLiteral("OfficeName"))
                    .isNull());
    EXPECT_THROW(LookupValue(db, QStringLiteral("NOSUCHTABLE"), QStringLiteral("ID"), 1,
                             QStringLiteral("NAME")),
                 DatabaseError);
    // Finding the uncommitted row shows that the failures did not roll back the earlier insert.
    EXPECT_EQ(LookupValue(db, QStringLiteral("OffCode"), QStringLiteral("OfficeID"), 5702,
                          QStringLiteral("OfficeName"))
                  .toString(),
              "Sheriff");
    db.Execute(insert, {5703, QStringLiteral("Constable"), 2});
    EXPECT_NO_THROW(tx.Commit());
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT count(*) FROM OFFCODE WHERE OFFICEID IN (?, ?)"),
                        {5702, 5703})
                  .toInt(),
              2);
}

TEST_F(LookupTest, OfficeNameAndTerm) {
    EXPECT_EQ(OfficeName(db, prompter, 5000), "Board of Supervisors, District 1");
    EXPECT_EQ(OfficeTerm(db, prompter, 5000), 2);
    EXPECT_EQ(OfficeTerm(db, prompter, 5701), 4);
    // Unknown office, or one with empty columns: empty results and no message.
    EXPECT_EQ(OfficeName(db, prompter, 42), "");
    EXPECT_EQ(OfficeTerm(db, prompter, 42), 0);
    EXPECT_EQ(OfficeName(db, prompter, 6000), "");
    EXPECT_EQ(OfficeTerm(db, prompter, 6000), 0);
    EXPECT_TRUE(prompter.entries.empty());
}

TEST_F(LookupTest, OfficeLookupFailuresAreReportedAndGiveEmptyResults) {
    // With the table gone the look-up itself throws, and the office functions must turn that into
    // a message and an empty result.
    db.Execute(QStringLiteral("DROP TABLE OFFCODE"));
    EXPECT_EQ(OfficeName(db, prompter, 5000), "");
    EXPECT_EQ(OfficeTerm(db, prompter, 5000), 0);
    // Stops the test here if a message is absent, since the checks below index both entries.
    ASSERT_EQ(prompter.entries.size(), 2u);
    EXPECT_EQ(prompter.entries[0].kind, Prompter::Kind::Error);
    EXPECT_TRUE(prompter.entries[0].text.startsWith("OfficeLookup: "))
        << qPrintable(prompter.entries[0].text);
    // The engine's own words, which name the table.
    EXPECT_TRUE(prompter.entries[0].text.contains("offcode", Qt::CaseInsensitive))
        << qPrintable(prompter.entries[0].text);
    EXPECT_TRUE(prompter.entries[1].text.startsWith("LookupTerm: "))
        << qPrintable(prompter.entries[1].text);
}
