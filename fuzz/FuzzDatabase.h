#pragma once

#include "datastore/Database.h"
#include "datastore/Dialect.h"
#include "datastore/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

// One SQLite database per fuzzing process, created once; every input runs against it.
struct FuzzDatabase {
    FuzzDatabase() {
        static int argc = 1;
        static char name[] = "civfuzz";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            app = std::make_unique<QCoreApplication>(argc, argv);
        ConnectionParams p;
        p.database = dir.filePath(QStringLiteral("teskdb.gdb"));
        db.Open(p);
        Schema::CreateNew(db);
        input = dir.filePath(QStringLiteral("input.txt"));
    }

    // The fuzzer's bytes as the file the reader opens.
    QString Write(const uint8_t* data, size_t size) {
        QFile f(input);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
        return input;
    }

    std::unique_ptr<QCoreApplication> app;
    QTemporaryDir dir;
    Database db{QStringLiteral("fuzz")};
    QString input;
};
