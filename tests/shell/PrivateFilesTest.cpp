/*
 * Checks that PrivateFiles creates files and folders for their owner alone, takes access away from
 * existing ones on request, and leaves links and their targets untouched. The fixture builds
 * files, folders and links with chosen access bits in a temporary folder, and the tests compare
 * those bits after the calls. The umask is 0 meanwhile, so a private mode must come from the code
 * under test and not from the environment.
 */
#include "shell/PrivateFiles.h"
#include "support/FileModes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class PrivateFilesTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.path() + "/" + name; }

    // chmod runs after the file is created, so the bits are exactly those asked for, whatever a
    // umask would do to a new file.
    QString MakeFile(const QString& name, mode_t mode, const QByteArray& content = "data") {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        EXPECT_EQ(::chmod(QFile::encodeName(f.fileName()).constData(), mode), 0);
        return f.fileName();
    }

    // mkpath also makes missing parents, but the mode is set on the last folder only.
    QString MakeFolder(const QString& name, mode_t mode) {
        EXPECT_TRUE(QDir().mkpath(Path(name)));
        EXPECT_EQ(::chmod(QFile::encodeName(Path(name)).constData(), mode), 0);
        return Path(name);
    }

    // The target need not exist, which is how a test gets a dangling link.
    QString MakeLink(const QString& name, const QString& target) {
        EXPECT_TRUE(QFile::link(target, Path(name)));
        return Path(name);
    }

    // Declared before dir, so it is already in force when the temporary folder is made and still
    // in force when the folder is removed.
    ScopedUmask permissive{0};
    QTemporaryDir dir;
};

// Drops the file type and keeps the permission, setuid, setgid and sticky bits, so files and
// folders can be compared with plain octal numbers.
mode_t Bits(const QString& path) {
    return ModeOf(path) & 07777;
}

} // namespace

TEST_F(PrivateFilesTest, WhatItCreatesIsOwnerOnlyAndWhatExistsIsLeftAsItIs) {
    // A folder the user chose stays as it is; what is created below it is private.
    const QString chosen = MakeFolder("chosen", 0755);
    // The slash at the end must make no difference; the same folder is asked for again below
    // without it, and finding it there already counts as success.
    ASSERT_TRUE(PrivateFiles::MakeFolder(chosen + "/a/b/"));
    EXPECT_EQ(Bits(chosen), 0755u);
    EXPECT_EQ(Bits(chosen + "/a"), 0700u);
    EXPECT_EQ(Bits(chosen + "/a/b"), 0700u);
    EXPECT_TRUE(PrivateFiles::MakeFolder(chosen + "/a/b"));
    // A plain file stands where a parent folder is needed, so the folder cannot be made.
    EXPECT_FALSE(PrivateFiles::MakeFolder(MakeFile("plain", 0600) + "/sub"));

    QFile created(chosen + "/a/new.txt");
    ASSERT_TRUE(PrivateFiles::Open(created, QIODevice::WriteOnly | QIODevice::Append));
    created.close();
    EXPECT_EQ(Bits(created.fileName()), 0600u);
    // The file exists already, so Open must keep its 0644; only a file that Open creates gets
    // 0600.
    QFile existing(MakeFile("shared.txt", 0644));
    ASSERT_TRUE(PrivateFiles::Open(existing, QIODevice::WriteOnly | QIODevice::Append));
    existing.close();
    EXPECT_EQ(Bits(existing.fileName()), 0644u);

    ASSERT_TRUE(PrivateFiles::CreateEmpty(chosen + "/a/db"));
    EXPECT_EQ(Bits(chosen + "/a/db"), 0600u);
    // An existing database must never be emptied.
    const QString full = MakeFile("full.db", 0644, "precious");
    ASSERT_TRUE(PrivateFiles::CreateEmpty(full));
    QFile f(full);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "precious");
    EXPECT_EQ(Bits(full), 0644u);
    // CreateEmpty does not make missing parent folders; it fails instead.
    EXPECT_FALSE(PrivateFiles::CreateEmpty(Path("missing/db")));
}

// Tighten clears the bits of group and others and keeps the owner's: 0775 becomes 0700 and 0640
// becomes 0600. The line it returns names the old mode, and is empty when nothing had to change.
TEST_F(PrivateFilesTest, TightenTakesGroupAndOtherAccessAwayAndNeverFollowsALink) {
    const QString outside = MakeFile("outside.txt", 0644);
    struct Case {
        QString path;
        mode_t after;
        QString line;
    } cases[] = {
        {MakeFolder("folder", 0755), 0700, "(was 0755)"},
        {MakeFile("file", 0644), 0600, "(was 0644)"},
        {MakeFile("group", 0640), 0600, "(was 0640)"},
        {MakeFile("script", 0775), 0700, "(was 0775)"},
        {MakeFile("private", 0600), 0600, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QString line = PrivateFiles::Tighten(c.path);
        EXPECT_EQ(Bits(c.path), c.after);
        EXPECT_EQ(line, c.line.isEmpty() ? QString()
                                         : "Access limited to the owner: " + c.path + " " + c.line);
    }
    // A link and a missing path both give an empty line, so a caller cannot tell them from a file
    // that was private already.
    EXPECT_EQ(PrivateFiles::Tighten(MakeLink("link", outside)), QString());
    EXPECT_EQ(PrivateFiles::Tighten(Path("gone")), QString());
    // chmod follows links, so calling it on the link's path would have changed this file.
    EXPECT_EQ(Bits(outside), 0644u);
}

TEST_F(PrivateFilesTest, TightenFolderCoversTheFolderAndItsFilesButNotLinksOrSubfolders) {
    const QString outside = MakeFile("outside.txt", 0644);
    const QString folder = MakeFolder("data", 0755);
    MakeFile("data/teskdb.gdb", 0644);
    MakeFile("data/.hidden", 0604);
    MakeFile("data/civdesk.ini", 0600);
    MakeLink("data/link", outside);
    const QString sub = MakeFolder("data/sub", 0755);

    // The folder comes first and its files follow in name order, hidden ones included. civdesk.ini
    // had 0600 already and so has no line.
    EXPECT_EQ(PrivateFiles::TightenFolder(folder),
              QStringList({"Access limited to the owner: " + folder + " (was 0755)",
                           "Access limited to the owner: " + folder + "/.hidden (was 0604)",
                           "Access limited to the owner: " + folder + "/teskdb.gdb (was 0644)"}));
    EXPECT_EQ(Bits(sub), 0755u);
    EXPECT_EQ(Bits(outside), 0644u);
    // A second run finds nothing left to change and reports nothing.
    EXPECT_TRUE(PrivateFiles::TightenFolder(folder).isEmpty());
}

TEST_F(PrivateFilesTest, AFolderOfOneUserIsAcceptedOnlyWhenItIsReallyTheirs) {
    const QString target = MakeFolder("target", 0755);
    // The cases make their folders only when they run. Some paths end in a slash, which makes the
    // system follow a link, so "linked/" checks that the link itself is noticed and not just its
    // target. An after value of S_IFLNK asks for the file type instead of the access bits.
    struct Case {
        const char* name;
        std::function<QString()> make; // returns the folder; empty when it cannot be made
        QString problem;
        mode_t after;
    } cases[] = {
        {"missing", [&] { return Path("new/tesk/"); }, "", 0700},
        {"own and open to others", [&] { return MakeFolder("own", 0755) + "/"; }, "", 0700},
        {"link to an own folder", [&] { return MakeLink("linked", target) + "/"; }, "it is a link",
         S_IFLNK},
        {"dangling link", [&] { return MakeLink("dangling", Path("nowhere")); }, "it is a link",
         S_IFLNK},
        {"plain file", [&] { return MakeFile("file", 0600); }, "it is not a folder", 0600},
        {"another user's",
         [&] {
             const QString f = MakeFolder("theirs", 0755);
             return GiveToAnotherUser(f) ? f + "/" : QString();
         },
         "it belongs to another user", 0755},
    };
    QStringList skipped;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = c.make();
        // Only this case is left out; the others still run, and the skip is reported at the end.
        if (folder.isEmpty()) {
            skipped << c.name;
            continue;
        }
        EXPECT_EQ(PrivateFiles::EnsureOwnFolder(folder), c.problem);
        const mode_t mode = ModeOf(folder);
        // A link's own access bits say nothing here, so for links the check is that the path is
        // still a link.
        EXPECT_EQ(c.after == S_IFLNK ? (mode & S_IFMT) : (mode & 07777), c.after);
    }
    // Nothing was made or changed through the links.
    EXPECT_EQ(Bits(target), 0755u);
    // The list holds the folder alone, so nothing was created inside it.
    EXPECT_EQ(Tree(target), QStringList{QDir::cleanPath(target)});
    EXPECT_FALSE(QFile::exists(Path("nowhere")));
    // Comes last because GTEST_SKIP leaves the test at once, and the checks above must run first.
    if (!skipped.isEmpty())
        GTEST_SKIP() << "only root can give a folder to another user: "
                     << skipped.join(", ").toStdString();
}
