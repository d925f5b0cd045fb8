#include "BackupFixture.h"

#include "datastore/Helpers.h"
#include "interchange/BackupFormat.h"
#include "support/FileModes.h"

#include <QDir>
#include <unistd.h>

namespace {

// The fields of the line of `table` whose key fields start with `key`.
QStringList Row(const QByteArray& file, const QString& table, const QStringList& key) {
    const QString prefix = QStringList{table, key.join('\t')}.join('\t') + '\t';
    for (const QByteArray& line : file.split('\n'))
        if (QString::fromUtf8(line).startsWith(prefix))
            return QString::fromUtf8(line.chopped(1)).split('\t');
    return {};
}

QString Field(const QStringList& row, const QString& table, const QString& column) {
    for (const TableDef& t : BackupFormat::Sections())
        if (t.name == table)
            for (size_t i = 0; i < t.columns.size(); ++i)
                if (t.columns[i].name == column)
                    return row.value(int(i) + 1, "<absent>");
    return "<no column>";
}

TEST_F(BackupTest, WritesTheHeaderEveryColumnInTableOrderAndValuesInTheirForms) {
    db.Execute("UPDATE NAMELIST SET NAME = ? WHERE NAMEID = 1",
               {QString::fromUtf8("MU\u00d1OZ, JOS\u00c9")});
    db.Execute(
        "UPDATE TRANSACT SET AMOUNT = ?, TRANSTS = ? WHERE FILERID = ? AND TRANSID = 1",
        {1234.56, db.DateTimeValue(QDateTime(QDate(2018, 2, 1), QTime(14, 5, 9))), "100-0001"});
    db.Execute("UPDATE TRANSACT SET AMOUNT = ?, ENTITYID = ? WHERE FILERID = ? AND TRANSID = 2",
               {150.5, "E-1", "100-0001"});
    db.Execute("UPDATE TRANSACT SET AMOUNT = ?, NAMEID = ? WHERE FILERID = ? AND TRANSID = 3",
               {0.1 + 0.2, -4, "100-0001"});
    const QByteArray file = Read(Backup());

    QList<QByteArray> lines = file.split('\n');
    ASSERT_EQ(lines.takeLast(), QByteArray()); // the last line ends too
    for (const QByteArray& line : lines) {
        ASSERT_TRUE(line.endsWith('\r')) << line.toStdString();
        ASSERT_FALSE(line.chopped(1).contains('\r')) << line.toStdString();
    }
    EXPECT_EQ(lines[0], "!HDR\tPROD\tVER\tNAME\tDATE\r");
    EXPECT_EQ(QString::fromUtf8(lines[1]), QString("HDR\tCIVORA DESKTOP\t%1\tDATA BACKUP\t"
                                                   "2018031514:05:09\r")
                                               .arg(ProgramVersionNumber()));

    // Sections in their order, each header naming every column of the table in table order,
    // rows ordered by key: 2 + 1 + 2 committees' rows = 2 orgs, 4 names, 7 transactions.
    QStringList kinds;
    for (const QByteArray& line : lines.mid(2))
        kinds << QString::fromUtf8(line.left(line.indexOf('\t')));
    EXPECT_EQ(kinds.join(' '), "!ORGS ORGS ORGS !NAMELIST NAMELIST NAMELIST NAMELIST NAMELIST "
                               "!TRANSACT TRANSACT TRANSACT TRANSACT TRANSACT TRANSACT TRANSACT "
                               "TRANSACT");
    for (const TableDef& t : BackupFormat::Sections()) {
        QStringList header{"!" + t.name};
        for (const ColumnDef& c : t.columns)
            header << c.name;
        EXPECT_TRUE(lines.contains((header.join('\t') + "\r").toUtf8())) << t.name.toStdString();
    }
    EXPECT_LT(file.indexOf("TRANSACT\t100-0001\t5\t"), file.indexOf("TRANSACT\t200-0002\t1\t"));

    const QStringList t1 = Row(file, "TRANSACT", {"100-0001", "1"});
    EXPECT_EQ(Field(t1, "TRANSACT", "TRANSTS"), "02/01/2018 2:05:09 PM");
    EXPECT_EQ(Field(t1, "TRANSACT", "TRANSDATE"), "01/01/2017"); // midnight: the bare date
    EXPECT_EQ(Field(t1, "TRANSACT", "MODIFIED_DATE"), "03/01/2017 9:30:00 AM");
    EXPECT_EQ(Field(t1, "TRANSACT", "AMOUNT"), "1234.56");
    EXPECT_EQ(Field(t1, "TRANSACT", "REFNO"), ""); // null
    // A null last column leaves the line ending in a tab.
    EXPECT_TRUE(t1.last().isEmpty());
    const QStringList t2 = Row(file, "TRANSACT", {"100-0001", "2"});
    EXPECT_EQ(Field(t2, "TRANSACT", "AMOUNT"), "150.5");
    EXPECT_EQ(t2.last(), "E-1");
    const QStringList t3 = Row(file, "TRANSACT", {"100-0001", "3"});
    EXPECT_EQ(Field(t3, "TRANSACT", "AMOUNT"), "0.3"); // 15 significant digits, not 17
    EXPECT_EQ(Field(t3, "TRANSACT", "NAMEID"), "-4");
    EXPECT_EQ(Field(Row(file, "TRANSACT", {"100-0001", "4"}), "TRANSACT", "AMOUNT"), "400");
    // Text is written as UTF-8.
    EXPECT_TRUE(file.contains("\tMU\xc3\x91OZ, JOS\xc3\x89\t"));

    EXPECT_EQ(progress.messages, QStringList({"Writing Organization Data", "Writing Names Data",
                                              "Writing Transactions Data"}));
    EXPECT_EQ(progress.percents.last(), 100);
}

// Another workstation deletes transactions while the backup is reading the committees: the
// file still holds them, with the names they belong to, as the database stood at the start.
TEST_F(BackupTest, TheFileHoldsTheDatabaseAsItStoodWhenTheBackupBegan) {
    Database other("other-workstation");
    other.Open(db.Params());
    progress.onProgress = [&](int percent) {
        if (percent == 50 && progress.messages.size() == 1)
            other.Execute("DELETE FROM TRANSACT WHERE FILERID = ?", {"200-0002"});
    };
    const QByteArray file = Read(Backup());
    EXPECT_EQ(other.Scalar("SELECT COUNT(*) FROM TRANSACT").toInt(), 5); // it did delete
    EXPECT_FALSE(Row(file, "TRANSACT", {"200-0002", "2"}).isEmpty());
}

TEST_F(BackupTest, TabsAndLineBreaksInsideValuesAreWrittenAsBlanksAndTheRowIsLogged) {
    db.Execute("UPDATE TRANSACT SET TRANSMEMO = ? WHERE FILERID = ? AND TRANSID = 2",
               {QString("two\tparts\r\nand a line"), "200-0002"});
    const QByteArray file = Read(Backup());
    const QStringList row = Row(file, "TRANSACT", {"200-0002", "2"});
    EXPECT_EQ(Field(row, "TRANSACT", "TRANSMEMO"), "two parts  and a line");
    EXPECT_EQ(Field(row, "TRANSACT", "MODIFIED_USER"), "USER"); // the columns stay in place
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains("TRANSACT 200-0002/2")) << log[0].toStdString();
    EXPECT_TRUE(log[0].contains("TRANSMEMO")) << log[0].toStdString();
}

// A backup is replaced only by a complete one; a failed write leaves nothing behind.
TEST_F(BackupTest, AFailedWriteKeepsTheEarlierBackupAndLeavesNoPartialFile) {
    const QString path = Backup();
    const QByteArray earlier = Read(path);
    db.Execute("DELETE FROM TRANSACT WHERE FILERID = ?", {"200-0002"});

    progress.failAt = 3; // in the middle of the sections
    EXPECT_THROW(Backup(), CivError);
    EXPECT_EQ(Read(path), earlier);
    QStringList files = QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden);
    files.removeIf([](const QString& f) { return f.startsWith("teskdb.gdb"); });
    EXPECT_EQ(files, QStringList({"civdata.qbk"})); // no temporary file left

    progress.failAt = -1;
    Backup();
    EXPECT_NE(Read(path), earlier);
    EXPECT_EQ(ModeOf(path) & 0777, 0600u);
}

TEST_F(BackupTest, AFolderThatCannotBeWrittenGivesAnErrorAndNoFile) {
    // A file where the folder should be stops every account, the super-user's too.
    const QString notAFolder = WriteFile("not-a-folder", "data");
    BackupWriter writer(db, progress);
    EXPECT_THROW(writer.Write(notAFolder + "/civdata.qbk", QDateTime::currentDateTime()), CivError);
    EXPECT_EQ(Read(notAFolder), "data");
    if (::geteuid() == 0)
        return; // the super-user writes into any folder
    const QString folder = dir.File("locked");
    ASSERT_TRUE(QDir().mkdir(folder));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_THROW(writer.Write(folder + "/civdata.qbk", QDateTime::currentDateTime()), CivError);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(QDir(folder).isEmpty());
}

} // namespace
