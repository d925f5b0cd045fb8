#include "entry/TransactionKinds.h"

#include "committees/NameTypes.h"
#include "ledger/Accounts.h"

#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace {
const KindInfo& Kind(TransactionKind k) {
    return KindCatalogue::Of(k);
}
} // namespace

TEST(KindCatalogue, HoldsEveryAssignedCodeOnceInCodeOrder) {
    std::set<int> assigned;
    for (int code = 0; code <= 28; ++code)
        assigned.insert(code);
    for (int code = 30; code <= 46; code += 2)
        assigned.insert(code);
    assigned.insert({41, 48});

    std::set<int> seen;
    int previous = -1;
    for (const KindInfo& k : KindCatalogue::All()) {
        EXPECT_GT(k.Code(), previous) << k.name;
        previous = k.Code();
        seen.insert(k.Code());
        EXPECT_EQ(KindCatalogue::Find(k.Code()), &k) << k.name;
    }
    EXPECT_EQ(seen, assigned);

    for (int code : {-1, 29, 31, 33, 35, 37, 39, 43, 45, 47, 49, 255})
        EXPECT_EQ(KindCatalogue::Find(code), nullptr) << code;
}

// What a window and civctl rely on without looking: a name row has a label and something to
// offer, a kind without one has neither, and every pair moves money between two accounts.
TEST(KindCatalogue, RowsAreWhole) {
    for (const KindInfo& k : KindCatalogue::All()) {
        SCOPED_TRACE(k.name);
        EXPECT_NE(k.debit, k.credit);
        EXPECT_FALSE(k.caption.isEmpty());
        EXPECT_FALSE(k.dateLabel.isEmpty());
        EXPECT_EQ(k.HasNameRow(), !k.nameLabel.isEmpty());
        EXPECT_EQ(k.names == NameChoice::OfTypes, !k.nameTypes.empty());
        for (int t : k.nameTypes)
            EXPECT_FALSE(NameTypeName(t).isEmpty()) << t;
        // A kind without a name saves NAMEID 0 unless, like the previous surplus, it keeps
        // the one the row has.
        if (k.Checks(ExtraCheck::NameNotRequired)) {
            EXPECT_FALSE(k.HasNameRow());
        }
        if (k.menu) {
            EXPECT_FALSE(k.menu->path.isEmpty());
            EXPECT_FALSE(k.menu->handler.isEmpty());
        }
    }
}

TEST(KindForAccountPair, FindsKindsZeroToTwentySevenByTheirPairAndNoOthers) {
    for (const KindInfo& k : KindCatalogue::All()) {
        const auto found = KindForAccountPair(k.debit, k.credit);
        if (k.Code() <= 27) {
            EXPECT_EQ(found, k.kind) << k.name;
            EXPECT_TRUE(k.EditedInEntryWindow()) << k.name;
        } else {
            EXPECT_EQ(found, std::nullopt) << k.name;
            EXPECT_FALSE(k.EditedInEntryWindow()) << k.name;
        }
    }
}

TEST(KindForAccountPair, StoredRowsAsTheRegisterEditsThem) {
    struct Case {
        int debit, credit;
        std::optional<TransactionKind> kind;
        const char* caption;
    } cases[] = {
        // A refund is its own kind, with the refund's caption.
        {Acct::Bank, Acct::Individual, TransactionKind::EditIndividualRefund,
         "Edit Individual/Personal/Family Contribution Refund"},
        // A transferred debt opens as it was entered.
        {Acct::TransferredDebts, Acct::PreviousDebtOffset, TransactionKind::EnterTransferredDebt,
         "Enter Transferred Debt from Previous Committee"},
        {Acct::InKindReceived, Acct::Bank, TransactionKind::ReceiveInKind,
         "Receive In-Kind Contribution"},
        {Acct::Bank, Acct::InKindExpended, TransactionKind::EditInKindExpenditure,
         "Update In-Kind Expenditure"},
        {Acct::BillsPayable, Acct::Expenses, TransactionKind::EnterBill,
         "Enter Bill for Goods or Services (Campaign)"},
        {Acct::Expenses, Acct::BillsPayable, TransactionKind::EditVendorCredit,
         "Update Credit for Goods or Services (Campaign)"},
        // Kinds past 27 go to the general form although the catalogue knows their pair.
        {Acct::CandidateCommittee, Acct::Bank, std::nullopt, nullptr},
        {Acct::LaborOrganization, Acct::Bank, std::nullopt, nullptr},
        {Acct::Bank, Acct::SmallExpenditures, std::nullopt, nullptr},
        // Pairs no kind posts: refunds of the later contributions, a reversed receipt, a
        // loan repaid to the committee, and a pair read the textbook way round.
        {Acct::Bank, Acct::CandidateCommittee, std::nullopt, nullptr},
        {Acct::Bank, Acct::ExpenseRebates, std::nullopt, nullptr},
        {Acct::LoansMade, Acct::Bank, std::nullopt, nullptr},
        {Acct::Bank, Acct::SmallContributions, std::nullopt, nullptr},
        {Acct::PreviousDebtOffset, Acct::TransferredDebts, std::nullopt, nullptr},
        {Acct::Bank, Acct::Bank, std::nullopt, nullptr},
        {0, 0, std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(c.debit).arg(c.credit).toStdString());
        const auto kind = KindForAccountPair(c.debit, c.credit);
        ASSERT_EQ(kind, c.kind);
        if (kind) {
            EXPECT_EQ(Kind(*kind).caption, QLatin1String(c.caption));
        }
    }
}

TEST(AddNameType, TheKindsSingleTypeOtherwiseTheUserChooses) {
    const std::pair<TransactionKind, int> cases[] = {
        {TransactionKind::ReceiveIndividual, NameType::Individual},
        {TransactionKind::EditPacRefund, NameType::Pac},
        {TransactionKind::IndependentExpenditure, NameType::Vendor},
        {TransactionKind::ReceiveInterest, NameType::Bank},
        {TransactionKind::ReceiveCandidateFamily, NameType::CandidateFamily},
        {TransactionKind::ReceiveLaborOrganization, NameType::LaborOrganization},
        {TransactionKind::ContributeToCandidateCommittee, NameType::CandidateCommittee},
        // several types, every type, no name at all
        {TransactionKind::TransferFromCommittee, NameType::None},
        {TransactionKind::TransferToCommittee, NameType::None},
        {TransactionKind::ReceiveInKind, NameType::None},
        {TransactionKind::OtherDisbursement, NameType::None},
        {TransactionKind::SmallContributions, NameType::None},
    };
    for (const auto& [kind, type] : cases)
        EXPECT_EQ(AddNameType(Kind(kind)), type) << Kind(kind).name;

    // The transfers offer the three kinds of committee together, so a new name's type is
    // asked for.
    const KindInfo& transfer = Kind(TransactionKind::TransferFromCommittee);
    EXPECT_EQ(QSet<int>(transfer.nameTypes.begin(), transfer.nameTypes.end()),
              (QSet<int>{NameType::Pac, NameType::Party, NameType::CandidateCommittee}));
}

// The rules the entry window's save follows: which kinds skip the name, which add a check,
// and which run a limit check. A row moved to the wrong kind shows up here.
TEST(KindCatalogue, ChecksOnSave) {
    QSet<int> nameNotRequired, candidateRequired, memoRequired, memoDisabled;
    std::vector<std::pair<int, LimitCheck>> limits;
    for (const KindInfo& k : KindCatalogue::All()) {
        if (k.Checks(ExtraCheck::NameNotRequired))
            nameNotRequired << k.Code();
        if (k.Checks(ExtraCheck::CandidateRequired))
            candidateRequired << k.Code();
        if (k.Checks(ExtraCheck::MemoRequired))
            memoRequired << k.Code();
        if (!k.memoEnabled)
            memoDisabled << k.Code();
        if (k.limitCheck != LimitCheck::None)
            limits.emplace_back(k.Code(), k.limitCheck);
    }
    EXPECT_EQ(nameNotRequired, (QSet<int>{2, 48}));
    EXPECT_EQ(candidateRequired, QSet<int>{7});
    EXPECT_EQ(memoRequired, QSet<int>{21});
    EXPECT_EQ(memoDisabled, QSet<int>{19});
    const std::vector<std::pair<int, LimitCheck>> expectedLimits = {
        {0, LimitCheck::Individual}, {3, LimitCheck::Committee}, {5, LimitCheck::ByNameType}};
    EXPECT_EQ(limits, expectedLimits);
    // The previous surplus has no name row, yet keeps the row's name rather than clearing it.
    EXPECT_FALSE(Kind(TransactionKind::EditPreviousSurplus).HasNameRow());
}

TEST(KindCatalogue, FieldGroupsAndInstructionLines) {
    struct Case {
        TransactionKind kind;
        std::vector<FieldGroup> groups;
        const char* instruction;
    } cases[] = {
        {TransactionKind::ReceiveIndividual,
         {FieldGroup::Check, FieldGroup::Receipt, FieldGroup::Event},
         ""},
        {TransactionKind::SmallContributions, {}, "Enter the total of small contributions"},
        {TransactionKind::ReceiveInKind, {FieldGroup::InKind}, ""},
        {TransactionKind::EditInKindExpenditure, {FieldGroup::InKind}, ""},
        {TransactionKind::IndependentExpenditure,
         {FieldGroup::IndependentExpenditure, FieldGroup::Advertising},
         ""},
        {TransactionKind::CashExpense, {FieldGroup::Check}, "Enter expense"},
        {TransactionKind::ReceiveCorporation, {FieldGroup::Check}, ""},
        {TransactionKind::ReceiveLaborOrganization,
         {FieldGroup::Check, FieldGroup::Receipt, FieldGroup::Event},
         ""},
        {TransactionKind::BallotMeasureExpenditure,
         {FieldGroup::BallotMeasure, FieldGroup::Advertising},
         ""},
        {TransactionKind::RecallElectionExpenditure,
         {FieldGroup::IndependentExpenditure, FieldGroup::Advertising},
         ""},
        {TransactionKind::SmallExpenditures,
         {FieldGroup::Check},
         "Enter the total of small expenses"},
        {TransactionKind::EnterBill, {}, ""},
        {TransactionKind::EditPreviousSurplus, {}, ""},
    };
    const FieldGroup every[] = {FieldGroup::Check,
                                FieldGroup::Receipt,
                                FieldGroup::Event,
                                FieldGroup::InKind,
                                FieldGroup::IndependentExpenditure,
                                FieldGroup::BallotMeasure,
                                FieldGroup::Advertising};
    for (const Case& c : cases) {
        const KindInfo& k = Kind(c.kind);
        SCOPED_TRACE(k.name);
        for (FieldGroup g : every) {
            const bool expected = std::find(c.groups.begin(), c.groups.end(), g) != c.groups.end();
            EXPECT_EQ(k.Shows(g), expected) << FieldGroupName(g).toStdString();
        }
        EXPECT_EQ(k.instruction, QLatin1String(c.instruction));
    }
}
