#pragma once

#include "support/FakePrompter.h"
#include "support/TempDataDir.h"
#include "support/TestDataModule.h"
#include "support/TestDatabase.h"

#include "committees/AddName.h"
#include "datastore/Dm.h"
#include "shell/OptData.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

// A data module over a fresh data folder with one committee made current, and helpers that
// write its names directly.
class NameWindowsFixture : public ::testing::Test {
protected:
    static inline const QString kFiler = QStringLiteral("123-4567");

    void SetUp() override {
        dm = CreateTestDm(prompter, data);
        AddTestCommittee(dm->Db(), kFiler);
        dm->Opt().SetCurrentFilerId(kFiler);
    }

    void InsertName(int nameId, int type, const QString& name) {
        Database& db = dm->Db();
        db.Execute(
            QStringLiteral("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, NAME, "
                           "ADDRESS1, CITY, STATE, ZIP, MODIFIED_DATE, MODIFIED_USER, DELETED) "
                           "VALUES (?, ?, ?, ?, ?, '2 ELM ST', 'TUCSON', 'AZ', '85701', ?, "
                           "'USER', 'F')"),
            {kFiler, nameId, db.DateTimeValue(QDateTime::currentDateTime()), type, name,
             db.DateTimeValue(QDateTime::currentDateTime())});
    }

    // A contribution from name 1 that refers to `nameId` in the given role column.
    void UseName(int transId, const QString& roleColumn, int nameId) {
        // The row is stored with NAMEID 0 first, so only the column updated afterwards refers to a
        // name: for CANDIDATEID and 2 it ends with NAMEID 0 and CANDIDATEID 2.
        Database& db = dm->Db();
        const QVariant now = db.DateTimeValue(QDateTime::currentDateTime());
        db.Execute(QStringLiteral("INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, "
                                  "MASTERTRANSID, TRANSDATE, AMOUNT, NAMEID, CREDITACCOUNTID, "
                                  "DEBITACCOUNTID, MODIFIED_DATE, MODIFIED_USER) VALUES "
                                  "(?, ?, ?, ?, ?, 50.0, 0, 100, 210, ?, 'USER')"),
                   {kFiler, transId, now, transId, now, now});
        // SQL cannot bind a column name as a parameter, so it is joined into the text; pass only a
        // literal column of TRANSACT.
        db.Execute(QStringLiteral("UPDATE TRANSACT SET ") + roleColumn +
                       QStringLiteral(" = ? WHERE FILERID = ? AND TRANSID = ?"),
                   {nameId, kFiler, transId});
    }

    // Ignores the DELETED flag, so the count falls only when a row really leaves the table.
    int NameCount() {
        return dm->Db()
            .Scalar(QStringLiteral("SELECT COUNT(*) FROM NAMELIST WHERE FILERID = ?"), {kFiler})
            .toInt();
    }

    // Members are destroyed in reverse order, so dm goes before the prompter and folder it was
    // made from.
    TempDataDir data;
    FakePrompter prompter;
    std::unique_ptr<Dm> dm;
};

// Name windows answered from a script; records what was asked of them.
class ScriptedNameDialogs : public NameDialogs {
public:
    int ChooseNameType(const std::vector<int>& allowedTypes) override {
        chooserCalls.push_back(allowedTypes);
        return chosenType;
    }
    int EnterName(int nameTypeId, int nameId, const QString& proposedName) override {
        entries.push_back({nameTypeId, nameId, proposedName});
        return enter ? enter(nameTypeId, nameId) : -1;
    }

    struct Entry {
        int type, nameId;
        QString proposed;
    };
    // The default of -1 acts as a cancelled chooser.
    int chosenType = -1;
    // May write the new row itself before returning its id; when unset, EnterName returns -1.
    std::function<int(int type, int nameId)> enter;
    std::vector<std::vector<int>> chooserCalls;
    std::vector<Entry> entries;
};
