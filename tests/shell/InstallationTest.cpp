#include "shell/Installation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The same installed tree works wherever it lies: the files are found from the programs'
// folder, and a build folder (no share/civora beside bin/) keeps them beside the programs.
TEST(Installation, SharedFilesAreFoundFromTheProgramsFolder) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString base = root.path();
    for (const char* folder : {"usr/bin", "usr/share/civora/help", "build/bin"})
        ASSERT_TRUE(QDir(base).mkpath(folder));

    struct Case {
        QString programFolder;
        QString expected;
    } cases[] = {
        {base + "/usr/bin/", base + "/usr/share/civora/"},
        {base + "/usr/bin", base + "/usr/share/civora/"},
        {base + "/build/bin/", base + "/build/bin/"},
        {base + "/build/bin", base + "/build/bin/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Installation::SharedFilesFolder(c.programFolder), c.expected)
            << c.programFolder.toStdString();

    // A file in share's place is no folder of files.
    ASSERT_TRUE(QDir(base).mkpath("odd/bin"));
    ASSERT_TRUE(QDir(base).mkpath("odd/share"));
    QFile file(base + "/odd/share/civora");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(Installation::SharedFilesFolder(base + "/odd/bin/"), base + "/odd/bin/");
}
