#include "CtlRunner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
using ReportCommandsTest = CtlRunnerTest;
} // namespace

// Scripts read the schedules in printed order, each with the catalogue position the report
// addresses it by and its account pairs as numbers.
TEST_F(ReportCommandsTest, CatalogueListsTheSchedulesInPrintedOrder) {
    const CtlResult r = Ctl({"--json", "report", "catalogue"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(r.out.toUtf8()).array();
    ASSERT_EQ(rows.size(), 29);

    const QJsonObject d2 = rows[13].toObject();
    EXPECT_EQ(d2["Name"].toString(), "D-2");
    EXPECT_EQ(d2["Description"].toString(), "Agregate Small Expenditures");
    const QJsonObject f3 = rows[27].toObject();
    EXPECT_EQ(f3["Name"].toString(), "F-3");
    EXPECT_EQ(f3["Def"].toInt(), 28);
    EXPECT_EQ(f3["NumColumns"].toInt(), 5);
    EXPECT_TRUE(f3["Trans"].toArray().isEmpty());
    const QJsonObject f4 = rows[28].toObject();
    EXPECT_EQ(f4["Name"].toString(), "F-4");
    EXPECT_EQ(f4["Def"].toInt(), 27);

    const QJsonObject b = rows[9].toObject();
    EXPECT_EQ(b["Name"].toString(), "B");
    EXPECT_TRUE(b["TotalLine"].toBool());
    EXPECT_EQ(b["Trans"].toArray(),
              (QJsonArray{QJsonObject{{"SourceAccount", 610}, {"TargetAccount", 0}}}));
    EXPECT_EQ(b["Fields"].toArray(), (QJsonArray{"NAME", "ADDRESS", "TRANSMEMO"}));

    const CtlResult text = Ctl({"report", "catalogue"});
    ASSERT_EQ(text.code, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains("100 -> 400; 100 -> 700")) << text.out.toStdString();
    EXPECT_EQ(Ctl({"report", "tally"}).code, 1);
}
