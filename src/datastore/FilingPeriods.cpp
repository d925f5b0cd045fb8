/*
 * Carries out calendar changes by passing each one as a callable to Change, which shows a raised
 * CivError and returns false, or else reads the rows again. Edit and Delete take a row as an index
 * into m_rows, so an index is good only until the next successful change reloads them. The
 * callables also note the last period touched, and the methods that report a result do so only
 * after Change has returned true.
 */
#include "datastore/FilingPeriods.h"

#include "shell/Errors.h"
#include "shell/Prompter.h"

#include <QFile>
#include <QSaveFile>

FilingPeriods::FilingPeriods(Database& db, Prompter& prompter, int currentCycle, int currentPeriod)
    : m_db(db), m_prompter(prompter), m_currentCycle(currentCycle), m_currentPeriod(currentPeriod) {
}

void FilingPeriods::Load() {
    m_rows = PeriodCalendar::ReadAll(m_db);
}

int FilingPeriods::RowOf(int cycle, int periodId) const {
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].cycle == cycle && m_rows[i].periodId == periodId)
            return int(i);
    return -1;
}

// Only errors from body are caught here; one raised by Load goes on to the caller. Because Load
// runs after body, m_rows keeps its old content when a change is refused.
template <typename Fn> bool FilingPeriods::Change(Fn&& body) {
    try {
        body();
    } catch (const CivError& e) {
        m_prompter.Error(e.message());
        return false;
    }
    Load();
    return true;
}

bool FilingPeriods::Add(const PeriodRecord& period) {
    return Change([&] {
        PeriodCalendar::Add(m_db, period);
        // Set after PeriodCalendar::Add has returned, so a refused period leaves the last touched
        // pair as it was.
        m_lastCycle = period.cycle;
        m_lastPeriod = period.periodId;
    });
}

bool FilingPeriods::Edit(int row, const PeriodRecord& period) {
    if (row < 0 || row >= int(m_rows.size()))
        return false;
    const PeriodRecord old = m_rows[size_t(row)];
    // Only the key of the current period is fixed. With period 3 of cycle 2024 current, a new name
    // for it passes, but renumbering it to 4 stops here before the database is touched.
    if (old.cycle == m_currentCycle && old.periodId == m_currentPeriod &&
        (period.cycle != old.cycle || period.periodId != old.periodId)) {
        m_prompter.Error(QStringLiteral("Period %1 of cycle %2 is the current period; its cycle "
                                        "and number cannot be changed.")
                             .arg(old.periodId)
                             .arg(old.cycle));
        return false;
    }
    return Change([&] {
        // The old key finds the stored period, since the edit may itself change cycle and number.
        PeriodCalendar::Edit(m_db, old.cycle, old.periodId, period);
        m_lastCycle = period.cycle;
        m_lastPeriod = period.periodId;
    });
}

bool FilingPeriods::Delete(int row) {
    if (row < 0 || row >= int(m_rows.size()))
        return false;
    const PeriodRecord p = m_rows[size_t(row)];
    // The current period skips the question and goes straight to PeriodCalendar::Delete, which is
    // given the current pair as well.
    if (!(p.cycle == m_currentCycle && p.periodId == m_currentPeriod) &&
        !m_prompter.Confirm(QStringLiteral("Delete period %1 of cycle %2, \"%3\"?")
                                .arg(p.periodId)
                                .arg(p.cycle)
                                .arg(p.name)))
        return false;
    return Change([&] {
        PeriodCalendar::Delete(m_db, p.cycle, p.periodId, m_currentCycle, m_currentPeriod);
    });
}

QString FilingPeriods::QuarterlyCaption(int cycle) {
    return QStringLiteral("Add the quarterly reports of cycle %1").arg(cycle);
}

bool FilingPeriods::AddQuarterlyReports(int cycle) {
    int added = 0;
    const bool ok = Change([&] {
        added = PeriodCalendar::AddQuarterlyReports(m_db, cycle);
        m_lastCycle = cycle;
        m_lastPeriod = 1;
    });
    if (!ok)
        return false;
    // The rows have been reloaded and period 1 noted even when nothing was added, yet the result
    // is then false, just as after an error.
    if (added == 0)
        m_prompter.Information(
            QStringLiteral("Cycle %1 already has periods 1 to 8; nothing was added.").arg(cycle));
    else
        m_prompter.Information(
            QStringLiteral("%1 quarterly reports of cycle %2 added.").arg(added).arg(cycle));
    return added > 0;
}

bool FilingPeriods::Import(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_prompter.Error(QStringLiteral("File error: ") + file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    PeriodCalendar::ImportResult result;
    const bool ok = Change([&] {
        result = PeriodCalendar::ImportCsv(
            m_db, bytes, [&](const PeriodRecord& stored, const PeriodRecord& incoming) {
                using A = Prompter::Answer;
                switch (m_prompter.Ask(Prompter::Kind::Confirmation, Caption,
                                       PeriodCalendar::ExistingQuestionText(stored, incoming),
                                       Prompter::Buttons::YesAllNoAll)) {
                case A::Yes:
                case A::Ok:
                    return PeriodCalendar::ExistingAnswer::Yes;
                case A::YesToAll:
                    return PeriodCalendar::ExistingAnswer::YesToAll;
                case A::NoToAll:
                    return PeriodCalendar::ExistingAnswer::NoToAll;
                case A::Cancel:
                    return PeriodCalendar::ExistingAnswer::Cancel;
                // Leaving the switch here lets the return below also cover any answer not listed,
                // so an unexpected one counts as No.
                case A::No:
                    break;
                }
                return PeriodCalendar::ExistingAnswer::No;
            });
    });
    if (!ok)
        return false;
    m_prompter.Information(result.Summary());
    // Declining every change in a file without new periods still shows the summary but returns
    // false.
    return result.added + result.updated > 0;
}

bool FilingPeriods::Export(const QString& path) {
    QSaveFile file(path);
    const QByteArray bytes = PeriodCalendar::ExportCsv(m_db);
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // open or a short write leaves an existing file at that path untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        m_prompter.Error(QStringLiteral("File error: ") + file.errorString());
        return false;
    }
    m_prompter.Information(QStringLiteral("The calendar (%1 periods) was written to %2.")
                               .arg(m_rows.size())
                               .arg(path));
    return true;
}
