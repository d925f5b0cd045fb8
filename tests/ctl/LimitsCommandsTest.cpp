#include "CtlRunner.h"

#include "datastore/Database.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {
// A candidate committee for a legislative office in cycle 2018 (individual limit 5,000, super
// PAC limit 10,000) with one contributor over the limit, one of the candidate's family, a
// super PAC and a vendor.
class LimitsCommandsTest : public CtlRunnerTest {
protected:
    void SetUp() override {
        CtlRunnerTest::SetUp();
        ASSERT_EQ(Ctl({"periods", "set", "2018", "8"}).code, 0);
        Database conn(QStringLiteral("ctl-limits-test"));
        conn.Open(db);
        const QVariant stamp = conn.DateTimeValue(QDateTime(QDate(2018, 1, 1), QTime(0, 0)));
        conn.Execute("INSERT INTO ORGS (FILERID, COMMITTEETYPEID, CANDOFFICEID, NAME, ADDRESS1, "
                     "CITY, STATE, ZIP, CHNAME, TRNAME, MODIFIED_DATE, MODIFIED_USER) VALUES "
                     "('300-0001', 1, 3005, 'DOE FOR HOUSE', '1 MAIN ST', 'TUCSON', 'AZ', "
                     "'85701', 'DOE, JOHN', 'ROE, JANE', ?, 'USER')",
                     {stamp});
        const struct {
            int id, type;
            const char* name;
            const char* user4;
        } names[] = {{1, 1, "SMITH, ANN", ""},
                     {2, 1, "DOE, MARY", "FAM"},
                     {3, 2, "BIG MONEY PAC", "SPAC"},
                     {4, 4, "PRINT SHOP", ""}};
        for (const auto& n : names)
            conn.Execute("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, NAME, "
                         "ADDRESS1, CITY, STATE, ZIP, USER4, MODIFIED_DATE, MODIFIED_USER) VALUES "
                         "('300-0001', ?, ?, ?, ?, '2 ELM ST', 'TUCSON', 'AZ', '85701', ?, ?, "
                         "'USER')",
                         {n.id, stamp, n.type, n.name, n.user4, stamp});
        const struct {
            int nameId, debit;
            double amount;
        } rows[] = {{1, 210, 4000}, {1, 210, 1500}, {2, 210, 6000}, {3, 220, 9000}};
        int id = 0;
        for (const auto& r : rows) {
            ++id;
            conn.Execute("INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, MASTERTRANSID, "
                         "TRANSDATE, AMOUNT, NAMEID, CREDITACCOUNTID, DEBITACCOUNTID, "
                         "MODIFIED_DATE, MODIFIED_USER) VALUES ('300-0001', ?, ?, ?, ?, ?, ?, "
                         "100, ?, ?, 'USER')",
                         {id, stamp, id, conn.DateValue(QDate(2018, 2, 1)), r.amount, r.nameId,
                          r.debit, stamp});
        }
    }

    QJsonObject Check(QStringList args) {
        const CtlResult r =
            Ctl(QStringList{"--committee", "300-0001", "--json", "limits", "check"} + args);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out.toUtf8()).object();
    }
};
} // namespace

TEST_F(LimitsCommandsTest, CheckReportsTheLimitThatHoldsTheName) {
    struct Case {
        QStringList args;
        const char* check; // nullptr: no limit holds the name
        double total, limit, excess;
        bool ok;
    } cases[] = {
        {{"1"}, "Individual", 5500, 5000, 500, false},
        // An edit lowering a contribution by 500 brings the total to the limit.
        {{"1", "--amount", "-500"}, "Individual", 5000, 5000, 0, true},
        {{"3", "--amount", "1000.01"}, "Super PAC", 10000.01, 10000, 0.01, false},
        {{"2", "--amount", "9000"}, nullptr, 0, 0, 0, true},
        {{"4"}, nullptr, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const QJsonObject o = Check(c.args);
        EXPECT_EQ(o["NAMEID"].toInt(), c.args[0].toInt());
        EXPECT_EQ(o["ok"].toBool(), c.ok);
        EXPECT_TRUE(o["warningApplies"].toBool());
        if (!c.check) {
            EXPECT_TRUE(o["check"].isNull());
            EXPECT_FALSE(o.contains("total"));
            continue;
        }
        EXPECT_EQ(o["check"].toString(), c.check);
        EXPECT_DOUBLE_EQ(o["total"].toDouble(), c.total);
        EXPECT_DOUBLE_EQ(o["limit"].toDouble(), c.limit);
        EXPECT_DOUBLE_EQ(o["excess"].toDouble(), c.excess);
    }

    const CtlResult text = Ctl({"--committee", "300-0001", "limits", "check", "1"});
    ASSERT_EQ(text.code, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains(QRegularExpression("\nexcess +\\$500\\.00\n")))
        << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(QRegularExpression("\ntotal +\\$5,500\\.00\n")))
        << text.out.toStdString();
}

TEST_F(LimitsCommandsTest, CheckRefusesWhatItCannotCheck) {
    CtlResult r = Ctl({"--committee", "300-0001", "limits", "check", "99"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "No such name: 99\n");
    r = Ctl({"--committee", "300-0001", "limits", "check", "1", "--amount", "lots"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("not an amount: lots")) << r.err.toStdString();
    r = Ctl({"limits", "check", "1"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("No committee is open")) << r.err.toStdString();
}
