/*
 * Keeps two copies of a committee row, the one being edited and the one last read or saved, and
 * decides from their difference whether there is anything to save or to warn about. Typed values
 * pass through SetField into the edited copy, and Finish checks that copy and hands it to the
 * store. The committee type in the edited row controls which pages Next and Prev walk through.
 * Refusals are shown through the prompter and move the current page and focus, which the window
 * then follows.
 */
#include "committees/CommitteeProperties.h"

#include "committees/CommitteeStore.h"
#include "datastore/Database.h"
#include "shell/Errors.h"
#include "shell/Prompter.h"

#include <QSqlQuery>
#include <algorithm>
#include <set>

namespace {
const QString kTypeColumn = QStringLiteral("COMMITTEETYPEID");
} // namespace

CommitteeProperties::CommitteeProperties(CommitteeStore& store, Prompter& prompter, bool newRecord,
                                         std::function<void()> confirmSound)
    : m_store(store), m_prompter(prompter), m_new(newRecord),
      m_confirmSound(std::move(confirmSound)) {
    if (m_new) {
        m_original = m_store.NewRecord();
    } else {
        const Record* current = m_store.Current();
        if (!current)
            throw CivError(QStringLiteral("No committee is open."));
        m_original = *current;
    }
    m_row = m_original;
    // The Filer ID can be typed only for a new committee, so an existing one opens on its first
    // address line.
    m_focus = m_new ? QStringLiteral("FILERID") : QStringLiteral("ADDRESS1");

    Database& db = m_store.Db();
    // Loaded once, here. SetField checks keys against these same lists, so the row accepts only
    // the types, offices and counties the window offers.
    m_types = LoadChoices(db, QStringLiteral("SELECT COMMITTEETYPEID, COMMITTEETYPEDESCRIPTION "
                                             "FROM COMTYPE ORDER BY COMMITTEETYPEDESCRIPTION"));
    m_counties = CountyChoices(db);
    m_offices = OfficeChoices(db);
    m_states = StateCodes(db);
}

const std::vector<CommitteeProperties::Page>& CommitteeProperties::AllPages() {
    static const std::vector<Page> pages = {Page::Committee, Page::Continued, Page::Chairman,
                                            Page::Treasurer, Page::Candidate, Page::Designee};
    return pages;
}

QString CommitteeProperties::PageCaption(Page page) {
    switch (page) {
    case Page::Committee:
        // Every page has a "&City" field: the tab takes another letter.
        return QStringLiteral("Co&mmittee");
    case Page::Continued:
        return QStringLiteral("Continued");
    case Page::Chairman:
        return QStringLiteral("Chairman");
    case Page::Treasurer:
        return QStringLiteral("Treasurer");
    case Page::Candidate:
        return QStringLiteral("Candidate");
    case Page::Designee:
        return QStringLiteral("Designee");
    }
    return QString();
}

// Reads the edited row, not the saved one, so the Candidate page comes and goes as soon as the
// type changes. Only type 1 shows it; an empty type hides it.
bool CommitteeProperties::IsPageVisible(Page page) const {
    if (page == Page::Candidate)
        return !m_row.IsEmpty(kTypeColumn) && m_row.Value(kTypeColumn).toInt() == 1;
    return true;
}

std::vector<CommitteeProperties::Page> CommitteeProperties::VisiblePages() const {
    std::vector<Page> pages;
    for (Page p : AllPages())
        if (IsPageVisible(p))
            pages.push_back(p);
    return pages;
}

bool CommitteeProperties::PrevEnabled() const {
    return m_page != Page::Committee;
}

QStringList CommitteeProperties::YearChoices(Database& db, const QDate& today) {
    // Committees registered before the calendar the program keeps still name these years.
    std::set<int> years = {2010, 2012, 2014, 2016};
    QSqlQuery q = db.Exec(QStringLiteral("SELECT DISTINCT CYCLE FROM PERIODS WHERE CYCLE <= ?"),
                          {today.year() + 6});
    while (q.next())
        years.insert(q.value(0).toInt());
    QStringList out;
    for (int y : years)
        out << QString::number(y);
    return out;
}

QStringList CommitteeProperties::YearChoices() const {
    return YearChoices(m_store.Db(), m_store.Now().date());
}

// Column names are accepted in either case. The checks all throw before m_row.Set, which is what
// leaves the row unchanged on a refusal.
void CommitteeProperties::SetField(const QString& column, const QString& text) {
    const QString c = column.toUpper();
    if (c == QLatin1String("FILERID") && !m_new)
        throw CivError(QStringLiteral("The Filer ID of a saved committee is changed only with "
                                      "Correct Filer ID."));
    if (c == QLatin1String("MODIFIED_DATE") || c == QLatin1String("MODIFIED_USER") ||
        c == QLatin1String("DELETED"))
        throw CivError(c + QStringLiteral(" is set when the committee is saved."));
    const QVariant value = CommitteeStore::InputValue(m_store.Db(), c, text);
    // A null value clears the field, so it skips the list checks. The number is worked out for any
    // column but matters only for the three that hold list keys.
    if (!value.isNull()) {
        const int key = value.toInt();
        if (c == kTypeColumn && !ContainsKey(m_types, key))
            throw CivError(QStringLiteral("No committee type %1.").arg(key));
        if (c == QLatin1String("CANDOFFICEID") && !ContainsKey(m_offices, key))
            throw CivError(QStringLiteral("Office %1 is not in the office list.").arg(key));
        if (c == QLatin1String("CANDCOUNTYID") && !ContainsKey(m_counties, key))
            throw CivError(QStringLiteral("County %1 is not in the county list.").arg(key));
    }
    m_row.Set(c, value);
    // The Candidate page follows the type; a page that disappears cannot stay showing.
    if (!IsPageVisible(m_page))
        m_page = Page::Committee;
}

bool CommitteeProperties::Checked(const QString& column) const {
    return CommitteeStore::IsChecked(m_row.Value(column));
}

void CommitteeProperties::SetChecked(const QString& column, bool checked) {
    m_row.Set(column, CommitteeStore::CheckValue(column, checked));
}

bool CommitteeProperties::Modified() const {
    return !m_row.ChangedFrom(m_original).isEmpty();
}

// On the last visible page Next acts as Finish. From Treasurer it goes to Candidate for a type 1
// committee and straight to Designee for the others, because the list is rebuilt from the current
// type on each call.
CommitteeProperties::Result CommitteeProperties::Next() {
    const std::vector<Page> pages = VisiblePages();
    auto it = std::find(pages.begin(), pages.end(), m_page);
    if (it == pages.end() || it + 1 == pages.end())
        return Finish();
    m_page = *(it + 1);
    return Result::Stay;
}

CommitteeProperties::Result CommitteeProperties::Prev() {
    if (m_page == Page::Committee)
        return Result::Stay;
    const std::vector<Page> pages = VisiblePages();
    auto it = std::find(pages.begin(), pages.end(), m_page);
    if (it != pages.end() && it != pages.begin())
        m_page = *(it - 1);
    return Result::Stay;
}

void CommitteeProperties::Refuse(const QString& message, Page page, const QString& column) {
    m_prompter.Error(message);
    m_page = page;
    m_focus = column;
}

CommitteeProperties::Result CommitteeProperties::Finish() {
    if (!m_row.IsEmpty(kTypeColumn) && m_row.Value(kTypeColumn).toInt() == 1) {
        if (m_row.IsEmpty(QStringLiteral("CANDYEAR"))) {
            Refuse(QStringLiteral("Candidate year MUST be specified"), Page::Candidate,
                   QStringLiteral("CANDYEAR"));
            return Result::Stay;
        }
        if (m_row.IsEmpty(QStringLiteral("CANDOFFICEID"))) {
            Refuse(QStringLiteral("Candidate Office MUST be specified"), Page::Candidate,
                   QStringLiteral("CANDOFFICEID"));
            return Result::Stay;
        }
    }
    // An unchanged existing committee closes without a write. A new one goes on to Insert even
    // when nothing was typed, since its row is not stored yet.
    if (!m_new && !Modified())
        return Result::Ok;
    try {
        if (m_new) {
            // Set directly on the row, because SetField refuses this column.
            m_row.Set(QStringLiteral("DELETED"), QStringLiteral("F"));
            m_store.Insert(m_row);
        } else {
            m_store.Update(m_original, m_row);
        }
    } catch (const CivError& e) {
        // The edited row is kept as it is, so the user can correct it and press Finish again.
        m_prompter.Error(QStringLiteral("Error posting data: ") + e.message());
        return Result::Stay;
    }
    m_saved = m_row.Text(QStringLiteral("FILERID"));
    // The callback is optional, and calling an empty std::function would throw.
    if (m_confirmSound)
        m_confirmSound();
    // A new committee closes the window on its first successful save. An existing one stays open
    // after saving, and the next Finish, finding no changes, returns Ok.
    if (m_new)
        return Result::Ok;
    // The saved row is what a later Finish compares with: with nothing pending it closes.
    if (const Record* saved = m_store.Find(m_saved))
        m_original = *saved;
    m_row = m_original;
    return Result::Stay;
}

// Asks only when something would be lost. Changes already saved by Finish are not undone, since
// m_original was replaced by the saved row then.
CommitteeProperties::Result CommitteeProperties::Cancel() {
    if (Modified() && !m_prompter.Confirm(QStringLiteral(
                          "Are you sure you want to cancel changes to Organization Data ?")))
        return Result::Stay;
    m_row = m_original;
    return Result::Cancel;
}
