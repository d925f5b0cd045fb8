#pragma once

#include "committees/Choices.h"
#include "committees/Record.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class Database;
class CommitteeStore;
class Prompter;

// What the Committee Properties window does, without the window: the pages and their order,
// the lists, the field rules, and the Prev / Next / Finish / Cancel buttons. The window binds
// its controls to Value / SetField and follows CurrentPage and FocusColumn.
class CommitteeProperties {
public:
    enum class Page { Committee, Continued, Chairman, Treasurer, Candidate, Designee };
    enum class Result { Stay, Ok, Cancel };
    enum class Control { Edit, TypeList, StateList, CountyList, OfficeList, YearList, CheckBox };
    // One control of a page: the column it edits, its label, and the group box it sits in.
    struct Field {
        QString column;
        QString label;
        Control control = Control::Edit;
        QString group;
        bool visible = true;
    };

    // A new committee starts from the store's new-record defaults; otherwise the store's
    // current committee is edited (CivError when there is none).
    CommitteeProperties(CommitteeStore& store, Prompter& prompter, bool newRecord,
                        std::function<void()> confirmSound = {});

    static QString Caption() { return QStringLiteral("Committee Properties"); }
    static const std::vector<Page>& AllPages();
    static QString PageCaption(Page page);
    // The controls of a page, in tab order.
    static const std::vector<Field>& PageFields(Page page);
    // The label above the name of a person ("(Last, First MI)"); empty on other pages.
    static QString PersonNameNote(Page page);
    static QString FilerIdHint() { return QStringLiteral("FilerID - include any dashes"); }
    bool IsPageVisible(Page page) const;
    std::vector<Page> VisiblePages() const;
    Page CurrentPage() const { return m_page; }
    bool PrevEnabled() const;

    bool IsNewRecord() const { return m_new; }
    // A committee is renumbered only through Correct Filer ID.
    bool FilerIdEnabled() const { return m_new; }
    // The control the window focuses: after opening, and after a refusal.
    QString FocusColumn() const { return m_focus; }

    // Lists of the window. Offices are those of a county, plus office 1.
    const std::vector<Choice>& CommitteeTypes() const { return m_types; }
    const std::vector<Choice>& Counties() const { return m_counties; }
    const std::vector<Choice>& Offices() const { return m_offices; }
    const QStringList& States() const { return m_states; }
    // The candidate's election years on offer: the years of the earlier committees and every
    // cycle of the filing calendar up to six years after `today`.
    static QStringList YearChoices(Database& db, const QDate& today);
    QStringList YearChoices() const;

    const Record& Row() const { return m_row; }
    QVariant Value(const QString& column) const { return m_row.Value(column); }
    QString Text(const QString& column) const { return m_row.Text(column); }
    // Takes what the user typed into a field (list keys as numbers). Raises CivError when the
    // field does not accept it; the row is then unchanged.
    void SetField(const QString& column, const QString& text);
    bool Checked(const QString& column) const;
    void SetChecked(const QString& column, bool checked);
    bool Modified() const;

    Result Next();
    Result Prev();
    Result Finish();
    Result Cancel();

    // The Filer ID of the committee saved by Finish.
    QString SavedFilerId() const { return m_saved; }

private:
    void Refuse(const QString& message, Page page, const QString& column);

    CommitteeStore& m_store;
    Prompter& m_prompter;
    bool m_new;
    std::function<void()> m_confirmSound;
    Record m_original;
    Record m_row;
    Page m_page = Page::Committee;
    QString m_focus;
    QString m_saved;
    std::vector<Choice> m_types, m_counties, m_offices;
    QStringList m_states;
};
