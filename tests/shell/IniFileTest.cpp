/*
 * Checks IniFile against a real file: a test lays down raw bytes with Put, works on them through
 * an IniFile for the same path, and compares what Get reads back, so layout and line ends are
 * checked along with values. The disk is the shared state: objects on one path see each other's
 * writes and changes made past them. Section and key names match without regard to case.
 */
#include "shell/IniFile.h"
#include "shell/Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QString Path() const { return m_dir.filePath(QStringLiteral("civdesk.ini")); }
    // Without QIODevice::Text the bytes go out untranslated, so the caller chooses LF or CRLF. The
    // file is closed when f goes out of scope.
    void Put(const QByteArray& data) const {
        QFile f(Path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }
    // A missing file gives an empty array, the same as an empty file.
    QByteArray Get() const {
        QFile f(Path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(IniFileTest, WritesKeepSectionsKeysAndCommentsInPlace) {
    Put("; shared by civdesk and civupdate\n"
        "[General]\n"
        "LastOrg=123-4567\n"
        "; last backup\n"
        "BackupFile=/tmp/b.txt\n"
        "\n"
        "[UPDATER]\n"
        "LastVersion=1.0.0.1\n");
    IniFile ini(Path());
    ini.WriteString("general", "lastorg", "765-4321"); // existing key, other spelling
    ini.WriteInteger("General", "BackupCount", 3);     // new key: after the last entry
    ini.WriteString("Window", "Left", "10");           // new section: at the end
    // LastOrg keeps the file's spelling though the call said lastorg. BackupCount goes in ahead of
    // the blank line that ends its section.
    EXPECT_EQ(Get(), "; shared by civdesk and civupdate\n"
                     "[General]\n"
                     "LastOrg=765-4321\n"
                     "; last backup\n"
                     "BackupFile=/tmp/b.txt\n"
                     "BackupCount=3\n"
                     "\n"
                     "[UPDATER]\n"
                     "LastVersion=1.0.0.1\n"
                     "[Window]\n"
                     "Left=10\n");
    EXPECT_EQ(ini.ReadSection("GENERAL"), QStringList({"LastOrg", "BackupFile", "BackupCount"}));
    EXPECT_EQ(ini.ReadSectionValues("general"),
              QStringList({"LastOrg=765-4321", "BackupFile=/tmp/b.txt", "BackupCount=3"}));
    EXPECT_EQ(ini.ReadSections(), QStringList({"General", "UPDATER", "Window"}));
}

TEST_F(IniFileTest, ReadsCrLfAndKeepsTheFilesLineEnds) {
    Put("\xEF\xBB\xBF[db]\r\n path = /var/data \r\nusername=sysdba\r\n");
    IniFile ini(Path());
    EXPECT_EQ(ini.ReadString("DB", "PATH"), "/var/data");
    EXPECT_EQ(ini.ReadString("db", "username"), "sysdba");
    EXPECT_EQ(ini.ReadString("db", "password", "ploverhat"), "ploverhat");
    EXPECT_EQ(ini.ReadString("nosuch", "path", "x"), "x");
    ini.WriteString("db", "password", "secret");
    // Writing one key drops the byte order mark and trims the spaces around path and its value;
    // the new line ends in CRLF like the rest.
    EXPECT_EQ(Get(), "[db]\r\npath=/var/data\r\nusername=sysdba\r\npassword=secret\r\n");
}

// The whole text must parse: "12abc" and "1.5" give the default, as does "99999999999", too large
// for a 32-bit int. A boolean is an integer other than zero, so "-3" is true; for "abc" the true
// is the default.
TEST_F(IniFileTest, IntegersAndBooleansFallBackToTheDefaultWhenUnreadable) {
    struct Case {
        const char* text;
        int integer;  // read with default -1
        bool boolean; // read with default true
    } cases[] = {
        {"42", 42, true},          {" 7 ", 7, true},  {"-3", -3, true},    {"0", 0, false},
        {"0x1F", 31, true},        {"abc", -1, true}, {"12abc", -1, true}, {"", -1, true},
        {"99999999999", -1, true}, {"1.5", -1, true}, {"2", 2, true},
    };
    IniFile ini(Path());
    for (const auto& c : cases) {
        ini.WriteString("S", "K", c.text);
        EXPECT_EQ(ini.ReadInteger("S", "K", -1), c.integer) << c.text;
        EXPECT_EQ(ini.ReadBool("S", "K", true), c.boolean) << c.text;
    }
    EXPECT_FALSE(ini.ReadBool("S", "missing", false));
    ini.WriteBool("S", "On", true);
    ini.WriteBool("S", "Off", false);
    EXPECT_EQ(ini.ReadString("S", "On"), "1");
    EXPECT_EQ(ini.ReadString("S", "Off"), "0");
}

TEST_F(IniFileTest, DeleteKeyAndEraseSection) {
    Put("[Restore]\nTNamesListForm=0\nTRegisterForm0=100\n[Window]\nLeft=1\nTop=2\n");
    IniFile ini(Path());
    EXPECT_TRUE(ini.SectionExists("restore"));
    EXPECT_TRUE(ini.ValueExists("WINDOW", "top"));
    ini.DeleteKey("window", "TOP");
    EXPECT_FALSE(ini.ValueExists("Window", "Top"));
    EXPECT_EQ(ini.ReadSection("Window"), QStringList({"Left"}));
    ini.EraseSection("RESTORE");
    EXPECT_FALSE(ini.SectionExists("Restore"));
    EXPECT_TRUE(ini.ReadSectionValues("Restore").isEmpty());
    EXPECT_EQ(Get(), "[Window]\nLeft=1\n");
    // Removing what is not there changes nothing.
    ini.DeleteKey("Window", "Width");
    ini.EraseSection("Nothing");
    EXPECT_EQ(Get(), "[Window]\nLeft=1\n");
}

TEST_F(IniFileTest, ALineBreakInAValueCannotAddKeys) {
    IniFile ini(Path());
    ini.WriteString("General", "ExportFile", "a.txt\n[db]\r\npassword=x");
    EXPECT_FALSE(ini.SectionExists("db"));
    EXPECT_EQ(ini.ReadSection("General"), QStringList({"ExportFile"}));
    // Each line-break character becomes one space: the LF leaves one, the CRLF two. A second
    // IniFile reads the value back from the disk.
    EXPECT_EQ(IniFile(Path()).ReadString("General", "ExportFile"), "a.txt [db]  password=x");
}

TEST_F(IniFileTest, SeesChangesMadeByAnotherProgram) {
    IniFile mine(Path());
    IniFile theirs(Path());
    EXPECT_EQ(mine.ReadString("UPDATER", "LastVersion"), "");
    theirs.WriteString("UPDATER", "LastVersion", "1.0.0.2");
    // mine has already looked once, before the file existed, and must not go on answering from
    // that.
    EXPECT_EQ(mine.ReadString("UPDATER", "LastVersion"), "1.0.0.2");
    // Same size, written straight to the file: still noticed.
    Put("[UPDATER]\nLastVersion=1.0.0.3\n");
    EXPECT_EQ(mine.ReadString("UPDATER", "LastVersion"), "1.0.0.3");
    // A write starts from what is on disk, so the other program's key survives.
    mine.WriteString("General", "LastOrg", "1");
    EXPECT_EQ(theirs.ReadSectionValues("UPDATER"), QStringList({"LastVersion=1.0.0.3"}));
}

TEST_F(IniFileTest, ReplacesTheFileWholeAndReportsAFailedWrite) {
    Put("[General]\nLastOrg=1\n");
    QFile reader(Path());
    // The reader has to be open before WriteString: its handle stays on the old file when a new
    // one takes the name, whereas rewriting in place would change what it reads.
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    IniFile ini(Path());
    ini.WriteString("General", "LastOrg", "22");
    // A reader that opened the file before the write still sees the complete old text.
    EXPECT_EQ(reader.readAll(), "[General]\nLastOrg=1\n");
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList({"civdesk.ini"}));

    const QString blocked = m_dir.filePath("civdesk.ini/inner.ini"); // parent is a file
    IniFile bad(blocked);
    EXPECT_THROW(bad.WriteString("General", "LastOrg", "3"), CivError);
    // The value that could not be stored is not served from memory either.
    EXPECT_EQ(bad.ReadString("General", "LastOrg", "none"), "none");
    EXPECT_EQ(Get(), "[General]\nLastOrg=22\n");
}
