#include "limits/LimitScan.h"

#include "datastore/Periods.h"
#include "limits/Limits.h"
#include "shell/Errors.h"

#include <QStringList>
#include <array>
#include <exception>
#include <iterator>
#include <optional>

namespace {

constexpr int kCandidateCommittee = 1;

struct Pass {
    ContributionType type;
    const char* kind; // in the list of limits not recorded
    const char* heading;
    const char* violation;
    bool countFirst; // the individual pass puts the count before the name
};

const Pass kPasses[] = {
    {ContributionType::Individual, "individual", "Checking individual contribution limits",
     "Individual Contribution Limit Violation: ", true},
    {ContributionType::Pac, "PAC", "Checking PAC contribution limits",
     "PAC Contribution Limit Violation: ", false},
    {ContributionType::SuperPac, "super PAC", "Checking Super PAC contribution limits",
     "Super PAC Contribution Limit Violation: ", false},
};

} // namespace

bool ScanLimitViolations(Limits& limits, const LimitScanReport& report, bool* limitsMissing) {
    auto line = [&](const QString& text, ScanColor color) {
        if (report.line)
            report.line(text, color);
    };
    auto status = [&](const QString& text) {
        if (report.status)
            report.status(text);
    };
    // One grouped query per type gives every contributor's sums; the limit of the type is
    // the same for all of them.
    const int level = limits.OfficeLevel();
    const bool participating = limits.Participating();
    bool found = false;
    // A limit that is not recorded is unknown: its contributors are not held to 0, and the
    // treasurer is told which limits are missing instead.
    QStringList missing;
    std::array<std::optional<Currency>, 3> passLimits;
    for (size_t p = 0; p < std::size(kPasses); ++p) {
        passLimits[p] = limits.LimitFor(limits.Cycle(), kPasses[p].type, level, participating);
        if (!passLimits[p])
            missing << QString::fromLatin1(kPasses[p].kind);
    }
    if (limitsMissing)
        *limitsMissing = !missing.isEmpty();
    std::array<std::vector<ContributorTotal>, 3> lists;
    for (size_t p = 0; p < std::size(kPasses); ++p) {
        const Pass& pass = kPasses[p];
        line(QString::fromLatin1(pass.heading), ScanColor::Black);
        if (p == 0)
            lists = limits.ContributorTotals();
        const std::vector<ContributorTotal>& contributors = lists[p];
        if (contributors.empty() || !passLimits[p])
            continue;
        const Currency limit = *passLimits[p];
        const QString count = QString::number(contributors.size());
        int n = 0;
        for (const ContributorTotal& c : contributors) {
            ++n;
            // Tens of thousands of names go by: the text is made only when someone shows it.
            if (report.status) {
                const QString position = QString::number(n) + QStringLiteral(" of ") + count;
                status(pass.countFirst ? QStringLiteral("Scanning: (") + position +
                                             QStringLiteral(") ") + c.name
                                       : QStringLiteral("Scanning: ") + c.name +
                                             QStringLiteral(" (") + position + QLatin1Char(')'));
            }
            const Currency total = c.Total();
            if (limit >= total)
                continue;
            found = true;
            if (report.violation)
                report.violation({pass.type, c.nameId, c.name, total, limit, total - limit});
            line(QString::fromLatin1(pass.violation) + c.name + QLatin1Char(' ') +
                     (total - limit).Message(),
                 ScanColor::Red);
        }
    }
    status(QString());
    if (!missing.isEmpty())
        line(QStringLiteral("Limits not recorded for cycle %1: ").arg(limits.Cycle()) +
                 missing.join(QStringLiteral(", ")),
             ScanColor::Red);
    else if (!found)
        line(QStringLiteral("No limit violations found"), ScanColor::Blue);
    line(QString(), ScanColor::Black);
    line(QStringLiteral("The limit checks are the baseline limits established by statute and may "
                        "not account for special circumstances of the contributions.  It is the "
                        "committee's treasurer who must make the final determination if a limit "
                        "is exceeded."),
         ScanColor::Black);
    return found;
}

LimitCheckup::LimitCheckup(Limits& limits, bool disableLimitViolationsCheck, bool automatic)
    : m_limits(limits), m_disableCheck(disableLimitViolationsCheck), m_automatic(automatic) {}

void LimitCheckup::Run(const LimitScanReport& report) {
    if (report.line)
        report.line(QStringLiteral("Checking for limit violations"), ScanColor::Black);
    try {
        if (m_limits.CommitteeTypeId() == kCandidateCommittee &&
            (!m_automatic || !m_disableCheck)) {
            m_scanned = true;
            m_violations = ScanLimitViolations(m_limits, report, &m_limitsMissing);
            // The treasurer has to see what was found, so the window stays.
            if (m_violations || m_limitsMissing)
                m_automatic = false;
        }
    } catch (const NoFilingPeriods& e) {
        // Nothing can be summed without the campaign's first day: the scan stops and says why.
        m_stopped = e.message();
        m_automatic = false;
        if (report.line)
            report.line(e.message(), ScanColor::Red);
    } catch (const CivError& e) {
        m_error = e.message();
    } catch (const std::exception& e) {
        m_error = QString::fromLocal8Bit(e.what());
    }
}
