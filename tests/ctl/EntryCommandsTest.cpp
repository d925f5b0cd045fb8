#include "CtlRunner.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using EntryCommandsTest = CtlRunnerTest;

TEST_F(EntryCommandsTest, KindsListsTheCatalogue) {
    CtlResult r = Ctl({"kinds", "--json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonArray kinds = QJsonDocument::fromJson(r.out.toUtf8()).array();
    ASSERT_EQ(kinds.size(), 40);
    QHash<int, QJsonObject> byCode;
    for (const QJsonValue& v : kinds)
        byCode.insert(v.toObject()["code"].toInt(), v.toObject());

    const QJsonObject individual = byCode.value(0);
    EXPECT_EQ(individual["kind"].toString(), "ReceiveIndividual");
    EXPECT_EQ(individual["debit"].toInt(), 210);
    EXPECT_EQ(individual["credit"].toInt(), 100);
    EXPECT_EQ(individual["caption"].toString(), "Receive Individual/Personal/Family Contribution");
    EXPECT_EQ(individual["nameLabel"].toString(), "&From");
    EXPECT_EQ(individual["addNameType"].toInt(), 1);
    EXPECT_EQ(individual["groups"].toArray(), (QJsonArray{"Check", "Receipt", "Event"}));
    EXPECT_EQ(individual["limitCheck"].toString(), "Individual");
    EXPECT_EQ(individual["menu"].toArray(),
              (QJsonArray{"&Contributions From", "Individual", "Receive"}));
    EXPECT_EQ(individual["handler"].toString(), "ReceiveIndividualContributionClick");
    EXPECT_EQ(individual["editedIn"].toString(), "entry");

    const QJsonObject transfer = byCode.value(24);
    EXPECT_EQ(transfer["nameTypes"].toArray(), (QJsonArray{2, 8, 7}));
    EXPECT_EQ(transfer["addNameType"].toInt(), -1);

    const QJsonObject small = byCode.value(2);
    EXPECT_TRUE(small["nameLabel"].isNull());
    EXPECT_TRUE(small["addNameType"].isNull());
    EXPECT_EQ(small["names"].toString(), "none");
    EXPECT_EQ(small["instruction"].toString(), "Enter the total of small contributions");
    EXPECT_EQ(small["extraChecks"].toArray(), QJsonArray{"NameNotRequired"});

    const QJsonObject labor = byCode.value(38);
    EXPECT_EQ(labor["caption"].toString(), "Receive Labor Organization Contribution");
    EXPECT_EQ(labor["editedIn"].toString(), "general");

    EXPECT_TRUE(byCode.value(1)["menu"].isNull());
    EXPECT_FALSE(byCode.value(19)["memoEnabled"].toBool());

    // Text: a heading and a line a kind, the menu path as the menu shows it.
    r = Ctl({"kinds"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 41);
    EXPECT_TRUE(lines[0].startsWith("code")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("ReceiveIndividual")) << lines[1].toStdString();
    EXPECT_TRUE(
        lines[1].trimmed().endsWith("&Transactions > &Contributions From > Individual > Receive"))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].trimmed().endsWith(" -")) << lines[2].toStdString();
}

TEST_F(EntryCommandsTest, KindForMapsAStoredPairBackToItsKind) {
    struct Case {
        QStringList args;
        const char* out;
    } cases[] = {
        {{"100", "210"},
         "1 EditIndividualRefund \"Edit Individual/Personal/Family Contribution "
         "Refund\"\n"},
        {{"630", "1"},
         "14 EnterTransferredDebt \"Enter Transferred Debt from Previous "
         "Committee\"\n"},
        {{"221", "100"}, "none: the general transaction form edits 221 -> 100\n"},
        {{"100", "100"}, "none: the general transaction form edits 100 -> 100\n"},
    };
    for (const Case& c : cases) {
        const CtlResult r = Ctl(QStringList{"kind-for"} + c.args);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, c.out);
    }

    CtlResult r = Ctl({"--json", "kind-for", "500", "100"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(o["code"].toInt(), 5);
    EXPECT_EQ(o["kind"].toString(), "ReceiveInKind");
    EXPECT_EQ(o["editedIn"].toString(), "entry");
    r = Ctl({"--json", "kind-for", "225", "100"});
    o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_TRUE(o["code"].isNull());
    EXPECT_EQ(o["editedIn"].toString(), "general");

    for (const QStringList& bad :
         {QStringList{"100"}, QStringList{"x", "100"}, QStringList{"100", "210", "5"}}) {
        r = Ctl(QStringList{"kind-for"} + bad);
        EXPECT_EQ(r.code, 1) << bad.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains("usage: civctl kind-for DEBIT CREDIT")) << r.err.toStdString();
    }
}
