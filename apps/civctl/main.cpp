#include "Ctl.h"

#include "datastore/Helpers.h"
#include "datastore/Schema.h"
#include "shell/Errors.h"
#include "shell/OptData.h"

#include "CtlReportOutput.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QRegularExpression>
#include <map>

namespace {
struct CommandEntry {
    QString usage;
    CtlHandler handler;
    QStringList readers;

    bool Writes(const QStringList& args) const {
        if (readers.contains(QStringLiteral("*")))
            return false;
        return args.isEmpty() || !readers.contains(args.first());
    }
};

std::map<QString, CommandEntry>& Commands() {
    static std::map<QString, CommandEntry> commands;
    return commands;
}

// QJsonDocument writes 12.5 or 300 for 12.50 and 300.00, and keeps no difference between a
// whole amount and a count. Money therefore travels through the output objects as its plain
// text behind a mark no real text carries (a Unicode noncharacter), and is written as a
// number with exactly two decimals.
const QChar kMoneyMark(0xFDD0);

std::optional<QString> MoneyText(const QJsonValue& value) {
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    if (!text.startsWith(kMoneyMark))
        return std::nullopt;
    return text.mid(1);
}

// A value as the text output shows it.
QString PlainText(const QJsonValue& value) {
    if (const auto money = MoneyText(value))
        return *money;
    return value.toVariant().toString();
}

// One number, string, boolean or null as Qt's JSON writer spells it (escapes included).
QString JsonScalar(const QJsonValue& value) {
    return QString::fromUtf8(
        QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1));
}

void WriteJson(QTextStream& out, const QJsonValue& value, int indent) {
    const QString pad(indent * 4, QLatin1Char(' '));
    const QString inner((indent + 1) * 4, QLatin1Char(' '));
    switch (value.type()) {
    case QJsonValue::String:
        if (const auto money = MoneyText(value)) {
            out << *money;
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

void PrintUsage(QTextStream& err) {
    err << "usage: civctl [--data-dir DIR] [--committee FILERID] [--json] [--yes|--no] COMMAND "
           "[ARGS]\n";
    for (const auto& [noun, entry] : Commands())
        err << "  " << entry.usage << "\n";
}
} // namespace

CtlCommandRegistrar::CtlCommandRegistrar(const QString& noun, const QString& usage,
                                         CtlHandler handler, const QStringList& readers) {
    Commands()[noun] = {usage, std::move(handler), readers};
}

Prompter::Answer CtlPrompter::Ask(Kind kind, const QString& caption, const QString& text,
                                  Buttons buttons) {
    // The core's texts break lines with "\r", which a terminal takes as "back to the start".
    const QString shown = QString(text)
                              .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                              .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (buttons == Buttons::Ok) {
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
    if (m_answer.has_value() && *m_answer)
        a = buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
    else
        a = buttons == Buttons::OkCancel ? Answer::Cancel : Answer::No;
    m_err << ((a == Answer::Yes || a == Answer::Ok) ? "[yes]" : "[no]") << "\n";
    m_err.flush();
    return a;
}

std::optional<QString> CtlContext::Option(const QString& name) {
    const int i = args.indexOf(name);
    if (i < 0)
        return std::nullopt;
    if (i + 1 >= args.size())
        throw UsageError{name + QStringLiteral(" needs a value")};
    QString value = args.at(i + 1);
    args.remove(i, 2);
    return value;
}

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

QString CtlContext::Positional(int index, const QString& what) {
    if (index >= args.size())
        throw UsageError{what + QStringLiteral(" is required")};
    return args.at(index);
}

QDate CtlContext::ParseDate(const QString& text) {
    static const QRegularExpression us(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    QDate d;
    if (auto m = us.match(text.trimmed()); m.hasMatch())
        d = QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    else if (auto m2 = iso.match(text.trimmed()); m2.hasMatch())
        d = QDate(m2.captured(1).toInt(), m2.captured(2).toInt(), m2.captured(3).toInt());
    if (!d.isValid())
        throw UsageError{QStringLiteral("not a date (mm/dd/yyyy or yyyy-mm-dd): ") + text};
    return d;
}

int CtlContext::ParseInt(const QString& text, const QString& what) const {
    bool ok = false;
    int v = text.trimmed().toInt(&ok);
    if (!ok)
        throw UsageError{what + QStringLiteral(" must be a whole number: ") + text};
    return v;
}

QList<std::pair<QString, QString>> CtlContext::SetOptions() {
    QList<std::pair<QString, QString>> sets;
    while (auto v = Option(QStringLiteral("--set"))) {
        const int eq = v->indexOf(QLatin1Char('='));
        if (eq <= 0)
            throw UsageError{QStringLiteral("--set needs COLUMN=VALUE: ") + *v};
        sets.append({v->left(eq).trimmed(), v->mid(eq + 1)});
    }
    return sets;
}

void CtlContext::NoMoreArguments(int expected) const {
    if (args.size() > expected)
        throw UsageError{QStringLiteral("unexpected argument ") + args.at(expected)};
}

QString CtlContext::Committee() {
    const QString id = dm.Opt().CurrentFilerId();
    if (id.isEmpty())
        throw CivError(QStringLiteral("No committee is open (use --committee FILERID)."));
    if (dm.Db()
            .Scalar(QStringLiteral("SELECT count(*) FROM ORGS WHERE FILERID = ?"), {id})
            .toInt() == 0)
        throw CivError(QStringLiteral("Committee not found: ") + id);
    return id;
}

QJsonValue CtlContext::Money(Currency amount) {
    return QJsonValue(kMoneyMark + amount.Plain());
}

void CtlContext::PrintObject(const QJsonObject& object) {
    if (json) {
        WriteJson(out, object, 0);
        out << "\n";
        return;
    }
    int width = 0;
    for (auto it = object.begin(); it != object.end(); ++it)
        width = std::max(width, int(it.key().size()));
    for (auto it = object.begin(); it != object.end(); ++it)
        out << it.key().leftJustified(width) << "  " << PlainText(it.value()) << "\n";
}

void CtlContext::PrintRows(const QStringList& columns, const QList<QJsonObject>& rows) {
    if (json) {
        QJsonArray a;
        for (const auto& r : rows)
            a.append(r);
        WriteJson(out, a, 0);
        out << "\n";
        return;
    }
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
            const bool number = v.isDouble() || MoneyText(v);
            out << (number ? t.rightJustified(widths[i]) : t.leftJustified(widths[i]))
                << (i + 1 < columns.size() ? "  " : "\n");
        }
}

static CtlCommandRegistrar
    infoCommand(QStringLiteral("info"),
                QStringLiteral("info                      version, folders, database revision"),
                [](CtlContext& ctx) {
                    QJsonObject o;
                    o[QStringLiteral("version")] = ProgramVersionText();
                    o[QStringLiteral("dataFolder")] = ctx.dm.DataFolder();
                    o[QStringLiteral("settingsFile")] = ctx.dm.SettingsFileName();
                    o[QStringLiteral("databaseFile")] = ctx.dm.DatabaseFileName();
                    o[QStringLiteral("databaseRevision")] = Schema::ReadRevision(ctx.dm.Db());
                    ctx.PrintObject(o);
                    return 0;
                },
                {QStringLiteral("*")});

int main(int argc, char** argv) {
    const std::unique_ptr<QCoreApplication> app = CreateCtlApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Civora"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList args = app->arguments().mid(1);
    QString dataDir, committee;
    bool json = false;
    std::optional<bool> answer;
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--json"))
            json = true;
        else if (a == QLatin1String("--yes"))
            answer = true;
        else if (a == QLatin1String("--no"))
            answer = false;
        else if ((a == QLatin1String("--data-dir") || a == QLatin1String("--committee")) &&
                 !args.isEmpty())
            (a == QLatin1String("--data-dir") ? dataDir : committee) = args.takeFirst();
        else if (a == QLatin1String("--help")) {
            PrintUsage(out);
            return 0;
        } else if (a == QLatin1String("--version")) {
            out << "civctl " << ProgramVersionText() << "\n";
            return 0;
        } else {
            err << "civctl: unknown option " << a << "\n";
            PrintUsage(err);
            return 1;
        }
    }
    if (args.isEmpty()) {
        PrintUsage(err);
        return 1;
    }
    // Question flags may also follow the command.
    if (args.removeAll(QStringLiteral("--yes")) > 0)
        answer = true;
    if (args.removeAll(QStringLiteral("--no")) > 0)
        answer = false;
    if (args.removeAll(QStringLiteral("--json")) > 0)
        json = true;

    const QString noun = args.takeFirst();
    auto it = Commands().find(noun);
    if (it == Commands().end()) {
        err << "civctl: unknown command " << noun << "\n";
        PrintUsage(err);
        return 1;
    }

    CtlPrompter prompter(err, answer);
    Dm::Options options;
    options.dataFolder = dataDir;
    options.exeName = QStringLiteral("civctl");
    options.startLogPurge = false;
    Dm dm(prompter, options);
    try {
        try {
            dm.Create();
        } catch (const FatalStartupError&) {
            throw;
        } catch (const CivError& e) {
            // A failed revision step is reported; commands that only read still run on what
            // is there, the others are refused.
            dm.Log(QStringLiteral("App Exception: ") + e.message());
            err << "App Exception: " << e.message() << "\n";
            if (it->second.Writes(args)) {
                const QString refusal =
                    QStringLiteral("The database is not at revision %1, so civctl %2 was not run. "
                                   "Commands that only read still work.")
                        .arg(Schema::kCurrentRevision)
                        .arg(noun);
                dm.Log(refusal);
                err << refusal << "\n";
                return 1;
            }
        }
        dm.Opt().Load();
        if (!committee.isEmpty())
            dm.Opt().SetCurrentFilerId(committee);
        CtlContext ctx{dm, json, args, out, err};
        int rc = it->second.handler(ctx);
        out.flush();
        return rc;
    } catch (const UsageError& e) {
        err << "civctl " << noun << ": " << e.message << "\n  usage: civctl " << it->second.usage
            << "\n";
    } catch (const CivError& e) {
        err << e.message() << "\n";
    } catch (const std::exception& e) {
        err << e.what() << "\n";
    }
    out.flush();
    return 1;
}
