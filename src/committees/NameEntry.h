#pragma once

#include "committees/Choices.h"
#include "committees/NameStore.h"
#include "committees/Record.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Database;
class Prompter;

// What the Name Entry window does, without the window: the groups shown for the name's type,
// the field rules, the checks of OK in their order, the stamps, and the question when it is
// closed with changes.
class NameEntry {
public:
    enum class Group {
        Reportable,
        IndividualInfo,
        ExtraInfo,
        PacInfo,
        CandidateInfo,
        CorporationInfo
    };
    enum class Result { Stay, Ok, Cancel };
    struct Field {
        QString column;
        QString label;
    };
    struct Hooks {
        std::function<QDateTime()> clock;
        // The two-tone sound after a save (the program plays it when sounds are on).
        std::function<void()> confirmSound;
        // After a save: the open names lists re-read themselves.
        std::function<void()> saved;
    };

    // Opens a new name of the type (nameId -1) or the committee's name `nameId`. A failure is
    // shown ("Exception opening names table in name entry: ...") and raised again.
    NameEntry(Database& db, Prompter& prompter, const QString& filerId, int nameTypeId,
              int nameId = -1, Hooks hooks = {});

    QString Caption() const;
    // The hint above the Name field.
    QString NameHint() const;
    std::vector<Group> Groups() const;
    static QString GroupCaption(Group group);
    static std::vector<Field> GroupFields(Group group);
    bool IsFieldShown(const QString& column) const;
    static QString OkHint() { return QStringLiteral("Save this name and close"); }

    const QStringList& States() const { return m_states; }
    const std::vector<Choice>& Counties() const { return m_counties; }
    const std::vector<Choice>& Offices() const { return m_offices; }

    bool IsNew() const { return m_nameId < 0; }
    int NameTypeId() const { return m_type; }
    // The saved name's number; -1 while a new name is unsaved.
    int NameId() const { return m_nameId; }
    const Record& Row() const { return m_row; }
    QVariant Value(const QString& column) const { return m_row.Value(column); }
    QString Text(const QString& column) const { return m_row.Text(column); }
    // Takes typed text; raises CivError (row unchanged) when the field does not accept it.
    void SetField(const QString& column, const QString& text);
    bool Modified() const;
    QString FocusColumn() const { return m_focus; }

    // OK: nothing happens while nothing changed; refusals leave the window open.
    Result Ok();
    // Whether the window may close now; asks when there are unsaved changes.
    bool CanClose();
    Result Cancel() { return CanClose() ? Result::Cancel : Result::Stay; }

private:
    void Refuse(const QString& message, const QString& column);

    Prompter& m_prompter;
    NameStore m_store;
    Hooks m_hooks;
    int m_type;
    int m_nameId;
    Record m_original;
    Record m_row;
    QString m_focus = QStringLiteral("NAME");
    QStringList m_states;
    std::vector<Choice> m_counties, m_offices;
};
