#pragma once

#include "datastore/Dm.h"
#include "support/FakePrompter.h"
#include "support/FakeWorkspace.h"
#include "support/OldRevisionDb.h"
#include "support/TempDataDir.h"
#include "support/TestDataModule.h"
#include "support/TestDatabase.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// The program's data module over a fresh data folder that holds committee 100-0001, the main
// window as the backup, restore, export and import commands see it, and file dialogs that
// answer from a list.
class DataModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        dm = CreateTestDm(prompter, data);
        OldRevisionDb::AddCommittee(dm->Db(), "100-0001", 2, 3);
        workspace = std::make_unique<FakeWorkspace>(*dm);
    }

    // What a file dialog answers: the next of `choices`, then Cancel.
    std::optional<QString> NextChoice() {
        if (choices.isEmpty())
            return std::nullopt;
        return choices.takeFirst();
    }

    TempDataDir data;
    FakePrompter prompter;
    std::unique_ptr<Dm> dm;
    std::unique_ptr<FakeWorkspace> workspace;
    QStringList choices; // what the file dialogs answer, in turn
};
