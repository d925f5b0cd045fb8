/*
 * Runs civctl from the command line to the exit code, and supplies the argument and output helpers
 * the handlers share through CtlContext. main parses the options, finds the noun and verb, opens
 * the data through Dm and calls the verb's handler. Handlers consume arguments from `ctx.args` and
 * print through PrintObject or PrintRows, which choose JSON or text. Misuse travels as UsageError
 * and exits 2; refusals and failures exit 1. Money and dates stay marked strings until they are
 * written, so a handler must build them with CtlContext::Money and CtlContext::Date.
 */
#include "Ctl.h"

#include "committees/Committee.h"
#include "datastore/Helpers.h"
#include "datastore/Schema.h"
#include "shell/Errors.h"
#include "shell/OptData.h"

#include "CtlTable.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QRegularExpression>
#include <map>

namespace {
// QJsonDocument writes 12.5 or 300 for 12.50 and 300.00, and keeps no difference between a
// whole amount and a count. Money therefore travels through the output objects as its plain
// text behind a mark no real text carries (a Unicode noncharacter), and is written as a
// number with exactly two decimals.
const QChar kMoneyMark(0xFDD0);
// Dates travel the same way: "yyyy-mm-dd" behind their own mark, written as that string in
// JSON and as mm/dd/yyyy in text.
const QChar kDateMark(0xFDD1);

// Returns the text behind the mark, or nothing when the value is no string or lacks that mark;
// ordinary strings thus pass through the callers' later branches.
std::optional<QString> Marked(const QJsonValue& value, QChar mark) {
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    if (!text.startsWith(mark))
        return std::nullopt;
    return text.mid(1);
}

std::optional<QString> MoneyText(const QJsonValue& value) {
    return Marked(value, kMoneyMark);
}

// A value as the text output shows it.
QString PlainText(const QJsonValue& value) {
    // Money goes back through Currency so that text output has its display form, whereas JSON gets
    // the plain digits.
    if (const auto money = MoneyText(value))
        return Currency::Parse(*money).Display();
    if (const auto date = Marked(value, kDateMark))
        return QDate::fromString(*date, Qt::ISODate).toString(QStringLiteral("MM/dd/yyyy"));
    return value.toVariant().toString();
}

// One number, string, boolean or null as Qt's JSON writer spells it (escapes included).
QString JsonScalar(const QJsonValue& value) {
    // QJsonDocument holds only arrays and objects, so the scalar is wrapped in an array and the
    // brackets are cut off again: `[300]` becomes `300]`, then `300`.
    return QString::fromUtf8(
        QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1));
}

// Writes a value at nesting level `indent`, four spaces a level. The opening bracket gets no
// padding because the caller has already written the line's start; at level 1 the members are
// indented by 8 and the closing bracket by 4.
void WriteJson(QTextStream& out, const QJsonValue& value, int indent) {
    const QString pad(indent * 4, QLatin1Char(' '));
    const QString inner((indent + 1) * 4, QLatin1Char(' '));
    switch (value.type()) {
    case QJsonValue::String:
        if (const auto money = MoneyText(value)) {
            // Written without quotes, which makes it a JSON number that keeps its two decimals.
            out << *money;
            break;
        }
        if (const auto date = Marked(value, kDateMark)) {
            out << JsonScalar(*date);
            break;
        }
        out << JsonScalar(value);
        break;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
    case QJsonValue::Bool:
    case QJsonValue::Double:
        out << JsonScalar(value);
        break;
    case QJsonValue::Array: {
        const QJsonArray a = value.toArray();
        if (a.isEmpty()) {
            out << "[]";
            break;
        }
        out << "[\n";
        for (qsizetype i = 0; i < a.size(); ++i) {
            out << inner;
            WriteJson(out, a.at(i), indent + 1);
            // The comma depends on the position, since JSON allows none after the last element.
            out << (i + 1 < a.size() ? ",\n" : "\n");
        }
        out << pad << "]";
        break;
    }
    case QJsonValue::Object: {
        const QJsonObject o = value.toObject();
        if (o.isEmpty()) {
            out << "{}";
            break;
        }
        out << "{\n";
        qsizetype i = 0;
        // QJsonObject iterates in key order, so the output is sorted by key and not by the order
        // in which a handler set them.
        for (auto it = o.begin(); it != o.end(); ++it, ++i) {
            out << inner << JsonScalar(it.key()) << ": ";
            WriteJson(out, it.value(), indent + 1);
            out << (i + 1 < o.size() ? ",\n" : "\n");
        }
        out << pad << "}";
        break;
    }
    }
}

} // namespace

// Answers the core's message boxes without reading any input. Everything goes to stderr, which
// keeps stdout clear for results.
Prompter::Answer CtlPrompter::Ask(Kind kind, const QString& caption, const QString& text,
                                  Buttons buttons) {
    // The core's texts break lines with "\r", which a terminal takes as "back to the start".
    const QString shown = QString(text)
                              .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                              .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (buttons == Buttons::Ok) {
        // Remembered so main can give it as the reason when a command fails in JSON mode without
        // printing an object. A later error or warning replaces an earlier one.
        if (kind == Kind::Error || kind == Kind::Warning)
            m_lastRefusal = shown;
        QString prefix = kind == Kind::Error     ? QStringLiteral("error: ")
                         : kind == Kind::Warning ? QStringLiteral("warning: ")
                                                 : QString();
        m_err << prefix << (caption.isEmpty() ? QString() : caption + QStringLiteral(": ")) << shown
              << "\n";
        m_err.flush();
        return Answer::Ok;
    }
    m_err << shown << " ";
    Answer a;
    // Only an explicit yes agrees. With no answer given, or with --no, the result is Cancel or No,
    // depending on the buttons offered.
    if (m_answer.has_value() && *m_answer)
        a = buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
    else
        a = buttons == Buttons::OkCancel ? Answer::Cancel : Answer::No;
    m_err << ((a == Answer::Yes || a == Answer::Ok) ? "[yes]" : "[no]") << "\n";
    m_err.flush();
    return a;
}

// Takes the first occurrence and its value out of the arguments: `57 --date 01/02/2024` leaves
// `57`. The word after the name is the value whatever it looks like. A repeated option stays
// behind, for SetOptions to collect or NoMoreArguments to reject.
std::optional<QString> CtlContext::Option(const QString& name) {
    const int i = args.indexOf(name);
    if (i < 0)
        return std::nullopt;
    if (i + 1 >= args.size())
        throw UsageError{name + QStringLiteral(" needs a value")};
    // Copied before the removal, which would destroy the list's own element.
    QString value = args.at(i + 1);
    args.remove(i, 2);
    return value;
}

// Removes one occurrence, so a second one is left in the arguments.
bool CtlContext::Flag(const QString& name) {
    const int i = args.indexOf(name);
    if (i < 0)
        return false;
    args.removeAt(i);
    return true;
}

QString CtlContext::Required(const QString& name) {
    auto v = Option(name);
    if (!v)
        throw UsageError{name + QStringLiteral(" is required")};
    return *v;
}

// Reads without removing. Options still in the list would shift the positions, so handlers take
// those out first.
QString CtlContext::Positional(int index, const QString& what) {
    if (index >= args.size())
        throw UsageError{what + QStringLiteral(" is required")};
    return args.at(index);
}

// Slashes mean month first and hyphens year first: 3/4/2024 and 2024-03-04 are both March 4. The
// month and day need two digits in the second form but not in the first.
QDate CtlContext::ParseDate(const QString& text) {
    static const QRegularExpression us(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    QDate d;
    if (auto m = us.match(text.trimmed()); m.hasMatch())
        d = QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    else if (auto m2 = iso.match(text.trimmed()); m2.hasMatch())
        d = QDate(m2.captured(1).toInt(), m2.captured(2).toInt(), m2.captured(3).toInt());
    // Catches both text that fits neither pattern, which leaves the date null, and impossible days
    // such as 02/30/2024.
    if (!d.isValid())
        throw UsageError{QStringLiteral("not a date (mm/dd/yyyy or yyyy-mm-dd): ") + text};
    return d;
}

Currency CtlContext::ParseAmount(const QString& text, const QString& what) {
    bool ok = false;
    const Currency c = Currency::Parse(text, &ok);
    if (!ok)
        throw UsageError{(what.isEmpty() ? QString() : what + QStringLiteral(": ")) +
                         QStringLiteral("not an amount: ") + text};
    return c;
}

// Surrounding spaces are allowed; empty text, decimals and numbers beyond the range of int are
// refused.
int CtlContext::ParseInt(const QString& text, const QString& what) const {
    bool ok = false;
    int v = text.trimmed().toInt(&ok);
    if (!ok)
        throw UsageError{what + QStringLiteral(" must be a whole number: ") + text};
    return v;
}

// Collects each --set in the order given, which works because Option removes the one it returns.
QList<std::pair<QString, QString>> CtlContext::SetOptions() {
    QList<std::pair<QString, QString>> sets;
    while (auto v = Option(QStringLiteral("--set"))) {
        const int eq = v->indexOf(QLatin1Char('='));
        // Rejects a missing `=` (-1) and an empty column name (0). The first `=` splits, so
        // `MEMO=a=b` gives MEMO the value `a=b`; the value may be empty and keeps its spaces.
        if (eq <= 0)
            throw UsageError{QStringLiteral("--set needs COLUMN=VALUE: ") + *v};
        sets.append({v->left(eq).trimmed(), v->mid(eq + 1)});
    }
    return sets;
}

// Call it once the options have been taken. It checks for too many arguments and names the first
// extra one; too few are caught by Positional.
void CtlContext::NoMoreArguments(int expected) const {
    if (args.size() > expected)
        throw UsageError{QStringLiteral("unexpected argument ") + args.at(expected)};
}

// Throws CivError and not UsageError, so a missing committee is reported as a refusal with exit 1
// and without usage lines.
QString CtlContext::Committee() {
    const QString id = dm.Opt().CurrentFilerId();
    if (id.isEmpty())
        throw CivError(QStringLiteral("No committee is open (use --committee FILERID)."));
    if (!FilerIdExists(dm.Db(), id))
        throw CivError(QStringLiteral("Committee not found: ") + id);
    return id;
}

QJsonValue CtlContext::Money(Currency amount) {
    return QJsonValue(kMoneyMark + amount.Plain());
}

QJsonValue CtlContext::Date(const QDate& date) {
    // A missing date becomes null in JSON and an empty cell in text.
    if (!date.isValid())
        return QJsonValue::Null;
    return QJsonValue(kDateMark + date.toString(Qt::ISODate));
}

// Reports on stderr in both modes and adds an object on stdout for JSON. Setting `refused` tells
// main the reason has been given; the return value is the exit code to pass on.
int Refuse(CtlContext& ctx, const QString& kind, const QString& message) {
    ctx.err << message << "\n";
    ctx.err.flush();
    if (ctx.json) {
        QJsonObject o;
        o[QStringLiteral("REFUSED")] = kind;
        o[QStringLiteral("MESSAGE")] = message;
        ctx.PrintObject(o);
    }
    ctx.refused = true;
    return 1;
}

void CtlContext::PrintObject(const QJsonObject& object) {
    if (json) {
        printedJson = true;
        WriteJson(out, object, 0);
        out << "\n";
        return;
    }
    // The longest key sets the width, so the values line up in one column.
    int width = 0;
    for (auto it = object.begin(); it != object.end(); ++it)
        width = std::max(width, int(it.key().size()));
    for (auto it = object.begin(); it != object.end(); ++it)
        out << it.key().leftJustified(width) << "  " << PlainText(it.value()) << "\n";
}

// The columns select and order the cells in text output only; JSON writes each row object whole,
// including keys with no column.
void CtlContext::PrintRows(const QStringList& columns, const QList<QJsonObject>& rows) {
    if (json) {
        printedJson = true;
        QJsonArray a;
        for (const auto& r : rows)
            a.append(r);
        WriteJson(out, a, 0);
        out << "\n";
        return;
    }
    // Text needs two passes: the widths start from the headings and grow to the longest cell, then
    // the lines are written. A key the row lacks gives an empty cell.
    QList<int> widths;
    for (const QString& c : columns)
        widths << int(c.size());
    auto text = [](const QJsonValue& v) { return PlainText(v); };
    for (const auto& r : rows)
        for (int i = 0; i < columns.size(); ++i)
            widths[i] = std::max(widths[i], int(text(r.value(columns[i])).size()));
    for (int i = 0; i < columns.size(); ++i)
        out << columns[i].leftJustified(widths[i]) << (i + 1 < columns.size() ? "  " : "\n");
    for (const auto& r : rows)
        for (int i = 0; i < columns.size(); ++i) {
            const QJsonValue v = r.value(columns[i]);
            const QString t = text(v);
            // Money is a marked string, so testing for a double alone would align it to the left.
            const bool number = v.isDouble() || MoneyText(v);
            out << (number ? t.rightJustified(widths[i]) : t.leftJustified(widths[i]))
                << (i + 1 < columns.size() ? "  " : "\n");
        }
}

namespace {

int Info(CtlContext& ctx) {
    ctx.NoMoreArguments(0);
    QJsonObject o;
    o[QStringLiteral("VERSION")] = ProgramVersionText();
    o[QStringLiteral("DATA_FOLDER")] = ctx.dm.DataFolder();
    o[QStringLiteral("SETTINGS_FILE")] = ctx.dm.SettingsFileName();
    o[QStringLiteral("DATABASE_FILE")] = ctx.dm.DatabaseFileName();
    o[QStringLiteral("DATABASE_REVISION")] = Schema::ReadRevision(ctx.dm.Db());
    ctx.PrintObject(o);
    return 0;
}

// The empty verb name makes `civctl info` run directly, with no verb to type.
const CtlNounTable infoTable(QStringLiteral("info"), QStringLiteral("the program and its session"),
                             {{QString(), QString(),
                               QStringLiteral("version, folders, database revision"),
                               CtlAccess::Reads, CtlApp::Core, Info}});

// A command that paints pages gets a GUI application on the offscreen platform.
std::unique_ptr<QCoreApplication> CreateCtlApplication(int& argc, char** argv) {
    // Read from argv because no application object exists yet, and its kind depends on these
    // arguments. `argc` is a reference since Qt keeps referring to it for the application's
    // lifetime.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (CtlNeedsGui(args)) {
        // Must be set before the constructor, which is where Qt loads the platform plugin.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

// Separates a mistyped command from one that ran and failed, which exits 1.
constexpr int kUsageExit = 2;

// `where` is "civctl" or "civctl NOUN".
int UsageFailure(QTextStream& err, const QString& where, const QString& message,
                 const QStringList& usage) {
    // Both parts are optional: an empty message prints usage alone, and an empty usage list brings
    // the general help.
    if (!message.isEmpty())
        err << where << ": " << message << "\n";
    for (const QString& line : usage)
        err << "  usage: " << line << "\n";
    if (usage.isEmpty())
        PrintCtlUsage(err);
    return kUsageExit;
}

QStringList NounUsage(const CtlNoun& noun) {
    QStringList lines;
    for (const CtlVerb& v : noun.verbs)
        lines << noun.Usage(v);
    return lines;
}

} // namespace

int main(int argc, char** argv) {
    const std::unique_ptr<QCoreApplication> app = CreateCtlApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Civora"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    // Recognised only as the very first argument, and answered before any data is opened.
    if (app->arguments().value(1) == QLatin1String("--version")) {
        out << "civctl " << ProgramVersionText() << "\n";
        return 0;
    }
    CtlGlobalOptions options = ParseCtlGlobalOptions(app->arguments().mid(1));
    if (!options.unknown.isEmpty())
        return UsageFailure(err, QStringLiteral("civctl"),
                            QStringLiteral("unknown option ") + options.unknown, {});
    if (options.man) {
        out << CtlManPage(ProgramVersionText());
        return 0;
    }
    if (options.completion) {
        if (*options.completion != QLatin1String("bash"))
            return UsageFailure(err, QStringLiteral("civctl"),
                                QStringLiteral("--completion knows bash only"), {});
        out << CtlBashCompletion();
        return 0;
    }
    QStringList args = options.command;
    if (options.help || (!args.isEmpty() && args.first() == QLatin1String("help"))) {
        // `civctl help txn` takes the topic from the second word; a bare `help` yields an empty
        // topic and so the general help.
        const QString topic = options.help ? QString() : args.value(1);
        if (topic.isEmpty()) {
            PrintCtlUsage(out);
            return 0;
        }
        const CtlNoun* noun = FindCtlNoun(topic);
        if (!noun)
            return UsageFailure(err, QStringLiteral("civctl"),
                                QStringLiteral("unknown command ") + topic, {});
        PrintCtlNounHelp(out, *noun);
        return 0;
    }
    if (args.isEmpty())
        return UsageFailure(err, QStringLiteral("civctl"), QString(), {});
    // Question flags may also follow the command.
    std::optional<bool> answer = options.answer;
    // Removed wherever they stand, so handlers never see them. --no is looked at last and wins
    // when both are given.
    if (args.removeAll(QStringLiteral("--yes")) > 0)
        answer = true;
    if (args.removeAll(QStringLiteral("--no")) > 0)
        answer = false;
    // The removal comes first in the condition; with the operands swapped, an earlier --json would
    // skip it and leave the word for the handler to reject.
    const bool json = args.removeAll(QStringLiteral("--json")) > 0 || options.json;

    const QString nounName = args.takeFirst();
    const CtlNoun* noun = FindCtlNoun(nounName);
    if (!noun)
        return UsageFailure(err, QStringLiteral("civctl"),
                            QStringLiteral("unknown command ") + nounName, {});
    if (args.contains(QStringLiteral("--help"))) {
        PrintCtlNounHelp(out, *noun);
        return 0;
    }
    // Points into the noun's own list and is declared outside the try because the error handling
    // further down needs it too.
    const CtlVerb* verb = nullptr;
    try {
        verb = &noun->TakeVerb(args);
    } catch (const UsageError& e) {
        return UsageFailure(err, QStringLiteral("civctl ") + nounName, e.message, NounUsage(*noun));
    }

    // Declared before the Dm that uses it, so it is still alive while the Dm is destroyed.
    CtlPrompter prompter(err, answer);
    Dm::Options dmOptions;
    dmOptions.dataFolder = options.dataDir;
    dmOptions.exeName = QStringLiteral("civctl");
    dmOptions.startLogPurge = false;
    Dm dm(prompter, dmOptions);
    CtlContext ctx{dm, json, args, out, err};
    try {
        try {
            dm.Create();
        } catch (const FatalStartupError&) {
            // Goes on to the outer handlers and not to the next catch, so after a fatal startup
            // error even reading commands do not run.
            throw;
        } catch (const CivError& e) {
            // A failed revision step is reported; commands that only read still run on what
            // is there, the others are refused.
            dm.Log(QStringLiteral("App Exception: ") + e.message());
            err << "App Exception: " << e.message() << "\n";
            if (verb->access == CtlAccess::Writes) {
                const QString refusal =
                    QStringLiteral("The database is not at revision %1, so civctl %2 was not run. "
                                   "Commands that only read still work.")
                        .arg(Schema::kCurrentRevision)
                        .arg(nounName);
                dm.Log(refusal);
                return Refuse(ctx, QStringLiteral("DatabaseRevision"), refusal);
            }
        }
        // Loaded before the committee is set, so that --committee takes precedence over the stored
        // choice.
        dm.Opt().Load();
        if (!options.committee.isEmpty())
            dm.Opt().SetCurrentFilerId(options.committee);
        // The handler's return value becomes the exit code.
        const int rc = verb->handler(ctx);
        // A command the core refused through its message box gives that message as its
        // reason.
        if (rc == 1 && !ctx.refused && !ctx.printedJson && json &&
            !prompter.LastRefusal().isEmpty()) {
            // Skipped when the handler has already printed JSON or called Refuse, so stdout does
            // not get a second document.
            QJsonObject o;
            o[QStringLiteral("REFUSED")] = QStringLiteral("Refused");
            o[QStringLiteral("MESSAGE")] = prompter.LastRefusal();
            ctx.PrintObject(o);
        }
        out.flush();
        return rc;
    } catch (const UsageError& e) {
        // Sends out what the handler had already printed before the usage text goes to stderr.
        out.flush();
        return UsageFailure(err, QStringLiteral("civctl ") + nounName, e.message,
                            {noun->Usage(*verb)});
    } catch (const CivError& e) {
        // The message is reported here and the shared exit below returns 1.
        Refuse(ctx, QStringLiteral("Error"), e.message());
    } catch (const std::exception& e) {
        Refuse(ctx, QStringLiteral("Error"), QString::fromUtf8(e.what()));
    }
    out.flush();
    return 1;
}
