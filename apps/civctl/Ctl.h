#pragma once

#include "datastore/Currency.h"
#include "datastore/Dm.h"
#include "shell/Prompter.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <optional>

// Thrown by command handlers for bad command lines; printed with the usage line.
struct UsageError {
    QString message;
};

// One run of civctl: the opened session plus the parsed command line.
struct CtlContext {
    Dm& dm;
    bool json = false;
    QStringList args; // after the command noun
    QTextStream& out;
    QTextStream& err;

    // The value after --name, removed from args; nullopt when absent.
    std::optional<QString> Option(const QString& name);
    bool Flag(const QString& name);
    QString Required(const QString& name);
    QString Positional(int index, const QString& what);
    // mm/dd/yyyy or yyyy-mm-dd; UsageError otherwise.
    static QDate ParseDate(const QString& text);
    int ParseInt(const QString& text, const QString& what) const;
    // Every --set COLUMN=VALUE pair, in the order given, removed from args.
    QList<std::pair<QString, QString>> SetOptions();
    // UsageError when more than the expected positional arguments are left.
    void NoMoreArguments(int expected) const;

    // The current committee; an error when none is set or it does not exist.
    QString Committee();

    // Money in output objects: with --json a number with exactly two decimals (civctl's
    // writer gives every floating-point value two decimals, and only money is one).
    static QJsonValue Money(Currency amount);
    // As JSON (indented; numbers as above) or as "key  value" lines.
    void PrintObject(const QJsonObject& object);
    // Prints rows as an aligned table, or as a JSON array of objects keyed by column name.
    void PrintRows(const QStringList& columns, const QList<QJsonObject>& rows);
};

using CtlHandler = std::function<int(CtlContext&)>;

// Registers a command noun. `readers` are its sub-commands that never write to the
// database ("*": the noun has none that write). Everything else counts as writing and is
// refused while the database is not at the current revision, so that a half-upgraded
// database receives nothing more until the upgrade has gone through.
struct CtlCommandRegistrar {
    CtlCommandRegistrar(const QString& noun, const QString& usage, CtlHandler handler,
                        const QStringList& readers = {});
};

// Answers questions from --yes / --no; without either, the safe answer (No / Cancel).
class CtlPrompter : public Prompter {
public:
    CtlPrompter(QTextStream& err, std::optional<bool> answer) : m_err(err), m_answer(answer) {}
    Answer Ask(Kind kind, const QString& caption, const QString& text, Buttons buttons) override;

private:
    QTextStream& m_err;
    std::optional<bool> m_answer;
};
