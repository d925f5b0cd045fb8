#pragma once

#include "ledger/Accounts.h"

#include <QString>
#include <vector>

// The schedules of the filing report: which transactions each one lists (by account pair),
// how it is titled and captioned, how many money columns it prints and what makes up each
// row's description. The catalogue is data: one table, walked by whoever needs a schedule.

// One account pair of a schedule, read "debit -> credit"; Acct::Any on a side matches every
// account on that side.
struct ReportSetupTransItem {
    int SourceAccount = Acct::Any; // matched against DEBITACCOUNTID
    int TargetAccount = Acct::Any; // matched against CREDITACCOUNTID

    constexpr bool Matches(int debit, int credit) const {
        return (SourceAccount == Acct::Any || SourceAccount == debit) &&
               (TargetAccount == Acct::Any || TargetAccount == credit);
    }
};

// The pieces of name and transaction data a row description may be made of. A row joins
// them in one fixed order whatever the order here; BENEFIT and ENTITYID add no line of
// their own.
enum class ScheduleField {
    Name,
    Address,
    Occupation,
    Employer,
    TransMemo,
    Benefit,
    Candidate,
    EntityId
};

// "NAME", "ADDRESS" ... as the definitions spell the tokens.
QString ScheduleFieldToken(ScheduleField field);

struct ReportSetupItem {
    QString Name;        // printed in the page's "SCHEDULE" box, e.g. "A-1"
    QString Title;       // printed at the top of the schedule's pages
    QString ColumnADesc; // caption of the description column
    int NumColumns = 3;  // 3, 4 or 5: which page layout the schedule prints on
    // Alternatives: a transaction belongs to the schedule when it matches any one of them.
    // Their order is the order of the alternatives in the schedule's query.
    std::vector<ReportSetupTransItem> Trans;
    std::vector<ScheduleField> Fields;
    bool TotalLine = false; // rows carry the name's aggregate to date

    bool Matches(int debit, int credit) const;
    bool Has(ScheduleField field) const;
};

// The 29 schedule definitions. A schedule is addressed by its position, `Def`, counted from 0;
// the positions are the catalogue's own order, not the printed order (F-4 precedes F-3).
class ReportSetup {
public:
    const std::vector<ReportSetupItem>& Items() const { return m_items; }
    int Count() const { return static_cast<int>(m_items.size()); }
    // The definition at `def`; throws std::out_of_range for a position not in the catalogue.
    const ReportSetupItem& At(int def) const { return m_items.at(static_cast<size_t>(def)); }
    // Position of the schedule named `name`; -1 when there is none.
    int DefOf(const QString& name) const;

    void Append(ReportSetupItem item) { m_items.push_back(std::move(item)); }

private:
    std::vector<ReportSetupItem> m_items;
};

// Appends the 29 definitions, in `Def` order, to `setup`.
void BuildCatalogue(ReportSetup& setup);
ReportSetup BuildCatalogue();

// One row of the schedule list the report pages walk.
struct ScheduleListRow {
    QString Name;
    QString Description; // the schedule's Title
    int Def = 0;         // position in the catalogue
    int NumColumns = 3;
    QString ColumnADesc;
    bool TotalLine = false;
};

// Empties `list` and fills it with one row per definition, in order of Name: the order the
// schedules print in (A-1 ... F-2, F-3, F-4).
void FillScheduleList(const ReportSetup& setup, std::vector<ScheduleListRow>& list);
