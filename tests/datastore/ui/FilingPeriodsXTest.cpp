// Lists › Filing Periods as a treasurer uses it: keys and clicks on a real window.

#include "datastore/Database.h"
#include "datastore/PeriodCalendar.h"
#include "datastore/Schema.h"
#include "datastore/ui/FilingPeriodsForm.h"
#include "support/FakePrompter.h"
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"
#include "widgets/DBLedger.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary directory and a database filled by Schema::CreateNew. The
// prompter given to the form stands in for message boxes: it records what the window says in
// entries and hands out the replies a test has queued in answers.
class FilingPeriodsXTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Open(TestConnectionParams(dir.File(QStringLiteral("teskdb.gdb"))));
        Schema::CreateNew(db);
    }

    // The current period and the day are passed in, so the results don't depend on the date of the
    // run. Waiting for the window to become active matters because Key() sends to the
    // application's focus widget, which is null while no window of the program is active.
    std::unique_ptr<FilingPeriodsForm> Show(int cycle = 2026, int period = 8) {
        auto form = std::make_unique<FilingPeriodsForm>(db, prompter, cycle, period,
                                                        QDate(2026, 12, 17));
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    // The check is EXPECT because a gtest ASSERT can't be used in a function that returns a value.
    // A missing or wrongly typed child is therefore reported by name, but the caller still
    // receives null.
    template <typename T> T* Child(QWidget* form, const char* name) {
        T* w = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Ctrl+A selects the old content first, so the typed text replaces it instead of being added
    // to it.
    static void Type(QWidget* w, const QString& text) {
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w, text);
    }

    // Keys go to whichever widget has the focus, as they would for a user, so a test must first
    // bring the focus where it wants the key to land.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    }

    // Declared before db so that it is destroyed after it: the database object is gone before the
    // directory that holds its file.
    TempDataDir dir;
    Database db{QStringLiteral("filing-periods-x")};
    FakePrompter prompter;
};

} // namespace

// The window opens on the current period; Alt+letters reach the fields, Alt+A adds the fields as
// a new period and a refused one says why and stores nothing.
TEST_F(FilingPeriodsXTest, AddAPreElectionReportWithTheKeyboard) {
    auto form = Show();
    DBLedger* grid = form->Ledger();
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(form->Logic().Rows()[size_t(grid->CurrentRow())].name, "2026 4th Quarter Report");
    EXPECT_EQ(Child<QLineEdit>(form.get(), "PeriodNameEdit")->text(), "2026 4th Quarter Report");
    EXPECT_EQ(Child<QPushButton>(form.get(), "QuarterlyButton")->text(),
              "Add the quarterly reports of cycle 2026");

    // Up moves to the third quarter; the fields follow.
    Key(Qt::Key_Up);
    EXPECT_EQ(Child<QLineEdit>(form.get(), "PeriodNameEdit")->text(), "2026 3rd Quarter Report");

    // The fields now hold the third quarter, and the steps below turn them into period 9, a number
    // the cycle does not have yet.
    Key(Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), Child<QSpinBox>(form.get(), "PeriodEdit"));
    Type(QApplication::focusWidget(), "9");
    Key(Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(form.get(), "PeriodNameEdit"));
    Type(QApplication::focusWidget(), "2026 Pre-General Report");
    // The filing window still begins on the day after the quarter: refused as it stands.
    Key(Qt::Key_V, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), Child<QDateEdit>(form.get(), "BeginDateEdit"));
    Child<QDateEdit>(form.get(), "BeginDateEdit")->setDate(QDate(2026, 10, 1));
    Child<QDateEdit>(form.get(), "EndDateEdit")->setDate(QDate(2026, 10, 17));
    // The 17th is also the end date, so this is the closest value that must still be refused.
    // Further down the 18th, one day later, is accepted.
    Child<QDateEdit>(form.get(), "BeginFilingDateEdit")->setDate(QDate(2026, 10, 17));
    Key(Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(prompter.Texts(),
              QStringList{"The filing window must begin after the period ends."});
    // Reads the table itself rather than the grid, which shows that the refusal came before
    // anything was stored.
    EXPECT_FALSE(PeriodCalendar::Read(db, 2026, 9).has_value());

    // The prompter keeps adding to its list, so it is emptied before each step whose messages are
    // compared as a whole.
    prompter.entries.clear();
    Child<QDateEdit>(form.get(), "BeginFilingDateEdit")->setDate(QDate(2026, 10, 18));
    Child<QDateEdit>(form.get(), "EndFilingDateEdit")->setDate(QDate(2026, 10, 27));
    Key(Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(prompter.entries.empty()) << prompter.Texts().join('\n').toStdString();
    const std::optional<PeriodRecord> added = PeriodCalendar::Read(db, 2026, 9);
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(added->name, "2026 Pre-General Report");
    EXPECT_EQ(added->end, QDate(2026, 10, 17));
    // The grid shows the new period as the current row.
    EXPECT_EQ(form->Logic().Rows()[size_t(grid->CurrentRow())].periodId, 9);

    // Adding it again is refused: the number is taken.
    Key(Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(prompter.Texts(), QStringList{"Cycle 2026 already has a period 9."});
}

// Delete asks first and refuses the current period; the quarterly button fills a new cycle.
TEST_F(FilingPeriodsXTest, DeleteAndAddTheQuarterlyReportsOfANewCycle) {
    auto form = Show();
    // The current period (2026, 8) cannot go.
    Key(Qt::Key_D, Qt::AltModifier);
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_TRUE(prompter.entries[0].text.contains("is the current period and cannot be deleted"));
    EXPECT_TRUE(PeriodCalendar::Read(db, 2026, 8).has_value());

    prompter.entries.clear();
    // Up has to reach the grid to move from period 8 to period 7, so the focus is put there
    // explicitly after the refused deletion.
    form->Ledger()->setFocus();
    Key(Qt::Key_Up);
    // The reply must be queued before the key press, because the question is asked while that key
    // is being handled.
    prompter.answers = {Prompter::Answer::Yes};
    Key(Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(prompter.Texts(), QStringList{"Delete period 7 of cycle 2026, \"2026 3rd Quarter "
                                            "Report\"?"});
    EXPECT_FALSE(PeriodCalendar::Read(db, 2026, 7).has_value());

    prompter.entries.clear();
    Key(Qt::Key_Y, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), Child<QSpinBox>(form.get(), "CycleEdit"));
    // The button's caption follows the typed cycle at once, without Enter or leaving the field.
    Type(QApplication::focusWidget(), "2032");
    QPushButton* quarterly = Child<QPushButton>(form.get(), "QuarterlyButton");
    EXPECT_EQ(quarterly->text(), "Add the quarterly reports of cycle 2032");
    QTest::mouseClick(quarterly, Qt::LeftButton);
    EXPECT_EQ(prompter.Texts(), QStringList{"8 quarterly reports of cycle 2032 added."});
    // A cycle covers two years, so 2032 runs from the first quarter of 2031 to the last of 2032: 2
    // x 4 = 8 rows. The cursor then stands on the first of them.
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM PERIODS WHERE CYCLE = 2032").toInt(), 8);
    EXPECT_EQ(form->Logic().Rows()[size_t(form->Ledger()->CurrentRow())].name,
              "2031 1st Quarter Report");
}

// Import through the window: a bad line is named and nothing changes; a good file asks about
// each changed period with Yes / Yes to all / No / No to all.
TEST_F(FilingPeriodsXTest, ImportAsksAboutChangedPeriodsAndABadFileChangesNothing) {
    auto form = Show();
    const QString path = dir.File(QStringLiteral("calendar.csv"));
    form->chooseFile = [&](bool) { return path; };
    // Truncate lets the second call replace the first file completely, and the file is closed when
    // f goes out of scope, before the import reads it. A failed ASSERT leaves only this lambda,
    // not the test.
    auto write = [&](const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    const QByteArray header = PeriodCalendar::kCsvHeader + QByteArray("\r\n");
    write(header +
          "2026,9,2026 Pre-General Report,10/01/2026,10/17/2026,10/18/2026,10/27/2026,N\r\n"
          "2026,10,2026 Pre-Primary Report,07/01/2026,07/18/2026,07/19/2026,13/28/2026,N\r\n");
    const int before = db.Scalar("SELECT count(*) FROM PERIODS").toInt();
    Key(Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(prompter.Texts(), QStringList{"Line 3: ENDFILINGDATE \"13/28/2026\" is not a date "
                                            "(mm/dd/yyyy). Nothing was imported."});
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM PERIODS").toInt(), before);

    prompter.entries.clear();
    write(header +
          "2026,9,2026 Pre-General Report,10/01/2026,10/17/2026,10/18/2026,10/27/2026,N\r\n"
          "2026,7,2026 Q3,07/01/2026,09/30/2026,10/01/2026,10/16/2026,N\r\n"
          "2026,8,2026 Q4,10/01/2026,12/31/2026,01/01/2027,01/16/2027,N\r\n");
    // Replies are used in the order of the questions: No for period 7, Yes for period 8. Period 9
    // is new and raises no question, so the three entries are two questions and the closing
    // summary.
    prompter.answers = {Prompter::Answer::No, Prompter::Answer::Yes};
    Key(Qt::Key_I, Qt::AltModifier);
    ASSERT_EQ(prompter.entries.size(), 3u) << prompter.Texts().join('\n').toStdString();
    EXPECT_EQ(prompter.entries[0].buttons, Prompter::Buttons::YesAllNoAll);
    EXPECT_TRUE(prompter.entries[0].text.startsWith("Period 7 of cycle 2026 is already in the "
                                                    "calendar:"));
    EXPECT_EQ(prompter.entries[2].text,
              "1 periods added, 1 updated, 1 kept as they were, 0 already the same.");
    // Period 7 keeps its stored name after No, while period 8 takes the one from the file. Being
    // the current period protects it from deletion but not from an update.
    EXPECT_EQ(PeriodCalendar::Read(db, 2026, 7)->name, "2026 3rd Quarter Report");
    EXPECT_EQ(PeriodCalendar::Read(db, 2026, 8)->name, "2026 Q4");
    EXPECT_TRUE(PeriodCalendar::Read(db, 2026, 9).has_value());
}
