// Tab and Shift+Tab through the names and committee windows as a treasurer presses them: the
// fields in the order they are read, left to right along a row and then down, the buttons last.

#include "committees/CommitteeFixture.h"
#include "committees/CommitteeProperties.h"
#include "committees/NameTypes.h"
#include "committees/ui/CommitteePropertiesForm.h"
#include "committees/ui/CommitteeSelectForm.h"
#include "committees/ui/NameEntryForm.h"
#include "committees/ui/NameTypeSelectForm.h"
#include "committees/ui/NameWindowsFixture.h"
#include "committees/ui/NamesListForm.h"
#include "support/TabOrder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <memory>

namespace {

class NameWindowsTabOrderXTest : public NameWindowsFixture {};

TEST_F(NameWindowsTabOrderXTest, TheNamesListFollowsTheReadingOrder) {
    InsertName(1, NameType::Individual, QStringLiteral("SMITH, ANN"));
    NamesListForm form(*dm, prompter, std::make_unique<ScriptedNameDialogs>());
    const QStringList order{"NamesTabs",    "NamesLedger", "EditButton",
                            "DeleteButton", "AddButton",   "CloseButton"};
    const TabWalk walk = ShowAndWalkTabOrder(&form, order);
    EXPECT_EQ(Chain(walk.forward), Chain(order));
    EXPECT_EQ(Chain(walk.backward), Chain(order));
}

// The small choosers: the list or box to choose from, then the buttons.
TEST_F(NameWindowsTabOrderXTest, TheChoosersFollowTheReadingOrder) {
    {
        SCOPED_TRACE("Select Name Type");
        NameTypeSelectForm form({});
        const QStringList order{"NameTypeCombo", "OkButton", "CancelButton"};
        const TabWalk walk = ShowAndWalkTabOrder(&form, order);
        EXPECT_EQ(Chain(walk.forward), Chain(order));
        EXPECT_EQ(Chain(walk.backward), Chain(order));
    }
    {
        SCOPED_TRACE("Open Committee");
        CommitteeSelectForm form(dm->Db(), kFiler);
        const QStringList order{"OrgLedger", "OKButton", "CancelButton"};
        const TabWalk walk = ShowAndWalkTabOrder(&form, order);
        EXPECT_EQ(Chain(walk.forward), Chain(order));
        EXPECT_EQ(Chain(walk.backward), Chain(order));
    }
}

// Each type shows its own groups; the fields of a row are read before the row below. A name
// already on the list is opened and changed, so that OK can be pressed.
TEST_F(NameWindowsTabOrderXTest, TheNameWindowFollowsTheReadingOrderOfEveryType) {
    const QStringList address{"NAMEEdit",  "ADDRESS1Edit", "ADDRESS2Edit", "CITYEdit",
                              "STATEEdit", "ZIPEdit",      "PHONEEdit"};
    const QStringList buttons{"OkButton", "CancelButton"};
    struct Case {
        int type;
        QStringList order;
    };
    const Case cases[] = {
        {NameType::Individual,
         address +
             QStringList{"OCCUPATIONEdit", "EMPLOYEREdit", "FAXPHONEEdit", "EMAILEdit",
                         "AFFILIATIONEdit", "USER1Edit", "USER2Edit", "USER3Edit"} +
             buttons},
        {NameType::Vendor, address + buttons},
        {NameType::CandidateCommittee, address + QStringList{"PACIDEdit"} + buttons},
    };
    int nameId = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(NameTypeName(c.type).toStdString());
        ++nameId;
        InsertName(nameId, c.type, QStringLiteral("LEE, PAT %1").arg(nameId));
        NameEntryForm form(dm->Db(), prompter, kFiler, c.type, nameId);
        form.show();
        QTest::keyClicks(form.findChild<QLineEdit*>(QStringLiteral("ADDRESS2Edit")), "APT 4");
        const TabWalk walk = ShowAndWalkTabOrder(&form, c.order);
        EXPECT_EQ(Chain(walk.forward), Chain(c.order));
        EXPECT_EQ(Chain(walk.backward), Chain(c.order));
    }
}

class CommitteeTabOrderXTest : public CommitteeFixture {};

// Every page of a candidate's committee, reached with Next as a person does: the page tabs,
// the page's fields as they read, then the buttons.
TEST_F(CommitteeTabOrderXTest, EveryPageFollowsTheReadingOrder) {
    using Page = CommitteeProperties::Page;
    struct Case {
        Page page;
        QStringList order;
    };
    // Pages that are not the first: Prev can be pressed.
    const QStringList buttons{"PrevButton", "NextButton", "CancelButton", "FinishButton"};
    const auto person = [&](const QString& p, bool job) {
        QStringList fields{p + "NAME",  p + "ADDRESS1", p + "ADDRESS2", p + "CITY",
                           p + "STATE", p + "ZIP",      p + "PHONE",    p + "FAXPHONE"};
        if (job)
            fields << p + "OCCUPATION" << p + "EMPLOYER";
        return QStringList{"PageControl"} + fields + QStringList{p + "EMAIL"} + buttons;
    };
    // The committee's own address and its mailing address stand side by side, each in its
    // group: the one read through, then the other. The filer id of a committee already on
    // file cannot be changed, nor the first page left backwards.
    const Case cases[] = {
        {Page::Committee,
         {"PageControl", "COMMITTEETYPEID", "NAME", "ADDRESS1", "ADDRESS2", "CITY", "STATE", "ZIP",
          "MAILADDRESS1", "MAILADDRESS2", "MAILCITY", "MAILSTATE", "MAILZIP", "PHONE", "FAXPHONE",
          "EMAIL", "NextButton", "CancelButton", "FinishButton"}},
        {Page::Continued,
         QStringList{"PageControl", "SPONSOR", "SPONSORADDRESS1", "SPONSORCITY", "SPONSORSTATE",
                     "SPONSORZIP", "SPONSORRELATIONSHIP", "FINANCIALINSTITUTION1",
                     "FINANCIALINSTITUTION2", "FINANCIALINSTITUTION3", "OUTOFSTATE"} +
             buttons},
        {Page::Chairman, person("CH", true)},
        {Page::Treasurer, person("TR", true)},
        {Page::Candidate,
         QStringList{"PageControl", "CANDNAME", "CANDADDRESS1", "CANDADDRESS2", "CANDCITY",
                     "CANDSTATE", "CANDZIP", "CANDPHONE", "CANDFAXPHONE", "CANDEMAIL", "CANDPARTY",
                     "CANDINCUMBANT", "CANDCOUNTYID", "CANDYEAR", "CANDOFFICEID"} +
             buttons},
        {Page::Designee, person("DESIGNEE", false)},
    };
    AddCommittee(QStringLiteral("222-0001"), 1);
    CommitteeStore store(db, [this] { return Clock(); });
    store.Reload();
    ASSERT_TRUE(store.SetCurrent(QStringLiteral("222-0001")));
    CommitteePropertiesForm form(store, prompter, false, [] {});
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl"));
    auto* next = form.findChild<QPushButton*>(QStringLiteral("NextButton"));
    ASSERT_TRUE(pages && next);
    bool shown = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(CommitteeProperties::PageCaption(c.page).toStdString());
        ASSERT_TRUE(pages->isTabVisible(int(c.page)));
        while (pages->currentIndex() < int(c.page))
            QTest::mouseClick(next, Qt::LeftButton);
        ASSERT_EQ(pages->currentIndex(), int(c.page)) << prompter.Texts().join('|').toStdString();
        const TabWalk walk =
            shown ? WalkTabOrder(&form, c.order) : ShowAndWalkTabOrder(&form, c.order);
        shown = true;
        EXPECT_EQ(Chain(walk.forward), Chain(c.order));
        EXPECT_EQ(Chain(walk.backward), Chain(c.order));
    }
}

} // namespace
