/*
 * Checks the path an import takes from raw bytes to usable values. DelimitedReader splits bytes
 * into records, ContributionLayout turns the header record into column positions, and ImportValues
 * turns single texts into amounts, dates and names. The reader is driven through in-memory
 * buffers, and a saved layout goes through a temporary folder. The groups share no state, so each
 * can change alone. Most are tables of cases whose failure output carries the offending input.
 */
#include "interchange/DelimitedReader.h"
#include "interchange/ContributionLayout.h"
#include "shell/Errors.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Failures show texts as texts.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Reads until Next returns false, so an InvalidImport raised in the middle of the input leaves
// this function and the records gathered so far are lost. The quote test relies on that.
std::vector<QStringList> ReadAll(const QByteArray& bytes, char* delimiter = nullptr) {
    // QBuffer wants a pointer to a QByteArray it may modify, and the argument is const, so it
    // works on a local copy that outlives the reader.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    DelimitedReader reader(buffer);
    std::vector<QStringList> records;
    QStringList fields;
    while (reader.Next(&fields))
        records.push_back(fields);
    // The delimiter is asked for only after reading, because the reader works it out from the
    // input's header line.
    if (delimiter)
        *delimiter = reader.Delimiter();
    return records;
}

// Each case pins both the records and the delimiter. Comma is the answer unless the header holds a
// tab outside quotes: a header of one field, such as "A", still reports a comma. In the stray
// quote case the lone CR ends the header after ab", so the tab on the second line is plain text
// and x"<tab>y stays one field.
TEST(DelimitedReaderTest, ReadsEveryShapeOfRecord) {
    struct Case {
        const char* what;
        QByteArray bytes;
        std::vector<QStringList> expected;
        char delimiter;
    };
    // Blank lines give no record, while a line holding only delimiters gives one of empty fields:
    // ,"", yields three. Bytes that are not valid UTF-8, such as a lone E9, are expected to be
    // read as Windows-1252.
    const Case cases[] = {
        {"plain lines, CR LF", "A,B\r\n1,2\r\n", {{"A", "B"}, {"1", "2"}}, ','},
        {"LF and no end at the last line", "A,B\n1,2", {{"A", "B"}, {"1", "2"}}, ','},
        {"quoted comma", "A,B\n\"Smith, Ann\",2\n", {{"A", "B"}, {"Smith, Ann", "2"}}, ','},
        {"doubled quotes", "A\n\"say \"\"hi\"\"\"\n", {{"A"}, {"say \"hi\""}}, ','},
        {"line break inside quotes",
         "A,B\n\"1 Main St\r\nApt 2\",x\n",
         {{"A", "B"}, {"1 Main St\r\nApt 2", "x"}},
         ','},
        {"empty fields and an empty quoted one",
         "A,B,C\n,\"\",\n",
         {{"A", "B", "C"}, {"", "", ""}},
         ','},
        {"blank lines are passed over", "A\n\n1\r\n\r\n2\n", {{"A"}, {"1"}, {"2"}}, ','},
        {"tab-delimited keeps commas", "A\tB\n1,5\t\"x\"\n", {{"A", "B"}, {"1,5", "x"}}, '\t'},
        {"a tab only inside quotes is not the delimiter",
         "\"A\tB\",C\n1,2\n",
         {{"A\tB", "C"}, {"1", "2"}},
         ','},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "Date,Amount\n1/2/2018,5\n",
         {{"Date", "Amount"}, {"1/2/2018", "5"}},
         ','},
        {"UTF-8 accents",
         "Name\nJos\xC3\xA9\n",
         {{"Name"}, {QString::fromUtf8("Jos\xC3\xA9")}},
         ','},
        {"Windows-1252 accents",
         "Name\nJos\xE9 Pe\xF1"
         "a\n",
         {{"Name"},
          {QString::fromUtf8("Jos\xC3\xA9 Pe\xC3\xB1"
                             "a")}},
         ','},
        {"a quote inside an unquoted field stays", "A\n5\" pipe\n", {{"A"}, {"5\" pipe"}}, ','},
        {"a lone CR ends a line", "A\r1\r", {{"A"}, {"1"}}, ','},
        // Found by fuzzing: a quote inside the header once hid its line end from the
        // delimiter's detection, which then took the next line's tab for the delimiter.
        {"a stray quote in the header decides nothing",
         "ab\"\rx\"\ty\n",
         {{"ab\""}, {"x\"\ty"}},
         ','},
        {"a tab inside a quoted header field after the first",
         "\"A\",\"B\tC\"\n1,2\n",
         {{"A", "B\tC"}, {"1", "2"}},
         ','},
        // Found by fuzzing: each field was decoded as if it began a file, so a U+FEFF at a
        // field's start (one, or two of several) vanished and the text changed on the way.
        {"a U+FEFF after the file's first bytes is text",
         "\xEF\xBB\xBF"
         "A,B\n\xEF\xBB\xBFx,\"\xEF\xBB\xBF\xEF\xBB\xBF\"\n",
         {{"A", "B"}, {QString(QChar(0xFEFF)) + "x", QString(2, QChar(0xFEFF))}},
         ','},
    };
    for (const Case& c : cases) {
        // Zero matches no expected delimiter, so a value that was never filled in fails the check.
        char delimiter = 0;
        EXPECT_EQ(ReadAll(c.bytes, &delimiter), c.expected) << c.what;
        EXPECT_EQ(delimiter, c.delimiter) << c.what;
    }
}

TEST(DelimitedReaderTest, CountsLinesOfRecordsThatSpanLines) {
    QByteArray bytes = "A,B\n\"x\ny\nz\",1\n2,3\n";
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    DelimitedReader reader(buffer);
    QStringList f;
    ASSERT_TRUE(reader.Next(&f));
    EXPECT_EQ(reader.LineNumber(), 1);
    ASSERT_TRUE(reader.Next(&f));
    EXPECT_EQ(reader.LineNumber(), 2);
    ASSERT_TRUE(reader.Next(&f));
    EXPECT_EQ(reader.LineNumber(), 5);
    EXPECT_EQ(f, (QStringList{"2", "3"}));
    EXPECT_FALSE(reader.Next(&f));
}

TEST(DelimitedReaderTest, AQuoteLeftOpenNamesItsLine) {
    const std::pair<QByteArray, const char*> cases[] = {
        {"A\n1\n\"open\n", "Line 3: a quoted field is not closed."},
        {"A\n\"a\"\"\nb\n", "Line 2: a quoted field is not closed."},
    };
    for (const auto& [bytes, message] : cases) {
        try {
            ReadAll(bytes);
            // Reached only if no exception came. Without it, a reader that accepted the input
            // would pass silently.
            ADD_FAILURE() << "no error for " << bytes.constData();
        } catch (const InvalidImport& e) {
            EXPECT_EQ(e.message().toStdString(), message) << bytes.constData();
        }
    }
}

TEST(DelimitedReaderTest, ReadsRecordsLongerThanOnePiece) {
    // A field that straddles the reader's pieces, with a doubled quote at the seam.
    QByteArray big(70000, 'x');
    // Overwriting one x and then inserting a second quote before it leaves a pair at offsets 65535
    // and 65536 of the field, 70001 bytes in all.
    big[65535] = '"';
    big.insert(65535, '"');
    const QByteArray bytes = "A,B\n\"" + big + "\",2\n";
    const auto records = ReadAll(bytes);
    ASSERT_EQ(records.size(), 2u);
    // The pair collapses to a single quote, so the expected field is 70000 characters long.
    QString expected = QString::fromLatin1(big);
    expected.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    EXPECT_EQ(records[1][0], expected);
    EXPECT_EQ(records[1][1], "2");
}

// A minus sign or brackets make an amount negative, with the dollar sign on either side of them:
// $(7.50) is -7.5. Commas must group by thousands and at most two decimals are taken, so 1,23 and
// 12.345 give no value instead of a rounded or guessed one.
TEST(ImportValuesTest, Amounts) {
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"1234.56", 1234.56},
        {"$1,234.56", 1234.56},
        {"(12.00)", -12.0},
        {"-12.00", -12.0},
        {"-$12.00", -12.0},
        {"$-5", -5.0},
        {"$(7.50)", -7.5},
        {"5", 5.0},
        {".5", 0.5},
        {" 25.00 ", 25.0},
        {"1,000,000", 1000000.0},
        {"0", 0.0},
        {"", std::nullopt},
        {"12.345", std::nullopt},
        {"1,23", std::nullopt},
        {"12a", std::nullopt},
        {"$", std::nullopt},
        {"--5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"(5", std::nullopt},

    };
    for (const auto& [text, expected] : cases) {
        const std::optional<Currency> got = ImportValues::ParseAmount(QString::fromLatin1(text));
        // Must stop the test on a mismatch: a value where none was expected would otherwise lead
        // to reading an empty optional below.
        ASSERT_EQ(got.has_value(), expected.has_value()) << text;
        if (got) {
            EXPECT_EQ(*got, Currency::FromDouble(*expected)) << text;
        }
    }
}

// The day is kept as written and never shifted by the zone: 2018-03-15 23:30 -0700 is already the
// 16th in UTC, yet gives the 15th. A bad time such as 25:00:00 refuses the whole text. Two-digit
// years land in this century here, 18 becoming 2018, but three digits are refused.
TEST(ImportValuesTest, Dates) {
    const std::pair<const char*, QDate> cases[] = {
        {"03/15/2018", QDate(2018, 3, 15)},
        {"3/5/18", QDate(2018, 3, 5)},
        {"2018-03-15", QDate(2018, 3, 15)},
        {"2018-03-15 23:30:00 -0700", QDate(2018, 3, 15)},
        {"2018-03-15 23:30:00 -07:00", QDate(2018, 3, 15)},
        {"2018-03-15T01:10:00Z", QDate(2018, 3, 15)},
        {"2018-03-15 01:10:00 UTC", QDate(2018, 3, 15)},
        {"2018-03-15 01:10:00 America/Phoenix", QDate(2018, 3, 15)},
        {"2018-03-15 01:10", QDate(2018, 3, 15)},
        {"02/30/2018", QDate()},
        {"2018-3-15", QDate()},
        {"15.03.2018", QDate()},
        {"2018-03-15 25:00:00", QDate()},
        {"", QDate()},
        {"03/15/218", QDate()},
    };
    for (const auto& [text, expected] : cases) {
        const std::optional<QDate> got = ImportValues::ParseDate(QString::fromLatin1(text));
        // An invalid QDate stands for a refusal, so both kinds of case share one comparison.
        EXPECT_EQ(got.value_or(QDate()), expected) << text;
    }
}

// Parts are trimmed and upper-cased. The comma after the last name belongs to the first name, so
// without one the middle name follows a blank: SMITH Q.
TEST(ImportValuesTest, PersonNamesAreComposedAsTheNamesImportDoes) {
    EXPECT_EQ(ImportValues::PersonName("Smith", "John", "Q", "Jr"), "SMITH, JOHN Q, JR");
    EXPECT_EQ(ImportValues::PersonName(" smith ", "", "", ""), "SMITH");
    EXPECT_EQ(ImportValues::PersonName("Smith", "", "Q", ""), "SMITH Q");
    EXPECT_EQ(ImportValues::PersonName("Smith", " Ann ", "", ""), "SMITH, ANN");
}

// Resolve gives each field its zero-based column. A field that may be absent does not fail the
// match but gets -1, as Fee does here, so callers must test for that before indexing a record.
TEST(ContributionLayoutTest, HeadersMatchIgnoringCaseAndBlanks) {
    QString missing;
    const auto c = ContributionLayout::OnlinePlatform().Resolve(
        {" receipt id", "DATE ", "amount", "donor last name", "Donor First Name"}, &missing);
    ASSERT_TRUE(c);
    EXPECT_EQ((*c)[ImportField::ReceiptId], 0);
    EXPECT_EQ((*c)[ImportField::LastName], 3);
    EXPECT_EQ((*c)[ImportField::FirstName], 4);
    EXPECT_EQ((*c)[ImportField::Fee], -1);
}

// The message names the layout's field first and then, where the layout looks for a different
// header, that header in brackets. Generic gives the bare field name.
TEST(ContributionLayoutTest, AMissingFieldIsNamed) {
    const std::pair<QStringList, const char*> cases[] = {
        {{"Amount", "Donor Last Name"}, "DATE (\"Date\")"},
        {{"Date", "Donor Last Name"}, "AMOUNT (\"Amount\")"},
        {{"Date", "Amount", "Donor First Name"}, "LASTNAME (\"Donor Last Name\")"},
    };
    for (const auto& [headers, expected] : cases) {
        QString missing;
        EXPECT_FALSE(ContributionLayout::OnlinePlatform().Resolve(headers, &missing));
        EXPECT_EQ(missing, expected);
    }
    QString missing;
    EXPECT_FALSE(ContributionLayout::Generic().Resolve({"DATE", "AMOUNT", "FIRSTNAME"}, &missing));
    EXPECT_EQ(missing, "LASTNAME");
    // An organisation's file needs no last name.
    EXPECT_TRUE(ContributionLayout::Generic().Resolve({"DATE", "AMOUNT", "NAME"}, &missing));
}

// A header that was never set reads back as empty text. Built-in layouts are found by name without
// a file, so their names cannot be saved over, and names holding a slash or a dot are refused.
TEST(ContributionLayoutTest, SavedLayoutsRoundTripAndNamesStayInTheirFolder) {
    QTemporaryDir dir;
    ContributionLayout l;
    l.SetName("Bank export");
    l.SetHeader(ImportField::Date, "Posted");
    l.SetHeader(ImportField::Amount, "Sum");
    l.SetHeader(ImportField::Name, "Payer");
    l.Save(dir.path());
    EXPECT_EQ(ContributionLayout::SavedNames(dir.path()), QStringList{"Bank export"});
    const ContributionLayout back = ContributionLayout::Named(dir.path(), "Bank export");
    EXPECT_EQ(back.Header(ImportField::Date), "Posted");
    EXPECT_EQ(back.Header(ImportField::Name), "Payer");
    EXPECT_EQ(back.Header(ImportField::Fee), "");
    for (const char* bad : {"../evil", "a/b", "", "Generic", "x.y"}) {
        // A copy of a layout that has just been saved, so only the name can be the cause of the
        // throw.
        ContributionLayout b = l;
        b.SetName(bad);
        EXPECT_THROW(b.Save(dir.path()), CivError) << bad;
    }
    EXPECT_THROW(ContributionLayout::Named(dir.path(), "../Bank export"), CivError);
    EXPECT_THROW(ContributionLayout::Named(dir.path(), "Nothing"), CivError);
    EXPECT_EQ(ContributionLayout::Named(dir.path(), "online platform").Header(ImportField::Zip),
              "Donor ZIP");
}

} // namespace
