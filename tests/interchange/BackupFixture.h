#pragma once

#include "datastore/Database.h"
#include "datastore/Schema.h"
#include "interchange/BackupReader.h"
#include "interchange/BackupWriter.h"
#include "shell/Errors.h"
#include "support/FakePrompter.h"
#include "support/OldRevisionDb.h"
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

// Records what the backup and the restore report along the way.
class RecordingProgress : public Progress {
public:
    void SetMessage(const QString& text) override { messages << text; }
    void SetProgress(int percent) override {
        percents << percent;
        if (onProgress)
            onProgress(percent);
        if (failAt >= 0 && percents.size() > failAt)
            throw CivError(QStringLiteral("No space left on device"));
    }
    QStringList messages;
    QList<int> percents;
    int failAt = -1; // throws at this call of SetProgress (counted from 0)
    std::function<void(int)> onProgress;
};

// A database of two committees whose data the restore's repairs leave as it is (no trigger
// levels, name categories set), plus helpers to write, read and compare.
class BackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Open(TestConnectionParams(dir.File("teskdb.gdb")));
        Schema::CreateNew(db);
        OldRevisionDb::AddCommittee(db, "100-0001", 3, 5);
        OldRevisionDb::AddCommittee(db, "200-0002", 1, 2);
        db.Execute("UPDATE ORGS SET TRIGGERLEVELPRIMARY = NULL, TRIGGERLEVELGENERAL = NULL");
        db.Execute("UPDATE NAMELIST SET USER4 = ?", {QString("IND")});
    }

    QString Backup(const QString& name = "civdata.qbk",
                   QDateTime now = QDateTime(QDate(2018, 3, 15), QTime(14, 5, 9))) {
        const QString path = dir.File(name);
        BackupWriter writer(db, progress, [this](const QString& l) { log << l; });
        writer.Write(path, now);
        return path;
    }

    bool Restore(const QString& path) {
        BackupReader reader(
            db, prompter, progress, [this](const QString& l) { log << l; },
            [] { return QDateTime(QDate(2018, 4, 2), QTime(9, 30)); });
        return reader.Restore(path);
    }

    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        QFile f(dir.File(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return f.fileName();
    }

    // Every row of the three tables, as text.
    QStringList Dump() {
        QStringList all;
        for (const char* table : {"ORGS", "NAMELIST", "TRANSACT"})
            all << OldRevisionDb::DumpTable(db, table);
        return all;
    }

    TempDataDir dir;
    Database db;
    FakePrompter prompter;
    RecordingProgress progress;
    QStringList log;
};
