/*
 * Gives tests a fixture that runs civctl on their own data folder: SetUp writes the settings
 * before the test body, then Ctl starts one process per call and returns its exit code and both
 * outputs.
 */
#pragma once

#include "support/TempDataDir.h"
#include "support/TestDatabase.h"

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

struct CtlResult {
    int code = -1;
    QString out;
    QString err;
};

// civctl on a fresh data folder whose settings point at a fresh test database.
class CtlRunnerTest : public ::testing::Test {
protected:
    void SetUp() override { db = ConfigureTestSettings(data.File("civdesk.ini")); }

    CtlResult Ctl(const QStringList& args) {
        QProcess p;
        p.start(CIVCTL_PATH, QStringList{"--data-dir", data.Path()} + args);
        p.waitForFinished(60000);
        // A crash counts as -1, which no expected code matches.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    TempDataDir data;
    ConnectionParams db;
};
