// Several workstations saving gifts of one contributor at the same moment: the over-limit check
// and the save it guards are one step, so together they never take more than the limit.

#include "CtlRunner.h"

#include "datastore/Database.h"

#include <QProcess>
#include <memory>
#include <vector>

namespace {

const QString kFiler = QStringLiteral("300-0001");

class LimitRaceTest : public CtlRunnerTest {};

} // namespace

TEST_F(LimitRaceTest, ConcurrentGiftsNeverTogetherPassTheLimit) {
    // Sixteen gifts of 1,000 make 16,000 against a limit of 5,000, so five fit and eleven must be
    // refused, whichever writers come first.
    constexpr int kWriters = 16;
    constexpr int kRounds = 6;
    ASSERT_EQ(Ctl({"periods", "set", "2026", "8"}).code, 0);
    // All three limits are set to the same amount, so the result doesn't depend on which of them
    // the committee's office selects.
    ASSERT_EQ(Ctl({"limits", "set", "2026", "1", "--local", "5000", "--statewide", "5000",
                   "--legislative", "5000"})
                  .code,
              0);
    Database conn(QStringLiteral("ctl-limit-race"));
    conn.Open(db);
    const QVariant stamp = conn.DateTimeValue(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    conn.Execute("INSERT INTO ORGS (FILERID, COMMITTEETYPEID, CANDOFFICEID, CANDYEAR, NAME, "
                 "ADDRESS1, CITY, STATE, ZIP, CHNAME, TRNAME, MODIFIED_DATE, MODIFIED_USER) "
                 "VALUES (?, 1, 5701, 2026, 'DOE FOR SUPERVISOR', '1 MAIN ST', 'TUCSON', 'AZ', "
                 "'85701', 'DOE, JOHN', 'ROE, JANE', ?, 'USER')",
                 {kFiler, stamp});
    conn.Execute("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, NAME, ADDRESS1, "
                 "CITY, STATE, ZIP, MODIFIED_DATE, MODIFIED_USER) VALUES (?, 1, ?, 1, "
                 "'DOE, JOHN', '2 ELM ST', 'TUCSON', 'AZ', '85701', ?, 'USER')",
                 {kFiler, stamp, stamp});

    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE(round);
        // Without this the 5,000 saved in one round would already fill the limit, and the next
        // round would save nothing.
        conn.Execute("DELETE FROM TRANSACT");
        // Every writer starts before any is waited for, so that they overlap.
        std::vector<std::unique_ptr<QProcess>> writers;
        for (int i = 0; i < kWriters; ++i) {
            writers.push_back(std::make_unique<QProcess>());
            // start() returns without waiting for the program to end, which is what lets the
            // sixteen runs compete for the same database.
            writers.back()->start(CIVCTL_PATH, {"--data-dir", data.Path(), "--committee", kFiler,
                                                "entry", "new", "0", "--name-id", "1", "--date",
                                                "12/15/2026", "--amount", "1000"});
        }
        int saved = 0, refused = 0;
        for (auto& p : writers) {
            ASSERT_TRUE(p->waitForFinished(120000));
            const QString err = QString::fromUtf8(p->readAllStandardError());
            if (p->exitCode() == 0) {
                ++saved;
            } else {
                ++refused;
                // A gift is refused only once five are saved, so the excess is 5,000 + 1,000 -
                // 5,000 = 1,000 for each refusal. Comparing the whole text also keeps a failure of
                // another kind, such as a database error, from counting as a refusal.
                EXPECT_EQ(err, "Over limit contribution for Invididual Contributor DOE, JOHN by "
                               "$1000.00\n");
            }
        }
        // The count is exact in both directions: six would mean two writers passed the check on
        // the same total, four that a gift which still fitted was turned away.
        EXPECT_EQ(saved, 5);
        EXPECT_EQ(refused, kWriters - 5);
        // Exit codes only tell what the writers reported; the sum tells what was really stored.
        EXPECT_EQ(conn.Scalar("SELECT SUM(AMOUNT) FROM TRANSACT").toDouble(), 5000.0);
    }
}
