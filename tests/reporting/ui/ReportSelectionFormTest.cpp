#include "reporting/ui/ReportSelectionForm.h"
#include "reporting/ui/YearTermForm.h"
#include "widgets/DateField.h"

#include "datastore/Database.h"
#include "datastore/Schema.h"
#include "support/FakePrompter.h"
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"
#include "widgets/DBLedger.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The reference periods; 02/15/2018 lies in the 2018 1st quarter (01/01 - 03/31/2018), so the
// window opens on the 2017 4th quarter before it.
class ReportSelectionFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Open(TestConnectionParams(dir.File(QStringLiteral("teskdb.gdb"))));
        Schema::CreateNew(db);
    }

    template <typename T> T* Child(QWidget& w, const char* name) {
        T* c = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    TempDataDir dir;
    Database db{QStringLiteral("report-selection-form-test")};
    FakePrompter prompter;
    const QDate today{2018, 2, 15};
};

} // namespace

// The list opens on the last completed period; a double click runs it without filing.
TEST_F(ReportSelectionFormTest, DoubleClickRunsTheCurrentPeriod) {
    ReportSelectionForm form(db, prompter, 2, today);
    form.show();
    auto* ledger = Child<DBLedger>(form, "PeriodLedger");
    const PeriodRecord chosen = std::get<PeriodRecord>(form.Choice());
    EXPECT_TRUE(chosen.name.startsWith("2017 4th Q")) << chosen.name.toStdString();
    EXPECT_EQ(chosen.end, QDate(2017, 12, 31));
    // The grid shows "Filing Through" a day before the stored day.
    const QAbstractItemModel* model = ledger->DataSource();
    ASSERT_NE(model, nullptr);
    const int row = ledger->CurrentRow();
    EXPECT_EQ(model->index(row, 1).data().toString(), FilingThrough(chosen).toString("MM/dd/yyyy"));
    emit ledger->OnDblClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.FileElectronically());
    EXPECT_FALSE(form.CustomChosen());
}

// Enter runs the marked row's report: it stands out from the green rows in the desktop's
// selection colour.
TEST_F(ReportSelectionFormTest, TheRowThatRunsIsMarkedInTheSelectionColour) {
    ReportSelectionForm form(db, prompter, 2, today);
    form.show();
    auto* ledger = Child<DBLedger>(form, "PeriodLedger");
    const QImage image = ledger->viewport()->grab().toImage();
    const auto fillOf = [&](int row) {
        const QRect cell = ledger->RecordCellRect(row - ledger->TopRow(), 0, 0);
        return image.pixelColor(cell.right() - 1, cell.center().y());
    };
    const int current = ledger->CurrentRow();
    EXPECT_EQ(fillOf(current), form.palette().color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(fillOf(current == ledger->TopRow() ? current + 1 : ledger->TopRow()),
              QColor(0xD0, 0xF8, 0xD0));
}

// The custom page is filled from the current period, checked in order with the focus on the
// field at fault, and "&File Electronically" closes it with the filing flag.
TEST_F(ReportSelectionFormTest, CustomPageChecksAndFiles) {
    ReportSelectionForm form(db, prompter, 2, today);
    form.show();
    QApplication::setActiveWindow(&form);
    Child<QRadioButton>(form, "CustomRadio")->setChecked(true);
    EXPECT_EQ(Child<QStackedWidget>(form, "Pages")->currentIndex(), 1);
    auto* cycle = Child<DateField>(form, "CycleStartEdit");
    auto* from = Child<DateField>(form, "FromDateEdit");
    auto* to = Child<DateField>(form, "ToDateEdit");
    EXPECT_EQ(cycle->Date(), QDate(2016, 11, 9));
    EXPECT_EQ(from->Date(), QDate(2017, 10, 1));
    EXPECT_EQ(to->Date(), QDate(2017, 12, 30)); // the period's last day less one
    EXPECT_EQ(Child<QLineEdit>(form, "ReportNameEdit")->text(), "Custom Report");

    auto* file = Child<QPushButton>(form, "FileButton");
    file->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(prompter.Texts(), QStringList{"Filing Period Description is required."});
    EXPECT_TRUE(Child<QLineEdit>(form, "FilingPeriodEdit")->hasFocus());

    Child<QLineEdit>(form, "FilingPeriodEdit")->setText("Fourth quarter");
    to->SetDate(from->Date());
    file->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(prompter.Texts().last(), "Period Start Date must be less than Period End Date.");
    EXPECT_TRUE(from->hasFocus());

    to->SetDate(QDate(2017, 12, 31));
    file->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(form.FileElectronically());
    const auto range = std::get<CustomReportRange>(form.Choice());
    EXPECT_EQ(range.FilingPeriodDescription, "Fourth quarter");
    EXPECT_EQ(range.ToDate, QDate(2017, 12, 31));
}

// An independent-expenditure committee sees why it has no choice; Run closes at once.
TEST_F(ReportSelectionFormTest, IndependentExpenditureCommitteeHasNoChoice) {
    ReportSelectionForm form(db, prompter, 14, today);
    form.show();
    EXPECT_EQ(Child<QLabel>(form, "IndependentLabel")->text(),
              "Corporation organizations only file complete reports.  No report select is "
              "availble for this type of commitee");
    EXPECT_EQ(form.findChild<DBLedger*>(), nullptr);
    Child<QPushButton>(form, "RunButton")->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.FileElectronically());
}

// The election year spans the cycles of the period table, in steps of two; the term 2 to 6.
// The jurisdiction the report will name is in view before the report runs, and can be
// changed there for the installation.
TEST_F(ReportSelectionFormTest, ShowsTheJurisdictionAndChangesIt) {
    for (int type : {2, 14}) {
        ReportSelectionForm form(db, prompter, type, today);
        QStringList stored;
        form.SetJurisdiction(QStringLiteral("Pima County"),
                             [&](const QString& name) { stored << name; });
        form.show();
        QLabel* label = Child<QLabel>(form, "JurisdictionLabel");
        EXPECT_TRUE(label->isVisible());
        EXPECT_TRUE(label->text().contains(QStringLiteral("ONLY VALID IF FILED WITH PIMA COUNTY")))
            << label->text().toStdString();
        QTimer::singleShot(0, [] {
            auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(input, nullptr);
            EXPECT_EQ(input->textValue(), QStringLiteral("Pima County"));
            input->setTextValue(QStringLiteral("  Maricopa County "));
            input->accept();
        });
        QTest::mouseClick(Child<QPushButton>(form, "ChangeJurisdictionButton"), Qt::LeftButton);
        EXPECT_EQ(stored, QStringList{QStringLiteral("Maricopa County")});
        EXPECT_EQ(form.Jurisdiction(), QStringLiteral("Maricopa County"));
        EXPECT_TRUE(label->text().contains(QStringLiteral("MARICOPA COUNTY")));
    }
}

TEST_F(ReportSelectionFormTest, YearAndTermBounds) {
    YearTermForm form(db, 2020, nullptr);
    auto* year = Child<QSpinBox>(form, "YearSpin");
    auto* term = Child<QSpinBox>(form, "TermSpin");
    EXPECT_EQ(year->value(), 2020);
    EXPECT_LE(year->minimum(), 2018);
    EXPECT_GE(year->maximum(), 2024);
    EXPECT_EQ(year->singleStep(), 2);
    EXPECT_EQ(term->minimum(), 2);
    EXPECT_EQ(term->maximum(), 6);
    EXPECT_EQ(term->value(), 2);
    term->setValue(4);
    EXPECT_EQ(form.Values().ElectionYear, 2020);
    EXPECT_EQ(form.Values().Term, 4);
    YearTermForm early(db, 1990, nullptr);
    EXPECT_EQ(early.YearSpin()->value(), early.YearSpin()->minimum());
}
