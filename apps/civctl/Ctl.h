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
#include <vector>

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
    // "1234.5", "$1,234.50", "-12"; UsageError naming `what` otherwise.
    static Currency ParseAmount(const QString& text, const QString& what = QString());
    int ParseInt(const QString& text, const QString& what) const;
    // Every --set COLUMN=VALUE pair, in the order given, removed from args.
    QList<std::pair<QString, QString>> SetOptions();
    // UsageError when more than the expected positional arguments are left.
    void NoMoreArguments(int expected) const;

    // The current committee; an error when none is set or it does not exist.
    QString Committee();

    // Money in output objects: with --json a number with exactly two decimals, in text
    // "$1,234.50" with a minus sign.
    static QJsonValue Money(Currency amount);
    // A date in output objects: with --json "yyyy-mm-dd", in text mm/dd/yyyy; null when
    // invalid.
    static QJsonValue Date(const QDate& date);
    // Whether the handler has printed its refusal already (see Refuse).
    bool refused = false;
    // Set once the verb has written its JSON result: a second object would leave a script
    // two answers to choose from.
    bool printedJson = false;
    // As JSON (indented; numbers as above) or as "key  value" lines.
    void PrintObject(const QJsonObject& object);
    // Prints rows as an aligned table, or as a JSON array of objects keyed by column name.
    void PrintRows(const QStringList& columns, const QList<QJsonObject>& rows);
};

using CtlHandler = std::function<int(CtlContext&)>;

// Whether a verb changes stored data. Verbs that write are refused while the database is not
// at the current revision, so that a half-upgraded database receives nothing more until the
// upgrade has gone through; verbs that read still run on what is there.
enum class CtlAccess { Reads, Writes };

// Verbs that paint report pages need Qt's fonts and painting: they run in a GUI application on
// the offscreen platform (no display is ever needed); the others in a core application.
enum class CtlApp { Core, Gui };

// One verb of a noun: a row of the noun's table. The usage text, `civctl NOUN --help`, the
// man page and the shell completion are all written from these rows.
struct CtlVerb {
    QString name;        // empty: the noun takes its arguments directly (`civctl info`)
    QString arguments;   // as the usage shows them: "TRANSID [--yes]"
    QString description; // one line
    CtlAccess access;
    CtlApp app;
    CtlHandler handler; // gets the arguments after the verb
};

// Registers a noun's verbs (at static initialisation, one table per file). Several tables may
// name the same noun: their verbs are added in the order the files register them.
struct CtlNounTable {
    CtlNounTable(const QString& noun, const QString& description, std::vector<CtlVerb> verbs);
};

// What a refused save prints with --json on stdout: {"REFUSED": kind, "MESSAGE": text}. The
// message goes to stderr in any case. Returns 1, the exit code of a refusal.
int Refuse(CtlContext& ctx, const QString& kind, const QString& message);

// Answers questions from --yes / --no; without either, the safe answer (No / Cancel).
class CtlPrompter : public Prompter {
public:
    CtlPrompter(QTextStream& err, std::optional<bool> answer) : m_err(err), m_answer(answer) {}
    Answer Ask(Kind kind, const QString& caption, const QString& text, Buttons buttons) override;
    // The last error or warning shown: the reason a command that returns 1 gives in its
    // --json refusal.
    const QString& LastRefusal() const { return m_lastRefusal; }

private:
    QTextStream& m_err;
    std::optional<bool> m_answer;
    QString m_lastRefusal;
};
