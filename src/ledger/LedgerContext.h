#pragma once

#include "datastore/Periods.h"

#include <QDate>
#include <QDateTime>
#include <QString>

class Database;
class Dm;
class Prompter;

// What the ledger store needs from the running program. The data module provides it
// (DmLedgerContext); tests provide a small fake.
class LedgerContext {
public:
    virtual ~LedgerContext() = default;
    virtual Database& Db() = 0;
    virtual Prompter& prompter() = 0;
    // The committee every operation reads and writes.
    virtual QString CurrentFilerId() = 0;
    // The entry check against the current period (true while the check is disabled).
    virtual bool IsDateInCurrentPeriod(const QDate& date) = 0;
    // What a date outside the current period is refused with: the period and how to change it.
    virtual QString DateNotInPeriodText() { return QStringLiteral("Date not in period"); }
    virtual QDateTime Now() = 0;
    virtual void SetRunStart(const QDateTime& value) = 0;
    // Re-reads the open list windows and registers.
    virtual void RefreshViews() = 0;
    virtual void ConfirmSound() = 0;
    virtual void NoticeSound() = 0;
    virtual void Log(const QString& message) = 0;
};

// The data module as the ledger store's context: the current committee, cycle and period
// come from its settings object at the time of each call.
class DmLedgerContext : public LedgerContext {
public:
    explicit DmLedgerContext(Dm& dm) : m_dm(dm) {}
    Database& Db() override;
    Prompter& prompter() override;
    QString CurrentFilerId() override;
    bool IsDateInCurrentPeriod(const QDate& date) override;
    QString DateNotInPeriodText() override;
    QDateTime Now() override;
    void SetRunStart(const QDateTime& value) override;
    void RefreshViews() override;
    void ConfirmSound() override;
    void NoticeSound() override;
    void Log(const QString& message) override;

private:
    Dm& m_dm;
    CurrentPeriodCheck m_periodCheck;
};
