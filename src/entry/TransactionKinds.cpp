/*
 * Holds the fixed table of transaction kinds, where a row gives the accounts a kind posts to, its
 * labels, the names it offers, its field groups, its checks and its menu command. KindCatalogue
 * finds a row by kind or code, and callers keep references into the table, so it must not change
 * while the program runs. KindForAccountPair goes the other way and finds the kind of a stored row
 * from its debit and credit accounts; that search depends on the order of the rows. The remaining
 * functions pick the type for a newly typed name and turn enum values into text.
 */
#include "entry/TransactionKinds.h"

#include "committees/NameTypes.h"
#include "ledger/Accounts.h"

#include <QHash>

namespace {

// Field groups as plain unsigned values, so that a table row can join several with | into one
// mask. This needs a separate bit for each FieldGroup value. A row with 0 has no extra group, as
// in the loan rows.
constexpr unsigned kCheck = unsigned(FieldGroup::Check);
constexpr unsigned kReceipt = unsigned(FieldGroup::Receipt);
constexpr unsigned kEvent = unsigned(FieldGroup::Event);
constexpr unsigned kInKind = unsigned(FieldGroup::InKind);
// Used by the independent and the recall expenditure. TransactionEntry reads the list of candidate
// committees only for kinds with this group, so taking the bit from a row also empties its
// candidate box.
constexpr unsigned kIe = unsigned(FieldGroup::IndependentExpenditure);
constexpr unsigned kBallot = unsigned(FieldGroup::BallotMeasure);
// Goes together with kIe or kBallot in the table and is not used alone.
constexpr unsigned kAd = unsigned(FieldGroup::Advertising);
// What a contribution received is filed with: the check, the deposit and the fund-raiser.
constexpr unsigned kReceived = kCheck | kReceipt | kEvent;

// Extra checks form a second mask, in a column of its own, and must not be mixed with the field
// groups. This one also makes Save set the row's name to 0 before the entry is checked, so it
// belongs only on kinds that offer no name.
constexpr unsigned kNoName = unsigned(ExtraCheck::NameNotRequired);
// Only the independent expenditure has this check; the recall expenditure has the same candidate
// group without it.
constexpr unsigned kCandidate = unsigned(ExtraCheck::CandidateRequired);
// A row with this check needs its memo column set to true, as the bill on credit has.
constexpr unsigned kMemo = unsigned(ExtraCheck::MemoRequired);

// Which names the name box offers. kNone and kAll go with an empty type list. kTypes needs at
// least one type: TransactionEntry reads an empty list as "no filter", so such a row would offer
// all the committee's names.
constexpr NameChoice kNone = NameChoice::NoName;
constexpr NameChoice kAll = NameChoice::AnyType;
constexpr NameChoice kTypes = NameChoice::OfTypes;

// These strings must stay above kKinds. Objects at namespace scope are built in the order they are
// written within a file, and the table copies the strings while it is being built. The & marks the
// shortcut letter of a label.
const QString kContributionDate = QStringLiteral("&Date of Contribution");
const QString kExpenditureDate = QStringLiteral("&Date of Expenditure");
const QString kDate = QStringLiteral("&Date");
// kFrom has a shortcut letter and kTo has none; the row for transfers from a committee writes its
// own "From" without one.
const QString kFrom = QStringLiteral("&From");
const QString kTo = QStringLiteral("To");
const QString kVendor = QStringLiteral("Vendor");

// First steps of menu paths, spelled once so that the rows under one menu agree to the letter.
// Shorter menus such as "&Loans" are written out in each row, so a change there has to be made in
// all of them.
const QString kContributionsFrom = QStringLiteral("&Contributions From");
const QString kContributionsTo = QStringLiteral("Contributions To");
const QString kExpenditures = QStringLiteral("&Expenditures");

// Fills the menu column. The path runs from the outermost menu down to the command:
// kContributionsFrom, "PAC", "Receive" is the command Receive under PAC.
std::optional<MenuCommand> Menu(QStringList path, const char* handler) {
    // The path came in by value and can be moved on. The handler is read as Latin-1, so its name
    // must keep to those characters.
    return MenuCommand{std::move(path), QString::fromLatin1(handler)};
}
// An empty optional for kinds that no menu starts. They are meant for rows already stored, so
// their account pair has to be one that KindForAccountPair can find.
const std::optional<MenuCommand> kEditOnly;

using Acct::Bank;
using K = TransactionKind;
namespace T = NameType;

// Writes a kind's enum value and the same word as text from one argument, so that the two cannot
// drift apart: KIND(EnterBill) becomes K::EnterBill, "EnterBill". Because it expands to two
// initializers, it has to stand first in a row.
#define KIND(k) K::k, #k

// clang-format off
const std::vector<KindInfo> kKinds = {
    // kind, pair (debit -> credit), caption, date label, name label, names offered,
    // field groups, instruction line, memo enabled, extra checks, limit check, menu command
    {KIND(ReceiveIndividual), Acct::Individual, Bank,
     "Receive Individual/Personal/Family Contribution", kContributionDate, kFrom,
     kTypes, {T::Individual}, kReceived, "", true, 0, LimitCheck::Individual,
     Menu({kContributionsFrom, "Individual", "Receive"}, "ReceiveIndividualContributionClick")},
    {KIND(EditIndividualRefund), Bank, Acct::Individual,
     "Edit Individual/Personal/Family Contribution Refund", kContributionDate, kFrom,
     kTypes, {T::Individual}, 0, "", true, 0, LimitCheck::None, kEditOnly},
    {KIND(SmallContributions), Acct::SmallContributions, Bank,
     "Record Aggregate Small Contributions", kContributionDate, "",
     kNone, {}, 0, "Enter the total of small contributions", true, kNoName, LimitCheck::None,
     Menu({kContributionsFrom, "&Small (Aggregate $100 or less)"}, "ReceiveSmallContributionsClick")},
    {KIND(ReceivePac), Acct::Pac, Bank,
     "Receive PAC Contribution", kContributionDate, kFrom,
     kTypes, {T::Pac}, kReceived, "", true, 0, LimitCheck::Committee,
     Menu({kContributionsFrom, "PAC", "Receive"}, "ReceivePACContributionClick")},
    {KIND(EditPacRefund), Bank, Acct::Pac,
     "Edit PAC Contribution Refund", kContributionDate, kFrom,
     kTypes, {T::Pac}, 0, "", true, 0, LimitCheck::None, kEditOnly},
    {KIND(ReceiveInKind), Acct::InKindReceived, Bank,
     "Receive In-Kind Contribution", kContributionDate, kFrom,
     kAll, {}, kInKind, "", true, 0, LimitCheck::ByNameType,
     Menu({kContributionsFrom, "In-&Kind Contribution"}, "ReceiveInKindClick")},
    // The "Expended Immediately" box shows, but only a new in-kind contribution acts on it.
    {KIND(EditInKindExpenditure), Bank, Acct::InKindExpended,
     "Update In-Kind Expenditure", kExpenditureDate, kFrom,
     kAll, {}, kInKind, "", true, 0, LimitCheck::None, kEditOnly},
    {KIND(IndependentExpenditure), Bank, Acct::IndependentExpenditures,
     "Independent Expenditures", kDate, kVendor,
     kTypes, {T::Vendor}, kIe | kAd, "", true, kCandidate, LimitCheck::None,
     Menu({kExpenditures, "In&dependent Expenditure"}, "IndependentExpenditure1Click")},
    {KIND(ReceiveCampaignLoan), Acct::CampaignLoans, Bank,
     "Receive Campaign Expenses Loans", kDate, kFrom,
     kAll, {}, 0, "", true, 0, LimitCheck::None,
     Menu({"&Loans", "&Campaign Expense Loan", "&Receive"}, "CandidateLoanReceiveClick")},
    {KIND(EditCampaignLoanInterest), Acct::CampaignLoans, Acct::AccruedInterest,
     "Update Campaign Expenses Loan Interest", kDate, kFrom,
     kAll, {}, 0, "", true, 0, LimitCheck::None, kEditOnly},
    {KIND(EditCampaignLoanRepayment), Bank, Acct::CampaignLoans,
     "Edit Campaign Expenses Loan Repayment", kDate, kFrom,
     kAll, {}, 0, "", true, 0, LimitCheck::None, kEditOnly},
    {KIND(ReceiveNonCampaignLoan), Acct::NonCampaignLoans, Bank,
     "Receive Non-Campaign Expenses Loans", kDate, kFrom,
     kAll, {}, 0, "", true, 0, LimitCheck::None,
     Menu({"&Loans", "&Non Campaign Expense Loan", "&Receive"}, "OtherLoanReceiveClick")},
    {KIND(EditNonCampaignLoanInterest), Acct::NonCampaignLoans, Acct::AccruedInterest,
     "Update Non-Campaign Expenses Loan Interest", kDate, kFrom,
     kAll, {}, 0, "", true, 0, LimitCheck::None, kEditOnly},
    {KIND(EditNonCampaignLoanRepayment), Bank, Acct::NonCampaignLoans,
     "Update Non-Campaign Expenses Loan Repayment", kDate, kFrom,
     kAll, {}, 0, "", true, 0, LimitCheck::None, kEditOnly},
    {KIND(EnterTransferredDebt), Acct::TransferredDebts, Acct::PreviousDebtOffset,
     "Enter Transferred Debt from Previous Committee", kDate, kFrom,
     kTypes, {T::Vendor}, 0, "", true, 0, LimitCheck::None,
     Menu({"&Previous Committee", "&Enter Previous Debt(s)"}, "EnterDebtClick")},
    {KIND(EditTransferredDebtPayment), Bank, Acct::TransferredDebts,
     "Update Transferred Debt from Previous Committee Payment", kDate, kFrom,
     kTypes, {T::Vendor}, 0, "", true, 0, LimitCheck::None, kEditOnly},
    {KIND(ReceiveRebate), Acct::ExpenseRebates, Bank,
     "Receive Rebates", kDate, kFrom,
     kAll, {}, 0, "", true, 0, LimitCheck::None,
     Menu({kExpenditures, "&Receive Rebates or Refunds"}, "ReceiveRebatesRefunds1Click")},
    {KIND(ReceiveInterest), Acct::InterestReceived, Bank,
     "Receive Dividends or Interest", kDate, kFrom,
     kTypes, {T::Bank}, 0, "", true, 0, LimitCheck::None,
     Menu({"&Interest"}, "DividendsandInterest1Click")},
    {KIND(OtherDisbursement), Bank, Acct::OtherDisbursements,
     "Other Disbursements", kDate, kTo,
     kAll, {}, 0, "", true, 0, LimitCheck::None,
     Menu({"&Other", "&Disbursements"}, "OtherDisbursementClick")},
    {KIND(EditPreviousSurplus), Acct::PreviousSurplus, Bank,
     "Update Previous Surplus", kDate, "",
     kNone, {}, 0, "", false, 0, LimitCheck::None, kEditOnly},
    {KIND(LoanMadeByCommittee), Bank, Acct::LoansMade,
     "Loans Made By Committee", kDate, kTo,
     kAll, {}, 0, "", true, 0, LimitCheck::None,
     Menu({"&Loans", "Committee Loan", "&Make Loan"}, "MakeLoan1Click")},
    {KIND(EnterBill), Acct::BillsPayable, Acct::Expenses,
     "Enter Bill for Goods or Services (Campaign)", kExpenditureDate, kFrom,
     kTypes, {T::Vendor}, 0, "", true, kMemo, LimitCheck::None,
     Menu({kExpenditures, "Operating Expense on Credit"}, "ReceiveGoodsServicesClick")},
    {KIND(EditBillPayment), Bank, Acct::BillsPayable,
     "Update Bill Payment", kExpenditureDate, kFrom,
     kTypes, {T::Vendor}, 0, "", true, 0, LimitCheck::None, kEditOnly},
    {KIND(EditVendorCredit), Acct::Expenses, Acct::BillsPayable,
     "Update Credit for Goods or Services (Campaign)", kExpenditureDate, kFrom,
     kTypes, {T::Vendor}, 0, "", true, 0, LimitCheck::None, kEditOnly},
    {KIND(TransferFromCommittee), Acct::TransfersIn, Bank,
     "Receive Transfer From Another Committee", kDate, "From",
     kTypes, {T::Pac, T::Party, T::CandidateCommittee}, 0, "", true, 0, LimitCheck::None,
     Menu({"&Transfers", "&From Another Committee ID"}, "TransferFromPreviousCommitteeClick")},
    {KIND(TransferToCommittee), Bank, Acct::TransfersOut,
     "Transfer To Another Committee", kDate, kTo,
     kTypes, {T::Pac, T::Party, T::CandidateCommittee}, 0, "", true, 0, LimitCheck::None,
     Menu({"&Transfers", "&To Another Committee ID"}, "TransferToAnotherCommitteeClick")},
    {KIND(OtherReceipt), Acct::OtherReceipts, Bank,
     "Other Receipts", kDate, kFrom,
     kAll, {}, 0, "", true, 0, LimitCheck::None,
     Menu({"&Other", "Non-Contribution Receipts"}, "OtherReceiptsClick")},
    {KIND(CashExpense), Bank, Acct::Expenses,
     "Record a Cash Operating Expense", kExpenditureDate, "Payee",
     kTypes, {T::Vendor}, kCheck, "Enter expense", true, 0, LimitCheck::None,
     Menu({kExpenditures, "Cash Operating Expense"}, "RecordExpenditureClick")},
    {KIND(ReceiveCandidateCommittee), Acct::CandidateCommittee, Bank,
     "Receive Candidate Committee Contribution", kContributionDate, kFrom,
     kTypes, {T::CandidateCommittee}, kReceived, "", true, 0, LimitCheck::None,
     Menu({kContributionsFrom, "Candidate Committee", "Receive"}, "CandidateCommitteeReceive")},
    {KIND(ReceiveCandidateFamily), Acct::CandidateFamily, Bank,
     "Receive Candidate/Family Contribution", kContributionDate, kFrom,
     kTypes, {T::CandidateFamily}, kReceived, "", true, 0, LimitCheck::None,
     Menu({kContributionsFrom, "Candidate/Family", "Receive"}, "CandidateFamilyReceiveClick")},
    {KIND(ReceiveParty), Acct::Party, Bank,
     "Receive Party Contribution", kContributionDate, kFrom,
     kTypes, {T::Party}, kReceived, "", true, 0, LimitCheck::None,
     Menu({kContributionsFrom, "Party", "Receive"}, "PartyReceive")},
    {KIND(ReceivePartnership), Acct::Partnership, Bank,
     "Receive Partnership Contribution", kContributionDate, kFrom,
     kTypes, {T::Partnership}, kReceived, "", true, 0, LimitCheck::None,
     Menu({kContributionsFrom, "Partnership", "Receive"}, "PartnershipReceive")},
    {KIND(ReceiveCorporation), Acct::CorporationLlc, Bank,
     "Receive Corporation/LLC Contribution", kContributionDate, kFrom,
     kTypes, {T::CorporationLlc}, kCheck, "", true, 0, LimitCheck::None,
     Menu({kContributionsFrom, "Corporation/LLC", "Receive"}, "CorporationLLCReceive")},
    {KIND(ReceiveLaborOrganization), Acct::LaborOrganization, Bank,
     "Receive Labor Organization Contribution", kContributionDate, kFrom,
     kTypes, {T::LaborOrganization}, kReceived, "", true, 0, LimitCheck::None,
     Menu({kContributionsFrom, "Labor Organization", "Receive"}, "LaborOrganizationReceiveClick")},
    {KIND(BallotMeasureExpenditure), Bank, Acct::BallotMeasureExpenditures,
     "Ballot Measure Expenditures", kDate, kVendor,
     kTypes, {T::Vendor}, kBallot | kAd, "", true, 0, LimitCheck::None,
     Menu({kExpenditures, "Ballot Measure Expenditure"}, "BallotMeasureExpenditure1Click")},
    {KIND(RecallElectionExpenditure), Bank, Acct::RecallExpenditures,
     "Recall Election Expenditures", kDate, kVendor,
     kTypes, {T::Vendor}, kIe | kAd, "", true, 0, LimitCheck::None,
     Menu({kExpenditures, "Recall Election Expenditure"}, "RecallElectionExpenditures1Click")},
    {KIND(ContributeToCandidateCommittee), Bank, Acct::ToCandidateCommittees,
     "Contribute to Candidate Committee", kContributionDate, kTo,
     kTypes, {T::CandidateCommittee}, kCheck, "", true, 0, LimitCheck::None,
     Menu({kContributionsTo, "Candidate Committee", "Contribute To"}, "ContributeToCandiateCommittee1Click")},
    {KIND(ContributeToPac), Bank, Acct::ToPacs,
     "Contribute to PAC", kContributionDate, kTo,
     kTypes, {T::Pac}, kCheck, "", true, 0, LimitCheck::None,
     Menu({kContributionsTo, "PAC", "Contribute To"}, "ContributeToPAC1Click")},
    {KIND(ContributeToParty), Bank, Acct::ToParties,
     "Contribute to Party", kContributionDate, kTo,
     kTypes, {T::Party}, kCheck, "", true, 0, LimitCheck::None,
     Menu({kContributionsTo, "Party", "Contribute To"}, "ContributeToParty1Click")},
    {KIND(SmallExpenditures), Bank, Acct::SmallExpenditures,
     "Record Aggregate Small Expenditures", kExpenditureDate, "",
     kNone, {}, kCheck, "Enter the total of small expenses", true, kNoName, LimitCheck::None,
     Menu({kExpenditures, "Small Expenditures"}, "SmallExpenditures1Click")},
};
// clang-format on

#undef KIND

// Kinds found again from a stored pair; the later kinds post pairs that the general
// transaction form edits.
constexpr int kLastPairKind = int(TransactionKind::CashExpense);

} // namespace

// True when the search by this kind's own pair leads back to this very kind. It is false for a
// kind whose code lies above kLastPairKind, and also for one whose pair an earlier row has, since
// the search would return that row.
bool KindInfo::EditedInEntryWindow() const {
    // An empty optional never equals a kind, so a pair that is not found needs no test of its own.
    return KindForAccountPair(debit, credit) == kind;
}

// Gives the table itself in its written order, not a copy, so pointers to its rows stay valid.
const std::vector<KindInfo>& KindCatalogue::All() {
    return kKinds;
}

// Unknown codes give null, so a caller whose code may not be in the table must test the result.
const KindInfo* KindCatalogue::Find(int code) {
    // Built on the first call and kept from then on; C++ runs this initializer once even when
    // several threads arrive together. It must not be reached from a global's initializer in
    // another source file, because kKinds may not be built by then.
    static const QHash<int, const KindInfo*> byCode = [] {
        QHash<int, const KindInfo*> h;
        // The reference matters: &k has to be the address of the table's row, while a copy would
        // be gone after the loop step. insert replaces an equal key, so if two rows shared a code
        // only the later one could be found.
        for (const KindInfo& k : kKinds)
            h.insert(k.Code(), &k);
        return h;
    }();
    return byCode.value(code, nullptr);
}

// Dereferences the result without a test, so a kind passed in must have a row in the table. A new
// TransactionKind value therefore needs its row before an entry can be opened for it.
const KindInfo& KindCatalogue::Of(TransactionKind kind) {
    return *Find(int(kind));
}

// The direction of the pair counts: Pac to Bank is a contribution received, Bank to Pac is a
// refund being edited. The first row with the pair wins, and a pair that no searched row has gives
// an empty result.
std::optional<TransactionKind> KindForAccountPair(int debit, int credit) {
    for (const KindInfo& k : kKinds) {
        // Ends the search at the first row with a higher code instead of skipping that row. A kind
        // that should be found must stand above that point in the table, and its code must not be
        // higher than that of CashExpense.
        if (k.Code() > kLastPairKind)
            break;
        if (k.debit == debit && k.credit == credit)
            return k.kind;
    }
    return std::nullopt;
}

// Picks the type for a name typed into the box that is not listed yet. A single offered type
// settles it, so the PAC rows give the PAC type. The committee transfers offer three types and the
// kAll rows list none; both give None, which LeaveBox hands on to ConfirmAddName.
int AddNameType(const KindInfo& kind) {
    // The size test also keeps front() from being called on an empty list.
    if (kind.names == NameChoice::OfTypes && kind.nameTypes.size() == 1)
        return kind.nameTypes.front();
    return NameType::None;
}

// Takes one group, not a mask: a joined value such as kIe | kAd equals no single enumerator and
// ends in the empty string.
QString FieldGroupName(FieldGroup group) {
    // There is no default label, so that a compiler which checks enum switches can point out a new
    // group without a name.
    switch (group) {
    case FieldGroup::Check:
        return QStringLiteral("Check");
    case FieldGroup::Receipt:
        return QStringLiteral("Receipt");
    case FieldGroup::Event:
        return QStringLiteral("Event");
    case FieldGroup::InKind:
        return QStringLiteral("InKind");
    case FieldGroup::IndependentExpenditure:
        return QStringLiteral("IndependentExpenditure");
    case FieldGroup::BallotMeasure:
        return QStringLiteral("BallotMeasure");
    case FieldGroup::Advertising:
        return QStringLiteral("Advertising");
    }
    // Reached only by a value cast from a number that is no enumerator.
    return QString();
}

// Names one check at a time, like FieldGroupName. A row without extra checks has the mask 0, which
// has no name here and gives the empty string.
QString ExtraCheckName(ExtraCheck check) {
    switch (check) {
    case ExtraCheck::NameNotRequired:
        return QStringLiteral("NameNotRequired");
    case ExtraCheck::CandidateRequired:
        return QStringLiteral("CandidateRequired");
    case ExtraCheck::MemoRequired:
        return QStringLiteral("MemoRequired");
    }
    return QString();
}

// A row holds exactly one LimitCheck, so this is a plain choice and not a set of bits.
QString LimitCheckName(LimitCheck check) {
    switch (check) {
    // None is a regular value with an empty name. An unknown value gives the same empty text at
    // the end, so the two cannot be told apart by the name.
    case LimitCheck::None:
        return QString();
    case LimitCheck::Individual:
        return QStringLiteral("Individual");
    case LimitCheck::Committee:
        return QStringLiteral("Committee");
    case LimitCheck::ByNameType:
        return QStringLiteral("ByNameType");
    }
    return QString();
}
