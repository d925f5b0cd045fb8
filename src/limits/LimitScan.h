#pragma once

#include "datastore/Currency.h"

#include <QString>
#include <functional>

class Limits;
enum class ContributionType;

// A contributor over the limit, as the scan found it.
struct LimitViolation {
    ContributionType type;
    int nameId = 0;
    QString name;
    Currency total;
    Currency limit;
    Currency excess;
};

// The colours the scan writes its lines in; the window maps them to its own.
enum class ScanColor { Black, Red, Blue };

// Where the scan reports: a line appended to the messages, or the status text replaced.
// Any may be empty; `violation` comes with the red line of each violation, for scripts.
struct LimitScanReport {
    std::function<void(const QString& text, ScanColor color)> line;
    std::function<void(const QString& text)> status;
    std::function<void(const LimitViolation& violation)> violation;
};

// Every contributor of the committee in the limit window, individuals, PACs and super PACs
// in turn, checked against its limit; each violation is reported as a red line. True when
// any was found. A type whose limit is not recorded for the cycle is not checked; the scan
// lists those types in one red line and sets *limitsMissing. Database errors, and
// NoFilingPeriods when the limit window has no first day, propagate (the scan ends there).
bool ScanLimitViolations(Limits& limits, const LimitScanReport& report,
                         bool* limitsMissing = nullptr);

// What the Checkup Results window does, without the window.
class LimitCheckup {
public:
    static inline const QString Caption = QStringLiteral("Checkup Results");

    // `automatic`: the check at close after changes, which is skipped while
    // "DisableLimitViolationsCheck" is on and whose window closes itself unless the scan
    // found a violation.
    LimitCheckup(Limits& limits, bool disableLimitViolationsCheck, bool automatic);

    // Runs the check once. A failure ends it; its text is kept in Error() and the window
    // ends as it would have otherwise.
    void Run(const LimitScanReport& report);

    bool Automatic() const { return m_automatic; }
    // After Run: the window closes by itself (automatic mode) or enables "Close".
    bool CloseWhenDone() const { return m_automatic; }
    bool ViolationsFound() const { return m_violations; }
    bool Scanned() const { return m_scanned; }
    bool LimitsMissing() const { return m_limitsMissing; }
    // Why the scan stopped before it began (a cycle without periods), as shown in red;
    // empty when it ran.
    const QString& Stopped() const { return m_stopped; }
    const QString& Error() const { return m_error; }

private:
    Limits& m_limits;
    bool m_disableCheck;
    bool m_automatic;
    bool m_violations = false;
    bool m_scanned = false;
    bool m_limitsMissing = false;
    QString m_stopped;
    QString m_error;
};
