// The entry window as a treasurer uses it: keys pressed on a real X server with a window
// manager, the focus followed from field to field, the boxes that come up and what is stored.

#include "entry/ui/MTypeTransactionForm.h"

#include "committees/AddName.h"
#include "committees/NameStore.h"
#include "committees/NameTypes.h"
#include "ledger/Accounts.h"
#include "ledger/LedgerFixture.h"
#include "limits/Limits.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using K = TransactionKind;

// The Name Entry window as a person fills it in: the proposed name saved as it stands.
class SavingNameDialogs : public NameDialogs {
public:
    SavingNameDialogs(Database& db, const QString& filerId) : m_db(db), m_filerId(filerId) {}
    int ChooseNameType(const std::vector<int>& allowed) override {
        return allowed.empty() ? -1 : allowed.front();
    }
    int EnterName(int type, int, const QString& proposed) override {
        ++entered;
        NameStore names(m_db, m_filerId);
        Record r = names.NewRecord(type);
        r.Set(QStringLiteral("NAME"), proposed.toUpper());
        r.Set(QStringLiteral("ADDRESS1"), QStringLiteral("9 OAK ST"));
        r.Set(QStringLiteral("CITY"), QStringLiteral("TUCSON"));
        r.Set(QStringLiteral("ZIP"), QStringLiteral("85701-0000"));
        return names.Insert(r);
    }
    int entered = 0;

private:
    Database& m_db;
    QString m_filerId;
};

// The object name a focused control answers to: its own, or that of the field it is part of
// (a date field built of several controls, a combo box's line edit).
QString FieldOf(QWidget* w, const QStringList& fields) {
    for (; w; w = w->parentWidget())
        if (fields.contains(w->objectName()))
            return w->objectName();
    return QStringLiteral("<none>");
}

void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key(key), modifiers);
    QApplication::processEvents();
}

void Type(const QString& text) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClicks(focus, text);
    QApplication::processEvents();
}

// Lets queued steps (the leave step runs once the focus has moved) and window-manager traffic
// settle.
void Settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(20);
    }
}

class EntryWindowXTest : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        NameStore names(db, ctx.filerId);
        Record r = names.NewRecord(NameType::Individual);
        r.Set(QStringLiteral("NAME"), QStringLiteral("SMITH, ANN"));
        r.Set(QStringLiteral("ADDRESS1"), QStringLiteral("2 ELM ST"));
        r.Set(QStringLiteral("CITY"), QStringLiteral("TUCSON"));
        r.Set(QStringLiteral("ZIP"), QStringLiteral("85701-0000"));
        names.Insert(r);
    }

    std::unique_ptr<MTypeTransactionForm> Open(K kind) {
        auto form = std::make_unique<MTypeTransactionForm>(ctx, limits, dialogs,
                                                           EntryRequest{EntryMode::New, 0, kind});
        EXPECT_TRUE(form->Load());
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        Settle();
        return form;
    }

    template <class T> static T* Find(QWidget& form, const char* name) {
        T* w = form.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    int NameIdOf(const QString& name) {
        return db
            .Scalar(QStringLiteral("SELECT NAMEID FROM NAMELIST WHERE FILERID = ? AND NAME = ?"),
                    {ctx.filerId, name})
            .toInt();
    }

    SavingNameDialogs dialogs{db, ctx.filerId};
    Limits limits{db, prompter, ctx.filerId, 2018, false};
};

const QString kAddQuestion = QStringLiteral("ZED, AL not in Individual list. Add to list?");

// Every way of leaving the name box offers the new contributor for adding, once; the name
// added is the one the contribution is saved with.
TEST_F(EntryWindowXTest, ANewContributorIsOfferedOnEveryWayOutOfTheNameBoxAndSaved) {
    struct Case {
        const char* how;
        std::function<void(MTypeTransactionForm&)> leave;
    };
    const Case cases[] = {
        {"Tab", [](MTypeTransactionForm&) { Press(Qt::Key_Tab); }},
        {"Shift+Tab", [](MTypeTransactionForm&) { Press(Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"a click on the memo",
         [](MTypeTransactionForm& f) {
             QTest::mouseClick(Find<QLineEdit>(f, "MemoEdit"), Qt::LeftButton);
         }},
        {"OK",
         [](MTypeTransactionForm& f) {
             QTest::mouseClick(Find<QPushButton>(f, "OKButton"), Qt::LeftButton);
         }},
        {"Next", [](MTypeTransactionForm& f) {
             QTest::mouseClick(Find<QPushButton>(f, "NextButton"), Qt::LeftButton);
         }}};
    // One way out at a time, each reported on its own: a failed check ends only its case.
    const auto check = [this](const Case& c) {
        db.Execute(QStringLiteral("DELETE FROM TRANSACT"));
        db.Execute(QStringLiteral("DELETE FROM NAMELIST WHERE NAME = 'ZED, AL'"));
        prompter.entries.clear();
        prompter.answers = {Prompter::Answer::Ok};
        auto form = Open(K::ReceiveIndividual);
        EXPECT_EQ(FieldOf(QApplication::focusWidget(), {"NameCombo"}), "NameCombo");
        Type(QStringLiteral("ZED, AL"));
        c.leave(*form);
        Settle();
        ASSERT_FALSE(prompter.entries.empty()) << "nothing was asked";
        EXPECT_EQ(prompter.entries.front().text, kAddQuestion);
        const int added = NameIdOf(QStringLiteral("ZED, AL"));
        ASSERT_GT(added, 0);

        // The contribution itself: a date, an amount, and Next writes it with the new name.
        if (form->isVisible()) {
            // Typed as a person types a date: clicked, then the digits.
            QWidget* date = form->findChild<QWidget*>(QStringLiteral("DateEdit"));
            ASSERT_NE(date, nullptr);
            QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(4, date->height() / 2));
            Settle();
            Type(QStringLiteral("02152018"));
            QTest::mouseClick(Find<QLineEdit>(*form, "AmountEdit"), Qt::LeftButton);
            Settle();
            Type(QStringLiteral("50"));
            QTest::mouseClick(Find<QPushButton>(*form, "NextButton"), Qt::LeftButton);
            Settle();
        }
        ASSERT_EQ(form->Logic().SavedTransIds().size(), 1u)
            << prompter.Texts().join('|').toStdString();
        EXPECT_EQ(Column(form->Logic().SavedTransIds().front(), QStringLiteral("NAMEID")).toInt(),
                  added);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        check(c);
    }
}

// Refusing to add the name leaves an entry OK must not drop: it says why and stays open.
TEST_F(EntryWindowXTest, OkNeverClosesOverAnEntryThatWasNeitherSavedNorRefused) {
    prompter.answers = {Prompter::Answer::Cancel};
    auto form = Open(K::ReceiveIndividual);
    Type(QStringLiteral("ZED, AL"));
    QTest::mouseClick(Find<QPushButton>(*form, "OKButton"), Qt::LeftButton);
    Settle();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(prompter.Texts(),
              (QStringList{kAddQuestion, QStringLiteral("Name must be specified")}));
    EXPECT_EQ(RowCount(), 0);
}

// A typed name nobody added yet is a change, in the name box as in the candidate box: Escape
// asks before it drops the entry.
TEST_F(EntryWindowXTest, EscapeOverATypedNameAsksBeforeItDropsTheEntry) {
    for (const char* box : {"NameCombo", "CandidateCombo"}) {
        SCOPED_TRACE(box);
        prompter.entries.clear();
        auto form = Open(K::IndependentExpenditure);
        QTest::mouseClick(Find<QComboBox>(*form, box), Qt::LeftButton);
        Settle();
        ASSERT_EQ(FieldOf(QApplication::focusWidget(), {box}), box);
        Type(QStringLiteral("ZED, AL"));
        Press(Qt::Key_Escape);
        Settle();
        EXPECT_EQ(prompter.Texts(), QStringList{TransactionEntry::ModifiedQuestion()});
        EXPECT_TRUE(form->isVisible());
    }
}

// Text in the amount box that is no amount is named as such, the focus back in the box, and
// nothing is saved.
TEST_F(EntryWindowXTest, TextThatIsNoAmountIsRefusedByName) {
    auto form = Open(K::ReceiveIndividual);
    Type(QStringLiteral("SMITH, ANN"));
    QWidget* date = form->findChild<QWidget*>(QStringLiteral("DateEdit"));
    ASSERT_NE(date, nullptr);
    QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(4, date->height() / 2));
    Settle();
    Type(QStringLiteral("02152018"));
    auto* amount = Find<QLineEdit>(*form, "AmountEdit");
    QTest::mouseClick(amount, Qt::LeftButton);
    Settle();
    Type(QStringLiteral("refund excess"));
    QTest::mouseClick(Find<QPushButton>(*form, "NextButton"), Qt::LeftButton);
    Settle();
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("'refund excess' is not a valid amount")});
    EXPECT_EQ(QApplication::focusWidget(), amount);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(RowCount(), 0);
}

// Tab walks the window in reading order: along a row, then down; the buttons last.
TEST_F(EntryWindowXTest, TabFollowsTheReadingOrder) {
    struct Case {
        K kind;
        QStringList order;
    };
    const Case cases[] = {
        {K::ReceiveIndividual,
         {"NameCombo", "DateEdit", "RefnoEdit", "AmountEdit", "MemoEdit", "ReceiptNoEdit",
          "DepositBatchEdit", "EventCodeEdit", "EventDateEdit", "OKButton", "CancelButton",
          "NextButton"}},
        {K::CashExpense,
         {"NameCombo", "DateEdit", "RefnoEdit", "AmountEdit", "MemoEdit", "OKButton",
          "CancelButton", "NextButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(KindCatalogue::Of(c.kind).name);
        auto form = Open(c.kind);
        // Nothing is typed, so leaving the name box asks nothing.
        QStringList seen{FieldOf(QApplication::focusWidget(), c.order)};
        for (int i = 1; i < c.order.size(); ++i) {
            Press(Qt::Key_Tab);
            seen << FieldOf(QApplication::focusWidget(), c.order);
        }
        EXPECT_EQ(seen, c.order);
        // And back again with Shift+Tab.
        QStringList back{seen.last()};
        for (int i = 1; i < c.order.size(); ++i) {
            Press(Qt::Key_Backtab, Qt::ShiftModifier);
            back.prepend(FieldOf(QApplication::focusWidget(), c.order));
        }
        EXPECT_EQ(back, c.order);
        EXPECT_TRUE(prompter.entries.empty());
        form.reset();
    }
}

} // namespace
