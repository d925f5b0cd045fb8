#include "CtlRunner.h"

#include "datastore/Database.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// One PAC with a vendor and a contributor, the 2018 first quarter current.
class WizardCommandsTest : public CtlRunnerTest {
protected:
    void SetUp() override {
        CtlRunnerTest::SetUp();
        ASSERT_EQ(Ctl({"info"}).code, 0);
        {
            Database conn(QStringLiteral("ctl-wizard-test"));
            conn.Open(db);
            const QVariant now = conn.DateTimeValue(QDateTime::currentDateTime());
            conn.Execute("INSERT INTO ORGS (FILERID, COMMITTEETYPEID, NAME, ADDRESS1, CITY, STATE, "
                         "ZIP, CHNAME, TRNAME, MODIFIED_DATE, MODIFIED_USER) VALUES "
                         "(?,?,?,?,?,?,?,?,?,?,?)",
                         {kFiler, 2, "TEST PAC", "1 MAIN ST", "TUCSON", "AZ", "85701", "DOE, JOHN",
                          "ROE, JANE", now, "USER"});
            for (const auto& [id, name] :
                 {std::pair<int, const char*>{1, "ACME SUPPLY"}, {2, "DOE, JOHN"}})
                conn.Execute("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, NAME, "
                             "ADDRESS1, CITY, STATE, ZIP, MODIFIED_DATE, MODIFIED_USER) VALUES "
                             "(?, ?, ?, 1, ?, '1 MAIN', 'TUCSON', 'AZ', '85701', ?, 'USER')",
                             {kFiler, id, now, name, now});
        }
        ASSERT_EQ(Ctl({"periods", "set", "2018", "8"}).code, 0);
    }

    CtlResult Run(const QStringList& args) {
        return Ctl(QStringList{"--committee", kFiler} + args);
    }

    void Add(const char* debit, const char* credit, const char* amount, const char* nameId) {
        const CtlResult r = Run({"txn", "add", "--debit", debit, "--credit", credit, "--date",
                                 "02/01/2018", "--amount", amount, "--name-id", nameId});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }

    QJsonArray ListJson(const QStringList& wizard) {
        const CtlResult r = Run(QStringList{"wizard"} + wizard + QStringList{"list", "--json"});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out.toUtf8()).array();
    }

    int RowCount() {
        Database conn(QStringLiteral("ctl-wizard-count"));
        conn.Open(db);
        return conn.Scalar("SELECT COUNT(*) FROM TRANSACT").toInt();
    }

    const QString kFiler = QStringLiteral("123-4567");
};

TEST_F(WizardCommandsTest, PayBillListsPaysAndRefusesAsTheWindowDoes) {
    Add("400", "700", "100.00", "1");
    Add("700", "400", "30.00", "1"); // a credit not linked to the bill: a row of its own
    QJsonArray items = ListJson({"pay-bill"});
    ASSERT_EQ(items.size(), 1);
    const QJsonObject bill = items[0].toObject();
    EXPECT_EQ(bill.keys(),
              (QStringList{"AMOUNT", "BALANCE", "CREDITS", "DATE", "NAME", "PAYMENTS", "TRANSID"}));
    EXPECT_EQ(bill["TRANSID"].toInt(), 1);
    EXPECT_EQ(bill["NAME"].toString(), "ACME SUPPLY");
    EXPECT_EQ(bill["DATE"].toString(), "2018-02-01");
    EXPECT_EQ(bill["BALANCE"].toDouble(), 100.0);

    CtlResult r = Run({"wizard", "pay-bill", "list"});
    EXPECT_TRUE(r.out.startsWith("TRANSID  DATE")) << r.out.toStdString();

    const int rows = RowCount();
    r = Run({"wizard", "pay-bill", "post", "1", "--date", "02/10/2018", "--amount", "120"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Cannot pay more than outstanding balance.\n");
    r = Run({"wizard", "pay-bill", "post", "1", "--date", "01/31/2018"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Payment cannot come before original bill date\n");
    // An item the list does not hold: the window's message for a post without its item.
    r = Run({"wizard", "pay-bill", "post", "9", "--date", "02/10/2018"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "error: Internal Error 1601\n");
    EXPECT_EQ(RowCount(), rows);
    r = Run({"wizard", "pay-bill", "post", "1", "--date", "02/10/2018", "--memo", "x"});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("--ref, not --memo")) << r.err.toStdString();

    // Without --amount the balance is paid, as the window proposes.
    r = Run({"wizard", "pay-bill", "post", "1", "--date", "02/10/2018", "--ref", "1001"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "3\n");
    r = Run({"wizard", "pay-bill", "list", "--json"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "There are no outstanding expenses.\n");
    EXPECT_EQ(QJsonDocument::fromJson(r.out.toUtf8()).array().size(), 0);
}

TEST_F(WizardCommandsTest, RefundLoanAndSurplusCommands) {
    Add("211", "100", "100.00", "2");
    Add("300", "100", "500.00", "1");
    QJsonArray totals = ListJson({"refund", "--pair", "211:100"});
    ASSERT_EQ(totals.size(), 1);
    EXPECT_EQ(totals[0].toObject().keys(), (QStringList{"BALANCE", "NAME", "NAMEID"}));
    EXPECT_EQ(totals[0].toObject()["NAMEID"].toInt(), 2);
    EXPECT_TRUE(ListJson({"refund", "--pair", "210:100"}).isEmpty());
    CtlResult r = Run({"wizard", "refund", "--pair", "211:100", "post", "2", "--date", "02/15/2018",
                       "--amount", "150", "--memo", "returned"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(ListJson({"refund", "--pair", "211:100"})[0].toObject()["BALANCE"].toDouble(), -50.0);

    r = Run({"wizard", "accrue-interest", "--loans", "300", "post", "2", "--date", "01/31/2018",
             "--amount", "5"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Interest cannot come before original date\n");
    r = Run({"wizard", "accrue-interest", "--loans", "300", "post", "2", "--date", "02/28/2018",
             "--amount", "5"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject loan = ListJson({"repay-loan", "--loans", "300"})[0].toObject();
    EXPECT_EQ(loan["INTEREST"].toDouble(), 5.0);
    EXPECT_EQ(loan["BALANCE"].toDouble(), 505.0);
    r = Run({"wizard", "repay-loan", "list"});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("--loans takes 300 or 310")) << r.err.toStdString();
    r = Run({"wizard", "refund", "--pair", "100:210", "list"});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("--pair names no refund command")) << r.err.toStdString();

    r = Run({"wizard", "surplus", "--amount", "0", "--date", "11/09/2016"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "error: Amount must be entered\n");
    r = Run({"--json", "wizard", "surplus", "--amount", "1250.00", "--date", "11/09/2016"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(r.out.toUtf8()).object()["TRANSID"].toInt(), 5);
}

} // namespace
