/*
 * Runs the editing of one name without any window code. The constructor loads the choice lists and
 * the row, SetField changes the working copy m_row, and Ok checks it and saves it through
 * NameStore. m_original holds the row as last read, and the difference between the two decides
 * whether there is anything to save or to ask about. Once a new name is saved, m_nameId holds its
 * number and later saves are updates.
 */
#include "committees/NameEntry.h"

#include "committees/NameTypes.h"
#include "datastore/Database.h"
#include "shell/Errors.h"
#include "shell/Prompter.h"

// The type comes from the caller even for an existing name, so it has to agree with the row's
// NAMETYPEID: the groups and the duplicate check go by it. Any negative nameId becomes -1. m_store
// is declared before m_hooks and so gets its copy of the clock before the hooks are moved.
NameEntry::NameEntry(Database& db, Prompter& prompter, const QString& filerId, int nameTypeId,
                     int nameId, Hooks hooks)
    : m_prompter(prompter), m_store(db, filerId, hooks.clock), m_hooks(std::move(hooks)),
      m_type(nameTypeId), m_nameId(nameId < 0 ? -1 : nameId) {
    try {
        m_states = StateCodes(db);
        m_counties = CountyChoices(db);
        m_offices = OfficeChoices(db);
        if (IsNew()) {
            m_original = m_store.NewRecord(m_type);
        } else {
            std::optional<Record> row = m_store.Read(m_nameId);
            if (!row)
                throw CivError(
                    QStringLiteral("no name %1 in committee %2").arg(m_nameId).arg(filerId));
            m_original = *row;
        }
    } catch (const CivError& e) {
        m_prompter.Error(QStringLiteral("Exception opening names table in name entry: ") +
                         e.message());
        // Raised again so that construction fails and no entry exists without its row and lists.
        throw;
    }
    m_row = m_original;
}

QString NameEntry::Caption() const {
    return NameTypeName(m_type);
}

QString NameEntry::NameHint() const {
    switch (m_type) {
    case 1:
    case 5:
    case 6:
        return QStringLiteral("LAST, FIRST MI");
    case 2:
    case 7:
        return QStringLiteral("Committee Name");
    default:
        return QStringLiteral("Name");
    }
}

// Types without a case of their own show the reportable fields alone; type 6 is one of them,
// although it shares its name hint with 1 and 5.
std::vector<NameEntry::Group> NameEntry::Groups() const {
    switch (m_type) {
    case 1:
        return {Group::Reportable, Group::IndividualInfo, Group::ExtraInfo};
    case 2:
    case 7:
        return {Group::Reportable, Group::PacInfo};
    case 5:
        return {Group::Reportable, Group::CandidateInfo};
    case 10:
    case 11:
        return {Group::Reportable, Group::CorporationInfo};
    default:
        return {Group::Reportable};
    }
}

QString NameEntry::GroupCaption(Group group) {
    switch (group) {
    case Group::Reportable:
        return QStringLiteral("Reportable Information (Required)");
    case Group::IndividualInfo:
        return QStringLiteral("Individual Info");
    case Group::ExtraInfo:
        return QStringLiteral("Extra Info");
    case Group::PacInfo:
        return QStringLiteral("PAC Info");
    case Group::CandidateInfo:
        return QStringLiteral("Candidate Info");
    case Group::CorporationInfo:
        return QStringLiteral("Corporation Commission Info");
    }
    return QString();
}

// In a label, & marks the letter that serves as the shortcut. Groups shown together keep these
// apart: Employer has E, so Email uses its l. PACID belongs to two groups under different labels,
// but no type shows both.
std::vector<NameEntry::Field> NameEntry::GroupFields(Group group) {
    auto f = [](const char* column, const char* label) {
        return Field{QString::fromLatin1(column), QString::fromLatin1(label)};
    };
    switch (group) {
    case Group::Reportable:
        return {f("NAME", "&Name"),  f("ADDRESS1", "&Address"), f("ADDRESS2", "Address&2"),
                f("CITY", "&City"),  f("STATE", "&St"),         f("ZIP", "&Zip"),
                f("PHONE", "&Phone")};
    case Group::IndividualInfo:
        return {f("OCCUPATION", "&Occupation"), f("EMPLOYER", "&Employer")};
    case Group::ExtraInfo:
        // "User 4" carries the category codes and stays hidden.
        return {f("FAXPHONE", "&Fax"), f("EMAIL", "Emai&l"), f("AFFILIATION", "Affiliation"),
                f("USER1", "User 1"),  f("USER2", "User 2"), f("USER3", "User 3")};
    case Group::PacInfo:
        return {f("PACID", "Committee ID")};
    case Group::CandidateInfo:
        return {f("CANDYEAR", "Elec Year"), f("OFFICEID", "Office")};
    case Group::CorporationInfo:
        return {f("PACID", "ID")};
    }
    return {};
}

// The answer depends on the type: PACID is shown for 2, 7, 10 and 11 but not for 1.
bool NameEntry::IsFieldShown(const QString& column) const {
    for (Group g : Groups())
        for (const Field& f : GroupFields(g))
            if (f.column.compare(column, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

void NameEntry::SetField(const QString& column, const QString& text) {
    // IsEditable is false for unknown columns as well as for fixed ones; the second look-up picks
    // the message that fits.
    if (!NameStore::IsEditable(column)) {
        if (!NameStore::Columns().Find(column))
            throw CivError(QStringLiteral("Unknown column ") + column.toUpper() +
                           QStringLiteral(" of NAMELIST"));
        throw CivError(column.toUpper() + QStringLiteral(" is set by the program."));
    }
    const QVariant value = NameStore::InputValue(m_store.Db(), column, text);
    // A cleared office is null and passes; a number has to be in the list loaded at construction.
    // The row is set only after this check, so a refusal leaves it as it was.
    if (column.compare(QLatin1String("OFFICEID"), Qt::CaseInsensitive) == 0 && !value.isNull() &&
        !ContainsKey(m_offices, value.toInt()))
        throw CivError(QStringLiteral("Office %1 is not in the office list.").arg(value.toInt()));
    m_row.Set(column, value);
}

bool NameEntry::Modified() const {
    return !m_row.ChangedFrom(m_original).isEmpty();
}

void NameEntry::Refuse(const QString& message, const QString& column) {
    m_prompter.Error(message);
    m_focus = column;
}

NameEntry::Result NameEntry::Ok() {
    if (!Modified())
        return Result::Stay;
    // The name's own number is left out of the search, so an existing name does not collide with
    // itself. A new one passes -1, which matches no number that Insert gives out, as those start
    // at 1.
    if (m_store.IsDuplicateName(m_row.Text(QStringLiteral("NAME")), m_type, m_nameId)) {
        Refuse(QStringLiteral("Duplicate name entered"), QStringLiteral("NAME"));
        return Result::Stay;
    }
    // These checks give a new name its own messages and a field to focus. Other missing fields,
    // such as NAME, are caught by the store, whose refusal shows a message but leaves the focus
    // where it was.
    if (IsNew()) {
        // Checked in this order, so the first missing field is the one focused.
        const std::pair<const char*, const char*> required[] = {
            {"ADDRESS1", "Address must be specified"},
            {"CITY", "City must be specified"},
            {"ZIP", "Zip must be specified"}};
        for (const auto& [column, message] : required)
            if (m_row.IsEmpty(QLatin1String(column))) {
                Refuse(QLatin1String(message), QLatin1String(column));
                return Result::Stay;
            }
    }
    try {
        if (IsNew()) {
            m_row.Set(QStringLiteral("NAMETYPEID"), m_type);
            // Assigned only when Insert returns, so after a failure the name still counts as new
            // and the next OK inserts again.
            m_nameId = m_store.Insert(m_row);
        } else {
            m_store.Update(m_original, m_row);
        }
    } catch (const CivError& e) {
        m_prompter.Error(e.message());
        return Result::Stay;
    }
    // The store trims and stamps its own copy of the row, so the saved version is read back to
    // become the new basis for Modified.
    if (std::optional<Record> saved = m_store.Read(m_nameId))
        m_original = *saved;
    m_row = m_original;
    // Either hook may be empty. They run after m_row and m_original have been brought up to date,
    // so a callback sees the entry as saved.
    if (m_hooks.saved)
        m_hooks.saved();
    if (m_hooks.confirmSound)
        m_hooks.confirmSound();
    return Result::Ok;
}

bool NameEntry::CanClose() {
    if (!Modified())
        return true;
    if (!m_prompter.Confirm(
            QStringLiteral("Data has been modified.  Do you want to quit without saving?")))
        return false;
    // Dropping the changes makes Modified false, so a second call does not ask again.
    m_row = m_original;
    return true;
}
