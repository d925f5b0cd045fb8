/*
 * Builds the real menu table on a bare menu bar and checks where each wizard command ended up. The
 * test looks every command up by its item name, and PathOf then searches the bar for the same
 * action and spells out the captions above it. The expected paths leave out the leading
 * "&Transactions", which the comparison adds.
 */
#include "app/MenuTable.h"
#include "entry/OutstandingItemCommands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

// The captions from the menu bar down to an item, joined by " > ".
QString PathOf(const QMenuBar& bar, const QAction* item) {
    for (QAction* top : bar.actions()) {
        // A std::function, so that the lambda can call itself by name. It searches depth first and
        // returns an empty string for a branch without the item.
        std::function<QString(QAction*, const QString&)> walk = [&](QAction* a,
                                                                    const QString& path) {
            // Only an item of the bar itself has an empty path, so no path begins with " > ". For
            // PayBill it grows from "&Transactions" to "&Transactions > &Expenditures" and then
            // gains "&Pay Bill".
            const QString here = path.isEmpty() ? a->text() : path + " > " + a->text();
            if (a == item)
                return here;
            if (a->menu())
                for (QAction* child : a->menu()->actions())
                    if (QString found = walk(child, here); !found.isEmpty())
                        return found;
            return QString();
        };
        if (QString found = walk(top, QString()); !found.isEmpty())
            return found;
    }
    return QString();
}

// Every wizard command sits where the treasurer looks for it and opens no entry window.
TEST(WizardMenuTest, EveryWizardCommandIsATransactionsMenuItem) {
    QMenuBar bar;
    MenuTable::Build(&bar);
    // The keys must be spelled exactly as the items are in WizardCommands(). The ampersands belong
    // to the captions and are compared too.
    const std::map<QString, QString> paths = {
        {"Surplus1", "&Previous Committee > Set Previous Campaign &Surplus"},
        {"PayDebt1", "&Previous Committee > &Pay on Previous Debt(s)"},
        {"IndividualRefund", "&Contributions From > Individual > Refund"},
        {"CandidateFamilyRefund", "&Contributions From > Candidate/Family > Refund"},
        {"Refund1", "&Contributions From > Candidate Committee > Refund"},
        {"RefundPACContribution", "&Contributions From > PAC > Refund"},
        {"Refund3", "&Contributions From > Party > Refund"},
        {"Refund4", "&Contributions From > Partnership > Refund"},
        {"Refund5", "&Contributions From > Corporation/LLC > Refund"},
        {"LaborOrgnaizationRefund", "&Contributions From > Labor Organization > Refund"},
        {"RefundFromCandidateCommittee1", "Contributions To > Candidate Committee > Refund From"},
        {"RefundFromPAC1", "Contributions To > PAC > Refund From"},
        {"RefundFromParty1", "Contributions To > Party > Refund From"},
        {"PayBill", "&Expenditures > &Pay Bill"},
        {"ReceiveCreditfromVendor", "&Expenditures > Receive &Credit from Vendor"},
        {"ExpendInKind", "&Expenditures > In-&Kind Expenditure"},
        {"CandidateLoanRepay", "&Loans > &Campaign Expense Loan > Re&pay"},
        {"CandidateLoanInterest", "&Loans > &Campaign Expense Loan > &Accrue Interest"},
        {"OtherLoanRepay", "&Loans > &Non Campaign Expense Loan > Re&pay"},
        {"OtherLoanInterest", "&Loans > &Non Campaign Expense Loan > &Accrue Interest"},
        {"ReceiveLoanRepayment1", "&Loans > Committee Loan > Receive Repayment"},
    };
    // A command added without a path here fails on the count. One renamed without changing the map
    // makes paths.at() throw below.
    ASSERT_EQ(WizardCommands().size(), paths.size());
    for (const WizardCommand& c : WizardCommands()) {
        QAction* a = MenuTable::Find(bar.actions(), QString::fromLatin1(c.item));
        ASSERT_NE(a, nullptr) << c.item;
        EXPECT_EQ(PathOf(bar, a), "&Transactions > " + paths.at(QString::fromLatin1(c.item)))
            << c.item;
        // An action without this property gives 0, not -1, so a missing value fails as well.
        EXPECT_EQ(a->property("kind").toInt(), -1) << c.item;
    }
}

} // namespace
