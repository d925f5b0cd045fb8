/*
 * Prepares one posting row with both accounts fixed when the window opens, takes amount and date
 * through the header's setters, and on OK checks the row and saves it through the ledger store.
 */
#include "entry/PreviousSurplusWizard.h"

#include "ledger/LedgerContext.h"
#include "ledger/LedgerStore.h"
#include "shell/Prompter.h"

PreviousSurplusWizard::PreviousSurplusWizard(LedgerContext& context)
    : m_ctx(context), m_store(std::make_unique<LedgerStore>(context)),
      m_row(TransactBuffer::NewRow()) {
    m_row.SetFilerId(context.CurrentFilerId());
    m_row.SetDebitAccountId(DebitAccount);
    m_row.SetCreditAccountId(CreditAccount);
    m_row.SetAmount(Currency());
    m_row.SetTransDate(ProposedDate());
}

// Defined here because unique_ptr needs the complete LedgerStore to destroy it.
PreviousSurplusWizard::~PreviousSurplusWizard() = default;

bool PreviousSurplusWizard::Ok() {
    // Clears the focus an earlier refusal left.
    m_focus = Field::None;
    if (Amount().IsZero()) {
        m_focus = Field::Amount;
        m_ctx.prompter().Error(QStringLiteral("Amount must be entered"));
        return false;
    }
    if (!Date().isValid()) {
        m_focus = Field::Date;
        m_ctx.prompter().Error(QStringLiteral("Date must be specified"));
        return false;
    }
    m_row.SetNameId(0);
    m_row.SetMemo(QStringLiteral("Previous surplus"));
    return m_store->SaveEntry(m_row, DebitAccount, CreditAccount, &m_savedId);
}
