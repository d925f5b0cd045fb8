#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class Database;

// Reads a tab-delimited file of names (from a mailing list or a spreadsheet) into the
// current committee's names list: new names are added, names already there are updated
// when the user says so. Every step is reported through the hooks, line by line, as the
// import window's log list shows it.
class NamesImport {
public:
    // The question window's buttons, numbered as its result.
    enum class Answer { Yes = 0, No = 1, YesToAll = 2, NoToAll = 3, Cancel = 4 };
    enum class Result { Complete, Cancelled };

    struct Counters {
        int records = 0;
        int added = 0;
        int updated = 0;
        int transactions = 0; // names only: always 0
        int errors = 0;
    };

    struct Hooks {
        std::function<Answer(const QString& question)> ask; // unset: No
        std::function<void(const QString& line)> log;
        std::function<void(const QString& text)> message; // the window's message line
        std::function<void(int percent)> progress;
        std::function<bool()> cancelRequested; // asked before each row
        std::function<QDateTime()> now;
    };

    // Header names the import knows, in the order a missing one is reported.
    static const QStringList& Columns();
    static inline const QString kReading = QStringLiteral("Reading import file.");
    static inline const QString kComplete = QStringLiteral("Import Complete.");
    static inline const QString kCancelled = QStringLiteral("Import Cancelled.");
    static inline const QString kInError = QStringLiteral("Import in Error.");

    NamesImport(Database& db, const QString& filerId, Hooks hooks);

    // Runs the whole import. A file that cannot be opened raises CivError with "File
    // error: " and the reason; a value that cannot be taken, InvalidImport; a database
    // failure, DatabaseError. Names written before a failure stay.
    Result Run(const QString& path);

    const Counters& Count() const { return m_count; }

    // The status shown on the message line after each record.
    static QString CounterText(const Counters& c);

private:
    void Log(const QString& line);
    Result Finish(Result result);
    QDateTime Now() const;

    Database& m_db;
    QString m_filerId;
    Hooks m_hooks;
    Counters m_count;
};
