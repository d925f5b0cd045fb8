#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

class Database;

struct GenOptions {
    int committees = 10;
    int names = 1000;            // over all committees
    qint64 transactions = 10000; // over all committees
    // When above 0, the committee with the most transactions holds this many of the names
    // and the others share the rest: one very large names list among ordinary ones.
    int namesOfLargest = 0;
    // When above 0, the committee with the second-most transactions (the only one when there
    // is one) gets this many distinct contributors (individuals not marked as the
    // candidate's family, and PACs) with one contribution each inside its last cycle, out of
    // its share of the transactions, and half as many names again: a limit window as
    // crowded as the largest real campaigns'. Not the largest committee, whose quarters stay
    // as busy as a large campaign's usually are.
    int crowdedContributors = 0;
    quint64 seed = 1;
};

struct GenTotals {
    int committees = 0;
    qint64 names = 0;
    qint64 transactions = 0;
};

// Fills a database that holds only reference data with committees, their names and a
// ledger per committee that looks like years of real bookkeeping: contributions of every
// kind with refunds, cash expenses, bills with partial and full payments and vendor
// credits, loans with repayments and interest, loans made, in-kind contributions and their
// expenditures, transfers, transferred debts and previous surpluses, dated over the
// cycles of the period table. The same options always write the same rows. Everything is
// written inside the caller's open transaction.
class Generator {
public:
    Generator(Database& db, const GenOptions& options);
    GenTotals Run(const std::function<void(const QString&)>& progress = {});

private:
    Database& m_db;
    GenOptions m_options;
};
