/*
 * Checks the text layer of the data exchange: how timestamps, tab-separated lines, column names
 * and numbers are read and written, and how the encoding of a file is decided from its bytes. The
 * cases pair literal input with the expected result. Detect puts a byte array behind an in-memory
 * device, so the encoding tests need no file on disk. The tests share no state and can run in any
 * order.
 */
#include "interchange/BackupFormat.h"
#include "interchange/TextDecoding.h"

#include <QBuffer>
#include <cmath>
#include <cstring>
#include <random>
#include <gtest/gtest.h>

namespace {

TEST(BackupFormatTest, TimestampsReadWhatTheWriterAndTheWindowsProgramWrite) {
    struct Case {
        const char* text;
        QDateTime expected; // invalid: refused
    };
    const QDate d(2018, 2, 1);
    // With an AM or PM mark the hour runs from 1 to 12: 12:30:00 pm is 12:30 and 12:59:59 AM is
    // 0:59:59, while 13 PM and 0 AM are refused. Without a mark, 14:05 is read on the 24-hour
    // clock. Month, day and hour may have one digit, but a one-digit minute is refused.
    const Case cases[] = {
        {"02/01/2018", QDateTime(d, QTime(0, 0))},
        {"2/1/2018 2:05:09 PM", QDateTime(d, QTime(14, 5, 9))},
        {"02/01/2018 12:00:00 AM", QDateTime(d, QTime(0, 0))},
        {"02/01/2018 12:30:00 pm", QDateTime(d, QTime(12, 30))},
        {"02/01/2018 14:05", QDateTime(d, QTime(14, 5))},
        {"13/01/2018", {}},
        {"02/30/2018", {}},
        {"02/01/2018 13:00:00 PM", {}},
        {"02/01/2018 0:00:00 AM", {}},
        {"2018-02-01", {}},
        {"02/01/2018 2:05:09 PM x", {}},
        {"12/31/2018 12:59:59 AM", QDateTime(QDate(2018, 12, 31), QTime(0, 59, 59))},
        {"2/1/2018  2:05:09 PM", QDateTime(d, QTime(14, 5, 9))},
        {"02/01/2018 2:05:09PM", QDateTime(d, QTime(14, 5, 9))},
        {"02/01/2018 2:5:09 PM", {}},
        {"02/01/2018 2:05:60 PM", {}},
        {"002/01/2018", {}},
    };
    for (const Case& c : cases) {
        const auto parsed = BackupFormat::ParseTimestamp(c.text);
        // A refused text gives an empty optional, which value_or turns into the same invalid
        // QDateTime that the refused rows hold.
        EXPECT_EQ(parsed.value_or(QDateTime()), c.expected) << c.text;
        // The reader's quick reading of the written form agrees, and refuses the same.
        QDate date;
        QTime time;
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(BackupFormat::ParseTimestamp(QStringView(text), date, time),
                  c.expected.isValid())
            << c.text;
        // The date and time are compared only after an accepted text; nothing here fixes what a
        // refusal leaves in them.
        if (c.expected.isValid()) {
            EXPECT_EQ(QDateTime(date, time), c.expected) << c.text;
        }
    }
    // What the writer gives the reader takes back, midnight as a bare date.
    for (const QDateTime& t : {QDateTime(d, QTime(0, 0)), QDateTime(d, QTime(0, 0, 1)),
                               QDateTime(d, QTime(12, 0)), QDateTime(d, QTime(23, 59, 59))})
        EXPECT_EQ(BackupFormat::ParseTimestamp(BackupFormat::FormatTimestamp(t)), t)
            << BackupFormat::FormatTimestamp(t).toStdString();
    EXPECT_EQ(BackupFormat::FormatTimestamp(QDateTime(d, QTime(0, 0))), "02/01/2018");
    EXPECT_EQ(BackupFormat::FormatTimestamp(QDateTime(d, QTime(12, 0))), "02/01/2018 12:00:00 PM");
}

TEST(BackupFormatTest, LinesSplitAtTabsWithTrimmedFieldsAndNothingAfterTheLastTab) {
    EXPECT_EQ(BackupFormat::SplitLine(""), QStringList());
    EXPECT_EQ(BackupFormat::SplitLine("A\t B \t\tC\r"), QStringList({"A", "B", "", "C"}));
    // A tab ends a field, so the last tab here adds nothing, while in the next case the second tab
    // ends an empty second field.
    EXPECT_EQ(BackupFormat::SplitLine("A\tB\t"), QStringList({"A", "B"}));
    EXPECT_EQ(BackupFormat::SplitLine("A\t\t"), QStringList({"A", ""}));
    EXPECT_EQ(BackupFormat::MapColumnName("Fax"), "FAXPHONE");
    EXPECT_EQ(BackupFormat::MapColumnName("candIncumbent"), "CANDINCUMBANT");
    EXPECT_EQ(BackupFormat::MapColumnName("name"), "NAME");
    EXPECT_EQ(BackupFormat::FormatDouble(150), "150");
    EXPECT_EQ(BackupFormat::FormatDouble(1234.56), "1234.56");
    // In binary the sum is -0.30000000000000004; fifteen digits round the tail away.
    EXPECT_EQ(BackupFormat::FormatDouble(-0.1 - 0.2), "-0.3");
}

// The writer formats numbers itself; its text must be the general form Qt writes with 15
// significant digits, for amounts and for the awkward values around the form's edges.
TEST(BackupFormatTest, NumbersAreWrittenAsTheGeneralFormWithFifteenDigits) {
    // The general form changes to an exponent below 1e-4 and from 1e15 on, so values sit on both
    // sides of each edge. 999999999999999.9 has to round up to 1e15 and so crosses over.
    std::vector<double> values = {0.0,     -0.0,    1.0,      150.5,   0.1 + 0.2, 1e-5,
                                  1.5e-5,  1e-4,    123456789012345.0, 1e15,    1234567890123456.0,
                                  1e21,    -1e300,  5e-324,   0.30000000000000004,
                                  999999999999999.9, 99999.999999999999, 2.5,  1e100 / 3};
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937_64 random(15);
    for (int i = 0; i < 20000; ++i) {
        // Cents of everyday amounts, then doubles of any size.
        values.push_back(double(std::int64_t(random() % 2000000000) - 1000000000) / 100.0);
        double any;
        const std::uint64_t bits = random();
        std::memcpy(&any, &bits, sizeof any);
        // Random bits can also spell an infinity or a NaN, which are left out.
        if (std::isfinite(any))
            values.push_back(any);
    }
    for (const double v : values)
        ASSERT_EQ(BackupFormat::FormatDouble(v), QString::number(v, 'g', 15)) << v;
}

TextDecoding::Encoding Detect(const QByteArray& bytes) {
    // QBuffer takes a pointer to a byte array it may change, hence the copy, which has to outlive
    // the buffer.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return TextDecoding::DetectEncoding(buffer);
}

TEST(TextDecodingTest, AFileIsUtf8OnlyWhenEveryByteOfItIs) {
    using TextDecoding::Encoding;
    const QString name = QString::fromUtf8("MU\u00d1OZ, JOS\u00c9");
    EXPECT_EQ(Detect(name.toUtf8()), Encoding::Utf8);
    EXPECT_EQ(Detect("MU\xd1OZ, JOS\xc9"), Encoding::Windows1252);
    EXPECT_EQ(TextDecoding::Decode("MU\xd1OZ, JOS\xc9", Encoding::Windows1252), name);
    EXPECT_EQ(TextDecoding::Decode("\x80\x93\x94", Encoding::Windows1252),
              QString::fromUtf8("\u20ac\u201c\u201d"));
    // A character split between two pieces of the file is still one character; a bad byte far
    // into the file decides for the whole file.
    EXPECT_EQ(Detect(QByteArray((1 << 16) - 1, 'a') + name.toUtf8()), Encoding::Utf8);
    EXPECT_EQ(Detect(name.toUtf8() + QByteArray(300000, 'a') + "\xe9"), Encoding::Windows1252);
    EXPECT_EQ(Detect("\xc3"), Encoding::Windows1252);     // cut off inside a character
    EXPECT_EQ(Detect("\xc0\xaf"), Encoding::Windows1252); // overlong form
    // The three leading bytes are the UTF-8 byte order mark. Left in place, it would become part
    // of the first field.
    EXPECT_EQ(TextDecoding::Decode("\xef\xbb\xbf!HDR", Encoding::Utf8), "!HDR");
}

} // namespace
