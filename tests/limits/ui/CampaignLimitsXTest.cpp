// Lists › Campaign Limits as a treasurer keeps them: keys and clicks on a real window.

#include "datastore/Database.h"
#include "datastore/Schema.h"
#include "limits/CampaignLimits.h"
#include "limits/ui/CampaignLimitsForm.h"
#include "support/FakePrompter.h"
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"
#include "widgets/DBLedger.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class CampaignLimitsXTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Open(TestConnectionParams(dir.File(QStringLiteral("teskdb.gdb"))));
        Schema::CreateNew(db);
    }

    template <typename T> T* Child(QWidget* form, const char* name) {
        T* w = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    }
    static void Type(QWidget* w, const QString& text) {
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w, text);
    }

    TempDataDir dir;
    Database db{QStringLiteral("campaign-limits-x")};
    FakePrompter prompter;
    const QDate today{2026, 12, 17};
};

} // namespace

// A new cycle's limits: copied from two years before as a starting point (not confirmed),
// then one changed and saved with the keyboard, the other confirmed.
TEST_F(CampaignLimitsXTest, CopyTheEarlierCycleThenChangeAndConfirm) {
    CampaignLimitsForm form(db, prompter, today);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_TRUE(form.Ledger()->hasFocus());

    Key(Qt::Key_Y, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), Child<QSpinBox>(&form, "CycleEdit"));
    Type(QApplication::focusWidget(), "2024");
    QPushButton* copy = Child<QPushButton>(&form, "CopyButton");
    EXPECT_EQ(copy->text(), "Copy limits of cycle 2022");
    QTest::mouseClick(copy, Qt::LeftButton);
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_TRUE(prompter.entries[0].text.startsWith("2 limits of cycle 2022 copied to cycle 2024."));
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM LIMITS WHERE CYCLE = 2024 AND REVISEDDATE IS NULL")
                  .toInt(),
              2);
    // The grid starts with the copied rows, shown as not confirmed.
    QAbstractItemModel* m = form.Ledger()->DataSource();
    EXPECT_EQ(m->index(0, 4).data().toString(), "2024");
    EXPECT_EQ(m->index(0, 6).data().toString(), "Not confirmed");
    EXPECT_EQ(Child<QLineEdit>(&form, "LocalEdit")->text(), "6550.00");

    // The individual limit rose: Alt+L to the local limit, type, Alt+S.
    prompter.entries.clear();
    Key(Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(&form, "LocalEdit"));
    Type(QApplication::focusWidget(), "6600.50");
    Key(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(prompter.Texts(), QStringList{"Limits are whole dollars of 0 or more."});
    Type(Child<QLineEdit>(&form, "LocalEdit"), "6600");
    prompter.entries.clear();
    Key(Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(prompter.entries.empty()) << prompter.Texts().join('\n').toStdString();
    std::optional<CampaignLimit> stored = ReadCampaignLimit(db, 2024, 1);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->local, Currency::FromDouble(6600));
    EXPECT_EQ(stored->revised, today);

    // The PAC row is right as copied: Down to it, Alt+N confirms it.
    form.Ledger()->setFocus();
    Key(Qt::Key_Down);
    EXPECT_EQ(Child<QSpinBox>(&form, "TypeEdit")->value(), 2);
    Key(Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(ReadCampaignLimit(db, 2024, 2)->revised, today);
    EXPECT_EQ(m->index(1, 6).data().toString(), "Confirmed 12/17/2026");
}
