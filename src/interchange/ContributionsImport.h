#pragma once

#include "datastore/Currency.h"
#include "entry/TransactionKinds.h"
#include "interchange/ContributionLayout.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Database;
class Dm;

// What the user chose for one import of a contributions file.
struct ContributionsImportOptions {
    ContributionLayout layout = ContributionLayout::Generic();
    // The kind every row of a person becomes, and the kind of an organisation's rows.
    TransactionKind kind = TransactionKind::ReceiveIndividual;
    TransactionKind orgKind = TransactionKind::ReceiveIndividual;
    int orgNameType = 6; // "Other"
    QString batch;       // empty: the next free default name of the batch date
    // The fee row's date, and the day the default batch name carries. Invalid: the fee row
    // takes the latest date of the rows posted (today when none is), the name today's date.
    QDate batchDate;
    // The processor's vendor for the fees: a name of the committee, or else the committee's
    // vendor of that name (none is added: the summary asks for one to be made first).
    int feeVendorId = 0;
    QString feeVendorName;
    // Which dates the rows may carry: the current period (as the entry window checks), a
    // chosen period, or any period of the current cycle.
    enum class Dates { CurrentPeriod, Period, Cycle };
    Dates dates = Dates::CurrentPeriod;
    int cycle = 0;
    int period = 0;
};

// One row that was not posted, with the reason as the entry window words it.
struct ImportRowNote {
    qint64 line = 0; // the line of the file the row began on
    QString name;    // the contributor as composed, when known
    QString receiptId;
    QString message;
    bool skipped = false; // already imported; otherwise refused
};

struct ImportSummary {
    int rowsRead = 0;
    int namesMatched = 0; // existing names of the committee the rows went to
    int namesNew = 0;
    int contributions = 0;
    int refunds = 0;
    int skipped = 0;
    int refused = 0;
    Currency gross; // contributions less refunds
    Currency fees;
    Currency Net() const { return gross - fees; }
    QString batch;
    QDate batchDate; // the fee row's date
    int feeVendorId = 0;
    bool cancelled = false;
    bool written = false;
    QString logPath;
    // Why the fee row cannot be posted (no vendor chosen, its date refused); the import then
    // writes nothing.
    QString feeProblem;
    // What the treasurer should know about the checks (no limits recorded for the cycle, no
    // periods to total from), each once.
    QStringList notices;
    std::vector<ImportRowNote> notes; // in file order
};

// Reads a donation platform's file of contributions and posts it as one deposit batch: each
// row finds or adds its contributor, passes the entry window's checks in their order (the
// over-limit check counting the earlier rows of the same file), and becomes a contribution
// (a refund when negative) carrying the batch and the platform's receipt ID; the fees become
// one expense to the processor's vendor.
//
// Preview and Import run the same steps inside one database transaction; the preview rolls it
// back, the import commits it only after the last row, so a failure or a kill at any row
// leaves the database as it was. The file is read row by row; what is kept grows with the
// committee's names and receipts, not with the file.
class ContributionsImport {
public:
    struct Hooks {
        std::function<void(int percent)> progress;
        std::function<bool()> cancelRequested; // asked before each row
        std::function<void(int row)> rowDone;  // after each row is handled
    };

    static inline const QString kAlreadyImported = QStringLiteral("already imported");
    static constexpr int kBatchWidth = 10;
    static constexpr int kReceiptWidth = 10;

    // The kinds a file's rows may become: contributions received into the bank.
    static const std::vector<TransactionKind>& ImportKinds();
    // "I<yymmdd>-<n>" with the lowest n no batch of the committee carries yet.
    static QString DefaultBatch(Database& db, const QString& filerId, const QDate& date);

    ContributionsImport(Dm& dm, ContributionsImportOptions options, Hooks hooks = {});

    // Reads and checks every row and rolls everything back. Raises CivError (InvalidImport
    // for the file) when the file cannot be read at all.
    ImportSummary Preview(const QString& path);
    // The same, then commits and writes the log file into the log folder. Nothing is written
    // when it raises or is cancelled.
    ImportSummary Import(const QString& path);

    // The summary lines, as the window, the log and civctl show them.
    static QStringList SummaryLines(const ImportSummary& s);
    static QString NoteLine(const ImportRowNote& n);

private:
    ImportSummary Run(const QString& path, bool write);
    void WriteLog(const QString& path, ImportSummary& s);

    Dm& m_dm;
    ContributionsImportOptions m_options;
    Hooks m_hooks;
};
