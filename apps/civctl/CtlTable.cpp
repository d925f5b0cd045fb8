/*
 * Holds the registry of commands and produces what depends on it: lookup, parsing of the global
 * options, help texts, the manual page and the bash completion script. Tables in other files fill
 * the registry from their constructors during static initialisation, and later code reads it. A
 * command line is handled in two steps: the global options are split off first, then the noun's
 * entry finds the verb in the remaining words. Because the generated texts walk the same registry,
 * a newly registered verb appears in them without further work.
 */
#include "CtlTable.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// The map lives inside the function so that it exists on first use. Tables in other files register
// before main in no fixed order, and a plain global might not be constructed yet. Nouns come out
// sorted by name, and adding one doesn't move the others.
std::map<QString, CtlNoun>& Nouns() {
    static std::map<QString, CtlNoun> nouns;
    return nouns;
}

// The manual page spells out its synopsis separately in roff, so a change here is needed there
// too.
const QString kSynopsis =
    QStringLiteral("civctl [--data-dir DIR] [--committee FILERID] [--json] [--yes|--no] COMMAND "
                   "[ARGS]");

// A null value marks a plain switch; otherwise the text names the word that follows the option.
struct GlobalOption {
    const char* name;
    const char* value;
    const char* description;
};

// Feeds the usage text, the manual page and the completion words, but not the parser. A new option
// also needs a branch in ParseCtlGlobalOptions and, if it takes a value, a place in the completion
// script's list of options that skip two words.
const GlobalOption kGlobalOptions[] = {
    {"--data-dir", "DIR", "the data folder (default: the program's own)"},
    {"--committee", "FILERID", "the committee the command works on (default: the current one)"},
    {"--json", nullptr, "output for scripts: JSON objects keyed by column name"},
    {"--yes", nullptr, "answer the program's questions yes"},
    {"--no", nullptr, "answer the program's questions no (the default: the safe answer)"},
    {"--help", nullptr, "this text; civctl NOUN --help and civctl help NOUN for one command"},
    {"--man", nullptr, "the manual page (roff) on standard output"},
    {"--completion", "bash", "the bash completion script on standard output"},
};

// The long options a row's arguments name, in order, each once.
QStringList OptionsOf(const QString& arguments) {
    // From "ACCOUNT [--filter 'SMITH*'] --pdf FILE" this finds --filter and --pdf. Matching stops
    // at the first character that is neither a small letter nor a hyphen, so brackets and values
    // stay out.
    static const QRegularExpression option(QStringLiteral("--[a-z][a-z-]*"));
    QStringList found;
    for (auto it = option.globalMatch(arguments); it.hasNext();) {
        const QString o = it.next().captured();
        if (!found.contains(o))
            found << o;
    }
    return found;
}

// Text as roff takes it: backslashes escaped, hyphens as minus signs, no line taken for a
// request.
QString Roff(QString text) {
    // Backslashes go first. In the other order the backslash added for a hyphen would itself be
    // escaped, and "a-b" would end as "a\e-b" instead of "a\-b".
    text.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    text.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    // A leading dot or apostrophe would make roff read the line as a request; the zero-width \& in
    // front prevents that. Just the start of the text is checked, so it should be a single line.
    if (text.startsWith(QLatin1Char('.')) || text.startsWith(QLatin1Char('\'')))
        text.prepend(QStringLiteral("\\&"));
    return text;
}

void PrintVerbLines(QTextStream& out, const CtlNoun& noun) {
    for (const CtlVerb& v : noun.verbs) {
        out << "  " << noun.Usage(v) << "\n";
        if (!v.description.isEmpty())
            out << "      " << v.description << "\n";
    }
}

} // namespace

CtlNounTable::CtlNounTable(const QString& noun, const QString& description,
                           std::vector<CtlVerb> verbs) {
    // The first table to name a noun creates its entry, and later ones find it and append their
    // verbs. That is how several files share one noun.
    CtlNoun& n = Nouns()[noun];
    n.name = noun;
    // The first description that isn't empty wins, so a table that merely adds verbs can pass an
    // empty one.
    if (n.description.isEmpty())
        n.description = description;
    // Appending may move the verbs already stored, so pointers and references to them hold only
    // once registration is over.
    for (CtlVerb& v : verbs)
        n.verbs.push_back(std::move(v));
}

const std::map<QString, CtlNoun>& CtlNouns() {
    return Nouns();
}

// Uses find() rather than the map's index operator, which would add an empty noun for a mistyped
// name. The result is null for an unknown noun.
const CtlNoun* FindCtlNoun(const QString& name) {
    const auto it = Nouns().find(name);
    return it == Nouns().end() ? nullptr : &it->second;
}

const CtlVerb* CtlNoun::Find(const QString& verb) const {
    for (const CtlVerb& v : verbs)
        if (v.name == verb)
            return &v;
    return nullptr;
}

// Picks the verb and removes its word from args, so the handler sees just its own arguments. A
// noun that takes no verb gives its first row and leaves args alone; it needs at least one row.
const CtlVerb& CtlNoun::TakeVerb(QStringList& args) const {
    if (!TakesVerb())
        return verbs.front();
    // The whole list is searched, so options may stand before the verb: "--pdf out.pdf statement"
    // finds statement and leaves the other two words in order. Empty words are passed over, since
    // they would match a row without a name.
    for (int i = 0; i < args.size(); ++i) {
        if (const CtlVerb* v = Find(args.at(i)); v && !args.at(i).isEmpty()) {
            args.removeAt(i);
            return *v;
        }
    }
    QStringList names;
    for (const CtlVerb& v : verbs)
        names << v.name;
    // With no words, or an option in front, the verb counts as missing and the message lists the
    // choices. Otherwise the first word is reported as unknown.
    if (args.isEmpty() || args.first().startsWith(QLatin1String("--")))
        throw UsageError{
            QStringLiteral("a sub-command is required (%1)").arg(names.join(QStringLiteral(", ")))};
    throw UsageError{QStringLiteral("unknown sub-command ") + args.first()};
}

// Empty parts are left out instead of joined, so no double spaces appear: a verb without arguments
// gives "civctl report catalogue".
QString CtlNoun::Usage(const CtlVerb& verb) const {
    QStringList parts{QStringLiteral("civctl"), name};
    if (!verb.name.isEmpty())
        parts << verb.name;
    if (!verb.arguments.isEmpty())
        parts << verb.arguments;
    return parts.join(QLatin1Char(' '));
}

// Works on its own copy of the arguments, so the caller's list is unchanged.
CtlGlobalOptions ParseCtlGlobalOptions(QStringList args) {
    CtlGlobalOptions o;
    // Stops at the first word without a leading "--". In "--json report summary --custom", json is
    // set and the command keeps the last three words, so options after the noun are left for its
    // handler. If --yes and --no are both given, the later one counts.
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--json"))
            o.json = true;
        else if (a == QLatin1String("--yes"))
            o.answer = true;
        else if (a == QLatin1String("--no"))
            o.answer = false;
        else if (a == QLatin1String("--help"))
            o.help = true;
        else if (a == QLatin1String("--man"))
            o.man = true;
        else if (a == QLatin1String("--completion") && !args.isEmpty())
            o.completion = args.takeFirst();
        else if (a == QLatin1String("--data-dir") && !args.isEmpty())
            o.dataDir = args.takeFirst();
        else if (a == QLatin1String("--committee") && !args.isEmpty())
            o.committee = args.takeFirst();
        else {
            // Also reached when --data-dir, --committee or --completion is the last word and has
            // no value. The early return leaves the command empty.
            o.unknown = a;
            return o;
        }
    }
    o.command = args;
    return o;
}

// Tells from the raw arguments whether the chosen verb is marked Gui. An empty command, an unknown
// noun or a wrong verb gives false.
bool CtlNeedsGui(const QStringList& args) {
    const CtlGlobalOptions options = ParseCtlGlobalOptions(args);
    if (options.command.isEmpty())
        return false;
    const CtlNoun* noun = FindCtlNoun(options.command.first());
    if (!noun)
        return false;
    // A separate list, because TakeVerb removes the word it finds.
    QStringList rest = options.command.mid(1);
    try {
        return noun->TakeVerb(rest).app == CtlApp::Gui;
    } catch (const UsageError&) {
        // The usage error is dropped here because this function just answers a question and prints
        // nothing.
        return false;
    }
}

void PrintCtlUsage(QTextStream& out) {
    out << "usage: " << kSynopsis << "\n\ncommands:\n";
    for (const auto& [name, noun] : Nouns())
        PrintVerbLines(out, noun);
    out << "\noptions:\n";
    // The longest entry, "--committee FILERID", has 19 characters, so a width of 22 lines up the
    // descriptions. A longer option needs a wider column.
    for (const GlobalOption& g : kGlobalOptions)
        out << "  "
            << (QString::fromLatin1(g.name) +
                (g.value ? QStringLiteral(" ") + QString::fromLatin1(g.value) : QString()))
                   .leftJustified(22)
            << " " << g.description << "\n";
    out << "\nExit status: 0 done, 1 refused or failed, 2 usage error.\n";
}

void PrintCtlNounHelp(QTextStream& out, const CtlNoun& noun) {
    out << "civctl " << noun.name;
    if (!noun.description.isEmpty())
        out << ": " << noun.description;
    out << "\n";
    PrintVerbLines(out, noun);
}

QString CtlManPage(const QString& version) {
    QString m;
    QTextStream t(&m);
    // The fixed text is already written as roff, so just the inserted values pass through Roff.
    // Escaping the whole would destroy the font changes and requests.
    t << ".TH CIVCTL 1 \"\" \"Civora " << Roff(version) << "\" \"User Commands\"\n"
      << ".SH NAME\ncivctl \\- bookkeeping and disclosure reports of political committees from "
         "the command line\n"
      << ".SH SYNOPSIS\n.B civctl\n"
      << "[\\fB\\-\\-data\\-dir\\fR \\fIDIR\\fR] [\\fB\\-\\-committee\\fR \\fIFILERID\\fR] "
         "[\\fB\\-\\-json\\fR] [\\fB\\-\\-yes\\fR|\\fB\\-\\-no\\fR] \\fICOMMAND\\fR "
         "[\\fIARGS\\fR]\n"
      << ".SH DESCRIPTION\ncivctl opens the same session as civdesk (data folder, log, settings, "
         "database) without windows, runs one command and exits. Commands that change stored "
         "data are refused while the database is not at the current revision; commands that "
         "only read still run.\n"
      << ".SH OPTIONS\n";
    for (const GlobalOption& g : kGlobalOptions) {
        // .BI alternates bold and italic, so the option is bold and its value italic. The quotes
        // keep the space between them, which the macro would otherwise drop.
        if (g.value)
            t << ".TP\n.BI \"" << Roff(QString::fromLatin1(g.name)) << " \" "
              << Roff(QString::fromLatin1(g.value));
        else
            t << ".TP\n.B " << Roff(QString::fromLatin1(g.name));
        t << "\n" << Roff(QString::fromLatin1(g.description)) << "\n";
    }
    t << ".SH COMMANDS\n";
    for (const auto& [name, noun] : Nouns()) {
        t << ".SS " << Roff(name) << "\n";
        if (!noun.description.isEmpty())
            t << Roff(noun.description) << "\n";
        for (const CtlVerb& v : noun.verbs) {
            // The verb is the paragraph's tag; its arguments follow in italics with a line break,
            // so the description starts on its own line. A noun's nameless row shows the noun
            // alone.
            t << ".TP\n.B "
              << Roff(QStringLiteral("civctl ") + name +
                      (v.name.isEmpty() ? QString() : QStringLiteral(" ") + v.name))
              << "\n";
            if (!v.arguments.isEmpty())
                t << "\\fI" << Roff(v.arguments) << "\\fR\n.br\n";
            t << Roff(v.description)
              << (v.access == CtlAccess::Writes ? QStringLiteral(" (changes stored data)")
                                                : QString())
              << "\n";
        }
    }
    // The exit codes are also stated in PrintCtlUsage, and both texts must agree.
    t << ".SH OUTPUT\nText for people; with \\fB\\-\\-json\\fR, JSON for scripts: stored columns "
         "under their column names, computed values in UPPER_SNAKE_CASE. Money is a number with "
         "two decimals in JSON and $1,234.50 (with a minus sign) in text; dates are yyyy\\-mm\\-dd "
         "in JSON and mm/dd/yyyy in text. Dates are given as mm/dd/yyyy or yyyy\\-mm\\-dd.\n"
      << "A refusal prints the program's message on standard error and, with "
         "\\fB\\-\\-json\\fR, {\"REFUSED\": kind, \"MESSAGE\": text} on standard output.\n"
      << ".SH EXIT STATUS\n.TP\n.B 0\ndone\n.TP\n.B 1\nrefused or failed (a refused save, a "
         "limit exceeded in \\fBlimits check\\fR, a rejected filing)\n.TP\n.B 2\nusage error\n"
      << ".SH SEE ALSO\n.BR civdesk (1)\n";
    return m;
}

QString CtlBashCompletion() {
    // The nouns and verbs are words of this program and carry no shell characters; options
    // likewise. The script finds the noun and verb past the global options and offers what
    // the table has for them, and file names where it has nothing.
    QStringList globals;
    for (const GlobalOption& g : kGlobalOptions)
        globals << QString::fromLatin1(g.name);
    QString s;
    QTextStream t(&s);
    // The loop starts after the program name and stops before the word being typed. For "civctl
    // --data-dir d report sum" it jumps from word 1 to word 3, sets noun to report and leaves verb
    // empty, so the verbs are offered and "sum" narrows them. Without the jump of two, "d" would
    // be taken for the noun.
    t << "# bash completion for civctl, written by civctl --completion bash\n"
      << "_civctl() {\n"
      << "    local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
      << "    local i=1 noun= verb= words=\n"
      << "    while [ \"$i\" -lt \"$COMP_CWORD\" ]; do\n"
      << "        case \"${COMP_WORDS[i]}\" in\n"
      << "        --data-dir|--committee|--completion) i=$((i + 2)); continue ;;\n"
      << "        --*) ;;\n"
      << "        *) if [ -z \"$noun\" ]; then noun=\"${COMP_WORDS[i]}\"; elif [ -z \"$verb\" ]; "
         "then verb=\"${COMP_WORDS[i]}\"; fi ;;\n"
      << "        esac\n"
      << "        i=$((i + 1))\n"
      << "    done\n"
      << "    case \"$prev\" in\n"
      << "    --data-dir) COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n"
      << "    --completion) COMPREPLY=($(compgen -W \"bash\" -- \"$cur\")); return ;;\n"
      << "    esac\n"
      << "    case \"$noun\" in\n";
    // "help" is not in the registry, so it is added by hand. It must stay first, because the help
    // branch below drops the first entry to offer just the registered nouns.
    QStringList nouns{QStringLiteral("help")};
    for (const auto& [name, noun] : Nouns()) {
        nouns << name;
        t << "    " << name << ")\n";
        // Without verbs to choose from, the options of the first row are offered as soon as the
        // noun is typed.
        if (!noun.TakesVerb()) {
            t << "        words=\"" << OptionsOf(noun.verbs.front().arguments).join(' ')
              << " --help\" ;;\n";
            continue;
        }
        QStringList verbs;
        for (const CtlVerb& v : noun.verbs)
            verbs << v.name;
        t << "        case \"$verb\" in\n"
          << "        \"\") words=\"" << verbs.join(' ') << " --help\" ;;\n";
        for (const CtlVerb& v : noun.verbs) {
            const QStringList options = OptionsOf(v.arguments);
            // A verb without options gets no branch, so words stays empty and the shell falls back
            // to file names through "-o default". The catalogue verb is one such case.
            if (!options.isEmpty())
                t << "        " << v.name << ") words=\"" << options.join(' ') << "\" ;;\n";
        }
        t << "        esac ;;\n";
    }
    // Nouns are offered after help until one has been given; the script stores that word in verb,
    // since help itself fills noun. The empty case covers the start of the line, where global
    // options are offered too.
    t << "    help) [ -z \"$verb\" ] && words=\"" << QStringList(nouns.mid(1)).join(' ')
      << "\" ;;\n"
      << "    \"\") words=\"" << nouns.join(' ') << " " << globals.join(' ') << "\" ;;\n"
      << "    esac\n"
      << "    COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
      << "}\n"
      << "complete -o default -F _civctl civctl\n";
    return s;
}
