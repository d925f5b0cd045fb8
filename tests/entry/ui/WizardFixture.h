/*
 * Prepares the ledger and the opened wizard logic on which the wizard tests run. The set-up adds
 * the vendor to the database the base class provides, then a test adds its open rows, and last it
 * asks for the logic of one command. That order matters, since a wizard is expected to list what
 * is in the ledger when it opens.
 */
#pragma once

#include "entry/OutstandingItemWizard.h"
#include "ledger/Accounts.h"
#include "ledger/LedgerFixture.h"

#include <memory>
#include <utility>

// A committee whose vendor, name 7, the wizards' lists show; the rows the fixture adds are
// all of that name.
class WizardFixture : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        // One stamp serves both NAMETS and MODIFIED_DATE; the three placeholders take the
        // committee, the stamp and the stamp again.
        const QVariant stamp = db.DateTimeValue(QDateTime(QDate(2017, 1, 1), QTime(0, 0)));
        db.Execute(QStringLiteral("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, "
                                  "NAME, ADDRESS1, CITY, STATE, ZIP, MODIFIED_DATE, "
                                  "MODIFIED_USER) VALUES (?, 7, ?, 1, 'ACME SUPPLY', '1 MAIN', "
                                  "'TUCSON', 'AZ', '85701', ?, 'USER')"),
                   {ctx.filerId, stamp, stamp});
    }

    // One open item for every wizard: bills, debts, loans both ways, an in-kind gift,
    // contributions made and received.
    void AddAnItemForEveryWizard() {
        // Each pair is debit account, then credit account. Bills appear twice, so a bill added
        // later by a test is the third in the list.
        const std::pair<int, int> items[] = {{Acct::BillsPayable, Acct::Expenses},
                                             {Acct::BillsPayable, Acct::Expenses},
                                             {Acct::TransferredDebts, Acct::PreviousDebtOffset},
                                             {Acct::Bank, Acct::LoansMade},
                                             {Acct::CampaignLoans, Acct::Bank},
                                             {Acct::NonCampaignLoans, Acct::Bank},
                                             {Acct::InKindReceived, Acct::Bank},
                                             {Acct::Bank, Acct::ToCandidateCommittees},
                                             {Acct::Bank, Acct::ToPacs},
                                             {Acct::Bank, Acct::ToParties}};
        for (const auto& [debit, credit] : items)
            Add(debit, credit, 1234.5);
        // Contributions have the contributor's account as debit and the bank as credit, the
        // reverse of the contributions made above.
        for (int account :
             {Acct::Individual, Acct::CandidateFamily, Acct::Pac, Acct::CandidateCommittee,
              Acct::Party, Acct::Partnership, Acct::CorporationLlc, Acct::LaborOrganization})
            Add(account, Acct::Bank, 250);
    }

    // The wizard of `command`, open on 02/10/2018.
    std::unique_ptr<OutstandingItemWizard> Logic(const WizardCommand& command) {
        auto w = std::make_unique<OutstandingItemWizard>(ctx, command, ctx.cycle);
        // An EXPECT, because ASSERT cannot be used in a function that returns a value. After a
        // failed opening the caller still gets the object and has to check HasFailure() if it
        // wants to stop.
        EXPECT_TRUE(w->Open()) << command.item;
        // A fixed date keeps the expected values independent of the day the tests run.
        w->SetDate(QDate(2018, 2, 10));
        return w;
    }
};
