/*
 * Keeps the fixed table that ties menu items to the wizards they open, and finds rows in it. What
 * the account columns mean depends on the kind. A refund row names the pair of the original
 * contribution: Individual and Bank for money received, but Bank and ToPacs for money given. A
 * loan row puts the loan account in debit, leaves credit at 0 and names the pair to post in the
 * last two numbers. The remaining kinds leave all four numbers at 0.
 */
#include "entry/OutstandingItemCommands.h"

#include "ledger/Accounts.h"

namespace {
using namespace Acct;
using K = WizardKind;

// clang-format off
const std::vector<WizardCommand> kCommands = {
    {"Surplus1", "Surplus1Click", K::PreviousSurplus, 0, 0, 0, 0,
     "Enter Surplus From Previous Campaign", "", "", "surplus"},
    {"PayDebt1", "PayDebt1Click", K::PayTransferredDebt, 0, 0, 0, 0,
     "Pay Transferred Debt", "Outstanding Transferred Debts",
     "There are no outstanding expenses.", "pay-debt"},
    {"IndividualRefund", "RefundIndividualContributionClick", K::Refund, Individual, Bank, 0, 0,
     "Refund Contribution from an Individual", "Individual Contribution Totals",
     "There are no outstanding individual contributions.", "refund"},
    {"CandidateFamilyRefund", "CandidateFamilyRefundClick", K::Refund, CandidateFamily, Bank, 0, 0,
     "Refund Contribution from Candidate/Family", "Candidate/Family Contribution Totals",
     "There are no outstanding individual contributions.", "refund"},
    {"Refund1", "CandidateCommitteeRefund", K::Refund, CandidateCommittee, Bank, 0, 0,
     "Refund Contributions from CandidateCommittee", "CandidateCommittee Contributions Totals",
     "There are no outstanding CandidateCommittee contributions.", "refund"},
    {"RefundPACContribution", "RefundPACContributionClick", K::Refund, Pac, Bank, 0, 0,
     "Refund Contributions from a Committee", "Committee Contributions Totals",
     "There are no outstanding committee Contributionss.", "refund"},
    {"Refund3", "PartyRefund", K::Refund, Party, Bank, 0, 0,
     "Refund Contributions from Party", "Party Contributions Totals",
     "There are no outstanding Party contributions.", "refund"},
    {"Refund4", "PartnershipRefund", K::Refund, Partnership, Bank, 0, 0,
     "Refund Contributions from Partnership", "Partnership Contributions Totals",
     "There are no outstanding Partnership contributions.", "refund"},
    {"Refund5", "CorporationLLCRefund", K::Refund, CorporationLlc, Bank, 0, 0,
     "Refund Contributions from Corporation/LLC", "Corporation/LLC Contributions Totals",
     "There are no outstanding Corporation/LLC contributions.", "refund"},
    {"LaborOrgnaizationRefund", "LaborOrganizationRefundClick", K::Refund, LaborOrganization, Bank, 0, 0,
     "Refund Contributions from a Labor Organization", "Labor Organization Contributions Totals",
     "There are no outstanding labor organization contributions.", "refund"},
    {"RefundFromCandidateCommittee1", "RefundFromCandidateCommittee1Click", K::Refund, Bank, ToCandidateCommittees, 0, 0,
     "Refund of Contribution to a Candidate Committee", "Candidate Committee Contribution Totals",
     "There are no outstanding candidate committee contributions.", "refund"},
    {"RefundFromPAC1", "RefundFromPAC1Click", K::Refund, Bank, ToPacs, 0, 0,
     "Refund of Contribution to a PAC", "PAC Contribution Totals",
     "There are no outstanding PAC contributions.", "refund"},
    {"RefundFromParty1", "RefundFromParty1Click", K::Refund, Bank, ToParties, 0, 0,
     "Refund Contribution to a Party", "Party Contribution Totals",
     "There are no outstanding party contributions.", "refund"},
    {"PayBill", "PayBillClick", K::PayBill, 0, 0, 0, 0,
     "Pay Bill", "Outstanding Debts",
     "There are no outstanding expenses.", "pay-bill"},
    {"ReceiveCreditfromVendor", "ReceiveCreditfromVendorClick", K::ReceiveCredit, 0, 0, 0, 0,
     "Receive Credit", "Receive Credit",
     "There are no expenses.", "receive-credit"},
    {"ExpendInKind", "ExpendInKindClick", K::InKindExpenditure, 0, 0, 0, 0,
     "In-Kind Expenditure", "In-Kind Contributions Not Expended Yet",
     "There are no outstanding In-Kind contributions.", "expend-inkind"},
    {"CandidateLoanRepay", "CandidateLoanRepayClick", K::LoanCredit, CampaignLoans, 0, Bank, CampaignLoans,
     "Repay Campaign Expense Loan", "Campaign Expense Loans",
     "There are no outstanding Campaign Expense Loans.", "repay-loan"},
    {"CandidateLoanInterest", "CandidateLoanInterestClick", K::LoanCredit, CampaignLoans, 0, CampaignLoans, AccruedInterest,
     "Accrued Interest Campaign Expense Loan", "Campaign Expense Loans",
     "There are no Campaign Expense Loans.", "accrue-interest"},
    {"OtherLoanRepay", "OtherLoanRepayClick", K::LoanCredit, NonCampaignLoans, 0, Bank, NonCampaignLoans,
     "Repay Non Campaign Expense Loan", "Non Campaign Expensee Loans",
     "There are no outstanding Non Campaign Expense Loans.", "repay-loan"},
    {"OtherLoanInterest", "OtherLoanInterestClick", K::LoanCredit, NonCampaignLoans, 0, NonCampaignLoans, AccruedInterest,
     "Accrued Interest Non Campaign Expense Loan", "Non Campaign Expense Loans",
     "There are no Non Campaign Expense Loans.", "accrue-interest"},
    {"ReceiveLoanRepayment1", "ReceiveLoanRepayment1Click", K::CommitteeLoanRepayment, 0, 0, 0, 0,
     "Receive Committee Loan Repayment", "Loans made by Committee",
     "There are no outstanding committee loans made.", "repay-committee-loan"},
};
// clang-format on

} // namespace

// Hands out the table itself, in the order written above, so references to its rows stay good
// while the program runs. The vector is filled during start-up, so initialisers of static objects
// elsewhere must not count on it. Neither kind nor ctlName identifies a row: all refunds share
// "refund", and CandidateLoanRepay and CandidateLoanInterest have the same kind and debit,
// differing in the pair they post, Bank to CampaignLoans against CampaignLoans to AccruedInterest.
const std::vector<WizardCommand>& WizardCommands() {
    return kCommands;
}

// Searches the item column from the top and compares exactly, case included, so the text in a row
// must equal the menu item's object name letter for letter. "Refund3" finds the Party row;
// "refund3" finds nothing, nor does "PartyRefund", because handler names are not searched. Item
// names are unique in the table, so the order of rows does not affect the result.
const WizardCommand* FindWizardCommand(const QString& item) {
    // The loop variable must stay a reference: the address returned is that of the row in the
    // table, and a copy would be gone after the return.
    for (const WizardCommand& c : kCommands)
        if (item == QLatin1String(c.item))
            return &c;
    // An unknown or empty item ends here, so callers have to test the pointer before using it.
    return nullptr;
}
