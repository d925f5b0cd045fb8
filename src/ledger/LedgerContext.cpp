/*
 * Connects the ledger store to the data module by forwarding each request to it. No committee,
 * cycle or period is stored here, so a change in the settings takes effect at the next call. A
 * LedgerStore built from a Dm creates and owns its context and works through a reference to it.
 */
#include "ledger/LedgerContext.h"

#include "datastore/Dm.h"
#include "datastore/Periods.h"
#include "ledger/LedgerStore.h"
#include "shell/OptData.h"

// Kept apart from LedgerStore.cpp so that code which brings its own context (tests,
// tools) does not pull in the whole data module.
LedgerStore::LedgerStore(Dm& dm)
    : m_ownedContext(std::make_unique<DmLedgerContext>(dm)), m_ctx(*m_ownedContext) {}

Database& DmLedgerContext::Db() {
    return m_dm.Db();
}

Prompter& DmLedgerContext::prompter() {
    return m_dm.prompter();
}

QString DmLedgerContext::CurrentFilerId() {
    return m_dm.Opt().CurrentFilerId();
}

// The check object is a member and so lives across calls, while cycle, period and the disable
// switch are passed in afresh each time.
bool DmLedgerContext::IsDateInCurrentPeriod(const QDate& date) {
    OptData& opt = m_dm.Opt();
    return m_periodCheck.IsDateInCurrentPeriod(m_dm.Db(), opt.CurrentCycle(), opt.CurrentPeriod(),
                                               opt.DisablePeriodCheck(), date);
}

QString DmLedgerContext::DateNotInPeriodText() {
    const OptData& opt = m_dm.Opt();
    return DateNotInPeriodMessage(m_dm.Db(), opt.CurrentCycle(), opt.CurrentPeriod());
}

QDateTime DmLedgerContext::Now() {
    return m_dm.Now();
}

void DmLedgerContext::SetRunStart(const QDateTime& value) {
    m_dm.SetRunStart(value);
}

void DmLedgerContext::RefreshViews() {
    m_dm.RefreshViews();
}

void DmLedgerContext::ConfirmSound() {
    m_dm.ConfirmSound();
}

void DmLedgerContext::NoticeSound() {
    m_dm.NoticeSound();
}

void DmLedgerContext::Log(const QString& message) {
    m_dm.Log(message);
}
