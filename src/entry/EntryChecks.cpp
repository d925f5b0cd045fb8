/*
 * Decides whether an entry may be saved, in two independent steps. CheckRow tests the row's own
 * fields in a fixed order and stops at the first failure, so the caller gets one message and one
 * field. CheckLimit picks the contribution limit that fits the kind of entry and turns the outcome
 * into a refusal, a notice or an empty verdict, which means the entry passes.
 */
#include "entry/EntryChecks.h"

#include "committees/NameTypes.h"
#include "datastore/Database.h"
#include "datastore/Dm.h"
#include "datastore/Periods.h"
#include "ledger/LedgerContext.h"
#include "ledger/StatuteChange.h"
#include "ledger/TransactBuffer.h"
#include "limits/Limits.h"

namespace {
// A missing id and an id of 0 both mean that nothing was chosen.
bool IsEmptyId(const std::optional<int>& id) {
    return !id || *id == 0;
}
} // namespace

std::optional<EntryRefusal> EntryChecks::CheckRow(LedgerContext& context, const KindInfo& kind,
                                                  const TransactBuffer& row) {
    if (kind.HasNameRow() && row.NameId() == 0)
        return EntryRefusal{QStringLiteral("Name must be specified"), EntryField::Name};
    if (row.Amount() <= Currency())
        return EntryRefusal{QStringLiteral("Amount must be entered and must be positive"),
                            EntryField::Amount};
    const QDate date = row.TransDate();
    // Has to come before the comparison below: an invalid QDate sorts before valid ones and would
    // be reported as a statute violation instead of a missing date.
    if (!date.isValid())
        return EntryRefusal{QStringLiteral("Date must be entered"), EntryField::Date};
    // The statute check holds even while the period check is switched off.
    if (date < StatuteChangeDate())
        return EntryRefusal{StatuteChangeViolation(), EntryField::Date};
    if (!context.IsDateInCurrentPeriod(date))
        return EntryRefusal{context.DateNotInPeriodText(), EntryField::Date};
    if (kind.Checks(ExtraCheck::CandidateRequired) && IsEmptyId(row.Row().candidateId))
        return EntryRefusal{QStringLiteral("Candidate must be specified"), EntryField::Candidate};
    if (kind.Checks(ExtraCheck::MemoRequired) && row.Memo().isEmpty())
        return EntryRefusal{QStringLiteral("Memo is required"), EntryField::Memo};
    return std::nullopt;
}

LimitVerdict EntryChecks::CheckLimit(LedgerContext& context, Limits& limits, const KindInfo& kind,
                                     int nameId, const QString& nameText, Currency amount) {
    if (kind.limitCheck == LimitCheck::None || !limits.OverLimitWarningApplies())
        return {};
    std::optional<LimitCheckResult> result;
    QString who;
    // Only NoFilingPeriods is turned into a notice; other exceptions pass on to the caller.
    try {
        switch (kind.limitCheck) {
        case LimitCheck::Individual:
            result = limits.CheckIndividualLimit(nameId, amount);
            who = QStringLiteral("Invididual");
            break;
        case LimitCheck::Committee:
            result = limits.CheckCommitteeLimit(nameId, amount);
            who = QStringLiteral("Committee");
            break;
        case LimitCheck::ByNameType: {
            // The kind alone does not tell which limit applies here, so the type recorded for the
            // name under the current filer decides.
            const int type =
                context.Db()
                    .Scalar(QStringLiteral(
                                "SELECT NAMETYPEID FROM NAMELIST WHERE FILERID = ? AND NAMEID = ?"),
                            {context.CurrentFilerId(), nameId})
                    .toInt();
            // For a type other than these two, result stays unset and the entry passes without a
            // limit check.
            if (type == NameType::Individual) {
                result = limits.CheckIndividualLimit(nameId, amount);
                who = QStringLiteral("Invididual");
            } else if (type == NameType::Pac) {
                result = limits.CheckPacLimit(nameId, amount);
                who = QStringLiteral("PAC");
            }
            break;
        }
        case LimitCheck::None:
            break;
        }
    } catch (const NoFilingPeriods& e) {
        // The campaign has no first day to total from: the entry is saved unchecked, and the
        // treasurer is told what is missing.
        return {QString(), e.message()};
    }
    if (!result)
        return {};
    // Tested before ok, so that missing limits lead to a notice and neither pass silently nor
    // refuse the entry.
    if (!result->recorded)
        return {QString(), NoLimitsRecordedMessage(limits.Cycle())};
    if (result->ok)
        return {};
    // For a committee named Smith this reads "Over limit contribution for Committee Contributor
    // Smith by", followed by the excess.
    return {QStringLiteral("Over limit contribution for ") + who + QStringLiteral(" Contributor ") +
                nameText + QStringLiteral(" by ") + result->excess.Message(),
            QString()};
}
