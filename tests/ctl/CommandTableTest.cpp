/*
 * Runs the civctl program as a child process and checks its exit codes and output: help by noun,
 * usage errors, the man page, bash completion and the JSON form of results. The fixture builds on
 * the shared runner, so a test starts with its own data folder and database. HelpCommands turns
 * the --help text into a list of commands that the help and man page tests use as their reference,
 * while Complete loads the generated script into a real bash. Tests that book transactions call
 * AddCommittee first, because it also sets the period their dates are checked against.
 */
#include "CtlRunner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

namespace {

class CommandTableTest : public CtlRunnerTest {
protected:
    // A PAC with the 2018 first quarter as its current period.
    void AddCommittee() {
        // The arguments go to the process as a list with no shell between, so values with spaces
        // or commas, such as "Doe, John", need no quoting.
        const CtlResult r = Ctl({"committee", "new", "123-4567", "--set", "COMMITTEETYPEID=2",
                                 "--set", "NAME=Friends of Parks", "--set", "ADDRESS1=1 Main St",
                                 "--set", "CITY=Tucson", "--set", "STATE=AZ", "--set", "ZIP=85701",
                                 "--set", "CHNAME=Doe, John", "--set", "TRNAME=Roe, Jane"});
        // ASSERT_ returns without a value, so this helper has to be void. A failure here ends the
        // helper but not the test that called it.
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        ASSERT_EQ(Ctl({"periods", "set", "2018", "8"}).code, 0);
    }

    // A command on that committee.
    CtlResult C(const QStringList& args) {
        return Ctl(QStringList{"--committee", "123-4567"} + args);
    }

    // The "noun verb" pairs `civctl --help` lists, from its command lines.
    QStringList HelpCommands() {
        const CtlResult r = Ctl({"--help"});
        EXPECT_EQ(r.code, 0);
        QStringList commands;
        // The second group keeps its leading space, so joining the two gives "txn add" for a line
        // "  civctl txn add" and plain "info" where no verb follows. A placeholder in capitals or
        // a bracket after the noun is not captured.
        static const QRegularExpression line(QStringLiteral("^  civctl ([a-z-]+)( [a-z-]+)?"),
                                             QRegularExpression::MultilineOption);
        for (auto it = line.globalMatch(r.out); it.hasNext();) {
            const auto m = it.next();
            commands << m.captured(1) + m.captured(2);
        }
        return commands;
    }

    // What bash completes after the given words (the last one being completed).
    QStringList Complete(const QStringList& words) {
        // bash -c takes the first argument after the script as $0, which is how the script gets
        // the path of civctl. COMP_WORDS[0] is civctl itself, so the index of the word being
        // completed equals the number of words. For {"txn", ""} that is 2, one past the end of the
        // array, which bash reads as an empty word. The words are pasted in unquoted, so they must
        // hold nothing the shell would interpret.
        QProcess p;
        const QString script =
            QStringLiteral("source <(\"$0\" --completion bash); COMP_WORDS=(civctl %1); "
                           "COMP_CWORD=%2; _civctl; printf '%s\\n' \"${COMPREPLY[@]}\"")
                .arg(words.join(' '))
                .arg(words.size());
        p.start("bash", {"-c", script, CIVCTL_PATH});
        p.waitForFinished(30000);
        // With no completions printf still writes one blank line; skipping empty parts turns that
        // into an empty list.
        return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
};

TEST_F(CommandTableTest, EveryNounAnswersHelpWithItsVerbs) {
    const QStringList commands = HelpCommands();
    ASSERT_TRUE(commands.contains("txn add")) << commands.join(", ").toStdString();
    ASSERT_TRUE(commands.contains("info"));
    ASSERT_TRUE(commands.contains("report statement"));
    // Both spellings must give the same help: the first becomes {"txn", "--help"}, the second
    // {"help", "txn"}.
    for (const char* form : {"NOUN --help", "help NOUN"}) {
        const QStringList args = QString::fromLatin1(form).replace("NOUN", "txn").split(' ');
        const CtlResult r = Ctl(args);
        EXPECT_EQ(r.code, 0) << form << r.err.toStdString();
        for (const char* verb : {"add", "list", "show", "delete"})
            EXPECT_TRUE(r.out.contains(QStringLiteral("civctl txn ") + verb)) << form;
        // Finding another noun here would mean the whole command list was printed instead of the
        // one noun's.
        EXPECT_FALSE(r.out.contains("civctl bill")) << form;
    }
    // Help on a verb is its noun's help, and needs no database.
    EXPECT_EQ(Ctl({"txn", "add", "--help"}).code, 0);
}

TEST_F(CommandTableTest, UsageErrorsExitWithTwoAndShowTheUsage) {
    AddCommittee();
    // The two date and amount cases have the right number of arguments but values that cannot be
    // parsed: 31 is no month and "five" is no number. They count as usage errors with code 2,
    // unlike a well-formed value that the program refuses, which gives 1.
    const struct {
        QStringList args;
        const char* said;
    } cases[] = {
        {{"no-such-command"}, "unknown command no-such-command"},
        {{"txn", "rename"}, "unknown sub-command rename"},
        {{"txn"}, "a sub-command is required"},
        {{"--bogus", "info"}, "unknown option --bogus"},
        {{"txn", "show"}, "TRANSID is required"},
        {{"txn", "add", "--debit", "210", "--credit", "100", "--date", "31/31/2018", "--amount",
          "5"},
         "not a date"},
        {{"txn", "add", "--debit", "210", "--credit", "100", "--date", "02/01/2018", "--amount",
          "five"},
         "not an amount"},
        {{"info", "extra"}, "unexpected argument extra"},
    };
    for (const auto& c : cases) {
        const CtlResult r = C(c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(r.code, 2) << what << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.said)) << what << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("usage:")) << what << r.err.toStdString();
    }
}

TEST_F(CommandTableTest, TheManPageAndCompletionCoverEveryCommand) {
    const CtlResult man = Ctl({"--man"});
    ASSERT_EQ(man.code, 0) << man.err.toStdString();
    EXPECT_TRUE(man.out.startsWith(".TH CIVCTL 1")) << man.out.left(80).toStdString();
    const QStringList commands = HelpCommands();
    // If the pattern in HelpCommands stopped matching, the list would be empty and the loop below
    // would pass without checking anything.
    ASSERT_GT(commands.size(), 20);
    // The loop takes a copy because replace changes the string in place. A verb with a hyphen is
    // looked up as "clear\-transactions", and the newline at the end keeps a name from matching as
    // the beginning of a longer one.
    for (QString c : commands)
        EXPECT_TRUE(man.out.contains(".B civctl " + c.replace("-", "\\-") + "\n"))
            << c.toStdString();
    // The options come with them, written as roff wants a hyphen.
    EXPECT_TRUE(man.out.contains("\\-\\-password\\-stdin"));

    EXPECT_EQ(Ctl({"--completion", "zsh"}).code, 2);
    const QStringList nouns = Complete({""});
    EXPECT_TRUE(nouns.contains("txn") && nouns.contains("report") && nouns.contains("--json"))
        << nouns.join(' ').toStdString();
    // Whole lists are compared, so the order of the verbs counts too, with --help last.
    EXPECT_EQ(Complete({"txn", ""}), (QStringList{"add", "list", "show", "delete", "--help"}));
    // The completion has to step over a global option and its value to find the noun and verb.
    EXPECT_EQ(Complete({"--committee", "123-4567", "txn", "add", "--de"}), QStringList{"--debit"});
    EXPECT_EQ(Complete({"wizard", "repay-loan", "--lo"}), QStringList{"--loans"});
}

TEST_F(CommandTableTest, JsonFollowsOneSchemeAndRefusalsSayWhy) {
    AddCommittee();
    CtlResult r = C({"txn", "add", "--debit", "210", "--credit", "100", "--date", "02/01/2018",
                     "--amount", "1234.5"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    // Money: a number with two decimals in JSON, "$1,234.50" in text; dates yyyy-mm-dd in JSON,
    // mm/dd/yyyy in text.
    r = C({"--json", "txn", "list"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The raw text is searched because a parsed number would no longer show whether it was written
    // 1234.5 or 1234.50.
    EXPECT_TRUE(r.out.contains("\"AMOUNT\": 1234.50,")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("\"TRANSDATE\": \"2018-02-01\"")) << r.out.toStdString();
    r = C({"txn", "list"});
    EXPECT_TRUE(r.out.contains("$1,234.50")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("02/01/2018")) << r.out.toStdString();

    // Keys are upper case: computed values in UPPER_SNAKE_CASE.
    const QJsonObject info = QJsonDocument::fromJson(Ctl({"--json", "info"}).out.toUtf8()).object();
    EXPECT_EQ(info["DATA_FOLDER"].toString(), data.Path());
    for (const QString& key : info.keys())
        EXPECT_EQ(key, key.toUpper());

    // A refused save: its message on stderr, the reason's kind and the message as JSON.
    r = C({"--json", "txn", "add", "--debit", "210", "--credit", "100", "--date", "02/01/2019",
           "--amount", "5"});
    EXPECT_EQ(r.code, 1);
    const QJsonObject refusal = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(refusal["REFUSED"].toString(), "DateNotInPeriod") << r.out.toStdString();
    // Every string contains the empty string, so this check means something only together with the
    // next one.
    EXPECT_TRUE(r.err.contains(refusal["MESSAGE"].toString()));
    EXPECT_FALSE(refusal["MESSAGE"].toString().isEmpty());
    // What the core refuses through its message box gives that message.
    r = C({"--json", "txn", "add", "--debit", "100", "--credit", "100", "--date", "02/01/2018",
           "--amount", "5"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(QJsonDocument::fromJson(r.out.toUtf8()).object()["REFUSED"].toString(),
              "InvalidAccounts")
        << r.out.toStdString();
    // A failure of the command itself.
    r = C({"--json", "txn", "show", "99"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(QJsonDocument::fromJson(r.out.toUtf8()).object()["MESSAGE"].toString(),
              "No such transaction: 99");
}

} // namespace
