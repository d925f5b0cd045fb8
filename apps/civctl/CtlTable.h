#pragma once

#include "Ctl.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <map>
#include <optional>
#include <vector>

// A noun with the verbs its tables registered.
struct CtlNoun {
    QString name;
    QString description;
    std::vector<CtlVerb> verbs;

    // A noun whose only row has no name takes its arguments directly.
    bool TakesVerb() const { return !(verbs.size() == 1 && verbs.front().name.isEmpty()); }
    const CtlVerb* Find(const QString& verb) const;
    // Takes the verb out of `args`: the first argument, or failing that the first argument that
    // names a verb (options may come first, as in `wizard --loans 300 repay-loan list`).
    // UsageError when no verb is there.
    const CtlVerb& TakeVerb(QStringList& args) const;
    // "civctl txn add --debit D ..."
    QString Usage(const CtlVerb& verb) const;
};

// Every noun, by name.
const std::map<QString, CtlNoun>& CtlNouns();
const CtlNoun* FindCtlNoun(const QString& name);

// The options before the command.
struct CtlGlobalOptions {
    QString dataDir;
    QString committee;
    bool json = false;
    std::optional<bool> answer;
    bool help = false;
    bool man = false;
    std::optional<QString> completion; // the shell named after --completion
    QString unknown;                   // an option civctl does not know, or one missing its value
    QStringList command;               // the noun and what follows it
};
CtlGlobalOptions ParseCtlGlobalOptions(QStringList args);

// Whether the command line runs a verb whose row asks for a GUI application.
bool CtlNeedsGui(const QStringList& args);

void PrintCtlUsage(QTextStream& out);
void PrintCtlNounHelp(QTextStream& out, const CtlNoun& noun);

// civctl(1) in roff, every command with its options.
QString CtlManPage(const QString& version);
// A bash completion script for nouns, verbs and their options.
QString CtlBashCompletion();
