#pragma once

#include "reporting/RunParameters.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class Database;

// What the Report Selection window does, without the window: the periods it lists, the row
// it opens on, the custom page's pre-fill and the checks of a custom range.
class ReportSelection {
public:
    // Every period of every cycle, by first filing day, then first day.
    void Load(Database& db);
    const std::vector<PeriodRecord>& Periods() const { return m_periods; }

    // The most recent completed period: the row before the one holding `today`; the last row
    // when no listed period holds it; -1 when the list is empty.
    int InitialRow(Database& db, const QDate& today) const;

    // The custom page filled from a period: its cycle's first day, its first day and the day
    // before its last.
    static CustomReportRange CustomFromPeriod(Database& db, const PeriodRecord& period);

    // The first problem of a custom range, in the window's order; nullopt when it may run.
    enum class Field { FilingPeriodDescription, FromDate, CycleStart, ToDate };
    struct Problem {
        QString Message;
        Field Focus;
    };
    static std::optional<Problem> Validate(const CustomReportRange& range);

private:
    std::vector<PeriodRecord> m_periods;
};

// "Filing Through": the stored ENDFILINGDATE is the day after the filing window closes.
inline QDate FilingThrough(const PeriodRecord& period) {
    return period.endFiling.addDays(-1);
}

// What the window shows instead of the list to an independent-expenditure committee.
QString IndependentExpenditureSelectionText();
// The custom page's initial report name.
QString DefaultCustomReportName();
