#pragma once

#include "datastore/Currency.h"
#include "ledger/StatuteChange.h"
#include "ledger/TransactBuffer.h"

#include <QDate>
#include <memory>

class LedgerContext;
class LedgerStore;

// "Enter Surplus From Previous Campaign": records the equity a committee had when its books
// began here, as one row 620 -> 100 without a name. The row is prepared when the window
// opens and written by OK; there is no period check and a negative amount is allowed.
class PreviousSurplusWizard {
public:
    enum class Field { None, Amount, Date };

    static constexpr int DebitAccount = 620;
    static constexpr int CreditAccount = 100;
    static QDate ProposedDate() { return StatuteChangeDate(); }

    explicit PreviousSurplusWizard(LedgerContext& context);
    ~PreviousSurplusWizard();
    PreviousSurplusWizard(const PreviousSurplusWizard&) = delete;
    PreviousSurplusWizard& operator=(const PreviousSurplusWizard&) = delete;

    Currency Amount() const { return m_row.Amount(); }
    void SetAmount(Currency amount) { m_row.SetAmount(amount); }
    // An invalid date stands for an empty field.
    QDate Date() const { return m_row.TransDate(); }
    void SetDate(const QDate& date) { m_row.SetTransDate(date); }

    // Checks and saves the row; true when it was written (the window closes).
    bool Ok();
    Field FocusField() const { return m_focus; }
    int SavedTransId() const { return m_savedId; }

private:
    LedgerContext& m_ctx;
    std::unique_ptr<LedgerStore> m_store;
    TransactBuffer m_row;
    Field m_focus = Field::None;
    int m_savedId = 0;
};
