#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The kinds of one-row transaction the entry window records. The code lives only in the
// program: a stored row is recognised again by its account pair (KindForAccountPair).
// The odd codes 29 to 47 are not assigned.
enum class TransactionKind : int {
    ReceiveIndividual = 0,
    EditIndividualRefund = 1,
    SmallContributions = 2,
    ReceivePac = 3,
    EditPacRefund = 4,
    ReceiveInKind = 5,
    EditInKindExpenditure = 6,
    IndependentExpenditure = 7,
    ReceiveCampaignLoan = 8,
    EditCampaignLoanInterest = 9,
    EditCampaignLoanRepayment = 10,
    ReceiveNonCampaignLoan = 11,
    EditNonCampaignLoanInterest = 12,
    EditNonCampaignLoanRepayment = 13,
    EnterTransferredDebt = 14,
    EditTransferredDebtPayment = 15,
    ReceiveRebate = 16,
    ReceiveInterest = 17,
    OtherDisbursement = 18,
    EditPreviousSurplus = 19,
    LoanMadeByCommittee = 20,
    EnterBill = 21,
    EditBillPayment = 22,
    EditVendorCredit = 23,
    TransferFromCommittee = 24,
    TransferToCommittee = 25,
    OtherReceipt = 26,
    CashExpense = 27,
    ReceiveCandidateCommittee = 28,
    ReceiveCandidateFamily = 30,
    ReceiveParty = 32,
    ReceivePartnership = 34,
    ReceiveCorporation = 36,
    ReceiveLaborOrganization = 38,
    BallotMeasureExpenditure = 40,
    RecallElectionExpenditure = 41,
    ContributeToCandidateCommittee = 42,
    ContributeToPac = 44,
    ContributeToParty = 46,
    SmallExpenditures = 48,
};

// The entry window's optional groups of fields, below "Transaction Info".
enum class FieldGroup : unsigned {
    Check = 1u << 0,                  // "Check #" (REFNO)
    Receipt = 1u << 1,                // "Additional Info" (RECEIPTNO, DEPOSITBATCH)
    Event = 1u << 2,                  // "Event Info" (EVENTCODE, EVENTDATE)
    InKind = 1u << 3,                 // "In-Kind Info" ("Expended Immediately")
    IndependentExpenditure = 1u << 4, // "Independent Expenditure Info" (BENEFIT, CANDIDATEID)
    BallotMeasure = 1u << 5,          // "Ballot Measure Info" (BENEFIT, ENTITYID)
    Advertising = 1u << 6,            // "Advertising Info" (STARTDATE, ENDDATE, MEDIATYPE)
};

// Checks a kind adds to the name, amount and date checks every save runs.
enum class ExtraCheck : unsigned {
    NameNotRequired = 1u << 0,   // the row is saved with NAMEID 0 and the name is not checked
    CandidateRequired = 1u << 1, // CANDIDATEID must be set
    MemoRequired = 1u << 2,      // TRANSMEMO must be set
};

// Which over-limit check a save runs on a candidate committee.
enum class LimitCheck {
    None,
    Individual, // the individual limit for the name
    Committee,  // the PAC or super PAC limit, by the name's USER4
    ByNameType, // individual for an Individual name, PAC for a PAC name, none otherwise
};

// Which names the name box offers.
enum class NameChoice {
    NoName,  // the name row is hidden
    AnyType, // every name of the committee
    OfTypes, // names of the kind's types only
};

// A "&Transactions" menu command that opens the entry window for a new row of the kind.
struct MenuCommand {
    QStringList path; // captions below "&Transactions", outermost first
    QString handler;  // the main window's handler
};

struct KindInfo {
    TransactionKind kind;
    const char* name; // the enum value's name, as scripts see it
    int debit;        // the pair the kind posts, debit -> credit
    int credit;
    QString caption;
    QString dateLabel;
    QString nameLabel; // empty when the kind has no name row
    NameChoice names;
    std::vector<int> nameTypes; // NAMETYPEID values offered; set only for OfTypes
    unsigned groups = 0;        // FieldGroup bits
    QString instruction;        // the instruction line; empty: hidden
    bool memoEnabled = true;
    unsigned extraChecks = 0; // ExtraCheck bits
    LimitCheck limitCheck = LimitCheck::None;
    std::optional<MenuCommand> menu; // nullopt: reached only by editing a stored row

    int Code() const { return int(kind); }
    bool HasNameRow() const { return names != NameChoice::NoName; }
    bool Shows(FieldGroup g) const { return groups & unsigned(g); }
    bool Checks(ExtraCheck c) const { return extraChecks & unsigned(c); }
    // The register edits a stored row of this kind in the entry window; otherwise in the
    // general transaction form, since only kinds 0 to 27 are found again by their pair.
    bool EditedInEntryWindow() const;
};

namespace KindCatalogue {
// Every assigned kind, in code order.
const std::vector<KindInfo>& All();
// nullptr for a code that is not assigned.
const KindInfo* Find(int code);
const KindInfo& Of(TransactionKind kind);
} // namespace KindCatalogue

// The kind a stored row debit -> credit is edited as: the first of kinds 0 to 27, in code
// order, that posts that pair; nullopt for any other pair (every pair of kinds 28 to 48
// included), which the register edits in the general transaction form.
std::optional<TransactionKind> KindForAccountPair(int debit, int credit);

// The type a name typed into the name box is added with when it is not in the list: the
// kind's single type when it offers exactly one, otherwise NameType::None, and the user is
// asked for the type.
int AddNameType(const KindInfo& kind);

// Names for output and scripts.
QString FieldGroupName(FieldGroup group);
QString ExtraCheckName(ExtraCheck check);
QString LimitCheckName(LimitCheck check);
