/*
 * Carries the main window from start-up to close and keeps its menu, caption and windows in step
 * with the current committee. Startup loads the options, places the window and reopens the last
 * committee; Shown, DeferredStartup and SplashTimerFired do the later steps. The options hold the
 * current filer id, and OpenCommittee and CloseCommittee change it and refresh what depends on it.
 * Child windows and placements are saved through the options' ini file, so the window list has to
 * be saved before the windows are closed.
 */
#include "app/MainFormLogic.h"

#include "app/MenuTable.h"
#include "committees/Committee.h"
#include "datastore/Dm.h"
#include "datastore/PeriodCalendar.h"
#include "datastore/Periods.h"
#include "shell/Errors.h"
#include "shell/FormPlacement.h"
#include "shell/IniFile.h"
#include "shell/OptData.h"
#include "shell/Prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <optional>

namespace {

const QString kMaximized = QStringLiteral("Maximized");
const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");

// Tells a missing number from a stored 0, so a caller can keep its own value. " 12 " gives 12;
// "12px", an empty text or a number too large for int gives nullopt.
std::optional<int> ReadOptionalInt(const IniFile& ini, const QString& section, const QString& key) {
    if (!ini.ValueExists(section, key))
        return std::nullopt;
    bool ok = false;
    const int value = ini.ReadString(section, key).trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

// The log callback holds this, so the object must stay at its address as long as m_errors may log.
MainFormLogic::MainFormLogic(Dm& dm, Prompter& prompter, MainView& view)
    : m_dm(dm), m_prompter(prompter), m_view(view) {
    m_errors.SetLog([this](const QString& line) { m_dm.Log(line); });
    m_errors.SetPrompter(&m_prompter);
    // The windows the window list knows, in the order a saved line is matched against them;
    // their subsystems supply the code that opens them.
    RegisterChildWindow({QStringLiteral("TNamesListForm"), false, 0, {}});
    RegisterChildWindow({QStringLiteral("TAccountsListForm"), false, 0, {}});
    // A numbered kind may be open several times, each window with its own value; 100 is used on
    // restore when the saved value is not a number.
    RegisterChildWindow({QStringLiteral("TRegisterForm"), true, 100, {}});
}

void MainFormLogic::Guarded(const std::function<void()>& step) {
    m_errors.Guard([&] {
        step();
        return true;
    });
}

// Returns false on a fatal error from Create or on a CivError while the last committee is opened;
// m_created then stays false, which makes Close return at once.
bool MainFormLogic::Startup() {
    try {
        m_dm.Create();
    } catch (const FatalStartupError& e) {
        m_prompter.Error(e.message());
        return false;
    } catch (const CivError& e) {
        // A failed revision step: the steps before it are in place and the program can run.
        m_errors.Handle(e.message());
    }

    // Tells the updater we are running; a second copy of the program simply runs without it.
    m_lock.Acquire(m_dm.DataFolder());

    // The options must be loaded first: the period, the splash, the status bar and the committee
    // to reopen are all read from them below.
    OptData& opt = m_dm.Opt();
    Guarded([&] { opt.Load(); });
    Guarded([&] { ShowCurrentPeriod(); });

    if (opt.ShowSplash()) {
        m_view.ShowSplash();
        m_splashShown = true;
    }
    Guarded([&] { LoadMainPlacement(); });
    m_view.SetStatusBarVisible(opt.ShowStatusBar());

    // A committee that is no longer in the database is treated like none: CloseCommittee clears
    // the remembered id and turns the committee menus off.
    try {
        const QString last = opt.CurrentFilerId();
        if (last.isEmpty() || !OpenCommittee(last))
            CloseCommittee();
    } catch (const CivError& e) {
        m_prompter.Error(e.message());
        return false;
    }

    m_dm.Log(QStringLiteral("Posting CheckforUpdates message."));
    m_view.PostDeferredStartup();
    m_created = true;
    return true;
}

void MainFormLogic::Shown() {
    if (m_dm.Opt().RestoreWindows() && !CurrentFilerId().isEmpty())
        RestoreOpenWindows();
}

void MainFormLogic::DeferredStartup() {
    if (m_hooks.correctFilerId)
        m_hooks.correctFilerId();
    if (m_hooks.checkForUpdates)
        m_hooks.checkForUpdates();
}

void MainFormLogic::SplashTimerFired() {
    m_view.DestroySplash();
    OptData& opt = m_dm.Opt();
    const QString notice = QDir(m_dm.SharedFilesFolder()).filePath(NoticeFile);
    if (opt.ShowNotice() && QFileInfo::exists(notice))
        m_view.ShowNotice(notice);
    m_view.ProcessEvents();

    // Only the committee that is open is reminded of; without one there is nobody to remind.
    const QString filerId = CurrentFilerId();
    if (filerId.isEmpty())
        return;
    const std::optional<CommitteeHeader> committee = ReadCommitteeHeader(m_dm.Db(), filerId);
    if (!committee)
        return;
    const QDateTime date = committee->genReportDate;
    // A zero date (the first day of the old date system) counts as no date.
    if (committee->genReportFlag.trimmed() == QLatin1String("Y") && date.isValid() &&
        date.date() > QDate(1899, 12, 30))
        m_prompter.Message(ReminderText + date.date().toString(QStringLiteral("MM/dd/yyyy")));
}

// Has to run while the child windows are still open, because Close closes them and the saved list
// would then come out empty.
void MainFormLogic::CloseQuery() {
    Guarded([&] { SaveOpenWindows(); });
    if (m_dm.ClosingForUpdate() || !m_hooks.runLimitCheckup)
        return;
    Guarded([&] {
        if (m_dm.CommitteeChangedThisRun())
            m_hooks.runLimitCheckup(true);
    });
}

void MainFormLogic::Close() {
    if (!m_created)
        return;
    OptData& opt = m_dm.Opt();
    // The count goes up by one on each close while it is at most 10. Starting from 0, eleven
    // closes bring it to 11 and the twelfth asks about a backup. A close for an update counts too
    // but does not ask.
    if (m_dm.ClosingForUpdate() || opt.BackupCount() <= 10) {
        opt.SetBackupCount(opt.BackupCount() + 1);
    } else {
        const Prompter::Answer answer = m_prompter.Ask(Prompter::Kind::Information, QString(),
                                                       BackupQuestion, Prompter::Buttons::YesNo);
        if (answer == Prompter::Answer::Yes && m_hooks.backup)
            Guarded([&] { m_hooks.backup(); });
        opt.SetBackupCount(0);
    }
    Guarded([&] { opt.Save(); });
    Guarded([&] { SaveMainPlacement(); });
    CloseAllWindows();
}

QString MainFormLogic::CurrentFilerId() const {
    return m_dm.Opt().CurrentFilerId();
}

// Reads the committee before changing anything, so on false the menu, id and caption are as they
// were. The id is stored as the record has it, and before UpdateCaption, which reads it back.
bool MainFormLogic::OpenCommittee(const QString& filerId) {
    if (filerId.trimmed().isEmpty())
        return false;
    const std::optional<CommitteeHeader> committee = ReadCommitteeHeader(m_dm.Db(), filerId);
    if (!committee)
        return false;
    ApplyMenuState(committee->committeeTypeId);
    m_dm.Opt().SetCurrentFilerId(committee->filerId);
    UpdateCaption();
    return true;
}

// The windows are saved before they are closed, and the id is cleared before UpdateCaption, which
// then shows the bare title.
void MainFormLogic::CloseCommittee() {
    SaveOpenWindows();
    CloseAllWindows();
    MenuTable::DisableCommitteeItems(m_view.MenuRoots());
    m_dm.Opt().SetCurrentFilerId(QString());
    UpdateCaption();
}

void MainFormLogic::ApplyMenuState() {
    int type = 0;
    const QString filerId = CurrentFilerId();
    if (!filerId.isEmpty())
        if (const auto committee = ReadCommitteeHeader(m_dm.Db(), filerId))
            type = committee->committeeTypeId;
    ApplyMenuState(type);
}

void MainFormLogic::ApplyMenuState(int committeeTypeId) {
    MenuTable::ApplyMenuState(m_view.MenuRoots(), committeeTypeId);
}

void MainFormLogic::UpdateCaption() {
    const QString filerId = CurrentFilerId();
    if (filerId.isEmpty()) {
        m_view.SetCaption(AppTitle);
        return;
    }
    const std::optional<CommitteeHeader> committee = ReadCommitteeHeader(m_dm.Db(), filerId);
    const QString name = committee ? committee->name : QString();
    m_view.SetCaption(AppTitle + QStringLiteral("  Name: ") + name + QStringLiteral("  Filerid: ") +
                      filerId);
}

// The C locale keeps the month names English whatever the system's language; an invalid date gives
// an empty text.
QString MainFormLogic::PeriodDate(const QDate& date) {
    if (!date.isValid())
        return QString();
    return QLocale::c().toString(date, QStringLiteral("MMM d, yyyy"));
}

// For 2025 the remainder is 1 and the cycle 2026; for 2026 it is 0 and the cycle stays 2026.
QString MainFormLogic::NoPeriodOfTodayText(const QDate& today) {
    // The cycle is the even year of the next general election.
    const int cycle = today.year() + today.year() % 2;
    return QStringLiteral("No filing period contains today's date (%1). Add the periods of cycle "
                          "%2 under Lists › Filing Periods.")
        .arg(today.toString(QStringLiteral("MM/dd/yyyy")))
        .arg(cycle);
}

// With an endFiling of April 16 the text ends in April 15; the end of the period itself is shown
// as stored.
QString MainFormLogic::PeriodText(const QDate& begin, const QDate& end, const QDate& beginFiling,
                                  const QDate& endFiling) {
    // The filing window is stored with the day after its last day.
    return QStringLiteral("Current Period:  ") + PeriodDate(begin) + QStringLiteral(" through ") +
           PeriodDate(end) + QStringLiteral("    Filing Period:  ") + PeriodDate(beginFiling) +
           QStringLiteral(" through ") + PeriodDate(endFiling.addDays(-1));
}

// Today's date only decides whether a period may be shown. The one shown is the period set in the
// options, which need not be the one that contains today.
void MainFormLogic::ShowCurrentPeriod() {
    const OptData& opt = m_dm.Opt();
    // Entries dated today would all be refused: say what is missing rather than show a period
    // of some other time.
    const QDate today = m_dm.Now().date();
    if (FindPeriodOfDate(m_dm.Db(), today).cycle == 0) {
        m_view.SetPeriodText(NoPeriodOfTodayText(today));
        return;
    }
    if (opt.CurrentCycle() == 0) {
        m_view.SetPeriodText(QString());
        return;
    }
    const std::optional<PeriodRecord> period =
        PeriodCalendar::Read(m_dm.Db(), opt.CurrentCycle(), opt.CurrentPeriod());
    // A period that is not in the table shows nothing rather than dates of no period.
    m_view.SetPeriodText(
        period ? PeriodText(period->begin, period->end, period->beginFiling, period->endFiling)
               : QString());
}

// Replaces an entry of the same class in its place, so supplying the open function later keeps the
// order in which RestoreOpenWindows matches lines.
void MainFormLogic::RegisterChildWindow(const Workspace::ChildWindowKind& kind) {
    for (auto& k : m_kinds)
        if (k.className == kind.className) {
            k = kind;
            return;
        }
    m_kinds.push_back(kind);
}

// The pointer leads into m_kinds and may dangle once RegisterChildWindow adds an entry.
const Workspace::ChildWindowKind* MainFormLogic::KindOf(const QString& className) const {
    for (const auto& k : m_kinds)
        if (k.className == className)
            return &k;
    return nullptr;
}

// Rewrites the whole list, so windows closed since the last save drop out. Two register windows
// with values 100 and 205 become TRegisterForm0=100 and TRegisterForm1=205: the running number
// keeps the keys apart, while the placement is stored under the value.
void MainFormLogic::SaveOpenWindows() {
    IniFile& ini = m_dm.Opt().Ini();
    ini.EraseSection(RestoreSection);
    QHash<QString, int> running;
    for (const OpenChildWindow& child : m_view.ChildWindows()) {
        const Workspace::ChildWindowKind* kind = KindOf(child.className);
        const bool numbered = kind && kind->numbered;
        if (numbered) {
            const int n = running[child.className]++;
            ini.WriteInteger(RestoreSection, child.className + QString::number(n), child.value);
        } else {
            ini.WriteInteger(RestoreSection, child.className, 0);
        }
        // Where it was and whether it filled the work area; a maximised window keeps the
        // bounds it had before, to go back to when it is restored.
        const int number = numbered ? child.value : 0;
        if (!child.maximized && !child.bounds.isEmpty())
            SaveFormPlacement(ini, child.className, number, child.bounds);
        ini.WriteBool(FormPlacementSection(child.className, number), kMaximized, child.maximized);
    }
}

void MainFormLogic::RestoreOpenWindows() {
    const IniFile& ini = m_dm.Opt().Ini();
    const QStringList lines = ini.ReadSectionValues(RestoreSection);
    for (const QString& line : lines) {
        // "TRegisterForm1=205" contains the name TRegisterForm and is opened with 205. The first
        // kind whose name occurs in the line wins, so a class name that contains another must be
        // registered before it.
        for (const auto& kind : m_kinds) {
            if (!line.contains(kind.className))
                continue;
            bool ok = false;
            int value = line.section(QLatin1Char('='), 1).trimmed().toInt(&ok);
            if (!ok)
                value = kind.defaultValue;
            // A kind without an open function is known but cannot be opened, so its line is passed
            // over.
            if (!kind.open)
                break;
            kind.open(value);
            // The list was saved bottom of the stack first: each window goes on top of the
            // ones before it, at its saved place and state.
            const int number = kind.numbered ? value : 0;
            const QString section = FormPlacementSection(kind.className, number);
            std::optional<QRect> bounds;
            if (ini.SectionExists(section))
                bounds = RestoreFormPlacement(ini, kind.className, number, QRect());
            if (bounds && bounds->isEmpty())
                bounds.reset();
            m_view.PlaceChildWindow(kind.className, value, bounds,
                                    ini.ReadBool(section, kMaximized, false));
            break;
        }
    }
}

void MainFormLogic::CloseAllWindows() {
    m_view.CloseChildWindows();
    m_view.ProcessEvents();
}

// Starts from the placement the window has now, so a value missing from the ini file leaves that
// part unchanged. One saved value is enough for firstStart to be false.
void MainFormLogic::LoadMainPlacement() {
    const IniFile& ini = m_dm.Opt().Ini();
    MainPlacement p = m_view.Placement();
    p.minimized = false;
    p.maximized = ini.ReadBool(WindowSection, kMaximized, false);
    bool remembered = false;
    for (const QString& key : {kLeft, kTop, kWidth, kHeight})
        remembered = remembered || ReadOptionalInt(ini, WindowSection, key).has_value();
    // Never placed before: the window chooses a shape for the screen it opens on.
    p.firstStart = !p.maximized && !remembered;
    if (!p.maximized) {
        // moveLeft and moveTop keep the size, and setWidth and setHeight keep the top left corner,
        // so the four values do not disturb each other.
        if (auto v = ReadOptionalInt(ini, WindowSection, kLeft))
            p.bounds.moveLeft(*v);
        if (auto v = ReadOptionalInt(ini, WindowSection, kTop))
            p.bounds.moveTop(*v);
        if (auto v = ReadOptionalInt(ini, WindowSection, kWidth))
            p.bounds.setWidth(*v);
        if (auto v = ReadOptionalInt(ini, WindowSection, kHeight))
            p.bounds.setHeight(*v);
    }
    m_view.SetPlacement(p);
}

// A minimised window writes nothing, so the last saved placement stays. A maximised one deletes
// the four bounds, and LoadMainPlacement then leaves the bounds as the window has them.
void MainFormLogic::SaveMainPlacement() {
    const MainPlacement p = m_view.Placement();
    if (p.minimized)
        return;
    IniFile& ini = m_dm.Opt().Ini();
    ini.WriteBool(WindowSection, kMaximized, p.maximized);
    if (p.maximized) {
        for (const QString& key : {kLeft, kTop, kWidth, kHeight})
            ini.DeleteKey(WindowSection, key);
        return;
    }
    ini.WriteInteger(WindowSection, kLeft, p.bounds.x());
    ini.WriteInteger(WindowSection, kTop, p.bounds.y());
    ini.WriteInteger(WindowSection, kWidth, p.bounds.width());
    ini.WriteInteger(WindowSection, kHeight, p.bounds.height());
}
