/*
 * Builds the schedule catalogue with BuildCatalogue and checks it against tables written out by
 * hand, so a changed code, title, caption, field list or account pair fails here. No database is
 * opened; the tests read the catalogue through Count, At, DefOf, Items and Matches. The number
 * called Def ties them together: it is an item's position in the catalogue, DefOf finds it from a
 * code, and the rows made by FillScheduleList carry it back to At. Catalogue order and printed
 * order differ, so the first test fixes one and the last test the other.
 */
#include "reporting/ReportSetup.h"

#include "ledger/Accounts.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {
// Keeps the order of Fields, so comparing the result with a list checks the sequence as well as
// the membership. Schedule E depends on this: it has the same five tokens as A-2, but with
// TRANSMEMO ahead of OCCUPATION and EMPLOYER.
QStringList Tokens(const ReportSetupItem& item) {
    QStringList out;
    for (ScheduleField f : item.Fields)
        out << ScheduleFieldToken(f);
    return out;
}
} // namespace

// Codes and titles are printed on the filed pages exactly as they stand, misspellings
// included, and the position of each one is the `Def` the report addresses it by.
TEST(ReportCatalogue, HoldsEverySchedulePrintedTextsInDefOrder) {
    // The place in this list is the expected Def, counted from 0: A-1 is 0, B is 9, E is 24. F-4
    // stands before F-3 on purpose, at 27 and 28. An entry inserted in the middle would shift the
    // Def of all those after it.
    const QList<QPair<QString, QString>> expected = {
        {"A-1", "Contributions from Family Members"},
        {"A-2", "Contributions from Individuals"},
        {"A-3", "Contributions from Candidate Committees"},
        {"A-4", "Contributions from PACs"},
        {"A-5", "Contributions from Parties"},
        {"A-6", "Contributions from Partnerships"},
        {"A-7", "Contributions from Corps/LLC"},
        {"A-8", "Contributions from Labor Unions"},
        {"A-9", "Small Contributions"},
        {"B", "Transfers from other Committees"},
        {"C-1", "Loans for Campaign Expenses"},
        {"C-2", "Loans for Non Campaign Expenses"},
        {"D-1", "Cash Operating Expenses"},
        {"D-2", "Agregate Small Expenditures"},
        {"D-3", "Independent and Recall Election Expenditures"},
        {"D-3A", "Ballot Measure Expenditures"},
        {"D-3B", "Rebates, refunds and other offsets to expenses"},
        {"D-4", "Loans Made by Reporting Committee"},
        {"D-5", "Repayment of Loans"},
        {"D-6", "Transfers to Other Political Committees"},
        {"D-7", "Any Other Disbursement"},
        {"D-8a", "Contributions to PACs"},
        {"D-8b", "Contributions to Parties"},
        {"D-8c", "Contributions to Candidate Committees"},
        {"E", "In-Kind Contributions and Expenditures"},
        {"F-1", "Non_Contribution Income"},
        {"F-2", "Dividends and Interest"},
        {"F-4", "Refunds and Offsets to Contributions Received"},
        {"F-3", "Outstanding Debts"},
    };
    const ReportSetup setup = BuildCatalogue();
    // Has to stop the test on a mismatch, because the loop runs to the catalogue's count and uses
    // the same index into the expected list.
    ASSERT_EQ(setup.Count(), expected.size());
    for (int def = 0; def < setup.Count(); ++def) {
        EXPECT_EQ(setup.At(def).Name, expected[def].first) << def;
        EXPECT_EQ(setup.At(def).Title, expected[def].second) << def;
        // Looks up the code just read by position, so At and DefOf must be inverses. "D-3" has to
        // give 14, not the 15 of "D-3A" or the 16 of "D-3B", which begin with the same letters.
        EXPECT_EQ(setup.DefOf(expected[def].first), def);
    }
    // An unknown code gives -1, which cannot be mistaken for a schedule since positions start at
    // 0.
    EXPECT_EQ(setup.DefOf("F-5"), -1);
    // With 29 items the last valid position is 28, so 29 is the first one that must throw.
    EXPECT_THROW(setup.At(29), std::out_of_range);
}

// The page layout, the "New Balance" column and the description lines of a schedule follow
// from these; the exceptions are the ones a copy of the common case would get wrong.
TEST(ReportCatalogue, LayoutCaptionsAndDescriptionFields) {
    const ReportSetup setup = BuildCatalogue();
    // A-9 is missing here although it belongs to the A group: it gets the four columns added below
    // but no total line.
    const QStringList withBalance = {"A-1", "A-2", "A-3", "A-4", "A-5", "A-6",
                                     "A-7", "A-8", "B",   "C-1", "C-2"};
    const QStringList fourColumns = withBalance + QStringList{"A-9"};
    for (const ReportSetupItem& item : setup.Items()) {
        SCOPED_TRACE(item.Name.toStdString());
        EXPECT_EQ(item.TotalLine, withBalance.contains(item.Name));
        // F-3 alone has five columns, the eleven balance schedules and A-9 have four, and the
        // remaining sixteen have three.
        EXPECT_EQ(item.NumColumns, item.Name == "F-3"                ? 5
                                   : fourColumns.contains(item.Name) ? 4
                                                                     : 3);
        EXPECT_TRUE(item.Has(ScheduleField::Name));
        EXPECT_TRUE(item.Has(ScheduleField::Address));
        // Compares two truth values, so it checks both directions: F-3 must hold no entries in
        // Trans, and every other schedule must hold at least one.
        EXPECT_EQ(item.Trans.empty(), item.Name == "F-3");
    }

    struct Case {
        const char* name;
        const char* caption;
        QStringList fields;
    };
    // Near neighbours are listed because they differ in one detail. A-6 shares the caption of A-2,
    // employer included, yet has no EMPLOYER field; D-5 shares that of D-3B but drops TRANSMEMO;
    // D-3 ends in CANDIDATE where D-3A ends in ENTITYID.
    const Case cases[] = {
        {"A-2",
         "Name, Address, Occupation and Employer of Contributor",
         {"NAME", "ADDRESS", "OCCUPATION", "EMPLOYER", "TRANSMEMO"}},
        {"A-6",
         "Name, Address, Occupation and Employer of Contributor",
         {"NAME", "ADDRESS", "OCCUPATION", "TRANSMEMO"}},
        {"A-9",
         "Name, Address, Occupation and Employer of Contributor",
         {"NAME", "ADDRESS", "OCCUPATION", "EMPLOYER", "TRANSMEMO"}},
        {"C-2", "Name and Address from whom received", {"NAME", "ADDRESS", "TRANSMEMO"}},
        {"D-2", "Name and Address to whom expenditure was made", {"NAME", "ADDRESS", "TRANSMEMO"}},
        {"D-3",
         "Recipient of Expenditure and Candidate who is benefitted or opposed",
         {"NAME", "ADDRESS", "TRANSMEMO", "BENEFIT", "CANDIDATE"}},
        {"D-3A",
         "Recipient of Expenditure and Ballot Measure which is benefitted or opposed",
         {"NAME", "ADDRESS", "TRANSMEMO", "BENEFIT", "ENTITYID"}},
        {"D-3B", "Name and Address to whom repayment was made", {"NAME", "ADDRESS", "TRANSMEMO"}},
        {"D-4", "Name and Address to whom loan was made", {"NAME", "ADDRESS", "TRANSMEMO"}},
        {"D-5", "Name and Address to whom repayment was made", {"NAME", "ADDRESS"}},
        {"D-6", "Name and Address to whom transfer was made", {"NAME", "ADDRESS", "TRANSMEMO"}},
        {"D-8b",
         "Name and Address to whom disbursement was made",
         {"NAME", "ADDRESS", "TRANSMEMO"}},
        {"E",
         "Name and Address from whom received or whom given",
         {"NAME", "ADDRESS", "TRANSMEMO", "OCCUPATION", "EMPLOYER"}},
        {"F-1", "Name and Address", {"NAME", "ADDRESS", "TRANSMEMO"}},
        {"F-3", "Name and Address", {"NAME", "ADDRESS", "TRANSMEMO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int def = setup.DefOf(c.name);
        // A code that is not found gives -1, and the test must end before that reaches At.
        ASSERT_GE(def, 0);
        EXPECT_EQ(setup.At(def).ColumnADesc, c.caption);
        EXPECT_EQ(Tokens(setup.At(def)), c.fields);
    }
}

// Where each kind of stored row is listed: exactly one schedule, or none for the rows that no
// schedule shows (bills, vendor credits, transferred debts, the previous surplus).
TEST(ReportCatalogue, EveryAccountPairLandsOnOneScheduleAtMost) {
    using namespace Acct;
    struct Case {
        int debit, credit;
        const char* schedule; // "" for none
    };
    // Direction decides the schedule. LoansMade to Bank is F-2 while Bank to LoansMade is D-4, and
    // Bank to ToPacs is D-8a while the reverse is listed nowhere. A bill follows the same idea:
    // BillsPayable to Expenses shows on no schedule, and its payment, Bank to BillsPayable, lands
    // on D-1.
    const Case cases[] = {
        {CandidateFamily, Bank, "A-1"},
        {Individual, Bank, "A-2"},
        {CandidateCommittee, Bank, "A-3"},
        {Pac, Bank, "A-4"},
        {Party, Bank, "A-5"},
        {Partnership, Bank, "A-6"},
        {CorporationLlc, Bank, "A-7"},
        {LaborOrganization, Bank, "A-8"},
        {SmallContributions, Bank, "A-9"},
        {TransfersIn, Bank, "B"},
        {TransfersIn, 9999, "B"}, // any credit account
        {CampaignLoans, Bank, "C-1"},
        {CampaignLoans, AccruedInterest, "C-1"},
        {NonCampaignLoans, Bank, "C-2"},
        {NonCampaignLoans, AccruedInterest, "C-2"},
        {Bank, BillsPayable, "D-1"},
        {Bank, Expenses, "D-1"},
        {Bank, SmallExpenditures, "D-2"},
        {Bank, IndependentExpenditures, "D-3"},
        {Bank, RecallExpenditures, "D-3"},
        {Bank, BallotMeasureExpenditures, "D-3A"},
        {ExpenseRebates, Bank, "D-3B"},
        {Bank, LoansMade, "D-4"},
        {Bank, CampaignLoans, "D-5"},
        {Bank, NonCampaignLoans, "D-5"},
        {Bank, TransfersOut, "D-6"},
        {Bank, OtherDisbursements, "D-7"},
        {Bank, TransferredDebts, "D-7"},
        {Bank, ToPacs, "D-8a"},
        {Bank, ToParties, "D-8b"},
        {Bank, ToCandidateCommittees, "D-8c"},
        {InKindReceived, Bank, "E"},
        {Bank, InKindExpended, "E"},
        {OtherReceipts, Bank, "F-1"},
        {InterestReceived, Bank, "F-2"},
        {LoansMade, Bank, "F-2"},
        {Bank, Individual, "F-4"},
        {Bank, CandidateFamily, "F-4"},
        {Bank, Pac, "F-4"},
        {Bank, CandidateCommittee, "F-4"},
        {Bank, Party, "F-4"},
        {Bank, Partnership, "F-4"},
        {Bank, CorporationLlc, "F-4"},
        {Bank, LaborOrganization, "F-4"},
        {BillsPayable, Expenses, ""},
        {Expenses, BillsPayable, ""},
        {TransferredDebts, PreviousDebtOffset, ""},
        {PreviousSurplus, Bank, ""},
        {ToPacs, Bank, ""},
        {Bank, SmallContributions, ""},
        {Bank, TransfersIn, ""}, // "any" is one side only: the pair is not reversible
        {Bank, OtherReceipts, ""},
    };
    const ReportSetup setup = BuildCatalogue();
    for (const Case& c : cases) {
        // Gathers every match instead of stopping at the first, so a pair claimed by two schedules
        // yields two names and fails.
        QStringList found;
        for (const ReportSetupItem& item : setup.Items())
            if (item.Matches(c.debit, c.credit))
                found << item.Name;
        // The first character tells the empty string apart: "" must become a list with no entries,
        // since a list holding one empty string would not equal an empty result.
        EXPECT_EQ(found, c.schedule[0] ? QStringList{c.schedule} : QStringList{})
            << c.debit << " -> " << c.credit;
    }
}

TEST(ReportCatalogue, ScheduleListPrintsInCodeOrderF3BeforeF4) {
    const ReportSetup setup = BuildCatalogue();
    // The list starts with a leftover row to show that filling replaces the contents. If rows were
    // appended, "stale" would come first and the list would have 30 entries.
    std::vector<ScheduleListRow> list = {{"stale", "left from a run before", 99, 3, "", true}};
    FillScheduleList(setup, list);

    QStringList printed;
    for (const ScheduleListRow& row : list)
        printed << row.Name;
    // Only the last two rows leave their catalogue place; the first 27 keep the position that
    // equals their Def.
    EXPECT_EQ(printed, (QStringList{"A-1",  "A-2", "A-3", "A-4", "A-5", "A-6",  "A-7",  "A-8",
                                    "A-9",  "B",   "C-1", "C-2", "D-1", "D-2",  "D-3",  "D-3A",
                                    "D-3B", "D-4", "D-5", "D-6", "D-7", "D-8a", "D-8b", "D-8c",
                                    "E",    "F-1", "F-2", "F-3", "F-4"}));

    // Each row still points at its own definition, whatever place sorting gave it.
    for (const ScheduleListRow& row : list) {
        SCOPED_TRACE(row.Name.toStdString());
        // Goes through the row's own Def, not its place in the list, which would fetch F-4 for the
        // F-3 row.
        const ReportSetupItem& item = setup.At(row.Def);
        EXPECT_EQ(row.Name, item.Name);
        EXPECT_EQ(row.Description, item.Title);
        EXPECT_EQ(row.NumColumns, item.NumColumns);
        EXPECT_EQ(row.ColumnADesc, item.ColumnADesc);
        EXPECT_EQ(row.TotalLine, item.TotalLine);
    }
    // States the swap in numbers: the row printed at 27 is defined at 28, and the other way round.
    EXPECT_EQ(list[27].Def, 28); // F-3
    EXPECT_EQ(list[28].Def, 27); // F-4
}
